# Over the critical directions plot() draws the bands of a grid of further
# points; an exact fit draws its exact regions.

test_that("over the critical directions, plot() writes a PNG and returns the depths of its grid", {
  skip_if_not(capabilities("png"), "no PNG device")
  fit <- tolvane(faithful[1:30, ], directions = "critical")
  file <- tempfile(fileext = ".png")
  on.exit(unlink(file))
  png(file, width = 600, height = 450)
  grid <- plot(fit, grid = c(6, 5), cores = 2)
  dev.off()
  expect_gt(file.size(file), 1000)
  expect_identical(readBin(file, "raw", 8),
                   as.raw(c(0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a)))

  expect_length(grid$x, 6)
  expect_length(grid$y, 5)
  expect_identical(dim(grid$z), c(6L, 5L))
  nodes <- cbind(rep(grid$x, times = 5), rep(grid$y, each = 6))
  expect_identical(as.vector(grid$z), predict(fit, nodes))
  # the default ranges cover the sample
  expect_true(min(grid$x) < min(faithful$eruptions[1:30]))
  expect_true(max(grid$y) > max(faithful$waiting[1:30]))
})

test_that("plot() draws a one-point sample and given ranges", {
  pdf(NULL)
  on.exit(dev.off())
  grid <- plot(tolvane(cbind(1, 2), directions = "critical"), grid = 3)
  expect_identical(grid$x, c(0, 1, 2))
  expect_identical(grid$z[2, 2], 1)
  grid <- plot(tolvane(faithful[1:10, ], directions = "critical"), grid = 2, xlim = c(0, 6),
               ylim = c(40, 100))
  expect_identical(grid$x, c(0, 6))
  expect_identical(grid$y, c(40, 100))
})

test_that("plot() draws over an existing plot, takes a count of levels and checks its palette", {
  pdf(NULL)
  on.exit(dev.off())
  fit <- tolvane(faithful[1:20, ], directions = "critical")
  plot(faithful[1:20, ])
  grid <- plot(fit, grid = 4, levels = 3, add = TRUE)
  expect_identical(range(grid$x), par("usr")[1:2])
  expect_identical(plot(fit, grid = 4, palette = function(n) gray.colors(n), pch = 22)$z,
                   grid <- plot(fit, grid = 4)$z)
  cases <- list(
    list(quote(plot(fit, palette = "no such palette")), "'palette' must be the name of a palette of hcl.pals\\(\\)"),
    list(quote(plot(fit, palette = function(n) "nocolour")), "'palette' must be"),
    list(quote(plot(fit, palette = 3)), "'palette' must be"),
    list(quote(plot(fit, add = NA)), "'add' must be TRUE or FALSE"),
    list(quote(plot(fit, levels = 0)), "'levels' must be depths strictly between 0 and 1, or a count"),
    list(quote(plot(fit, grid = 5000)), "'grid' of 5000 x 5000 = 25,000,000 further points would take about 12 min with 1 core"))
  for (case in cases) expect_error(eval(case[[1]]), case[[2]], label = deparse(case[[1]]))
})

test_that("a grid from depth_grid() is drawn as it is", {
  pdf(NULL)
  on.exit(dev.off())
  fit <- tolvane(faithful[1:20, ], directions = "critical")
  grid <- depth_grid(fit, n = c(5, 4))
  drawn <- plot(fit, grid = grid)
  expect_identical(as.vector(drawn$z), grid$depth)
  expect_identical(plot(fit, grid = c(5, 4))$z, drawn$z)
})

test_that("contour labels keep clear of each other and of the centre's mark; the key stops at the deepest band", {
  fit <- tolvane(faithful)
  grid <- depth_grid(fit, n = 80)
  drawing <- Tolvane:::plot_layers(fit, grid, seq(0.1, 0.9, by = 0.1), "viridis")
  # the depths stop at 0.77: eight bands, up to 0.7 - 0.8
  expect_identical(Tolvane:::bands_present(drawing), 8)
  usr <- c(drawing$xlim, drawing$ylim)
  per_inch <- c(6, 4) / c(diff(usr[1:2]), diff(usr[3:4]))
  half <- function(label) c(0.15, 0.1)
  marks <- drawing$centre
  spots <- Tolvane:::label_spots(drawing$contours, fit$sample, marks, usr, per_inch, half)
  expect_identical(spots$level, sort(spots$level, decreasing = TRUE))
  expect_true(all(spots$level %in% drawing$contours$level))
  x <- (spots$x - usr[1]) * per_inch[1]
  y <- (spots$y - usr[3]) * per_inch[2]
  apart <- outer(x, x, function(a, b) abs(a - b) > 0.3) | outer(y, y, function(a, b) abs(a - b) > 0.2)
  expect_true(all(apart[upper.tri(apart)]))
  mark <- c((marks[[1]] - usr[1]) * per_inch[1], (marks[[2]] - usr[3]) * per_inch[2])
  expect_true(all(abs(x - mark[1]) > 0.15 + 0.22 | abs(y - mark[2]) > 0.1 + 0.22))
  expect_true(all(x > 0.15 & x < 6 - 0.15 & y > 0.1 & y < 4 - 0.1))
  # the 0.7 ring around the deepest point cannot hold its label clear of the mark
  expect_false(0.7 %in% spots$level)
  expect_equal(sort(spots$level), seq(0.1, 0.6, by = 0.1))
})

