# The R package's results on the fixtures the Python test wrote: for each
# case directory holding sample.bin (n x 2 doubles, column by column) and
# points.bin (m x 2), writes <directions>-depth.bin, -outlyingness.bin,
# -table.bin, -predict.bin and all-map.bin, the doubles' bits as R holds them,
# and the Stahel-Donoho estimates, the depth-trimmed mean, the regions, the
# median, the areas, scale curve, contours, depth grid, deepest points,
# bagplot and DD-plot of each sample, and what the library's seeded draws
# give: the median's and the Stahel-Donoho location's regions, the tests
# and a DD-classifier's folds, the package's version, and what the pictures
# of the setosa petals mark and say.  Exits with status 3 when the package is not installed.
if (!requireNamespace("Tolvane", quietly = TRUE)) quit(status = 3)
pdf(NULL)  # ddplot() draws
read_points <- function(path) {
  values <- readBin(path, "double", n = file.size(path) / 8)
  matrix(values, ncol = 2)
}
for (case in commandArgs(trailingOnly = TRUE)) {
  sample <- read_points(file.path(case, "sample.bin"))
  points <- read_points(file.path(case, "points.bin"))
  for (directions in c("all", "critical")) {
    fit <- suppressWarnings(Tolvane::tolvane(sample, directions = directions))
    out <- function(what, values) writeBin(as.double(values),
                                          file.path(case, paste0(directions, "-", what, ".bin")))
    out("depth", fitted(fit))
    out("outlyingness", predict(fit, type = "outlyingness"))
    out("table", if (directions == "all") fit$table else unlist(fit$table[c("angle", "med", "mad")]))
    out("predict", predict(fit, points))
    if (directions == "all") out("map", fit$map)
  }
  # The estimators, where R gives them (no file where it refuses).
  fit <- Tolvane::tolvane(sample)
  for (weight in c("sde", "depth")) {
    estimate <- tryCatch(suppressWarnings(Tolvane::stahel_donoho(fit, weight = weight)),
                         error = function(e) NULL)
    if (!is.null(estimate))
      writeBin(c(estimate$center, estimate$cov, estimate$weights, estimate$distances,
                 estimate$classical),
               file.path(case, paste0("sd-", weight, ".bin")))
  }
  mean <- tryCatch(suppressWarnings(Tolvane::depth_trimmed_mean(fit)), error = function(e) NULL)
  if (!is.null(mean)) writeBin(as.double(mean), file.path(case, "trimmed-mean.bin"))
  region <- tryCatch(suppressWarnings(Tolvane::depth_region(fit, coverage = c(0.25, 0.5, 0.9))),
                     error = function(e) NULL)
  if (!is.null(region))
    writeBin(c(region$level, region[[3]], region[[4]]), file.path(case, "regions.bin"))
  # What R gives of each: where it refuses, no file.
  keep <- function(name, expression) {
    values <- tryCatch(suppressWarnings(expression), error = function(e) NULL)
    if (!is.null(values)) writeBin(as.double(values), file.path(case, paste0(name, ".bin")))
  }
  keep("areas", unlist(Tolvane::region_areas(fit)))
  keep("scale-curve", unlist(Tolvane::scale_curve(fit)))
  keep("contours", unlist(Tolvane::depth_contours(fit)))
  keep("grid", unlist(Tolvane::depth_grid(fit, n = c(7, 5))))
  keep("deepest", Tolvane::deepest(fit)$index)
  keep("bagplot", with(Tolvane::bagplot(fit, plot = FALSE),
                       c(level, nrow(bag), nrow(fence), nrow(loop), unlist(bag[, 2:3]),
                         unlist(fence[, 2:3]), unlist(loop[, 2:3]), as.integer(points$where),
                         outliers$index)))
  half <- seq_len(nrow(sample) %/% 2 + 1)
  keep("ddplot", unlist(Tolvane::ddplot(sample[half, , drop = FALSE],
                                        sample[-half, , drop = FALSE])[2:3]))
  # The library's seeded draws: the same resamples, tests and folds as Python's.
  keep("median-region", with(Tolvane::median_region(fit, level = 0.8, B = 30, seed = 5),
                             c(locations, region)))
  keep("sd-region", with(Tolvane::median_region(fit, level = 0.8, B = 30, seed = 5,
                                                estimator = "stahel_donoho"),
                         c(locations, scatters, intervals, region)))
  for (statistic in c("Q", "wilcoxon", "scale_curve"))
    keep(paste0("test-", statistic),
         unlist(Tolvane::depth_test(sample[half, , drop = FALSE], sample[-half, , drop = FALSE],
                                    statistic, permutations = 60, seed = 2)[1:2]))
  keep("dd-classifier", with(Tolvane::dd_classifier(sample, rep(1:2, length = nrow(sample)),
                                                    cv = 3, seed = 4), c(folds, errors)))
  keep("dd-polynomial", with(Tolvane::dd_classifier(sample, rep(1:2, length = nrow(sample)),
                                                    method = "polynomial", cv = 3, seed = 4),
                             c(folds, errors, unlist(lapply(separators, function(s)
                               c(s$a1, s$a2, s$a3, s$mirrored))))))
  median <- suppressWarnings(Tolvane::depth_median(fit))
  writeBin(c(median[[1]], median[[2]], median$depth, median$outlyingness,
             attr(median, "active")), file.path(case, "median.bin"))
  # The high-breakdown MAD's fit: its table, ratings, median and estimate.
  if (nrow(sample) >= 3) {
    high <- Tolvane::tolvane(sample, mad = "high_breakdown")
    writeBin(c(high$table, high$outlyingness, predict(high, points)),
             file.path(case, "high-fit.bin"))
    keep("high-median", unlist(Tolvane::depth_median(high)))
    keep("high-sd", with(Tolvane::stahel_donoho(high), c(center, cov, weights)))
  }
}
root <- file.path(commandArgs(trailingOnly = TRUE)[1], "..")
writeBin(Tolvane:::default_cutoff(), file.path(root, "cutoff.bin"))
writeLines(as.character(utils::packageVersion("Tolvane")), file.path(root, "version.txt"))
# The pictures of the setosa petals, whose widths tie: the points of depth 0
# (from 1), the line's ends and the note of each.
petals <- suppressWarnings(Tolvane::tolvane(iris[iris$Species == "setosa", 3:4]))
for (picture in c("regions", "bagplot")) {
  drawn <- Tolvane:::degenerate_picture(petals, picture)
  writeBin(c(which(drawn$zero), drawn$ends), file.path(root, paste0("setosa-", picture, ".bin")))
  writeLines(enc2utf8(drawn$text), file.path(root, paste0("setosa-", picture, ".txt")),
             useBytes = TRUE)
}
