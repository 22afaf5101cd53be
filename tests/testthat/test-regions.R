# Exact depth regions and the projection median, against properties that do
# not trust the library: the depth of their points, a brute-force
# intersection of every row's strip, affine maps, and a grid.

region_samples <- local({
  u <- qnorm(((1:40) - 0.5) / 40)
  list(faithful = faithful[1:60, ], awkward = awkward_sample,
       normal = cbind(x = u, y = 0.6 * u + 0.8 * u[(17 * (1:40)) %% 40 + 1]),
       ties = cbind(c(0, 1, 2, 3, 1, 2, 0, 3, 1.5), c(0, 0, 0, 0, 1, 1, 2, 2, 3)))
})

# The region of `level` as the intersection of the strips
# |u . z - med| <= (1 / level - 1) mad of every row of the whole table,
# clipped from a box around the sample one half-plane at a time.
brute_region <- function(fit, level) {
  t <- fit$table
  reach <- 1 / level - 1
  span <- apply(fit$sample, 2, range)
  box <- cbind(span[c(1, 2, 2, 1), 1], span[c(1, 1, 2, 2), 2])
  pad <- 10 * max(diff(span)) + 1
  ring <- box + cbind(c(-pad, pad, pad, -pad), c(-pad, -pad, pad, pad))
  clip <- function(ring, a, b, bound) {
    # keeps a . z <= bound
    if (!nrow(ring)) return(ring)
    value <- drop(ring %*% c(a, b)) - bound
    kept <- NULL
    for (i in seq_len(nrow(ring))) {
      j <- if (i == nrow(ring)) 1 else i + 1
      if (value[i] <= 0) kept <- rbind(kept, ring[i, ])
      if ((value[i] < 0 && value[j] > 0) || (value[i] > 0 && value[j] < 0)) {
        s <- value[i] / (value[i] - value[j])
        kept <- rbind(kept, ring[i, ] + s * (ring[j, ] - ring[i, ]))
      }
    }
    if (is.null(kept)) ring[0, , drop = FALSE] else kept
  }
  for (r in seq_len(nrow(t))) {
    ring <- clip(ring, t[r, "cos"], t[r, "sin"], t[r, "med"] + reach * t[r, "mad"])
    ring <- clip(ring, -t[r, "cos"], -t[r, "sin"], -t[r, "med"] + reach * t[r, "mad"])
  }
  ring
}

shoelace <- function(ring) {
  if (NROW(ring) < 3) return(0)
  following <- c(seq_len(nrow(ring))[-1], 1)
  sum(ring[, 1] * ring[following, 2] - ring[following, 1] * ring[, 2]) / 2
}

test_that("region vertices lie on the level set and the regions are the strips' intersection", {
  for (name in names(region_samples)) {
    fit <- tolvane(region_samples[[name]])
    levels <- signif(max(fitted(fit)) * c(0.35, 0.6, 0.85, 0.98), 3)
    regions <- depth_region(fit, levels = levels)
    expect_identical(names(regions), c("level", "vertex", colnames(fit$sample)))
    areas <- region_areas(fit, levels = levels)
    for (k in seq_along(levels)) {
      label <- paste(name, levels[k])
      ring <- as.matrix(regions[regions$level == levels[k], 3:4])
      expect_identical(regions$vertex[regions$level == levels[k]], seq_len(nrow(ring)))
      expect_equal(predict(fit, ring), rep(levels[k], nrow(ring)), tolerance = 1e-9,
                   label = label)
      centre <- colMeans(ring)
      inside <- sweep(sweep(ring, 2, centre) * (1 - 1e-6), 2, -centre)
      outside <- sweep(sweep(ring, 2, centre) * (1 + 1e-6), 2, -centre)
      expect_true(all(predict(fit, inside) >= levels[k]), label = label)
      expect_true(all(predict(fit, outside) < levels[k]), label = label)
      # counterclockwise, so the shoelace area is positive, and the brute force's
      expect_gt(areas$area[k], 0)
      expect_equal(areas$area[k], shoelace(brute_region(fit, levels[k])), tolerance = 1e-10,
                   label = label)
      expect_identical(areas$achieved[k], mean(fitted(fit) >= levels[k]))
      if (k > 1) {
        # nested: the deeper region inside the one before
        expect_true(all(predict(fit, ring) >= levels[k - 1]), label = label)
        expect_lt(areas$area[k], areas$area[k - 1])
      }
    }
    # a fit saved before the map was kept gets the same from its whole table
    whole <- fit
    whole[c("map", "map_index")] <- NULL
    expect_identical(depth_region(whole, levels = levels), regions, label = name)
    expect_identical(depth_median(whole)[1, ], depth_median(fit)[1, ], label = name)
    # empty above the median's depth, the largest of all
    above <- depth_region(fit, levels = min(1, depth_median(fit)$depth * (1 + 1e-6)))
    expect_identical(nrow(above), 0L, label = name)
  }
})

