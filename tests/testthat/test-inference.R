# What depth decides: the permutation tests against a complete enumeration
# by hand, their null distribution and power, and the bootstrap regions of
# the median and the Stahel-Donoho estimate against fits of its resamples.

pair_sample <- function(m, n, shift = 0, scale = 1, seed = 1) {
  set.seed(seed)
  list(x = cbind(u = rnorm(m), v = rnorm(m)),
       y = cbind(u = scale * rnorm(n) + shift, v = scale * rnorm(n)))
}

test_that("the tests' p-values are those of every split enumerated by hand", {
  s <- pair_sample(5, 4, shift = 0.8)
  pooled <- rbind(s$x, s$y)
  splits <- utils::combn(9, 5)
  by_hand <- apply(splits, 2, function(first) {
    depth <- predict(tolvane(pooled[first, ]), pooled)
    inside <- seq_len(9) %in% first
    area <- function(points) mean(scale_curve(tolvane(points))$area)
    c(Q = sum(outer(depth[inside], depth[!inside], "<=")) / 20,
      W = sum(rank(fitted(tolvane(pooled)))[!inside]),
      scale = log(area(pooled[first, ])) - log(area(pooled[!inside, ])))
  })
  for (statistic in c("Q", "wilcoxon", "scale_curve")) {
    row <- switch(statistic, Q = "Q", wilcoxon = "W", scale_curve = "scale")
    test <- depth_test(s$x, s$y, statistic = statistic, permutations = 200)
    expect_s3_class(test, "htest")
    expect_equal(unname(test$statistic), unname(by_hand[row, 1]), tolerance = 1e-15)
    # the library's log ratio and the one by hand may part in the last bits:
    # splits are compared with the by-hand values' own rounding apart
    at_most <- by_hand[row, ] <= by_hand[row, 1] * (1 + sign(by_hand[row, 1]) * 1e-12)
    expect_identical(test$p.value, mean(at_most), label = statistic)
    expect_identical(unname(test$parameter), 126L)
  }
  # a sample against itself doubled: every region's area four times, so
  # the log ratio is -2 log 2, whatever the regions
  doubled <- depth_test(s$x, 2 * s$x, statistic = "scale_curve", permutations = 10)
  expect_equal(unname(doubled$statistic), -2 * log(2), tolerance = 1e-14)
  # fewer permutations than splits: a Monte Carlo draw, the same for a seed
  # on any number of threads
  drawn <- depth_test(s$x, s$y, permutations = 50, seed = 3)
  expect_identical(unname(drawn$parameter), 51L)
  expect_identical(depth_test(s$x, s$y, permutations = 50, seed = 3, cores = 2)$p.value,
                   drawn$p.value)
  expect_identical((drawn$p.value * 51) %% 1, 0)
})

test_that("the tests' p-values are uniform under the null and fall with a shift", {
  pvalues <- function(shift, scale, statistic, runs, size = 6) {
    vapply(seq_len(runs), function(r) {
      s <- pair_sample(size, size, shift, scale, seed = r)
      depth_test(s$x, s$y, statistic = statistic, permutations = 99, seed = r)$p.value
    }, double(1))
  }
  for (statistic in c("Q", "wilcoxon", "scale_curve")) {
    null <- pvalues(0, 1, statistic, 100)
    # the mean of 100 uniform p-values is 1/2 within 3 standard errors
    expect_lt(abs(mean(null) - 0.5), 3 * sqrt(1 / 12 / 100), label = statistic)
    expect_lt(mean(null <= 0.1), 0.1 + 3 * sqrt(0.09 / 100), label = statistic)
  }
  power <- vapply(c(0, 1.5, 3), function(shift) mean(pvalues(shift, 1, "Q", 20, 10) <= 0.05),
                  double(1))
  expect_true(power[1] < power[2] && power[2] < power[3] && power[3] > 0.8)
  expect_gt(mean(pvalues(0, 4, "wilcoxon", 20, 10) <= 0.05), 0.8)
  scaled <- vapply(c(1, 2, 4), function(scale)
    mean(pvalues(0, scale, "scale_curve", 20, 10) <= 0.05), double(1))
  expect_true(scaled[1] < scaled[2] && scaled[2] < scaled[3] && scaled[3] > 0.8)
})

