# The exact outlyingness of the sample points, the direction attaining it,
# and what is weighted by it: the Stahel-Donoho estimate and the
# depth-trimmed mean.

# Samples with their own troubles: two clusters, ties and a shift left of 0,
# a normal cloud with three far points.
robust_samples <- local({
  u <- qnorm(((1:60) - 0.5) / 60)
  list(faithful = faithful[1:80, ], awkward = awkward_sample,
       planted = rbind(cbind(x = u, y = 0.6 * u + 0.8 * u[(37 * (1:60)) %% 60 + 1]),
                       c(x = 4, y = -4), c(x = -5, y = 5), c(x = 6, y = 6)))
})

# The ratio |u . z - med| / mad of every sample point at every table row,
# from the table's columns alone.
row_ratios <- function(fit) {
  t <- fit$table
  projections <- outer(fit$sample[, 1], t[, "cos"]) + outer(fit$sample[, 2], t[, "sin"])
  abs(sweep(projections, 2, t[, "med"])) / rep(t[, "mad"], each = fit$n)
}

test_that("each point's argmax row attains its outlyingness, the largest over the table", {
  for (name in names(robust_samples)) {
    fit <- tolvane(robust_samples[[name]])
    frame <- as.data.frame(fit)
    ratios <- row_ratios(fit)
    attained <- ratios[cbind(seq_len(fit$n), fit$argmax)]
    expect_equal(attained, frame$outlyingness, tolerance = 1e-12, label = name)
    expect_true(all(apply(ratios, 1, max) <= frame$outlyingness * (1 + 1e-12)), label = name)
    expect_identical(frame$argmax_mad, fit$table[fit$argmax, "mad"], label = name)
    expect_identical(frame$outlyingness, outlyingness(fit), label = name)
    expect_equal(frame$depth, 1 / (1 + frame$outlyingness), label = name)
  }
  # a fit saved before the ratings were kept rates its points again
  fit <- tolvane(robust_samples$faithful)
  saved <- fit
  saved[c("outlyingness", "argmax", "exponent")] <- NULL
  expect_identical(as.data.frame(saved), as.data.frame(fit))
  expect_identical(stahel_donoho(saved), stahel_donoho(fit))
  expect_false("argmax_angle" %in% names(as.data.frame(tolvane(awkward_sample,
                                                                directions = "critical"))))
})

# The estimate computed directly: the weights from their definitions, then
# cov.wt and mahalanobis().
direct_estimate <- function(fit, weight) {
  r <- outlyingness(fit) * qnorm(0.75)
  if (weight == "sde") {
    c0 <- sqrt(qchisq(0.95, 2))
    w <- vapply(r, function(ri) {
      v <- ((ri / c0)^2 - 0.64) / 0.36
      if (ri <= 0.8 * c0) 1 else if (ri >= c0) 0 else 1 - 3 * v^2 + 2 * v^3
    }, double(1))
    spread <- w^2
  } else {
    d <- fitted(fit)
    m <- median(d)
    w <- ifelse(d >= m, 1, (exp(-3 * (1 - d / m)^2) - exp(-3)) / (1 - exp(-3)))
    spread <- w
  }
  center <- colSums(w * fit$sample) / sum(w)
  raw <- cov.wt(fit$sample, wt = spread / sum(spread), center = center, method = "ML")$cov
  list(center = center, weights = w,
       cov = raw * median(mahalanobis(fit$sample, center, raw)) / qchisq(0.5, 2))
}

test_that("the Stahel-Donoho estimate is the weighted mean and scatter of its definition", {
  for (name in names(robust_samples)) {
    fit <- tolvane(robust_samples[[name]])
    for (weight in c("sde", "depth")) {
      estimate <- stahel_donoho(fit, weight = weight)
      direct <- direct_estimate(fit, weight)
      label <- paste(name, weight)
      expect_equal(estimate$weights, direct$weights, tolerance = 1e-14, label = label)
      expect_equal(estimate$center, direct$center, tolerance = 1e-12, label = label)
      expect_equal(unname(estimate$cov), unname(direct$cov), tolerance = 1e-12, label = label)
    }
  }
  planted <- stahel_donoho(tolvane(robust_samples$planted))
  expect_identical(planted$weights[61:63], c(0, 0, 0))
  expect_output(print(planted), "Stahel-Donoho estimate from the exact outlyingness of 63 points")
})

test_that("the Stahel-Donoho estimate and the trimmed mean are affine equivariant", {
  A <- matrix(c(2, -0.7, 0.3, 1.5), 2)
  b <- c(-3, 10)
  for (name in names(robust_samples)) {
    x <- as.matrix(robust_samples[[name]])
    fit <- tolvane(x)
    moved <- tolvane(x %*% t(A) + rep(b, each = nrow(x)))
    for (weight in c("sde", "depth")) {
      here <- stahel_donoho(fit, weight = weight)
      there <- stahel_donoho(moved, weight = weight)
      label <- paste(name, weight)
      expect_equal(there$weights, here$weights, tolerance = 1e-9, label = label)
      expect_equal(unname(there$center), drop(A %*% here$center) + b, tolerance = 1e-9,
                   label = label)
      expect_equal(unname(there$cov), unname(A %*% here$cov %*% t(A)), tolerance = 1e-9,
                   label = label)
    }
    expect_equal(as.vector(depth_trimmed_mean(moved, coverage = 0.3)),
                 drop(A %*% depth_trimmed_mean(fit, coverage = 0.3)) + b, tolerance = 1e-9,
                 label = name)
  }
})

