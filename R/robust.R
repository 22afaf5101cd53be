# Robust location and scatter from the exact depth of the sample points: the
# Stahel-Donoho estimator, weighted by their outlyingness, and the
# depth-trimmed mean, both computed by the library.

# The library's numbers of the weight functions (tolvane_exact.h).
sd_weights <- c(sde = 1L, depth = 2L)

# The weight function and its arguments, checked, as the library takes
# them.
check_sd_weight <- function(weight, tune, k) {
  weight <- check_choice(weight, names(sd_weights), "weight")
  if (!is.numeric(tune) || length(tune) != 1 || !is.finite(tune) || tune <= 0 || tune >= 1)
    fail("'tune' must be a single fraction strictly between 0 and 1")
  if (!is.numeric(k) || length(k) != 1 || !is.finite(k) || k <= 0)
    fail("'k' must be a single positive number")
  list(name = weight, weight = sd_weights[[weight]], tune = as.double(tune), k = as.double(k))
}

stahel_donoho <- function(fit, weight = c("sde", "depth"), tune = 0.95, k = 3) {
  require_exact(fit, "fit", "stahel_donoho()")
  weighting <- check_sd_weight(weight, tune, k)
  weight <- weighting$name
  n <- fit$n
  if (fit_mad(fit) == "high_breakdown" && n < 4)
    fail("'fit' has ", n, " points: the high-breakdown MAD's outlyingness is scaled to ",
         "consistency by the normal quantile its rank estimates, which is finite from 4 ",
         "points on")
  # NAOK: points of depth 0 have infinite outlyingness
  out <- .C(C_tolvane_exact_stahel_donoho$address, x = fit$sample[, 1], y = fit$sample[, 2],
                    n = n, mad = exact_mad[[fit_mad(fit)]],
                    outlyingness = sample_ratings(fit)$outlyingness, depth = fit$depth,
                    weight = weighting$weight, tune = weighting$tune, k = weighting$k,
                    center = double(2), cov = double(4), cutoff = double(1),
                    weights = double(n), scaled = double(n), distances = double(n),
                    classical = double(n), positive = integer(1), singular = integer(1),
                    status = integer(1), NAOK = TRUE)
  check_exact_status(out$status, "fit")
  if (out$positive == 0)
    fail("every point of 'fit' has weight 0 (every depth is 0, or the cutoff is below every ",
         "outlyingness): there is no Stahel-Donoho estimate")
  if (out$singular == 1)
    warning("the points of positive weight lie on one line: the scatter is singular and is ",
            "not rescaled", call. = FALSE)
  names <- colnames(fit$sample)
  structure(list(center = stats::setNames(out$center, names),
                 cov = matrix(out$cov, 2, dimnames = list(names, names)),
                 weights = out$weights, outlyingness = out$scaled, distances = out$distances,
                 classical = out$classical, weight = weight, cutoff = out$cutoff,
                 singular = out$singular == 1, n = n, row.names = sample_row_names(fit)),
            class = "stahel_donoho")
}

# The cutoff of the robust distances that rrcov's plots draw: the 0.975
# quantile of the chi distribution with two degrees of freedom.
distance_cutoff <- function() sqrt(stats::qchisq(0.975, 2))

weights_line <- function(x, digits) {
  paste0(if (x$weight == "sde")
           sprintf("weights of CovSde: 1 below outlyingness %s, 0 from %s",
                   format(0.8 * x$cutoff, digits = digits), format(x$cutoff, digits = digits))
         else sprintf("depth weights: 1 from the median depth %s on",
                      format(x$cutoff, digits = digits)),
         sprintf("; %d of %d points with weight 1, %d with weight 0\n", sum(x$weights == 1),
                 x$n, sum(x$weights == 0)))
}

print.stahel_donoho <- function(x, digits = getOption("digits") - 3, ...) {
  cat("Stahel-Donoho estimate from the exact outlyingness of ", x$n, " points\n", sep = "")
  cat(weights_line(x, digits), sep = "")
  cat("\nLocation:\n")
  print(x$center, digits = digits)
  cat("\nScatter", if (x$singular) " (singular, not rescaled)", ":\n", sep = "")
  print(x$cov, digits = digits)
  invisible(x)
}

