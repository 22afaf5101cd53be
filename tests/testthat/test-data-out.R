# What comes out of a fit as data: the depth table, outlyingness, outliers,
# grids and contours, the DD-plot's depths, and the degenerate-sample warning.

test_that("as.data.frame() gives the sample with depth and outlyingness", {
  fit <- tolvane(faithful[1:30, ])
  table <- as.data.frame(fit)
  expect_identical(names(table), c("eruptions", "waiting", "depth", "outlyingness",
                                   "argmax_angle", "argmax_median", "argmax_mad"))
  expect_identical(rownames(table), rownames(faithful)[1:30])
  expect_identical(table$depth, fitted(fit))
  expect_equal(table$depth, 1 / (1 + table$outlyingness))
  expect_identical(outlyingness(fit), table$outlyingness)
  # the library's own outlyingness, from which the depth is formed
  expect_equal(predict(fit, c(3, 70), type = "outlyingness"), 1 / predict(fit, c(3, 70)) - 1,
               tolerance = 1e-15)
  expect_identical(predict(fit, c(3, 70), type = "out"), outlyingness(fit, c(3, 70)))
  for (type in list("depths", "", NA, 1, c("depth", "outlyingness", "x")))
    expect_error(predict(fit, c(3, 70), type = type),
                 "'type' must be \"depth\" or \"outlyingness\"", label = deparse(type))
  # a depth of 0 is an infinite outlyingness
  expect_identical(outlyingness(tolvane(cbind(1, 2)), c(5, 5)), Inf)
})

test_that("outliers() finds the points planted in a normal sample at its default cutoff", {
  # a bivariate normal of 100 points from a fixed sequence, and three far points
  u <- qnorm(((1:100) - 0.5) / 100)
  clean <- cbind(x = u, y = 0.6 * u + 0.8 * u[(37 * (1:100)) %% 100 + 1])
  planted <- rbind(c(x = 4, y = -4), c(x = -5, y = 5), c(x = 6, y = 6))
  fit <- tolvane(rbind(clean, planted))
  found <- outliers(fit)
  expect_true(all(101:103 %in% found$index))
  expect_lte(nrow(found), 8)
  expect_identical(names(found), c("index", "x", "y", "depth"))
  expect_true(all(found$depth < 0.199))
  expect_equal(eval(formals(outliers)$cutoff), 0.199, tolerance = 1e-3)
  # the default that the usage shows is the library's, bit for bit
  expect_identical(eval(formals(outliers)$cutoff), Tolvane:::default_cutoff())
  expect_warning(all <- outliers(fit, cutoff = 1),
                 "^the cutoff 1 flags [0-9]+ of the 103 points, more than half of the sample: it is a depth")
  expect_identical(nrow(all), 103L - sum(fitted(fit) == 1))
  expect_warning(outliers(fit, cutoff = 0.975), "flags 103 of the 103 points")
  expect_no_warning(outliers(fit, cutoff = sort(fitted(fit))[52]))
  expect_warning(outliers(fit, cutoff = sort(fitted(fit))[53]), "flags 52 of the 103 points")
  for (cutoff in list(0, -1, 2, NA, "0.2", c(0.1, 0.2)))
    expect_error(outliers(fit, cutoff = cutoff), "'cutoff' must be a single depth",
                 label = deparse(cutoff))
})

test_that("depth_grid() and depth_contours() give data frames of the documented shape", {
  fit <- tolvane(faithful[1:30, ], directions = "critical")
  grid <- depth_grid(fit, n = c(5, 4), cores = 2)
  # the coordinates are named after the sample's
  expect_identical(names(grid), c("eruptions", "waiting", "depth"))
  expect_identical(nrow(grid), 20L)
  expect_identical(grid$eruptions[1:5], seq(min(grid$eruptions), max(grid$eruptions), length.out = 5))
  expect_identical(grid$depth, predict(fit, grid[1:2]))
  expect_identical(depth_grid(fit, n = 3, xlim = c(0, 6), ylim = c(40, 100))$eruptions[1:3],
                   c(0, 3, 6))
  expect_identical(names(depth_grid(tolvane(cbind(1:5, c(2, 1, 4, 3, 5))), n = 2)),
                   c("x", "y", "depth"))

  contours <- depth_contours(fit, levels = c(0.2, 0.4), grid = depth_grid(fit, n = 12))
  expect_identical(names(contours), c("level", "piece", "eruptions", "waiting"))
  expect_identical(names(depth_contours(fit, levels = 0.99, n = 4)),
                   c("level", "piece", "eruptions", "waiting"))
  expect_setequal(unique(contours$level), c(0.2, 0.4))
  expect_length(unique(depth_contours(fit, levels = 3, n = 8)$level), 3)
  expect_identical(nrow(depth_contours(fit, levels = 0.99, n = 4)), 0L)

  cases <- list(
    list(quote(depth_grid(fit, n = 1)), "'n' must be one or two whole numbers of at least 2"),
    list(quote(depth_grid(fit, n = c(3, NA))), "'n' must be"),
    list(quote(depth_grid(fit, n = 1e5)),
         "'n' of 1e\\+05 x 1e\\+05 = 10,000,000,000 further points would take about .* with 1 core"),
    list(quote(depth_grid(fit, xlim = 1)), "'xlim' must be two finite increasing numbers"),
    list(quote(depth_contours(fit, levels = c(0, 0.5))), "'levels' must be depths strictly between 0 and 1, or a count"),
    list(quote(depth_contours(fit, levels = 2.5)), "'levels' must be"),
    list(quote(depth_contours(fit, grid = faithful)), "'grid' must be a depth grid of this fit as depth_grid\\(\\) returns it, with the columns eruptions, waiting, depth"),
    list(quote(depth_contours(fit, grid = depth_grid(tolvane(cbind(1:5, c(2, 1, 4, 3, 5))), n = 2))),
         "'grid' must be a depth grid of this fit"),
    list(quote(plot(fit, grid = faithful)), "'grid' must be a depth grid"))
  for (case in cases) expect_error(eval(case[[1]]), case[[2]], label = deparse(case[[1]]))
})

