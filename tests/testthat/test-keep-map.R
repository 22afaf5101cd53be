# A fit that keeps only its depth map gives what the whole fit gives: the
# sample's ratings, further points, regions, the median and the bagplot bit
# for bit, on generic, tied and degenerate samples, on 1 and 2 threads, in
# arcs and over a socket cluster; saved, it reloads; altered, it is refused.

map_samples <- function() {
  set.seed(29)
  c(split_samples(), list(gaussian = matrix(rnorm(3000), ncol = 2),
                          tied = matrix(round(2 * rnorm(1200)), ncol = 2)))
}

# The parts of a map-only fit against the whole fit of the same sample.
expect_as_whole <- function(kept, whole, label) {
  expect_null(kept$table, label = label)
  expect_identical(kept$keep, "map", label = label)
  expect_identical(kept$rows, nrow(whole$table), label = label)
  for (part in c("sample", "depth", "outlyingness", "argmax", "exponent", "map", "map_index",
                 "frame"))
    expect_identical(kept[[part]], whole[[part]], label = paste(label, part))
  points <- rbind(whole$sample[1:min(5, whole$n), , drop = FALSE] + 0.01, c(100, 100), c(0, 0))
  expect_identical(predict(kept, points), predict(whole, points), label = label)
  expect_identical(outlyingness(kept, points), outlyingness(whole, points), label = label)
  expect_identical(as.data.frame(kept), as.data.frame(whole), label = label)
  deepest <- max(whole$depth)
  if (deepest > 0) {
    levels <- c(deepest / 4, deepest / 2, deepest)
    expect_identical(depth_region(kept, levels), depth_region(whole, levels), label = label)
    expect_identical(depth_median(kept), depth_median(whole), label = label)
    expect_identical(bagplot(kept, plot = FALSE), bagplot(whole, plot = FALSE), label = label)
    expect_identical(stahel_donoho(kept), stahel_donoho(whole), label = label)
  }
}

test_that("a fit that keeps only its map gives the whole fit's bits", {
  for (name in names(map_samples())) {
    sample <- map_samples()[[name]]
    # degenerate samples warn (the same each time), which is not at issue here
    whole <- suppressWarnings(tolvane(sample))
    for (cores in unique(c(1L, min(2L, test_cores())))) {
      kept <- suppressWarnings(tolvane(sample, keep = "map", cores = cores))
      expect_as_whole(kept, whole, paste(name, "on", cores, "cores"))
    }
  }
  # in arcs, as a long fit is made
  sample <- map_samples()$gaussian
  whole <- tolvane(sample)
  for (arcs in c(3, 7)) {
    kept <- Tolvane:::map_only_fit(sample[, 1], sample[, 2], nrow(sample), "data", arcs, 1L,
                                   NULL, NULL, 0)
    expect_identical(kept[c("map", "map_index", "dep", "argmax")],
                     list(map = whole$map, map_index = whole$map_index, dep = whole$depth,
                          argmax = whole$argmax), label = paste(arcs, "arcs"))
  }
  expect_as_whole(tolvane(sample, keep = "map", mad = "high_breakdown"),
                  tolvane(sample, mad = "high_breakdown"), "the high-breakdown MAD")
  expect_output(print(tolvane(sample, keep = "map")),
                "directions of its exact table \\([0-9,]+ in its depth map, the only rows kept\\)")
})

test_that("a map-only fit over a socket cluster has the bits of one process", {
  skip_on_cran()
  cl <- test_cluster(2)
  on.exit(parallel::stopCluster(cl))
  for (name in c("gaussian", "tied", "near_collinear", "grid")) {
    sample <- map_samples()[[name]]
    here <- suppressWarnings(tolvane(sample, keep = "map"))
    expect_identical(suppressWarnings(tolvane(sample, keep = "map", cl = cl)), here,
                     label = name)
  }
})

test_that("a saved map-only fit reloads; an altered one is refused", {
  fit <- tolvane(map_samples()$gaussian, keep = "map")
  file <- tempfile(fileext = ".rds")
  on.exit(unlink(file))
  saveRDS(fit, file)
  back <- readRDS(file)
  expect_identical(back, fit)
  points <- rbind(c(0, 0), c(-5, 2), c(3, 3))
  expect_identical(predict(back, points), predict(fit, points))
  expect_identical(depth_median(back), depth_median(fit))
  # without the verdict kept, the map is made again from the sample
  back$cache <- NULL
  expect_identical(predict(back, points), predict(fit, points))
  moved <- fit
  moved$map[2, "med"] <- moved$map[2, "med"] + 1e-3
  expect_error(predict(moved, points), "'object' has been altered: its depth 'map' is not the map")
  short <- fit
  short$rows <- 0L
  expect_error(predict(short, points), "'object' has been altered: its 'rows'")
  given <- fit
  given$table <- tolvane(map_samples()$gaussian)$table
  expect_error(predict(given, points), "keeps only its depth map but holds a 'table'")
})

test_that("keep is checked, and only the exact fit keeps a map", {
  expect_error(tolvane(faithful, keep = "rows"), "'keep' must be")
  expect_error(tolvane(faithful, directions = "critical", keep = "map"),
               "'keep = \"map\"' keeps only the exact fit's depth map")
})
