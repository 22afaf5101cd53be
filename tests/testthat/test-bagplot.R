# The bagplot: its bag between the two depth regions around half the
# sample, the fence, the loop of the points inside the fence, the points it
# flags, and its drawings.

# How far the ray from m along (cos t, sin t) stays in the convex polygon
# `ring` (counterclockwise), from the polygon's edges alone.
ray_reach <- function(ring, m, t) {
  u <- c(cos(t), sin(t))
  following <- c(seq_len(nrow(ring))[-1], 1)
  reach <- Inf
  for (i in seq_len(nrow(ring))) {
    edge <- ring[following[i], ] - ring[i, ]
    normal <- c(edge[2], -edge[1])
    toward <- sum(normal * u)
    if (toward > 0) reach <- min(reach, sum(normal * (ring[i, ] - m)) / toward)
  }
  reach
}

# Whether each point is inside the polygon by the even-odd rule, and how far
# it is from the polygon's boundary.
even_odd <- function(points, ring) {
  following <- c(seq_len(nrow(ring))[-1], 1)
  apply(points, 1, function(p) {
    crossings <- 0
    gap <- Inf
    for (i in seq_len(nrow(ring))) {
      a <- ring[i, ]
      b <- ring[following[i], ]
      if ((a[2] > p[2]) != (b[2] > p[2]) &&
          p[1] < a[1] + (p[2] - a[2]) * (b[1] - a[1]) / (b[2] - a[2]))
        crossings <- crossings + 1
      along <- max(0, min(1, sum((p - a) * (b - a)) / sum((b - a)^2)))
      gap <- min(gap, sqrt(sum((p - a - along * (b - a))^2)))
    }
    c(inside = crossings %% 2 == 1, gap = gap)
  })
}

bag_samples <- local({
  u <- qnorm(((1:100) - 0.5) / 100)
  clean <- cbind(x = u, y = 0.6 * u + 0.8 * u[(37 * (1:100)) %% 100 + 1])
  list(faithful = faithful, awkward = awkward_sample,
       planted = rbind(clean, c(x = 4, y = -4), c(x = -5, y = 5), c(x = 6, y = 6)),
       # rounded data: many ties, where the region of half the sample holds 78%
       rounded = cbind(eruptions = round(faithful$eruptions),
                       waiting = round(faithful$waiting, -1)))
})

test_that("the bag interpolates between the regions around n / 2, as Rousseeuw, Ruts and Tukey", {
  for (name in names(bag_samples)) {
    fit <- suppressWarnings(tolvane(bag_samples[[name]]))
    bag <- bagplot(fit, plot = FALSE)
    n <- fit$n
    depth <- fitted(fit)
    inner <- bag$levels[["inner"]]
    outer <- bag$levels[["outer"]]
    held_inner <- sum(depth >= inner)
    held_outer <- sum(depth >= outer)
    # the inner region holds at most floor(n / 2) points, the outer more, and
    # no sample depth lies between them
    expect_lte(held_inner, floor(n / 2), label = name)
    expect_gt(held_outer, floor(n / 2), label = name)
    expect_false(any(depth > outer & depth < inner), label = name)
    expect_equal(bag$lambda, (n / 2 - held_inner) / (held_outer - held_inner), label = name)
    counts <- table(bag$points$where)
    expect_gte(counts[["bag"]], held_inner, label = name)
    expect_lte(counts[["bag"]], held_outer, label = name)
    # each bag vertex on its ray from the median, between the two regions
    m <- unlist(depth_median(fit)[1, 1:2])
    rings <- lapply(c(inner, outer), function(level)
      as.matrix(depth_region(fit, levels = level)[, 3:4]))
    vertices <- as.matrix(bag$bag[, 2:3])
    for (k in seq_len(nrow(vertices))) {
      v <- vertices[k, ] - m
      t <- atan2(v[2], v[1])
      reach <- vapply(rings, function(ring) if (nrow(ring) < 3) 0 else ray_reach(ring, m, t),
                      double(1))
      expect_equal(sqrt(sum(v^2)), (1 - bag$lambda) * reach[1] + bag$lambda * reach[2],
                   tolerance = 1e-9, label = paste(name, k))
    }
    expect_equal(as.matrix(bag$fence[, 2:3]), sweep(3 * sweep(vertices, 2, m), 2, -m),
                 ignore_attr = TRUE, label = name)
    # the points flagged are those outside the fence (those near it aside)
    placed <- even_odd(fit$sample, as.matrix(bag$fence[, 2:3]))
    clear <- placed["gap", ] > 1e-9 * max(abs(fit$sample))
    expect_identical(bag$points$where[clear] == "outside", placed["inside", clear] == 0,
                     label = name)
    expect_identical(bag$outliers$index, which(bag$points$where == "outside"), label = name)
    # the loop is the hull of the points inside the fence, and of nothing else
    inside <- unique(fit$sample[bag$points$where != "outside", , drop = FALSE])
    hull <- inside[grDevices::chull(inside), , drop = FALSE]
    loop <- as.matrix(bag$loop[, 2:3])
    expect_setequal(paste(loop[, 1], loop[, 2]), paste(hull[, 1], hull[, 2]))
  }
  expect_identical(bagplot(tolvane(bag_samples$planted), plot = FALSE)$outliers$index[-1], 101:103)
})

