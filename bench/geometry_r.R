# The exact geometry from R, side by side with the fit it starts from: the
# regions at 10 levels, the median, the bagplot, and further points rated
# through the depth map against the whole table.  Prints figures; asserts
# nothing.  Run: Rscript bench/geometry_r.R [sizes...] (default 1000 10000),
# with the package installed.
library(Tolvane)

args <- commandArgs(trailingOnly = TRUE)
sizes <- if (length(args)) as.integer(args) else c(1000L, 10000L)

# Seconds that one evaluation of expr takes: repeated until the runs add up
# to a fifth of a second, so that short ones are not lost in the clock's
# resolution.
seconds <- function(expr) {
  expr <- substitute(expr)
  frame <- parent.frame()
  runs <- 1
  repeat {
    elapsed <- system.time(for (k in seq_len(runs)) eval(expr, frame))[["elapsed"]]
    if (elapsed >= 0.2 || runs >= 4096) return(elapsed / runs)
    runs <- 4 * runs
  }
}

# A Gaussian sample from a fixed sequence of normal quantiles, so that every
# run rates the same points.
gaussian <- function(n) {
  u <- stats::qnorm((seq_len(n) - 0.5) / n)
  cbind(x = u, y = 0.6 * u + 0.8 * u[(7919 * seq_len(n)) %% n + 1])
}

cat(sprintf("%-22s %8s %8s %10s %10s %10s %12s %14s %14s\n", "sample", "fit s", "rows",
            "map rows", "regions ms", "median ms", "bagplot ms", "map us/point", "table us/point"))
report <- function(name, sample) {
  fit_time <- seconds(fit <- tolvane(sample))
  levels <- seq(0.1, 0.95, length.out = 10) * depth_median(fit)$depth
  regions <- seconds(depth_region(fit, levels = levels))
  median <- seconds(depth_median(fit))
  bag <- seconds(bagplot(fit, plot = FALSE))
  span <- apply(fit$sample, 2, range)
  count <- 1e6
  points <- cbind(stats::runif(count, span[1, 1], span[2, 1]),
                  stats::runif(count, span[1, 2], span[2, 2]))
  map <- seconds(through_map <- predict(fit, points))
  whole <- fit
  whole[c("map", "map_index")] <- NULL
  # the whole table on a share of the points, at most about a minute's work
  share <- min(count, max(1000, floor(60 / (3e-9 * nrow(fit$table)))))
  table <- seconds(through_table <- predict(whole, points[seq_len(share), ]))
  stopifnot(identical(through_table, through_map[seq_len(share)]))
  cat(sprintf("%-22s %8.2f %8d %10d %10.2f %10.2f %12.2f %14.3f %14.3f\n", name, fit_time,
              nrow(fit$table), nrow(fit$map), 1e3 * regions, 1e3 * median, 1e3 * bag,
              1e6 * map / count, 1e6 * table / share))
}
set.seed(1)
report("faithful (272)", faithful)
for (n in sizes) report(sprintf("Gaussian, n = %d", n), gaussian(n))
