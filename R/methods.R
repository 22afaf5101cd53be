# Printing, summarising and drawing a fitted sample.

print.tolvane <- function(x, digits = getOption("digits") - 3, ...) {
  check_fit(x, "x")
  n <- x$n
  cat("Projection depth of ", n, if (n == 1) " point" else " points", " (",
      paste(colnames(x$sample), collapse = ", "), ")\n", sep = "")
  cat("over ", 2 * n^2, " critical directions and ", n * (n - 1) / 2,
      " pair normals derived from the sample\n", sep = "")
  cat("Depth range: ", paste(format(range(x$depth), digits = digits), collapse = " to "),
      "\n", sep = "")
  invisible(x)
}

summary.tolvane <- function(object, ...) {
  check_fit(object, "object")
  structure(list(n = object$n, variables = colnames(object$sample),
                 rows = 2 * object$n^2,
                 depth = quantile(object$depth, c(0, 0.25, 0.5, 0.75, 1), names = FALSE),
                 mean = mean(object$depth), deepest = deepest(object)),
            class = "summary.tolvane")
}

print.summary.tolvane <- function(x, digits = getOption("digits") - 3, ...) {
  cat("Projection depth of ", x$n, if (x$n == 1) " point" else " points", " (",
      paste(x$variables, collapse = ", "), ")\n", sep = "")
  cat("Critical direction table: ", x$rows, " rows\n\n", sep = "")
  cat("Depth of the sample points:\n")
  depth <- c(x$depth[1:3], x$mean, x$depth[4:5])
  names(depth) <- c("Min.", "1st Qu.", "Median", "Mean", "3rd Qu.", "Max.")
  print(depth, digits = digits)
  cat("\nDeepest sample ", if (nrow(x$deepest) == 1) "point" else "points", ":\n", sep = "")
  print(x$deepest, digits = digits, row.names = FALSE)
  invisible(x)
}

# The sample coloured by depth band, over the depth contours of a grid of
# further points; the deepest sample points are marked.  Returns the grid.
plot.tolvane <- function(x, grid = 15, levels = seq(0.1, 0.9, by = 0.1), cores = 1,
                         xlim = NULL, ylim = NULL, palette = "viridis",
                         main = "Projection depth", xlab = NULL, ylab = NULL, ...) {
  check_fit(x, "x")
  if (!is.numeric(grid) || !length(grid) %in% 1:2 || any(!is.finite(grid)) ||
      any(grid < 2) || any(grid != round(grid)))
    fail("'grid' must be one or two whole numbers of at least 2 (points per axis)")
  if (!is.numeric(levels) || !length(levels) || any(!is.finite(levels)) ||
      any(levels <= 0 | levels >= 1))
    fail("'levels' must be depths strictly between 0 and 1")
  cores <- check_cores(cores)
  levels <- sort(unique(levels))
  grid <- rep_len(grid, 2)
  sample <- x$sample
  labels <- colnames(sample)
  xlim <- plot_range(xlim, sample[, 1], "xlim")
  ylim <- plot_range(ylim, sample[, 2], "ylim")

  gx <- seq(xlim[1], xlim[2], length.out = grid[1])
  gy <- seq(ylim[1], ylim[2], length.out = grid[2])
  nodes <- cbind(rep(gx, times = grid[2]), rep(gy, each = grid[1]))
  depth <- matrix(rate_points(x, nodes, cores, "x"), grid[1], grid[2])

  # One colour per band between consecutive levels; the sample points take
  # the colour of their band, darker than the filled bands behind them.
  breaks <- c(0, levels, 1)
  colours <- hcl.colors(length(breaks) - 1, palette, rev = TRUE)
  band <- findInterval(x$depth, breaks, rightmost.closed = TRUE, left.open = TRUE)
  band[band < 1] <- 1

  # The legend goes in a right margin widened for it, restored on exit.
  old <- par(mar = pmax(par("mar"), c(0, 0, 0, 8.5)))
  on.exit(par(old))
  plot.new()
  plot.window(xlim, ylim, xaxs = "i", yaxs = "i", ...)
  .filled.contour(gx, gy, depth, levels = breaks,
                  col = adjustcolor(colours, alpha.f = 0.35))
  contour(gx, gy, depth, levels = levels, add = TRUE, col = "grey20",
          labcex = 0.8, lwd = 0.8)
  points(sample[, 1], sample[, 2], pch = 21, cex = 0.9, lwd = 0.6,
         bg = colours[band], col = "grey15")
  top <- deepest(x)
  points(top[[2]], top[[3]], pch = 23, cex = 2, lwd = 2, bg = "white", col = "firebrick")
  points(top[[2]], top[[3]], pch = 3, cex = 1.2, lwd = 2, col = "firebrick")
  axis(1)
  axis(2, las = 1)
  box()
  title(main = main, xlab = if (is.null(xlab)) labels[1] else xlab,
        ylab = if (is.null(ylab)) labels[2] else ylab)
  used <- sort(unique(band))
  legend("topleft", inset = c(1.02, 0), xpd = TRUE, bty = "n", cex = 0.8,
         title = "sample depth", title.adj = 0,
         legend = c(sprintf("%.2g - %.2g", breaks[used], breaks[used + 1]), "deepest"),
         pch = c(rep(21, length(used)), 23), pt.bg = c(colours[used], "white"),
         col = c(rep("grey15", length(used)), "firebrick"),
         pt.cex = c(rep(1.2, length(used)), 1.5))
  invisible(list(x = gx, y = gy, z = depth))
}

# The given limits, or the range of the values widened a little so that the
# outer contours show; a one-value range gets a unit width.
plot_range <- function(limits, values, arg) {
  if (!is.null(limits)) {
    if (!is.numeric(limits) || length(limits) != 2 || any(!is.finite(limits)) ||
        limits[1] >= limits[2])
      fail("'", arg, "' must be two finite increasing numbers")
    return(as.double(limits))
  }
  span <- range(values)
  if (span[1] == span[2]) span + c(-1, 1) else extendrange(span, f = 0.12)
}