test_that("a coverage gives the level of the ceiling(p n)-th deepest point", {
  fit <- tolvane(faithful)
  half <- depth_region(fit, coverage = 0.5)
  expect_identical(unique(half$level), sort(fitted(fit), decreasing = TRUE)[136])
  curve <- scale_curve(fit, coverage = c(0.25, 0.5, 0.75, 1))
  expect_identical(names(curve), c("level", "coverage", "achieved", "area", "vertices"))
  expect_identical(curve$coverage, c(0.25, 0.5, 0.75, 1))
  expect_true(all(curve$achieved >= curve$coverage))
  expect_true(all(diff(curve$area) > 0))
  # the region of coverage 1 holds every sample point
  expect_true(all(fitted(fit) >= curve$level[4]))
  # against a 400 x 400 grid, to the grid's resolution
  xs <- seq(1, 5.6, length.out = 400)
  ys <- seq(40, 100, length.out = 400)
  depth <- predict(fit, cbind(rep(xs, 400), rep(ys, each = 400)))
  cell <- diff(xs[1:2]) * diff(ys[1:2])
  for (k in 1:3) {
    grid_area <- sum(depth >= curve$level[k]) * cell
    edge <- 2 * sqrt(curve$area[k] * 4 * pi) * max(diff(xs[1:2]), diff(ys[1:2]))
    expect_lt(abs(grid_area - curve$area[k]), edge, label = paste("coverage", k))
  }
})

test_that("regions and the median are affine equivariant", {
  A <- matrix(c(1.7, 0.4, -0.9, 0.6), 2)
  b <- c(5, -2)
  for (name in names(region_samples)) {
    x <- as.matrix(region_samples[[name]])
    fit <- tolvane(x)
    moved <- tolvane(x %*% t(A) + rep(b, each = nrow(x)))
    levels <- signif(max(fitted(fit)) * c(0.4, 0.8), 3)
    expect_equal(region_areas(moved, levels = levels)$area,
                 region_areas(fit, levels = levels)$area * abs(det(A)), tolerance = 1e-9,
                 label = name)
    here <- depth_region(fit, levels = levels[2])
    there <- as.matrix(depth_region(moved, levels = levels[2])[, 3:4])
    mapped <- as.matrix(here[, 3:4]) %*% t(A) + rep(b, each = nrow(here))
    gap <- vapply(seq_len(nrow(mapped)), function(i)
      min(sqrt(colSums((t(there) - mapped[i, ])^2))), double(1))
    expect_lt(max(gap), 1e-9 * max(abs(there)), label = name)
    m <- depth_median(fit)
    expect_equal(unlist(depth_median(moved)[1, 1:2], use.names = FALSE),
                 drop(A %*% unlist(m[1, 1:2])) + b, tolerance = 1e-9, label = name)
    expect_equal(depth_median(moved)$depth, m$depth, tolerance = 1e-12, label = name)
  }
})

