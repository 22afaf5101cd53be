# Integer case weights: a weighted fit is the fit of the rows repeated.

test_that("a weighted fit has the bits of the sample with its rows repeated", {
  s <- faithful[1:30, ]
  w <- rep(c(0, 1, 2, 3, 1), 6)
  repeated <- s[rep(seq_len(nrow(s)), w), ]
  for (directions in c("all", "critical")) {
    weighted <- tolvane(s, weights = w, directions = directions)
    plain <- tolvane(repeated, directions = directions)
    for (part in c("sample", "depth", "table", "outlyingness", "argmax", "map", "map_index"))
      expect_identical(weighted[[part]], plain[[part]], label = paste(directions, part))
    expect_identical(weighted$row.names, row.names(repeated))
  }
  weighted <- tolvane(s, weights = w)
  plain <- tolvane(repeated)
  expect_identical(depth_median(weighted), depth_median(plain))
  expect_identical(depth_region(weighted, 0.3), depth_region(plain, 0.3))
  expect_identical(stahel_donoho(weighted)$cov, stahel_donoho(plain)$cov)
  # weight 0 leaves a row out, as if it had never been there
  expect_identical(fitted(tolvane(s, weights = c(0, rep(1, 29)))), fitted(tolvane(s[-1, ])))
})

test_that("weights follow the formula and the na.action's padding", {
  s <- data.frame(u = c(1, 4, NA, 2, 5, 3, 0.5, 2.5), v = c(2, 1, 3, NA, 4, 6, 5, 2.2))
  w <- c(2, 1, 2, 0, 1, 1, 1, 1)
  fit <- tolvane(~ u + v, data = s, weights = w, na.action = na.exclude)
  kept <- s[c(1, 1, 2, 5:8), ]
  expect_identical(fit$depth, tolvane(kept)$depth)
  # the omitted row's two repeats are padded; its weight-0 neighbour is gone
  expect_identical(fitted(fit), append(fitted(tolvane(kept)), c(NA, NA), after = 3))
})

test_that("weights that are not whole numbers of at least 0 are refused", {
  s <- faithful[1:5, ]
  cases <- list(
    list(c(1, 2, -1, 1, 1), "'weights' must be whole numbers of at least 0.*not -1 \\(point 3\\)"),
    list(c(1, 0.5, 1, 1, 1), "not 0.5 \\(point 2\\)"),
    list(c(1, NA, 1, 1, 1), "not NA \\(point 2\\)"),
    list(c(1, 1, 1, Inf, 1), "not Inf \\(point 4\\)"),
    list(rep(1, 4), "one entry for each of the 5 points, not 4"),
    list(letters[1:5], "'weights' must be a numeric vector"),
    list(matrix(1, 5, 2), "'weights' must be a numeric vector"),
    list(rep(0, 5), "'weights' are 0 for every point"),
    list(c(1, 1, 1, 1, 2^31), "'weights' sum to"))
  for (case in cases)
    expect_error(tolvane(s, weights = case[[1]]), case[[2]], label = deparse(case[[1]]))
})
