# A bootstrap confidence region for the projection median (Yeh and Singh
# 1997): the exact depth region, with respect to B bootstrap medians, that
# holds a share `level` of them.  The resamples come from the library's
# own generator and are fitted exactly, duplicated points and all, in one
# library call over the threads.

median_region <- function(fit, level = 0.95, B = 1000, seed = 1,
                          cores = getOption("Tolvane.cores", 1)) {
  require_exact(fit, "fit", "median_region()")
  if (!is.numeric(level) || length(level) != 1 || !is.finite(level) || level <= 0 ||
      level >= 1)
    fail("'level' must be a single share above 0 and below 1, not ",
         deparse1(level, nlines = 1L))
  n <- fit$n
  B <- check_count(B, "B", max(1L, .Machine$integer.max %/% n))
  seed <- check_seed(seed)
  cores <- check_cores(cores)
  indices <- exact_draws_call(n, n, B, TRUE, seed)
  medians <- exact_resamples_call(fit$sample, indices, medians = TRUE, threads = cores,
                                  arg = "fit")$median
  defined <- stats::complete.cases(medians)
  if (!any(defined))
    fail("every depth is 0 in each of the ", B, " resamples of 'fit': there is no median ",
         "to bootstrap")
  # The medians' own exact depth orders them; the region of the level is
  # that of the deepest share of them.
  spread <- fit_sample(as_points(medians[defined, , drop = FALSE], "medians"), "medians",
                       work = local_work(cores))
  region <- depth_region(spread, coverage = level)
  structure(list(region = as.matrix(region[, 3:4]), level = level, depth = region$level[1],
                 B = B, seed = seed, medians = medians, undefined = sum(!defined),
                 median = unlist(depth_median(fit)[1, 1:2]), sample = fit$sample),
            class = "tolvane_median_region")
}

print.tolvane_median_region <- function(x, digits = getOption("digits") - 3, ...) {
  cat(sprintf("%g%% bootstrap confidence region of the projection median (Yeh and Singh)\n",
              100 * x$level))
  cat(sprintf("from %d resamples of %d points (seed %d)%s: a polygon of %d vertices\n",
              x$B, nrow(x$sample), x$seed,
              if (x$undefined) sprintf(", %d without a median", x$undefined) else "",
              nrow(x$region)))
  cat("median: ", paste(format(x$median, digits = digits), collapse = ", "), "\n", sep = "")
  invisible(x)
}

plot.tolvane_median_region <- function(x, main = NULL, xlab = NULL, ylab = NULL,
                                       sample = TRUE, ...) {
  labels <- colnames(x$sample)
  if (is.null(main))
    main <- sprintf("%g%% bootstrap region of the projection median", 100 * x$level)
  shown <- rbind(x$region, x$medians[stats::complete.cases(x$medians), , drop = FALSE],
                 if (sample) x$sample)
  plot(shown, type = "n", main = main, xlab = if (is.null(xlab)) labels[1] else xlab,
       ylab = if (is.null(ylab)) labels[2] else ylab, ...)
  if (sample) points(x$sample, pch = 16, cex = 0.6, col = "grey55")
  points(x$medians, pch = 16, cex = 0.35, col = grDevices::adjustcolor("#1f78b4", 0.5))
  graphics::polygon(x$region, border = "#e31a1c", lwd = 2)
  points(x$median[1], x$median[2], pch = 4, cex = 1.6, lwd = 2.5)
  legend("topleft", bty = "n", cex = 0.85,
         legend = c(if (sample) "sample", "bootstrap medians",
                    sprintf("%g%% region", 100 * x$level), "projection median"),
         pch = c(if (sample) 16, 16, NA, 4), lty = c(if (sample) NA, NA, 1, NA),
         lwd = c(if (sample) NA, NA, 2, 2.5),
         col = c(if (sample) "grey55", "#1f78b4", "#e31a1c", "black"))
  invisible(x)
}
