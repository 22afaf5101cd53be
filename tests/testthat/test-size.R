# The exact table has O(n) rows: exact fits take any sample whose table and
# working storage fit in memory, while the critical direction table of 2n^2
# rows bounds the depth over the critical directions at 11585 points.

test_that("an exact fit beyond the critical directions' bound fits, rates and refuses by memory", {
  n <- 12000
  # more than half of the sample at the origin: depth 1 there, 0 elsewhere
  sample <- rbind(matrix(0, n - 3, 2), c(1, 0), c(0, 1), c(1, 1))
  coincide <- "11997 of the 12000 points coincide"
  expect_warning(fit <- tolvane(sample), coincide)
  expect_identical(fit$n, as.integer(n))
  expect_identical(range(fitted(fit)), c(0, 1))
  points <- rbind(c(0, 0), c(1, 1), c(0.5, 0))
  expect_identical(predict(fit, points), c(1, 0, 0))
  expect_warning(depths <- projection_depth(points, sample), coincide)
  expect_identical(depths, c(1, 0, 0))
  expect_error(tolvane(sample, directions = "critical"),
               "'data' has 12000 points; the library supports at most 11585 over the critical")
  old <- options(Tolvane.memory_limit = 1e6)
  on.exit(options(old))
  expect_error(tolvane(sample),
               paste0("^'data' has 12000 points: its exact fit \\(the table of about 10\\.8 MB, ",
                      "and the sweep's working storage\\) needs about ",
                      "[0-9.]+ MB, more than the 1 MB available$"))
})
