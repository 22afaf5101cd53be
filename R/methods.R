# Printing and summarising a fitted sample.

print.tolvane <- function(x, digits = getOption("digits") - 3, ...) {
  check_fit(x, "x")
  cat(fit_heading(x), "\n", sep = "")
  cat(directions_phrase(x), "\n", sep = "")
  cat("depths from ", paste(format(range(x$depth), digits = digits), collapse = " to "),
      if (length(x$na.action)) paste0("; ", length(x$na.action), " points with NA left out"),
      "\n", sep = "")
  invisible(x)
}

fit_heading <- function(fit) {
  paste0("Projection depth of ", format(fit$n, big.mark = ","),
         if (fit$n == 1) " point" else " points", " (",
         paste(colnames(fit$sample), collapse = ", "), ")")
}

# What the outlyingness is the largest ratio over, in a user's words.
directions_phrase <- function(fit) {
  if (identical(fit$directions, "all"))
    return(paste0("over all directions (exact), from the ",
                  format(exact_table_rows(fit), big.mark = ","), " directions of its exact table",
                  if (!is.null(fit$map))
                    paste0(" (", format(nrow(fit$map), big.mark = ","), " in its depth map",
                           if (map_only(fit)) ", the only rows kept", ")")))
  n <- fit$n
  count <- function(value) format(value, big.mark = ",", scientific = FALSE)
  paste0("over ", count(2 * n^2 + n * (n - 1) / 2), " critical directions: the ",
         count(nrow(fit$table)), " of its table and the ", count(n * (n - 1) / 2),
         " normals of the lines through pairs of points")
}

summary.tolvane <- function(object, ...) {
  check_fit(object, "object")
  structure(list(heading = fit_heading(object), directions = directions_phrase(object),
                 n = object$n, variables = colnames(object$sample),
                 depth = quantile(object$depth, c(0, 0.25, 0.5, 0.75, 1), names = FALSE),
                 mean = mean(object$depth), deepest = deepest(object),
                 outliers = sum(object$depth < default_cutoff())),
            class = "summary.tolvane")
}

print.summary.tolvane <- function(x, digits = getOption("digits") - 3, ...) {
  cat(x$heading, "\n", x$directions, "\n\n", sep = "")
  cat("Depth of the sample points:\n")
  depth <- c(x$depth[1:3], x$mean, x$depth[4:5])
  names(depth) <- c("Min.", "1st Qu.", "Median", "Mean", "3rd Qu.", "Max.")
  print(depth, digits = digits)
  cat("\nDeepest sample ", if (nrow(x$deepest) == 1) "point" else "points", ":\n", sep = "")
  print(x$deepest, digits = digits)
  cat("\n", x$outliers, if (x$outliers == 1) " point" else " points",
      " below the outlier cutoff of outliers()\n", sep = "")
  invisible(x)
}
