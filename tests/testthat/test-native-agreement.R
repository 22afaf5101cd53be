# The depth over the critical directions, against pdsample_ and pdpoint_
# called directly.

test_that("tolvane() and fitted() give pdsample_'s depths and table bit for bit", {
  samples <- list(faithful = faithful[1:30, ], awkward = awkward_sample,
                  collinear = data.frame(a = 1:6, b = 2 * (1:6) + 1))
  for (name in names(samples)) {
    s <- samples[[name]]
    out <- native_fit(s[[1]], s[[2]])
    if (name == "collinear")
      expect_warning(fit <- tolvane(s, directions = "critical"), "all 6 points lie on one line")
    else fit <- tolvane(s, directions = "critical")
    expect_identical(fitted(fit), out$dep, label = name)
    expect_identical(fit$table$angle, out$angle, label = name)
    expect_identical(fit$table$med, out$med, label = name)
    expect_identical(fit$table$mad, out$mad, label = name)
    expect_identical(fit$n, nrow(s))
  }
})

test_that("every form of the sample gives the same fit", {
  s <- awkward_sample
  m <- as.matrix(s)
  reference <- tolvane(s, directions = "critical")
  forms <- list(matrix = tolvane(m, directions = "critical"),
                vectors = tolvane(s$u, s$v, directions = "critical"),
                unnamed = tolvane(unname(m), directions = "critical"))
  for (name in names(forms)) {
    expect_identical(fitted(forms[[name]]), fitted(reference), label = name)
    expect_identical(forms[[name]]$table, reference$table, label = name)
  }
  expect_identical(colnames(reference$sample), c("u", "v"))
  expect_identical(colnames(forms$vectors$sample), c("s$u", "s$v"))
  expect_identical(colnames(forms$unnamed$sample), c("x", "y"))
  integers <- data.frame(a = c(1L, 4L, 2L, 8L), b = c(3L, 1L, 5L, 2L))
  expect_identical(fitted(tolvane(integers, directions = "critical")),
                   native_fit(c(1, 4, 2, 8), c(3, 1, 5, 2))$dep)
})

test_that("the library and the fit give the sample back as given", {
  out <- native_fit(awkward_sample$u, awkward_sample$v)
  # a reverse shift (L + v) - 1 would not give back 0.1 beside -3
  expect_identical(out$x, awkward_sample$u)
  fit <- tolvane(awkward_sample, directions = "critical")
  expect_identical(unname(fit$sample[, 1]), awkward_sample$u)
  expect_identical(unname(fit$sample[, 2]), awkward_sample$v)
})

test_that("predict() gives pdpoint_'s depth of each point bit for bit", {
  s <- awkward_sample
  out <- native_fit(s$u, s$v)
  fit <- tolvane(s, directions = "critical")
  points <- rbind(c(0.5, 0.5),    # inside
                  c(0.1, 2),      # on a duplicated sample point
                  c(7, 1),        # same second coordinate as a sample point
                  c(-10, 0),      # lowers the frame bound below the sample's
                  c(1e6, -1e6))   # far out
  expected <- apply(points, 1, native_point, x = s$u, y = s$v, out = out)
  expect_identical(predict(fit, points), expected)
  expect_identical(predict(fit, setNames(as.data.frame(points), c("u", "v"))), expected)
  expect_identical(predict(fit, points[4, ]), expected[4])
  expect_identical(projection_depth(points, s, directions = "critical"), expected)
  expect_identical(projection_depth(points[2, ], as.matrix(s), directions = "critical"),
                   expected[2])
})

test_that("predict() without new points gives the fitted depths; no points give none", {
  fit <- tolvane(awkward_sample, directions = "critical")
  expect_identical(predict(fit), fitted(fit))
  expect_identical(predict(fit, matrix(numeric(0), 0, 2)), numeric(0))
  expect_identical(projection_depth(matrix(numeric(0), 0, 2), awkward_sample,
                                    directions = "critical"), numeric(0))
})

test_that("a one-point sample has depth 1, and only its own point is deep", {
  fit <- tolvane(cbind(2, -3), directions = "critical")
  expect_identical(fitted(fit), 1)
  expect_identical(nrow(fit$table), 2L)
  expect_identical(predict(fit, rbind(c(2, -3), c(2, -2), c(5, -3))), c(1, 0, 0))
  expect_identical(deepest(fit)$depth, 1)
})

test_that("no call changes the caller's objects", {
  s <- awkward_sample
  saved <- deep_copy(s)
  points <- rbind(c(-10, 0), c(0.1, 2))
  saved_points <- deep_copy(points)
  fit <- tolvane(s, directions = "critical")
  saved_fit <- deep_copy(fit)
  predict(fit, points)
  predict(fit, points, cores = 2)
  projection_depth(points, s, directions = "critical")
  tolvane(s$u, s$v, directions = "critical")
  expect_identical(s, saved)
  expect_identical(points, saved_points)
  expect_identical(fit, saved_fit)
})

test_that("deepest() returns every sample point of the largest depth", {
  fit <- tolvane(faithful[1:40, ], directions = "critical")
  top <- deepest(fit)
  expect_identical(top$index, which.max(fitted(fit)))
  expect_identical(names(top), c("index", "eruptions", "waiting", "depth"))
  expect_identical(top$eruptions, faithful$eruptions[top$index])
  expect_identical(top$depth, max(fitted(fit)))

  # coinciding points have the same projections everywhere, so they tie
  expect_warning(centred <- tolvane(cbind(c(0, 2, 1, 1, 0, 2), c(0, 0, 1, 1, 2, 2)),
                                    directions = "critical"),
                 "2 lines hold more than half of the 6 points")
  expect_identical(deepest(centred)$index, 3:4)
})

test_that("summary() reports the depths and the deepest points", {
  fit <- tolvane(faithful[1:40, ], directions = "critical")
  s <- summary(fit)
  expect_s3_class(s, "summary.tolvane")
  expect_identical(s$depth, unname(quantile(fitted(fit), c(0, 0.25, 0.5, 0.75, 1))))
  expect_identical(s$deepest, deepest(fit))
  expect_output(print(s), "Deepest sample point")
  expect_output(print(fit), "Projection depth of 40 points \\(eruptions, waiting\\)")
  expect_output(expect_invisible(print(fit)))
})

test_that("a point left of the sample keeps its depth when both are translated", {
  X <- cbind(c(.2, .5, .9, .4, .7, .3), c(.1, -.3, .2, .4, -.1, 0))
  points <- rbind(c(1e-9, 0), c(0, 0), c(-0.4, 0.1))
  here <- predict(tolvane(X, directions = "critical"), points)
  moved <- predict(tolvane(X + 10, directions = "critical"), points + 10)
  expect_equal(here, moved, tolerance = 1e-9)
  expect_equal(here[1:2], c(0.2615385, 0.2615385), tolerance = 1e-6)
})
