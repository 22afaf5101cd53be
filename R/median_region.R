# Bootstrap confidence regions for a location (Yeh and Singh 1997): the
# exact depth region, with respect to B bootstrap estimates, that holds a
# share `level` of them, for the projection median or the Stahel-Donoho
# location, and for the latter percentile intervals of its scatter's
# entries.  The resamples come from the library's own generator and are
# fitted exactly, duplicated points and all, in one library call over the
# threads.

median_region <- function(fit, level = 0.95, B = 1000, seed = 1,
                          cores = getOption("Tolvane.cores", 1),
                          estimator = c("median", "stahel_donoho"), weight = c("sde", "depth"),
                          tune = 0.95, k = 3) {
  require_exact(fit, "fit", "median_region()")
  if (!is.numeric(level) || length(level) != 1 || !is.finite(level) || level <= 0 ||
      level >= 1)
    fail("'level' must be a single share above 0 and below 1, not ",
         deparse1(level, nlines = 1L))
  estimator <- check_choice(estimator, c("median", "stahel_donoho"), "estimator")
  n <- fit$n
  B <- check_count(B, "B", max(1L, .Machine$integer.max %/% n))
  seed <- check_seed(seed)
  cores <- check_cores(cores)
  median <- estimator == "median"
  if (!median) weighting <- check_sd_weight(weight, tune, k)
  indices <- exact_draws_call(n, n, B, TRUE, seed)
  if (median) {
    locations <- exact_resamples_call(fit$sample, indices, medians = TRUE, threads = cores,
                                      arg = "fit", mad = fit_mad(fit))$median
    centre <- unlist(depth_median(fit)[1, 1:2])
  } else {
    boot <- sd_resamples_call(fit$sample, indices, weighting, level, cores, fit_mad(fit))
    locations <- boot$locations
    centre <- suppressWarnings(stahel_donoho(fit, weighting$name, tune, k))$center
  }
  defined <- stats::complete.cases(locations)
  if (!any(defined))
    fail("every one of the ", B, " resamples of 'fit' ",
         if (median) "has every depth 0: there is no median to bootstrap"
         else "has every weight 0: there is no Stahel-Donoho location to bootstrap")
  # The estimates' own exact depth orders them; the region of the level is
  # that of the deepest share of them.
  spread <- fit_sample(as_points(locations[defined, , drop = FALSE], "locations"), "locations",
                       work = local_work(cores), warn = FALSE)
  degenerate_locations(spread, level)
  region <- depth_region(spread, coverage = level)
  structure(c(list(region = as.matrix(region[, 3:4]), level = level, depth = region$level[1],
                   B = B, seed = seed, estimator = estimator, locations = locations,
                   undefined = sum(!defined), center = centre, sample = fit$sample),
              if (!median) boot[c("scatters", "intervals", "singular")]),
            class = "tolvane_median_region")
}

# Bootstrap locations with more than half of them on a line or at one point
# (as from a sample with ties in a coordinate) have depth 0 off it among
# themselves: a region of them lies on it, and one that would need locations
# of depth 0 is refused, both said of the locations rather than of points.
degenerate_locations <- function(spread, level) {
  zero <- sum(spread$depth == 0)
  if (!zero) return(invisible())
  why <- paste0(zero, " of the ", spread$n, " bootstrap locations have depth 0 among them ",
                "(more than half of them lie on a line or at one point, and those off it have ",
                "depth 0)")
  if (region_levels(spread, NULL, level)$level == 0)
    fail("'level' ", signif(level, 6), " cannot be given: ", why, ", and a region needs a ",
         "depth above 0: levels up to ", signif(mean(spread$depth > 0), 6), " can be given")
  warning(why, ": the region lies on that line or is that point", call. = FALSE)
}