test_that("the depth-trimmed mean averages the points at least as deep as its level", {
  fit <- tolvane(faithful)
  depth <- fitted(fit)
  half <- depth_trimmed_mean(fit)
  expect_identical(attr(half, "level"), sort(depth, decreasing = TRUE)[136])
  expect_equal(as.vector(half), unname(colMeans(faithful[depth >= attr(half, "level"), ])),
               tolerance = 1e-14)
  expect_identical(names(half), c("eruptions", "waiting"))
  expect_identical(attr(depth_trimmed_mean(fit, level = 0.6), "points"), sum(depth >= 0.6))
  # 0.1 * 30 rounds to just above 3: the level is still the third deepest
  small <- tolvane(faithful[1:30, ])
  expect_identical(attr(depth_trimmed_mean(small, coverage = 0.1), "level"),
                   sort(fitted(small), decreasing = TRUE)[3])
  # coinciding points tie: the region of their depth holds both
  expect_warning(tied <- tolvane(cbind(c(0, 2, 1, 1, 0, 2, 3), c(0, 0, 1, 1, 2, 2, 1))),
                 "2 lines hold more than half of the 7 points")
  expect_identical(attr(depth_trimmed_mean(tied, coverage = 1 / 7), "points"), 2L)
})

test_that("degenerate samples and bad arguments get a defined result or a clear error", {
  # four of six points on y = x: the two off it have depth 0 and weight 0,
  # and the rest lie on the line
  expect_warning(line <- tolvane(cbind(c(0, 1, 2, 3, 1, 2), c(0, 1, 2, 3, 3, -1))),
                 "as 2 of the 6 points do")
  expect_warning(on_line <- stahel_donoho(line), "lie on one line: the scatter is singular")
  expect_identical(on_line$weights[5:6], c(0, 0))
  expect_equal(unname(on_line$center[1]), unname(on_line$center[2]))
  expect_identical(as.vector(depth_trimmed_mean(tolvane(cbind(2, -3)))), c(2, -3))
  fit <- tolvane(faithful[1:30, ])
  critical <- tolvane(faithful[1:30, ], directions = "critical")
  cases <- list(
    list(quote(stahel_donoho(critical)),
         "^stahel_donoho\\(\\) needs the exact depth: 'fit' is a fit over the critical directions; fit the sample with directions = \"all\""),
    list(quote(depth_trimmed_mean(critical)), "^depth_trimmed_mean\\(\\) needs the exact depth"),
    list(quote(stahel_donoho(faithful)), "^'fit' must be a fitted \"tolvane\" object"),
    list(quote(stahel_donoho(fit, weight = "huber")), "'weight' must be \"sde\" or \"depth\""),
    list(quote(stahel_donoho(fit, tune = 1)), "'tune' must be a single fraction"),
    list(quote(stahel_donoho(fit, k = -1)), "'k' must be a single positive number"),
    list(quote(depth_trimmed_mean(fit, level = 0.99)),
         "no sample point is as deep as the level 0.99 \\(the largest depth is 0.5385"),
    list(quote(depth_trimmed_mean(fit, level = 0.2, coverage = 0.5)),
         "give 'level' or 'coverage', not both"),
    list(quote(depth_trimmed_mean(fit, level = c(0.2, 0.3))), "give one 'level' or one 'coverage'"),
    list(quote(depth_trimmed_mean(fit, level = 0)), "'level' must be depths above 0"),
    list(quote(depth_trimmed_mean(fit, coverage = 1.5)), "'coverage' must be fractions"))
  for (case in cases) expect_error(eval(case[[1]]), case[[2]], label = deparse(case[[1]]))
})

test_that("the sde weight is CovSde's cubic, and the estimate gives robust distances", {
  fit <- tolvane(robust_samples$planted)
  estimate <- stahel_donoho(fit)
  ratio <- estimate$outlyingness / sqrt(qchisq(0.95, 2))
  between <- ratio > 0.8 & ratio < 1
  expect_gt(sum(between), 2)
  v <- (ratio[between]^2 - 0.64) / 0.36
  expect_equal(estimate$weights[between], 1 - 3 * v^2 + 2 * v^3, tolerance = 1e-14)
  expect_equal(estimate$distances, sqrt(mahalanobis(fit$sample, estimate$center, estimate$cov)),
               tolerance = 1e-12)
  expect_equal(median(estimate$distances^2), qchisq(0.5, 2), tolerance = 1e-12)
  expect_equal(estimate$classical,
               sqrt(mahalanobis(fit$sample, colMeans(fit$sample), cov(fit$sample))),
               tolerance = 1e-12)
  expect_output(print(summary(estimate)),
                "Robust distances:.*points beyond the robust distance 2.716")
  pdf(NULL)
  on.exit(dev.off())
  expect_identical(plot(estimate), estimate)
  expect_error(plot(estimate, which = "qq"), "'which' must be \"dd\"")
  expect_warning(on_line <- stahel_donoho(suppressWarnings(tolvane(cbind(1:6, 2 * (1:6))))),
                 "singular")
  expect_error(plot(on_line), "singular scatter")
  # beside rrcov's own estimate, whose outlyingness is a maximum over the
  # normals of the pairs of points, with other ranks for the MAD
  skip_if_not_installed("rrcov")
  fit <- tolvane(faithful[1:100, ])
  estimate <- stahel_donoho(fit)
  theirs <- rrcov::CovSde(fit$sample, nsamp = 0)
  scale <- sqrt(diag(theirs@cov))
  expect_lt(max(abs(estimate$center - theirs@center) / scale), 0.05)
  expect_lt(max(abs(estimate$cov - theirs@cov) / (scale %o% scale)), 0.03)
})
