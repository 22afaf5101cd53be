# Further points over the critical directions, one library call each, split
# over worker processes.

test_that("worker processes give the serial depths bit for bit", {
  fit <- tolvane(faithful[1:25, ], directions = "critical")
  points <- as.matrix(faithful[26:36, ])
  serial <- predict(fit, points)
  expect_identical(predict(fit, points, cores = 2), serial)
  # more cores than points: one process per point
  expect_identical(predict(fit, points[1, ], cores = 2), serial[1])
  cores <- min(4, test_cores())
  expect_identical(predict(fit, points, cores = cores), serial)
  expect_identical(projection_depth(points, faithful[1:25, ], cores = 2, directions = "critical"), serial)
})

test_that("a socket cluster, used where forking is unavailable, gives the same depths", {
  skip_on_cran()
  fit <- tolvane(faithful[1:25, ], directions = "critical")
  points <- as.matrix(faithful[26:31, ])
  serial <- predict(fit, points)
  expect_identical(Tolvane:::rate_points(fit, points, 2L, "object", fork = FALSE), serial)
})
