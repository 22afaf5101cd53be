# The MAD of the exact fit: the median of the absolute deviations, or the
# high-breakdown MAD one rank above, kept in the fit and followed by what
# reads it.

# The high-breakdown outlyingness of an odd sample by its definition at
# every direction where two projections or two deviations from the median
# point tie (normals of z_k - z_l and of z_k + z_l - 2 z_a), where the
# supremum is attained unless a MAD vanishes there, and at many between.
high_breakdown_scan <- function(x, points, directions = 2000) {
  n <- nrow(x)
  pairs <- utils::combn(n, 2)
  ties <- rbind(x[pairs[2, ], , drop = FALSE] - x[pairs[1, ], , drop = FALSE],
                do.call(rbind, lapply(seq_len(n), function(a) {
                  x[pairs[1, ], , drop = FALSE] + x[pairs[2, ], , drop = FALSE] -
                    2 * x[rep(a, ncol(pairs)), , drop = FALSE]
                })))
  t <- c(atan2(ties[, 1], -ties[, 2]), pi * (seq_len(directions) - 0.5) / directions)
  best <- rep(0, nrow(points))
  for (a in t) {
    u <- c(cos(a), sin(a))
    p <- drop(x %*% u)
    m <- stats::median(p)
    dev <- sort(abs(p - m))
    mad <- if (n %% 2) dev[(n + 3) / 2] else (dev[n / 2 + 1] + dev[n / 2 + 2]) / 2
    if (mad > 0) best <- pmax(best, abs(drop(points %*% u) - m) / mad)
  }
  best
}

test_that("the high-breakdown fit is kept, followed by predict and the geometry, and differs", {
  s <- as.matrix(faithful[1:25, ])
  fit <- tolvane(s, mad = "high_breakdown")
  usual <- tolvane(s)
  expect_identical(fit$mad, "high_breakdown")
  expect_identical(usual$mad, "median")
  expect_identical(tolvane(s, mad = "high")$table, fit$table)  # a unique start suffices
  # fewer points are as far out: every MAD is at least the median's
  expect_true(all(fit$outlyingness <= usual$outlyingness))
  expect_true(any(fit$outlyingness < usual$outlyingness))
  scanned <- high_breakdown_scan(s, s)
  expect_true(all(scanned <= fit$outlyingness * (1 + 1e-9)))
  expect_equal(scanned, fit$outlyingness, tolerance = 1e-12)
  expect_identical(predict(fit, s), fit$depth)
  # the median is the deepest point of the fit's own depth
  med <- depth_median(fit)
  location <- as.matrix(med[, 1:2])
  expect_equal(predict(fit, location), med$depth)
  expect_equal(med$outlyingness, high_breakdown_scan(s, location), tolerance = 1e-9)
  expect_false(isTRUE(all.equal(location, as.matrix(depth_median(usual)[, 1:2]))))
  # the arcs of a split give the one call's table
  whole <- Tolvane:::exact_sample_call(s[, 1], s[, 2], 25L, "data", mad = "high_breakdown")
  joined <- Tolvane:::exact_arcs_fit(s[, 1], s[, 2], 25L, "data", 4, 2L, NULL, NULL, 0,
                                     mad = "high_breakdown")
  expect_identical(joined$table, whole$table)
  expect_identical(joined$table, fit$table)
})

test_that("a saved high-breakdown fit is checked with its MAD", {
  fit <- tolvane(faithful[1:20, ], mad = "high_breakdown")
  again <- unserialize(serialize(fit, NULL))
  expect_identical(predict(again, faithful[21:23, ]), predict(fit, faithful[21:23, ]))
  relabelled <- fit
  relabelled$mad <- "median"
  expect_error(predict(relabelled, faithful[21:23, ]),
               "'object' has been altered: it has an exact table that is not the table of its sample")
  relabelled$mad <- "tukey"
  expect_error(predict(relabelled, faithful[21:23, ]),
               "'object' has been altered: its 'mad' must be \"median\" or \"high_breakdown\"")
  # an exact fit kept before the option took the median
  old <- tolvane(faithful[1:20, ])
  old$mad <- NULL
  old$cache <- NULL
  expect_identical(predict(old, faithful[21:23, ]), predict(tolvane(faithful[1:20, ]),
                                                            faithful[21:23, ]))
})

test_that("a MAD it cannot take is refused, naming the argument", {
  s <- faithful[1:10, ]
  expect_error(tolvane(s, mad = "mean"), "'mad' must be \"median\" or \"high_breakdown\"")
  expect_error(tolvane(s, mad = NA), "'mad' must be")
  expect_error(tolvane(s, mad = "high_breakdown", directions = "critical"),
               "'mad' = \"high_breakdown\" is an option of the exact fit")
  expect_error(tolvane(s[1:2, ], mad = "high_breakdown"),
               "'data' has 2 points: the high-breakdown MAD .* needs at least 3")
  expect_silent(tolvane(s[1:3, ], mad = "high_breakdown"))
})

test_that("the high-breakdown estimate scales by its rank's normal quantile, as CovSde", {
  s <- as.matrix(faithful[1:30, ])
  high <- tolvane(s, mad = "high_breakdown")
  k <- (30 + 3) %/% 2
  expect_equal(stahel_donoho(high)$outlyingness, high$outlyingness * qnorm((30 + k) / 60),
               tolerance = 1e-15)
  usual <- tolvane(s)
  expect_identical(stahel_donoho(usual)$outlyingness, usual$outlyingness * 0.6744897501960817)
  # the scaled outlyingness is CovSde's over every pair's normal at most: it
  # scales the same rank by Abramowitz and Stegun's approximation of the
  # quantile, within 4.5e-4, and its directions are fewer
  skip_if_not_installed("rrcov")
  theirs <- rrcov::CovSde(s, nsamp = 0)
  ours <- stahel_donoho(high)
  expect_lt(max(abs(ours$center - theirs@center) / sqrt(diag(theirs@cov))), 0.01)
  expect_lt(max(abs(ours$cov - theirs@cov) / sqrt(diag(theirs@cov) %o% diag(theirs@cov))), 0.01)
  expect_error(stahel_donoho(tolvane(s[1:3, ], mad = "high_breakdown")),
               "'fit' has 3 points: the high-breakdown MAD's outlyingness .* from 4 points on")
})

test_that("median_region bootstraps the median and the estimate of the fit's own MAD", {
  s <- as.matrix(faithful[1:20, ])
  high <- tolvane(s, mad = "high_breakdown")
  medians <- median_region(high, B = 10, seed = 7)
  estimates <- median_region(high, B = 10, seed = 7, estimator = "stahel_donoho")
  indices <- Tolvane:::exact_draws_call(20, 20, 10, TRUE, 7L)
  for (b in 1:3) {
    own <- tolvane(s[indices[, b], ], mad = "high_breakdown")
    expect_identical(unname(medians$locations[b, ]), unname(unlist(depth_median(own)[1, 1:2])))
    expect_identical(unname(estimates$locations[b, ]),
                     unname(suppressWarnings(stahel_donoho(own))$center))
  }
})

test_that("projection_depth() takes the MAD of its fit", {
  s <- faithful[1:20, ]
  expect_identical(projection_depth(faithful[21:24, ], s, mad = "high_breakdown"),
                   predict(tolvane(s, mad = "high_breakdown"), faithful[21:24, ]))
  expect_error(projection_depth(faithful[21:24, ], s, mad = "high_breakdown",
                                directions = "critical"),
               "'mad' = \"high_breakdown\" is an option of the exact fit")
})
