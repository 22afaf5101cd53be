# The exact depth over all directions (directions = "all", the default)
# beside the depth over the critical directions.

test_that("the exact depth is the default and never deeper than over the critical directions", {
  exact <- tolvane(faithful)
  critical <- tolvane(faithful, directions = "critical")
  expect_identical(exact, tolvane(faithful, directions = "all"))
  expect_identical(projection_depth(c(3.5, 70), faithful), predict(exact, c(3.5, 70)))
  # Both are maxima of the same ratios, the exact one over a superset of
  # directions; 1e-12 allows for the critical routines' rounding.
  expect_true(all(fitted(exact) <= fitted(critical) * (1 + 1e-12)))
  expect_true(mean(fitted(exact) < fitted(critical) * (1 - 1e-9)) > 0.05)
  points <- rbind(c(2, 55), c(4.5, 80), c(3.5, 70))
  expect_true(all(predict(exact, points) <= predict(critical, points) * (1 + 1e-12)))
})

test_that("further points and the one-call form agree with the fit", {
  fit <- tolvane(faithful, directions = "all")
  expect_identical(predict(fit, faithful), fitted(fit))
  expect_identical(predict(fit), fitted(fit))
  points <- rbind(c(2, 55), c(4.5, 80))
  expect_identical(projection_depth(points, faithful, directions = "all"),
                   predict(fit, points))
  expect_identical(predict(fit, points, cores = 2), predict(fit, points))
  expect_identical(predict(fit, c(2, 55)), predict(fit, points)[1])
  top <- deepest(fit)
  expect_identical(top$depth, max(fitted(fit)))
  restored <- unserialize(serialize(fit, NULL))
  expect_identical(predict(restored, points), predict(fit, points))
})

test_that("the exact depth exceeds the critical one by no more than the critical path's rounding", {
  # the critical path's relative error grows with the coordinates' size G
  # against the smallest MAD m: 8 u G / m bounds it (measured up to 1.7)
  gauss <- cbind(qnorm(((1:60) - 0.5) / 60), qnorm(((37 * (1:60)) %% 60 + 0.5) / 60))
  samples <- list(faithful = faithful[1:80, ], shifted = faithful[1:80, ] + 1e6,
                  negative = faithful[1:80, ] - 1e9, gauss = gauss + 1e7)
  for (name in names(samples)) {
    s <- as.matrix(samples[[name]])
    exact <- tolvane(s, directions = "all")
    critical <- tolvane(s, directions = "critical")
    bound <- 8 * 2^-53 * max(abs(s[, 1]) + abs(s[, 2])) / min(exact$table[, "mad"])
    expect_true(all(fitted(exact) <= fitted(critical) * (1 + bound)), label = name)
  }
})

test_that("degenerate samples: one point, a line holding most of the sample", {
  one <- tolvane(cbind(1, 2), directions = "all")
  expect_identical(fitted(one), 1)
  expect_identical(predict(one, rbind(c(1, 2), c(1, 3))), c(1, 0))
  # Four of six points on the line y = x: off it the MAD vanishes along the
  # line's normal, so the depth there is 0.
  line <- cbind(c(0, 1, 2, 3, 1, 2), c(0, 1, 2, 3, 3, -1))
  expect_warning(fit <- tolvane(line, directions = "all"), "as 2 of the 6 points do")
  expect_identical(fitted(fit)[5:6], c(0, 0))
  expect_true(all(fitted(fit)[1:4] > 0))
  expect_identical(predict(fit, c(1.5, 1.6)), 0)
  expect_true(predict(fit, c(1.5, 1.5)) > 0)
})

test_that("the same inputs are refused, naming the argument", {
  calls <- list(
    quote(tolvane("a", directions = "all")),
    quote(tolvane(cbind(c(1, NA, 3), 1:3), directions = "all")),
    quote(tolvane(matrix(numeric(0), 0, 2), directions = "all")),
    quote(projection_depth("a", faithful, directions = "all")))
  for (call in calls) {
    critical <- call
    critical$directions <- "critical"
    message <- tryCatch(eval(critical), error = conditionMessage)
    expect_error(eval(call), message, fixed = TRUE, label = deparse(call))
  }
  for (bad in list("exact", NA_character_, 1, c("critical", "all")))
    expect_error(tolvane(faithful, directions = bad),
                 "'directions' must be \"all\" or \"critical\"")
})

test_that("an altered exact fit is refused before the library reads it", {
  fit <- tolvane(faithful[1:30, ], directions = "all")
  broken <- fit
  broken$table[3, "median1"] <- 31
  expect_error(predict(broken, c(3, 70)), "'object' has been altered: its exact 'table'")
  broken <- fit
  broken$table <- broken$table[, 1:5]
  expect_error(predict(broken, c(3, 70)), "'object' has been altered: its exact 'table'")
  broken <- fit
  broken$directions <- "some"
  expect_error(fitted(broken), "'object' has been altered: its 'directions'")
  # A stale sample or table: well formed, but not the sample's table.
  stale <- list(shifted = function(f) { f$sample <- f$sample + 100; f },
                dropped = function(f) { f$table <- f$table[-(5:8), ]; f },
                swapped = function(f) { f$sample <- f$sample[, 2:1]; f },
                reversed = function(f) { f$sample <- f$sample[30:1, ]; f })
  for (change in names(stale))
    expect_error(predict(stale[[change]](fit), c(3, 70)),
                 "'object' has been altered: it has an exact table that is not the table of its sample",
                 label = change)
  # The verdict on an unchanged fit is kept, also across a copy.
  copy <- fit
  expect_identical(predict(copy, c(3, 70)), predict(fit, c(3, 70)))
})