test_that("the median is at least as deep as every sample and grid point, and its certificate holds", {
  fit <- tolvane(faithful)
  m <- depth_median(fit)
  expect_identical(names(m), c("eruptions", "waiting", "depth", "outlyingness"))
  expect_equal(c(m$eruptions, m$waiting), c(3.891106, 75.186079), tolerance = 1e-6)
  expect_equal(m$outlyingness, 0.3006933200, tolerance = 1e-9)
  for (name in names(region_samples)) {
    fit <- tolvane(region_samples[[name]])
    m <- depth_median(fit)
    z <- unlist(m[1, 1:2], use.names = FALSE)
    span <- apply(fit$sample, 2, range)
    grid <- unname(as.matrix(expand.grid(seq(span[1, 1], span[2, 1], length.out = 60),
                                         seq(span[1, 2], span[2, 2], length.out = 60))))
    expect_true(all(c(fitted(fit), predict(fit, grid)) <= m$depth * (1 + 1e-12)), label = name)
    expect_equal(predict(fit, z), m$depth, tolerance = 1e-12, label = name)
    active <- attr(m, "active")
    expect_gte(length(active), 1)
    t <- fit$table[abs(active), , drop = FALSE]
    signed <- sign(active) * (t[, "cos"] * z[1] + t[, "sin"] * z[2] - t[, "med"]) / t[, "mad"]
    expect_equal(signed, rep(m$outlyingness, length(active)), tolerance = 1e-9, label = name)
    # optimal: the origin is in the hull of the active rows' signed u / mad,
    # so no move of the median lowers every active ratio
    gradients <- sign(active) * t[, c("cos", "sin"), drop = FALSE] / t[, "mad"]
    weights <- tryCatch(solve(rbind(t(gradients), 1), c(0, 0, 1)), error = function(e) NULL)
    expect_false(is.null(weights), label = name)
    expect_true(all(weights >= -1e-9), label = name)
  }
  # a median at a sample point rated a rounding deeper than the program's
  # solution carries the certificate found there
  four <- depth_median(tolvane(cbind(c(0, 1, 0.3, 0.6), c(0, 0.2, 1, 0.4))))
  expect_identical(unlist(four[1, 1:2], use.names = FALSE), c(0.6, 0.4))
  expect_gte(length(attr(four, "active")), 2)
})

test_that("degenerate samples give a point, a segment or nothing, and the median says so", {
  one <- tolvane(cbind(2, -3))
  expect_identical(as.matrix(depth_region(one, levels = 0.5)[, 3:4]),
                   matrix(c(2, -3), 1, dimnames = list(NULL, c("x", "y"))))
  expect_identical(unlist(depth_median(one)[1, ], use.names = FALSE), c(2, -3, 1, 0))
  # four of six points on y = x: every region of positive depth lies on it
  line <- suppressWarnings(tolvane(cbind(c(0, 1, 2, 3, 1, 2), c(0, 1, 2, 3, 3, -1))))
  segment <- depth_region(line, levels = 0.3)
  expect_identical(nrow(segment), 2L)
  expect_identical(segment$x, segment$y)
  m <- depth_median(line)
  expect_identical(m$x, m$y)
  # two points: the regions are segments of their line, the median between them
  two <- suppressWarnings(tolvane(cbind(c(0, 2), c(0, 1))))
  segments <- depth_region(two, levels = c(0.3, 0.9))
  expect_identical(as.vector(table(segments$level)), c(2L, 2L))
  expect_equal(segments$y, segments$x / 2, tolerance = 1e-12)
  expect_equal(unlist(depth_median(two)[1, ]), c(x = 1, y = 0.5, depth = 1, outlyingness = 0))
  # more than half of the sample at one point: every region is that point
  heap <- suppressWarnings(tolvane(cbind(c(1, 1, 1, 1, 0, 3, 2), c(2, 2, 2, 2, 0, 1, 5))))
  expect_identical(unname(as.matrix(depth_region(heap, levels = c(0.2, 0.9))[, 3:4])),
                   matrix(c(1, 1, 2, 2), 2))
  expect_identical(bagplot(heap, plot = FALSE)$outliers$index, 5:7)
  # every point twice: the same depth function, so the same regions
  once <- tolvane(faithful[1:30, ])
  twice <- tolvane(rbind(faithful[1:30, ], faithful[1:30, ]))
  expect_equal(region_areas(twice, levels = c(0.3, 0.5)), region_areas(once, levels = c(0.3, 0.5)),
               tolerance = 1e-12)
  # the lowest levels: the polygon scales as 1 / level, its area as its square
  low <- region_areas(once, levels = c(1e-100, 1e-150, 1e-200))
  expect_true(all(low$vertices == low$vertices[1]) && low$vertices[1] >= 3)
  expect_equal(low$area[2] / low$area[1], 1e100, tolerance = 1e-9)
  expect_identical(low$area[3], Inf)
  # every depth is 0 for three points in general position
  three <- suppressWarnings(tolvane(cbind(c(0, 1, 0), c(0, 0, 1))))
  expect_identical(nrow(depth_region(three, levels = 0.1)), 0L)
  expect_warning(none <- depth_median(three), "every depth is 0 .* it has no median")
  expect_true(is.na(none$x) && none$depth == 0)
  critical <- tolvane(faithful[1:20, ], directions = "critical")
  for (call in list(quote(depth_region(critical)), quote(depth_median(critical)),
                    quote(region_areas(critical)), quote(scale_curve(critical))))
    expect_error(eval(call), "needs the exact depth: 'fit' is a fit over the critical directions; fit the sample with directions = \"all\"",
                 label = deparse(call))
  fit <- tolvane(faithful[1:20, ])
  expect_error(depth_region(fit, levels = 1.5), "'levels' must be depths above 0 and at most 1")
  expect_error(depth_region(fit, levels = 0.3, coverage = 0.5), "not both")
})

