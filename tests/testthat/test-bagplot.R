# The bagplot: its bag, fence and loop from the exact region of half the
# sample and the median, the points it flags, and its drawings.

test_that("the bag holds the deeper half, the fence is the bag inflated, the loop encloses both", {
  u <- qnorm(((1:100) - 0.5) / 100)
  clean <- cbind(x = u, y = 0.6 * u + 0.8 * u[(37 * (1:100)) %% 100 + 1])
  planted <- rbind(clean, c(x = 4, y = -4), c(x = -5, y = 5), c(x = 6, y = 6))
  for (sample in list(faithful, planted, awkward_sample)) {
    fit <- tolvane(sample)
    bag <- bagplot(fit, plot = FALSE)
    n <- fit$n
    expect_identical(bag$level, sort(fitted(fit), decreasing = TRUE)[ceiling(n / 2)])
    expect_identical(bag$bag[, 2:3], depth_region(fit, coverage = 0.5)[, 3:4],
                     ignore_attr = TRUE)
    expect_gte(sum(bag$points$where == "bag"), ceiling(n / 2))
    centre <- unlist(depth_median(fit)[1, 1:2])
    expect_equal(as.matrix(bag$fence[, 2:3]),
                 sweep(3 * sweep(as.matrix(bag$bag[, 2:3]), 2, centre), 2, -centre),
                 ignore_attr = TRUE)
    # the loop: counterclockwise, around every point inside the fence and the bag
    loop <- as.matrix(bag$loop[, 2:3])
    inside <- bag$points$where != "outside"
    expect_true(all(Tolvane:::in_convex(fit$sample[inside, , drop = FALSE], loop)))
    expect_true(all(Tolvane:::in_convex(as.matrix(bag$bag[, 2:3]), loop)))
    expect_identical(bag$outliers$index, which(!inside))
  }
  expect_identical(bagplot(tolvane(planted), plot = FALSE)$outliers$index[-1], 101:103)
})

test_that("bagplot() draws in base graphics and with ggplot2, and refuses what it cannot draw", {
  pdf(NULL)
  on.exit(dev.off())
  fit <- tolvane(faithful[1:50, ])
  drawn <- bagplot(fit, pch = 20)
  expect_s3_class(drawn, "tolvane_bagplot")
  expect_output(print(drawn), "Bagplot of 50 points: [0-9]+ in the bag")
  if (requireNamespace("ggplot2", quietly = TRUE)) {
    built <- ggplot2::ggplot_build(ggplot2::autoplot(drawn))
    # loop, bag, the points inside the fence, those outside, the bag's outline, the median
    expect_length(built$data, 6)
    expect_identical(nrow(built$data[[3]]) + nrow(built$data[[4]]), 50L)
  }
  cases <- list(
    list(quote(bagplot(tolvane(faithful[1:20, ], directions = "critical"))),
         "^bagplot\\(\\) needs the exact depth: .* directions = \"all\""),
    list(quote(bagplot(suppressWarnings(tolvane(cbind(c(0, 1, 0), c(0, 0, 1)))))),
         "every depth of 'fit' is 0"),
    list(quote(bagplot(fit, factor = 0.5)), "'factor' must be a single number of at least 1"),
    list(quote(bagplot(fit, plot = NA)), "'plot' must be TRUE or FALSE"))
  for (case in cases) expect_error(eval(case[[1]]), case[[2]], label = deparse(case[[1]]))
})
