test_that("plot() writes a PNG and returns the depths of its grid", {
  skip_if_not(capabilities("png"), "no PNG device")
  fit <- tolvane(faithful[1:30, ])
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
  grid <- plot(tolvane(cbind(1, 2)), grid = 3)
  expect_identical(grid$x, c(0, 1, 2))
  expect_identical(grid$z[2, 2], 1)
  grid <- plot(tolvane(faithful[1:10, ]), grid = 2, xlim = c(0, 6), ylim = c(40, 100))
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
  fit <- tolvane(faithful[1:20, ])
  grid <- depth_grid(fit, n = c(5, 4))
  drawn <- plot(fit, grid = grid)
  expect_identical(as.vector(drawn$z), grid$depth)
  expect_identical(plot(fit, grid = c(5, 4))$z, drawn$z)
})