test_that("a power-of-two scale changes no exact depth; what no scale reaches is refused", {
  sample <- as.matrix(faithful[1:25, ])
  sample[, 2] <- sample[, 2] / 16
  fit <- tolvane(sample, directions = "all")
  points <- rbind(c(3, 4.5), c(1, 6))
  # 2^900 takes coordinates far beyond what the four routines can square
  for (e in c(-600, -540, -300, 100, 400, 900)) {
    scaled <- tolvane(sample * 2^e, directions = "all")
    expect_identical(fitted(scaled), fitted(fit), label = paste("2^", e))
    expect_identical(predict(scaled, points * 2^e), predict(fit, points), label = paste("2^", e))
  }
  expect_error(tolvane(rbind(c(1e-300, 1), c(1, 2), c(3, 1e100)), directions = "all"),
               "span more than about 2\\^698")
  expect_error(predict(fit, c(1e-300, 4)), "'newdata' has coordinates too close to 0")
  expect_error(projection_depth(c(1e-300, 4), sample), "'x' has coordinates too close to 0")
  # a point too large is told so too
  expect_error(predict(fit, c(1e305, 0)), "'newdata' has coordinates .* or too far beyond them")
  expect_identical(predict(fit, c(0, 4)) > 0, TRUE)
})

test_that("print, summary and plot say which depth they show", {
  fit <- tolvane(faithful[1:40, ], directions = "all")
  expect_output(print(fit), "over all directions \\(exact\\), from the [0-9]+ directions")
  expect_output(print(summary(fit)), "over all directions \\(exact\\)")
  expect_output(print(summary(tolvane(faithful[1:40, ], directions = "critical"))),
                "critical directions: the 3,200 of its table")
  file <- tempfile(fileext = ".png")
  grDevices::png(file)
  on.exit({
    grDevices::dev.off()
    unlink(file)
  })
  expect_identical(plot(fit), depth_region(fit, levels = seq(0.1, 0.9, by = 0.1)))
  expect_identical(directions_title(fit), "Exact projection depth over all directions")
})

test_that("the fit keeps the depth map, which rates further points as the whole table does", {
  u <- qnorm(((1:200) - 0.5) / 200)
  samples <- list(faithful = faithful, awkward = awkward_sample, one = cbind(2, -3),
                  normal = cbind(u, 0.6 * u + 0.8 * u[(37 * (1:200)) %% 200 + 1]))
  for (name in names(samples)) {
    fit <- tolvane(samples[[name]])
    expect_identical(fit$map, fit$table[fit$map_index, , drop = FALSE], label = name)
    whole <- fit
    whole[c("map", "map_index")] <- NULL
    span <- apply(fit$sample, 2, range)
    points <- rbind(fit$sample, cbind(seq(span[1, 1] - 1, span[2, 1] + 1, length.out = 500),
                                      seq(span[2, 2] + 1, span[1, 2] - 1, length.out = 500)))
    for (type in c("depth", "outlyingness"))
      expect_identical(predict(fit, points, type = type), predict(whole, points, type = type),
                       label = paste(name, type))
    expect_identical(Tolvane:::rate_exact(fit, points, "argmax"),
                     Tolvane:::rate_exact(whole, points, "argmax"), label = name)
  }
  expect_lt(nrow(tolvane(samples$normal)$map), 0.2 * nrow(tolvane(samples$normal)$table))
  broken <- tolvane(faithful[1:30, ])
  broken$map_index <- rev(broken$map_index)
  expect_error(predict(broken, c(3, 70)), "'object' has been altered: its 'map_index'")
  broken$map_index <- NULL
  broken$map[1, "mad1"] <- 0
  expect_error(predict(broken, c(3, 70)), "'object' has been altered: its depth 'map' refers")
})

test_that("the exact library reports the package's version", {
  expect_identical(package_version(Tolvane:::library_version()), packageVersion("Tolvane"))
})

test_that("no further points give no values, from either depth", {
  for (directions in c("all", "critical")) {
    fit <- tolvane(faithful[1:20, ], directions = directions)
    none <- matrix(numeric(), 0, 2)
    expect_identical(predict(fit, none), numeric(0), label = directions)
    expect_identical(predict(fit, none, type = "outlyingness"), numeric(0), label = directions)
    expect_identical(projection_depth(none, faithful[1:20, ], directions = directions),
                     numeric(0), label = directions)
  }
})