test_that("many levels: memory checked before the call, the vertices' room exact", {
  k <- 1:1000
  circle <- tolvane(cbind(cos(2 * pi * k / 1000.5), sin(2 * pi * k / 1000.5)))
  # more levels than 2^31 / (2 map rows + 2): room for 2^31 vertices or more
  many <- seq(0.2, 0.4, length.out = ceiling(2^31 / (2 * nrow(circle$map) + 2)) + 1)
  old <- options(Tolvane.memory_limit = 50e6)
  expect_error(depth_region(circle, levels = many),
               paste0("^'fit' has 1000 points: its depth regions at ", length(many),
                      " levels needs about [0-9.]+ MB, more than the 50 MB available"))
  options(old)
  # about 29 vertices a level: more than the memory check allows for
  fit <- tolvane(faithful)
  levels <- seq(0.05, 0.3, length.out = 40000)
  regions <- depth_region(fit, levels = levels)
  expect_gt(nrow(regions), Tolvane:::region_vertices_checked)
  expect_identical(regions[regions$level == levels[777], ],
                   depth_region(fit, levels = levels[777]), ignore_attr = TRUE)
})

test_that("coverages that need points of depth 0 give what can be given, and say why", {
  # setosa's petals: 29 of 50 widths are 0.2, the other 21 points have depth 0
  setosa <- suppressWarnings(tolvane(iris[iris$Species == "setosa", 3:4]))
  expect_warning(areas <- region_areas(setosa),
                 paste("^'coverage' 0.6, 0.7, 0.8, 0.9, 1 not given: 21 of the 50 points of",
                       "'fit' have depth 0 .* coverages up to 0.58 can be given"))
  expect_identical(areas$coverage, seq(0.1, 0.5, by = 0.1))
  expect_true(all(areas$area == 0 & areas$vertices == 2))
  expect_warning(curve <- scale_curve(setosa), "^'coverage' 0.6, 0.65, ")
  expect_identical(nrow(curve), 11L)
  expect_error(depth_region(setosa, coverage = 0.9),
               "^'coverage' 0.9 cannot be given: 21 of the 50 points of 'fit' have depth 0")
  expect_warning(mean <- depth_trimmed_mean(setosa, coverage = 1),
                 "'coverage' 1 needs points of depth 0 .* that of the 29 points of positive depth")
  expect_identical(attr(mean, "points"), 29L)
  expect_equal(as.vector(mean), unname(colMeans(setosa$sample[fitted(setosa) > 0, ])),
               tolerance = 1e-14)
  three <- suppressWarnings(tolvane(cbind(c(0, 1, 0), c(0, 0, 1))))
  expect_error(region_areas(three), "every point of 'fit' has depth 0")
  expect_error(depth_trimmed_mean(three), "every point of 'fit' has depth 0")
})