test_that("ddplot() rates each sample's points in both samples", {
  pdf(NULL)
  on.exit(dev.off())
  a <- faithful[1:20, ]
  b <- faithful[21:45, ]
  frame <- ddplot(a, b)
  fit_a <- tolvane(a)
  fit_b <- tolvane(b)
  expect_identical(levels(frame$sample), c("a", "b"))
  expect_identical(frame$depth_x, c(fitted(fit_a), predict(fit_a, b)))
  expect_identical(frame$depth_y, c(predict(fit_b, a), fitted(fit_b)))
  from_fits <- ddplot(fit_a, fit_b)
  expect_identical(levels(from_fits$sample), c("fit_a", "fit_b"))
  expect_identical(from_fits[-1], frame[-1])
  expect_error(ddplot(a, "b"), "'y' must be a two-column numeric")
  # both depth axes from 0
  expect_identical(par("usr")[c(1, 3)], c(0, 0))
  named <- ddplot(faithful[1:20, ], b, names = c("first", "second"))
  expect_identical(levels(named$sample), c("first", "second"))
  expect_identical(levels(ddplot(faithful[1:20, ], b)$sample), c("x", "b"))
  for (bad in list("a", c("a", NA), c("a", "a"), 1:2))
    expect_error(ddplot(a, b, names = bad), "'names' must be two different character strings",
                 label = deparse(bad))
  expect_error(ddplot(a, b, plot = NA), "'plot' must be TRUE or FALSE")
})

test_that("ddplot(plot = FALSE) gives the depths and draws nothing", {
  a <- faithful[1:20, ]
  b <- faithful[21:45, ]
  pdf(NULL)
  on.exit(dev.off())
  drawn <- ddplot(a, b)
  dev.off()
  on.exit()
  devices <- dev.list()
  expect_identical(ddplot(a, b, plot = FALSE), drawn)
  expect_identical(dev.list(), devices)
})

test_that("autoplot() draws the bands, contours and sample with ggplot2", {
  skip_if_not_installed("ggplot2")
  fit <- tolvane(faithful[1:30, ], directions = "critical")
  plot <- ggplot2::autoplot(fit, grid = 6)
  expect_s3_class(plot, "ggplot")
  built <- ggplot2::ggplot_build(plot)
  # bands, sample, contour lines, the centre's diamond and cross, labels
  expect_length(built$data, 6)
  expect_identical(nrow(built$data[[2]]), 30L)
  expect_identical(built$data[[4]][c("x", "y")], built$data[[5]][c("x", "y")])
  # one label per labelled level, each a level of the contour lines
  labels <- built$data[[6]]$label
  expect_false(anyDuplicated(labels) > 0)
  expect_true(all(as.double(labels) %in% built$data[[3]]$level))
  expect_error(ggplot2::autoplot(fit, palette = "no such palette"), "'palette' must be")
})