test_that("the median's bootstrap region rests on exact fits of the library's resamples", {
  # integer coordinates: the resamples repeat points, as they do
  sample <- cbind(a = c(0, 1, 2, 3, 1, 2, 4, 0, 3, 2, 1, 5), b = c(1, 0, 2, 3, 4, 1, 2, 3, 0, 2, 2, 4))
  fit <- tolvane(sample)
  region <- median_region(fit, level = 0.8, B = 40, seed = 9)
  expect_identical(median_region(fit, level = 0.8, B = 40, seed = 9, cores = 2), region)
  indices <- Tolvane:::exact_draws_call(12, 12, 40, TRUE, 9L)
  for (b in c(1, 17, 40))
    expect_identical(region$locations[b, ],
                     unlist(depth_median(tolvane(sample[indices[, b], ]))[1, 1:2]),
                     label = paste("resample", b))
  # the polygon holds at least the level's share of the medians
  kept <- region$locations[stats::complete.cases(region$locations), ]
  expect_gte(mean(predict(tolvane(kept), kept) >= region$depth), 0.8)
  expect_identical(nrow(region$locations), 40L)
  expect_false(identical(median_region(fit, level = 0.8, B = 40, seed = 10)$locations,
                         region$locations))
  expect_output(print(region), "80% bootstrap confidence region")

  bad <- list(list(list(level = 1), "'level' must be a single share above 0 and below 1"),
              list(list(B = 0), "'B' must be a single whole number from 1"),
              list(list(seed = 0.5), "'seed' must be a single whole number"),
              list(list(cores = 0), "'cores' must be a single whole number"),
              list(list(estimator = "mean"), "'estimator' must be \"median\" or"),
              list(list(estimator = "stahel_donoho", tune = 1), "'tune' must be a single"))
  for (case in bad)
    expect_error(do.call(median_region, c(list(fit), case[[1]])), case[[2]])
  expect_error(median_region(tolvane(sample, directions = "critical")), "needs the exact depth")
  expect_error(depth_test(sample, sample, statistic = "range"), "'statistic' must be")
  expect_error(depth_test(sample, sample[0, ]), "'y' is empty")
})

test_that("bootstrap medians on one line are said to be locations, their region on the line", {
  # nine points share x = 0: 58 of the 100 medians lie on that line, the other 42 have depth 0
  ties <- cbind(c(rep(0, 9), 1.3, -0.7, 2.1, -1.6, 0.4, -0.9, 1.1, -2.4),
                c(0.2, -1.1, 0.8, 1.5, -0.4, 0.9, -1.8, 0.3, 1.2, -0.6, 1.9, -1.3, 0.5, -0.2,
                  1.4, -0.9, 0.7))
  fit <- suppressWarnings(tolvane(ties))
  said <- character()
  region <- withCallingHandlers(median_region(fit, level = 0.5, B = 100), warning = function(w) {
    said <<- c(said, conditionMessage(w))
    invokeRestart("muffleWarning")
  })
  expect_identical(said, paste("42 of the 100 bootstrap locations have depth 0 among them (more",
                               "than half of them lie on a line or at one point, and those off it",
                               "have depth 0): the region lies on that line or is that point"))
  expect_identical(unname(region$region[, 1]), c(0, 0))  # a segment of the line x = 0
  expect_error(median_region(fit, level = 0.8, B = 100),
               paste0("'level' 0.8 cannot be given: 42 of the 100 bootstrap locations have ",
                      "depth 0 among them .*levels up to 0.58 can be given"))
})

test_that("the Stahel-Donoho bootstrap rests on exact estimates of the library's resamples", {
  # duplicated points, and resamples that repeat them further
  sample <- cbind(a = c(0, 1, 2, 3, 1, 2, 4, 0, 3, 2, 1, 5, 2, 3, 1, 4),
                  b = c(1, 0, 2, 3, 4, 1, 2, 3, 0, 2, 2, 4, 3, 1, 3, 0))
  fit <- tolvane(sample)
  indices <- Tolvane:::exact_draws_call(16, 16, 30, TRUE, 4L)
  for (weight in c("sde", "depth")) {
    region <- median_region(fit, level = 0.8, B = 30, seed = 4, estimator = "stahel_donoho",
                            weight = weight)
    expect_identical(median_region(fit, level = 0.8, B = 30, seed = 4, cores = 2,
                                   estimator = "stahel_donoho", weight = weight), region)
    for (b in c(1, 12, 30)) {
      estimate <- suppressWarnings(stahel_donoho(tolvane(sample[indices[, b], ]), weight = weight))
      expect_identical(region$locations[b, ], estimate$center, label = paste(weight, b))
      expect_identical(unname(region$scatters[b, ]),
                       if (estimate$singular) rep(NA_real_, 3) else estimate$cov[c(1, 2, 4)],
                       label = paste(weight, b))
    }
    expect_equal(region$intervals,
                 t(apply(region$scatters, 2, stats::quantile, c(0.1, 0.9), na.rm = TRUE)),
                 tolerance = 1e-14, ignore_attr = TRUE)
    expect_identical(region$center, suppressWarnings(stahel_donoho(fit, weight = weight))$center)
    kept <- region$locations[stats::complete.cases(region$locations), ]
    expect_gte(mean(predict(tolvane(kept), kept) >= region$depth), 0.8)
  }
  expect_output(print(region), "Stahel-Donoho location.*percentile intervals of the scatter")
  pdf(NULL)
  on.exit(dev.off())
  expect_invisible(plot(region, sample = FALSE))
})