# The Stahel-Donoho estimate of each bootstrap resample (a size x B matrix
# of indices), each fitted with the MAD `mad` (a name of exact_mad), and
# the percentile intervals of the scatter's entries, in one library call.
sd_resamples_call <- function(points, indices, weighting, level, threads, mad = "median") {
  B <- ncol(indices)
  out <- .C(C_tolvane_exact_sd_resamples$address, x = points[, 1], y = points[, 2],
                    n = nrow(points), mad = exact_mad[[mad]], indices = as.vector(indices),
                    size = nrow(indices), resamples = B, weight = weighting$weight,
                    tune = weighting$tune, k = weighting$k, level = as.double(level),
                    threads = as.integer(threads),
                    center = double(2 * B), scatter = double(3 * B), intervals = double(6),
                    status = integer(1))
  check_exact_status(out$status, "fit")
  names <- colnames(points)
  entries <- c(paste0("var(", names[1], ")"), paste0("cov(", names[1], ", ", names[2], ")"),
               paste0("var(", names[2], ")"))
  scatters <- matrix(out$scatter, B, 3, byrow = TRUE, dimnames = list(NULL, entries))
  located <- stats::complete.cases(matrix(out$center, B, 2, byrow = TRUE))
  list(locations = matrix(out$center, B, 2, byrow = TRUE, dimnames = list(NULL, names)),
       scatters = scatters,
       intervals = matrix(out$intervals, 3, 2, byrow = TRUE,
                          dimnames = list(entries, c("lower", "upper"))),
       singular = sum(located & !stats::complete.cases(scatters)))
}

print.tolvane_median_region <- function(x, digits = getOption("digits") - 3, ...) {
  median <- x$estimator == "median"
  cat(sprintf("%g%% bootstrap confidence region of the %s (Yeh and Singh)\n", 100 * x$level,
              if (median) "projection median" else "Stahel-Donoho location"))
  cat(sprintf("from %d resamples of %d points (seed %d)%s: a polygon of %d vertices\n",
              x$B, nrow(x$sample), x$seed,
              if (x$undefined) sprintf(", %d without %s", x$undefined,
                                       if (median) "a median" else "an estimate") else "",
              nrow(x$region)))
  cat(if (median) "median: " else "location: ",
      paste(format(x$center, digits = digits, trim = TRUE), collapse = ", "), "\n", sep = "")
  if (!median) {
    cat(sprintf("\n%g%% percentile intervals of the scatter%s:\n", 100 * x$level,
                if (x$singular) sprintf(" (%d singular resample%s left out)", x$singular,
                                        if (x$singular == 1) "" else "s")
                else ""))
    print(x$intervals, digits = digits)
  }
  invisible(x)
}

# The corner of the plotted points' box that the fewest of them come near,
# for the legend.
emptiest_corner <- function(points) {
  scaled <- apply(points, 2, function(v) (v - min(v)) / max(diff(range(v)), 1e-300))
  near <- c(topleft = sum(scaled[, 1] < 0.4 & scaled[, 2] > 0.6),
            topright = sum(scaled[, 1] > 0.6 & scaled[, 2] > 0.6),
            bottomleft = sum(scaled[, 1] < 0.4 & scaled[, 2] < 0.4),
            bottomright = sum(scaled[, 1] > 0.6 & scaled[, 2] < 0.4))
  names(which.min(near))
}

plot.tolvane_median_region <- function(x, main = NULL, xlab = NULL, ylab = NULL,
                                       sample = TRUE, ...) {
  labels <- colnames(x$sample)
  median <- x$estimator == "median"
  what <- if (median) "projection median" else "Stahel-Donoho location"
  if (is.null(main)) main <- sprintf("%g%% bootstrap region of the\n%s", 100 * x$level, what)
  shown <- rbind(x$region, x$locations[stats::complete.cases(x$locations), , drop = FALSE],
                 if (sample) x$sample)
  plot(shown, type = "n", main = main, xlab = if (is.null(xlab)) labels[1] else xlab,
       ylab = if (is.null(ylab)) labels[2] else ylab, ...)
  if (sample) points(x$sample, pch = 16, cex = 0.6, col = "grey60")
  points(x$locations, pch = 16, cex = 0.5, col = grDevices::adjustcolor("#1f78b4", 0.6))
  graphics::polygon(x$region, border = "#e31a1c", lwd = 2)
  points(x$center[1], x$center[2], pch = 4, cex = 1.6, lwd = 2.5)
  legend(emptiest_corner(shown), bty = "n", cex = 0.85,
         legend = c(if (sample) "sample", if (median) "bootstrap medians"
                    else "bootstrap locations", sprintf("%g%% region", 100 * x$level), what),
         pch = c(if (sample) 16, 16, NA, 4), lty = c(if (sample) NA, NA, 1, NA),
         lwd = c(if (sample) NA, NA, 2, 2.5),
         col = c(if (sample) "grey60", "#1f78b4", "#e31a1c", "black"))
  invisible(x)
}