summary.stahel_donoho <- function(object, ...) {
  cutoff <- distance_cutoff()
  structure(list(estimate = object,
                 correlation = if (object$singular) NULL else stats::cov2cor(object$cov),
                 eigenvalues = eigen(object$cov, symmetric = TRUE, only.values = TRUE)$values,
                 distances = summary(object$distances), cutoff = cutoff,
                 flagged = which(object$distances > cutoff)),
            class = "summary.stahel_donoho")
}

print.summary.stahel_donoho <- function(x, digits = getOption("digits") - 3, ...) {
  print(x$estimate, digits = digits)
  if (!is.null(x$correlation)) {
    cat("\nCorrelation:\n")
    print(x$correlation, digits = digits)
  }
  cat("\nEigenvalues of the scatter:\n")
  print(x$eigenvalues, digits = digits)
  if (!x$estimate$singular) {
    cat("\nRobust distances:\n")
    print(x$distances, digits = digits)
    cat("\n", length(x$flagged), " of ", x$estimate$n, " points beyond the robust distance ",
        format(x$cutoff, digits = digits), " (sqrt(qchisq(0.975, 2)))",
        if (length(x$flagged)) ": " else "\n", sep = "")
    if (length(x$flagged))
      cat(paste(x$estimate$row.names[x$flagged], collapse = " "), "\n", sep = "")
  }
  invisible(x)
}

# The distance-distance plot of Rousseeuw and van Zomeren (1990), as
# rrcov's plot(which = "dd") draws it: each point's robust distance against
# its Mahalanobis distance, lines at the cutoff, the identity dotted, and
# the points beyond the cutoff labelled.
plot.stahel_donoho <- function(x, which = "dd", main = "Distance-Distance Plot",
                               xlab = "Mahalanobis distance", ylab = "Robust distance",
                               id.n = NULL, ...) {
  check_choice(which, "dd", "which")
  if (x$singular)
    fail("'x' has a singular scatter (the points of positive weight lie on one line): it ",
         "gives no robust distances to plot")
  if (anyNA(x$classical))
    fail("'x' has a sample whose covariance is singular: it gives no Mahalanobis distances ",
         "to plot")
  cutoff <- distance_cutoff()
  if (is.null(id.n)) id.n <- sum(x$distances > cutoff)
  if (!is.numeric(id.n) || length(id.n) != 1 || !is.finite(id.n) || id.n < 0)
    fail("'id.n' must be a single count of points to label")
  md <- x$classical
  rd <- x$distances
  graphics::plot(md, rd, xlab = xlab, ylab = ylab, main = main, las = 1, ...)
  abline(0, 1, lty = 2, col = "grey40")
  abline(v = cutoff, h = cutoff, col = "grey40")
  labelled <- utils::head(order(rd, decreasing = TRUE), id.n)
  if (length(labelled))
    text(md[labelled], rd[labelled], x$row.names[labelled], pos = 4, cex = 0.75, xpd = NA)
  invisible(x)
}

depth_trimmed_mean <- function(fit, level = NULL, coverage = NULL) {
  require_exact(fit, "fit", "depth_trimmed_mean()")
  if (is.null(level) && is.null(coverage)) coverage <- 0.5
  asked <- region_levels(fit, level, coverage, "level")
  if (nrow(asked) != 1) fail("give one 'level' or one 'coverage', not ", nrow(asked))
  level <- asked$level
  if (level == 0) {
    level <- min(fit$depth[fit$depth > 0], Inf)
    if (!is.finite(level))
      fail("every point of 'fit' has depth 0 (as for three points in general position): ",
           "there is no depth-trimmed mean")
    warning("'coverage' ", format(asked$coverage), " needs points of depth 0 (",
            sum(fit$depth == 0), " of ", fit$n, " points of 'fit'): the mean is that of the ",
            sum(fit$depth > 0), " points of positive depth", call. = FALSE)
  }
  out <- .C(C_tolvane_exact_trimmed_mean$address, x = fit$sample[, 1], y = fit$sample[, 2],
                    n = fit$n, depth = fit$depth, level = level, mean = double(2),
                    held = integer(1), status = integer(1))
  check_exact_status(out$status, "fit")
  if (out$held == 0)
    fail("no sample point is as deep as the level ", format(level), " (the largest depth is ",
         format(max(fit$depth)), ")")
  structure(stats::setNames(out$mean, colnames(fit$sample)), level = level, points = out$held)
}