test_that("an exact fit draws its exact regions, with the median marked, and no grid", {
  skip_if_not(capabilities("png"), "no PNG device")
  file <- tempfile(fileext = ".png")
  on.exit(unlink(file))
  png(file, width = 600, height = 450)
  fit <- tolvane(faithful)
  drawn <- plot(fit)
  expect_identical(drawn, depth_region(fit, levels = seq(0.1, 0.9, by = 0.1)))
  expect_warning(plot(fit, grid = 200), "an exact fit draws its exact depth regions: 'grid' is not used")
  expect_identical(unique(plot(fit, levels = 3)$level), c(0.19, 0.38, 0.58))
  plot(faithful)
  expect_identical(plot(fit, levels = c(0.3, 0.6), add = TRUE),
                   depth_region(fit, levels = c(0.3, 0.6)))
  plot(tolvane(cbind(1, 2)))
  dev.off()
  expect_gt(file.size(file), 1000)
  # the contours are the regions' rings, closed
  rings <- depth_contours(fit, levels = c(0.2, 0.5))
  expect_identical(names(rings), c("level", "piece", "eruptions", "waiting"))
  for (level in c(0.2, 0.5)) {
    ring <- rings[rings$level == level, ]
    expect_identical(unlist(ring[1, 3:4]), unlist(ring[nrow(ring), 3:4]))
    expect_equal(predict(fit, ring[, 3:4]), rep(level, nrow(ring)), tolerance = 1e-9)
  }
  expect_warning(depth_contours(fit, n = 10), "'grid' is not used")
})

test_that("autoplot() of an exact fit draws the regions as polygons", {
  skip_if_not_installed("ggplot2")
  fit <- tolvane(faithful[1:30, ])
  built <- ggplot2::ggplot_build(ggplot2::autoplot(fit, levels = c(0.2, 0.4)))
  # ground, regions, sample, outlines, the median's diamond and cross, labels
  expect_length(built$data, 7)
  regions <- depth_region(fit, levels = c(0.2, 0.4))
  expect_identical(built$data[[2]]$x, regions$eruptions)
  expect_identical(nrow(built$data[[3]]), 30L)
  expect_equal(c(built$data[[5]]$x, built$data[[5]]$y), unlist(depth_median(fit)[1, 1:2]),
               ignore_attr = TRUE)
})

test_that("the pictures of a degenerate sample show its line, its depth-0 points and a note", {
  petals <- iris[iris$Species == "setosa", c("Petal.Length", "Petal.Width")]
  fit <- suppressWarnings(tolvane(petals))
  picture <- Tolvane:::degenerate_picture(fit)
  expect_identical(sum(picture$zero), 21L)
  expect_identical(picture$zero, fitted(fit) == 0)
  expect_identical(unname(picture$ends[, 2]), c(0.2, 0.2))
  expect_match(picture$text, paste0("^29 of the 50 points lie on one line \\(dashed\\), across ",
                                    "which the MAD is 0: the 21 points off it have depth 0"))
  # every region of positive depth lies on the line: drawn as stretches of
  # it, without outlines or labels
  rings <- Tolvane:::exact_rings(fit, seq(0.1, 0.9, by = 0.1))
  expect_identical(rings$collapsed, rings$levels[rings$levels <= rings$median$depth])
  expect_true(all(depth_region(fit, levels = rings$levels)$Petal.Width == 0.2))
  pdf(NULL)
  on.exit(dev.off())
  expect_silent(plot(fit))
  expect_silent(bagplot(fit))
  if (requireNamespace("ggplot2", quietly = TRUE)) {
    drawn <- ggplot2::autoplot(fit)
    expect_match(drawn$labels$subtitle, "^29 of the 50 points lie on one line")
    layers <- ggplot2::ggplot_build(drawn)$data
    crosses <- Filter(function(layer) identical(unique(layer$shape), 4), layers)
    expect_identical(nrow(crosses[[1]]), 21L)
  }
  # a sample in general position: no note, no collapsed region
  faithful_fit <- tolvane(faithful)
  expect_null(Tolvane:::degenerate_picture(faithful_fit))
  expect_length(Tolvane:::exact_rings(faithful_fit, c(0.2, 0.5))$collapsed, 0)
  # several lines (three points): the note without a line
  three <- suppressWarnings(tolvane(cbind(c(0, 1, 0), c(0, 0, 1))))
  expect_null(Tolvane:::degenerate_picture(three)$ends)
  expect_match(Tolvane:::degenerate_picture(three)$text, "^3 of the 3 points have depth 0")
})