test_that("a degenerate sample gets one warning that names its cause, for either depth", {
  setosa <- iris[iris$Species == "setosa", c("Petal.Length", "Petal.Width")]
  six <- rbind(matrix(1, 6, 2), cbind(c(0, 3, 5, 2), c(4, 1, 7, 9)))
  tie <- cbind(c(0, 2, 1, 1, 0, 2), c(0, 0, 1, 1, 2, 2))
  triangle <- cbind(c(0, 1, 3), c(0, 2, 1))
  # sample, depth, the warning (NA: none)
  cases <- list(
    list(setosa, "critical", "^29 of the 50 points lie on one line \\(as with ties in a coordinate\\): along its normal the MAD is 0 in exact arithmetic, and rounding decides .*: here 21 of the 21 points off it have such depths"),
    list(setosa, "all", "^29 of the 50 points lie on one line .*: along its normal the MAD is 0, so any point off it has depth 0, as 21 of the 50 points do \\(see"),
    list(six, "critical", "^6 of the 10 points coincide, so the MAD is 0 along every direction: every depth comes from the zero-MAD fallback"),
    list(six, "all", "^6 of the 10 points coincide, so the MAD is 0 along every direction: the other 4 points have depth 0 \\(see"),
    list(tie, "critical", "^2 lines hold more than half of the 6 points each \\(4 of them\\): .*here 4 of the 4 points off one of them have such depths"),
    list(tie, "all", "^2 lines hold more than half of the 6 points each \\(4 of them\\): .* as 4 of the 6 points do \\(see"),
    list(triangle, "critical", "^3 lines hold more than half of the 3 points each \\(2 of them\\), as in any three points not on one line: .*here 3 of the 3 points"),
    list(triangle, "all", "^3 lines hold .* as 3 of the 3 points do"),
    list(cbind(c(0, 1), c(0, 1)), "critical", "^all 2 points lie on one line: .*no depth is meaningful"),
    list(cbind(c(0, 1), c(0, 1)), "all", NA),
    list(cbind(c(0, 1, 2, 3, 1, 2), c(0, 1, 2, 3, 3, -1)), "all", "^4 of the 6 points lie on one line .* as 2 of the 6 points do \\(see"),
    list(matrix(2, 5, 2), "critical", NA),
    list(matrix(2, 5, 2), "all", NA),
    list(cbind(1, 2), "critical", NA),
    list(faithful[1:30, ], "critical", NA),
    list(faithful[1:30, ], "all", NA))
  for (case in cases) {
    warnings <- character()
    withCallingHandlers(tolvane(case[[1]], directions = case[[2]]), warning = function(w) {
      warnings <<- c(warnings, conditionMessage(w))
      invokeRestart("muffleWarning")
    })
    label <- paste(deparse1(case[[1]]), case[[2]])
    expect_length(warnings, if (is.na(case[[3]])) 0 else 1)
    if (!is.na(case[[3]])) expect_match(warnings, case[[3]], label = label)
  }
})

test_that("the lines that hold most of a sample are those of every anchor's sorted angles", {
  # the definition: from each of the first n %/% 2 + 1 points, the angles to
  # the others sorted and cut into runs of neighbours within the tolerance;
  # where there is one line, its two points farthest apart, the least first
  reference <- function(sample) {
    n <- nrow(sample)
    lines <- list()
    for (i in seq_len(n %/% 2 + 1)) {
      others <- seq_len(n)[-i]
      dx <- sample[others, 1] - sample[i, 1]
      dy <- sample[others, 2] - sample[i, 2]
      same <- dx == 0 & dy == 0
      away <- others[!same]
      if (!length(away)) next
      angle <- atan2(dy[!same], dx[!same]) %% pi
      angle[angle > pi - 1e-10] <- 0
      order <- order(angle)
      run <- cumsum(c(TRUE, diff(angle[order]) > 1e-10))
      anchored <- c(i, others[same])
      for (r in which(tabulate(run) + length(anchored) > n / 2))
        lines[[length(lines) + 1]] <- sort(c(anchored, away[order][run == r]))
    }
    lines <- unique(lines)
    ends <- NULL
    if (length(lines) == 1) {
      on <- unique(sample[lines[[1]], , drop = FALSE])
      apart <- as.matrix(dist(on))
      far <- which(apart == max(apart), arr.ind = TRUE)[1, ]
      ends <- unname(on[far[order(on[far, 1], on[far, 2])], , drop = FALSE])
    }
    list(sizes = lengths(lines),
         off = Reduce(`|`, lapply(lines, function(l) !seq_len(n) %in% l), logical(n)),
         ends = ends)
  }
  set.seed(30)
  for (k in 1:60) {
    n <- sample(2:25, 1)
    values <- sample(2:4, 1)
    s <- cbind(sample(values, n, TRUE), sample(values, n, TRUE)) / 10
    if (k %% 3 == 0) s[, 2] <- s[, 1] / 3 + 1 + (runif(n) < 0.3)
    expect_identical(Tolvane:::dominant_lines(s), reference(s), label = deparse1(s))
  }
})

test_that("print() and summary() count the critical directions, those of the table apart", {
  fit <- tolvane(faithful[1:40, ], directions = "critical")
  expect_output(print(fit), paste0("Projection depth of 40 points \\(eruptions, waiting\\)\n",
                                   "over 3,980 critical directions: the 3,200 of its table and ",
                                   "the 780 normals of the lines through pairs of points\ndepths from"))
  expect_output(print(summary(fit)), "Deepest sample point:")
  expect_output(print(summary(fit)), "points? below the outlier cutoff")
})