test_that("the bag of the region form is the region of half the sample; the loop may hold it", {
  for (name in names(bag_samples)) {
    fit <- suppressWarnings(tolvane(bag_samples[[name]]))
    bag <- bagplot(fit, bag = "region", loop = "with_bag", plot = FALSE)
    expect_identical(bag$level, sort(fitted(fit), decreasing = TRUE)[ceiling(fit$n / 2)])
    expect_identical(bag$bag[, 2:3], depth_region(fit, coverage = 0.5)[, 3:4],
                     ignore_attr = TRUE, label = name)
    expect_identical(bag$points$where == "bag", fitted(fit) >= bag$level, label = name)
    hull <- rbind(fit$sample[bag$points$where != "outside", , drop = FALSE],
                  as.matrix(bag$bag[, 2:3]))
    hull <- unique(hull)[grDevices::chull(unique(hull)), , drop = FALSE]
    expect_setequal(paste(bag$loop[[2]], bag$loop[[3]]), paste(hull[, 1], hull[, 2]))
  }
  # ties: the region holds far more than half, the interpolated bag about half
  fit <- suppressWarnings(tolvane(bag_samples$rounded))
  shares <- vapply(c("region", "interpolated"), function(form)
    mean(bagplot(fit, bag = form, plot = FALSE)$points$where == "bag"), double(1))
  expect_gt(shares[["region"]], 0.75)
  expect_lt(abs(shares[["interpolated"]] - 0.5), 0.05)
})

test_that("along a line that holds more than half of the sample, the bag is a segment", {
  # setosa's petals: 29 of 50 widths are 0.2, the other 21 points have depth 0
  setosa <- suppressWarnings(tolvane(iris[iris$Species == "setosa", 3:4]))
  bag <- bagplot(setosa, plot = FALSE)
  expect_identical(nrow(bag$bag), 2L)
  expect_true(all(bag$bag[[3]] == 0.2))
  expect_identical(bag$points$where == "outside", fitted(setosa) == 0)
  expect_identical(table(bag$points$where)[["bag"]], 24L)
  # the loop is the segment of the points on the line
  expect_identical(sort(bag$loop[[2]]), range(iris$Petal.Length[iris$Species == "setosa" &
                                                                  iris$Petal.Width == 0.2]))
})

test_that("bagplot() draws in base graphics and with ggplot2, and refuses what it cannot draw", {
  pdf(NULL)
  on.exit(dev.off())
  fit <- tolvane(faithful[1:50, ])
  drawn <- bagplot(fit, pch = 20)
  expect_s3_class(drawn, "tolvane_bagplot")
  expect_output(print(drawn), "Bagplot of 50 points: 25 in the bag \\(between the depth regions")
  expect_output(print(bagplot(fit, bag = "region", plot = FALSE)),
                "in the bag \\(depth at least 0.3")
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
    list(quote(bagplot(fit, bag = "hull")), "'bag' must be \"interpolated\" or \"region\""),
    list(quote(bagplot(fit, loop = "bag")), "'loop' must be"),
    list(quote(bagplot(fit, plot = NA)), "'plot' must be TRUE or FALSE"))
  for (case in cases) expect_error(eval(case[[1]]), case[[2]], label = deparse(case[[1]]))
})
