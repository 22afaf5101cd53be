# Robust location and scatter from the exact depth of the sample points: the
# Stahel-Donoho estimator, weighted by their outlyingness, and the
# depth-trimmed mean.

# The raw MAD of a normal sample is qnorm(0.75) of its standard deviation:
# outlyingness over the raw MAD times this is outlyingness over the MAD
# scaled to consistency at the normal.
consistency <- stats::qnorm(0.75)

stahel_donoho <- function(fit, weight = c("sde", "depth"), tune = 0.95, k = 3) {
  require_exact(fit, "fit", "stahel_donoho()")
  weight <- check_choice(weight, c("sde", "depth"), "weight")
  if (!is.numeric(tune) || length(tune) != 1 || !is.finite(tune) || tune <= 0 || tune >= 1)
    fail("'tune' must be a single fraction strictly between 0 and 1")
  if (!is.numeric(k) || length(k) != 1 || !is.finite(k) || k <= 0)
    fail("'k' must be a single positive number")
  outlyingness <- sample_ratings(fit)$outlyingness * consistency
  if (weight == "sde") {
    cutoff <- sqrt(stats::qchisq(tune, 2))
    weights <- sde_weight(outlyingness, cutoff)
    # the covariance takes the weights squared, as CovSde does
    spread <- weights^2
  } else {
    cutoff <- stats::median(fit$depth)
    weights <- depth_weight(fit$depth, cutoff, k)
    spread <- weights
  }
  if (!any(weights > 0))
    fail("every point of 'fit' has weight 0 (every depth is 0, or the cutoff is below every ",
         "outlyingness): there is no Stahel-Donoho estimate")
  x <- fit$sample
  center <- colSums(weights * x) / sum(weights)
  deviations <- sweep(x, 2, center)
  raw <- crossprod(deviations * sqrt(spread)) / sum(spread)
  # rescaled so that the median squared distance is that of a normal sample
  cov <- raw
  inverse <- tryCatch(solve(raw), error = function(e) NULL)
  if (is.null(inverse)) {
    warning("the points of positive weight lie on one line: the scatter is singular and is ",
            "not rescaled", call. = FALSE)
  } else {
    distances <- rowSums((deviations %*% inverse) * deviations)
    cov <- raw * stats::median(distances) / stats::qchisq(0.5, 2)
  }
  dimnames(cov) <- list(colnames(x), colnames(x))
  structure(list(center = center, cov = cov, weights = weights,
                 outlyingness = outlyingness, weight = weight, cutoff = cutoff,
                 n = fit$n),
            class = "stahel_donoho")
}

# The weight of rrcov's CovSde: 1 up to 0.8 of the cutoff, 0 from the
# cutoff on, and a biweight taper between.
sde_weight <- function(outlyingness, cutoff) {
  taper <- (outlyingness - 0.8 * cutoff) / (0.2 * cutoff)
  ifelse(outlyingness <= 0.8 * cutoff, 1, ifelse(outlyingness >= cutoff, 0, (1 - taper^2)^2))
}

# The weight of Zuo, Cui and He (2004): 1 from the cutoff depth on, falling
# smoothly to 0 at depth 0 below it.
depth_weight <- function(depth, cutoff, k) {
  ifelse(depth >= cutoff, 1, (exp(-k * (1 - depth / cutoff)^2) - exp(-k)) / (1 - exp(-k)))
}

print.stahel_donoho <- function(x, digits = getOption("digits") - 3, ...) {
  cat("Stahel-Donoho estimate from the exact outlyingness of ", x$n, " points\n", sep = "")
  cat(if (x$weight == "sde")
        sprintf("weights of CovSde: 1 below outlyingness %s, 0 from %s",
                format(0.8 * x$cutoff, digits = digits), format(x$cutoff, digits = digits))
      else sprintf("depth weights: 1 from the median depth %s on",
                   format(x$cutoff, digits = digits)),
      sprintf("; %d of %d points with weight 1, %d with weight 0\n", sum(x$weights == 1),
              x$n, sum(x$weights == 0)), sep = "")
  cat("\nLocation:\n")
  print(x$center, digits = digits)
  cat("\nScatter:\n")
  print(x$cov, digits = digits)
  invisible(x)
}

depth_trimmed_mean <- function(fit, level = NULL, coverage = NULL) {
  require_exact(fit, "fit", "depth_trimmed_mean()")
  if (is.null(level) && is.null(coverage)) coverage <- 0.5
  level <- region_levels(fit, level, coverage, "level")
  if (length(level) != 1) fail("give one 'level' or one 'coverage', not ", length(level))
  kept <- fit$depth >= level
  if (!any(kept))
    fail("no sample point is as deep as the level ", format(level), " (the largest depth is ",
         format(max(fit$depth)), ")")
  structure(colMeans(fit$sample[kept, , drop = FALSE]), level = level, points = sum(kept))
}
