# Small fits and the work that makes thousands of them, from R, side by
# side with ddalpha: the fixed cost of one exact fit of n = 5 to 50 points
# through tolvane() and through the batch entry (one library call for many
# resamples, per fit), against ddalpha's depth.projection of the sample in
# itself (1,000 random directions); the bootstrap regions of the median and
# of the Stahel-Donoho location for n = 1000, B = 1000 on 1 and `cores`
# threads, side by side; and the scale-curve test of two samples of 50 with
# 1,000 random splits.  Prints figures; asserts nothing.  Run: Rscript bench/inference_r.R [cores] (default 8), with
# Tolvane and ddalpha installed.
library(Tolvane)

args <- as.integer(commandArgs(trailingOnly = TRUE))
cores <- if (length(args)) args[[1]] else 8L
has_ddalpha <- requireNamespace("ddalpha", quietly = TRUE)

# Milliseconds a call, from enough calls to take about a second.
per_call_ms <- function(f) {
  f()
  calls <- 1
  repeat {
    seconds <- system.time(for (k in seq_len(calls)) f())[["elapsed"]]
    if (seconds > 0.5) return(1e3 * seconds / calls)
    calls <- calls * 4
  }
}

set.seed(20270103)
cat(sprintf("%4s %14s %16s %16s\n", "n", "tolvane() ms", "batch ms a fit", "ddalpha ms"))
for (n in c(5, 10, 20, 50)) {
  x <- cbind(stats::rnorm(n), stats::rnorm(n))
  resamples <- 2000
  indices <- matrix(rep(seq_len(n), resamples), n)
  batch <- 1e3 * system.time(Tolvane:::exact_resamples_call(x, indices, rated = x))[["elapsed"]] /
    resamples
  dd <- if (has_ddalpha) per_call_ms(function() ddalpha::depth.projection(x, x)) else NA
  cat(sprintf("%4d %14.3f %16.3f %16.3f\n", n, per_call_ms(function() tolvane(x)), batch, dd))
}

x <- cbind(stats::rnorm(1000), stats::rnorm(1000))
fit <- tolvane(x)
threads <- unique(c(1L, cores))
seconds <- function(estimator, cores)
  system.time(median_region(fit, B = 1000, cores = cores, estimator = estimator))[["elapsed"]]
cat(sprintf("\nbootstrap regions, n = 1000, B = 1000 (seconds)\n%-14s %s\n", "estimator",
            paste(sprintf("%10s", paste(threads, ifelse(threads == 1, "thread", "threads"))),
                  collapse = "")))
for (estimator in c("median", "stahel_donoho"))
  cat(sprintf("%-14s %s\n", estimator,
              paste(sprintf("%10.2f", vapply(threads, function(t) seconds(estimator, t), 1)),
                    collapse = "")))

y <- cbind(stats::rnorm(50), stats::rnorm(50))
z <- cbind(stats::rnorm(50), stats::rnorm(50))
cat(sprintf("\ndepth_test(50 and 50 points, 1,000 splits) (seconds)\n%-14s %s\n", "statistic",
            paste(sprintf("%10s", paste(threads, ifelse(threads == 1, "thread", "threads"))),
                  collapse = "")))
for (statistic in c("Q", "wilcoxon", "scale_curve"))
  cat(sprintf("%-14s %s\n", statistic, paste(sprintf("%10.2f", vapply(threads, function(t)
    system.time(depth_test(y, z, statistic, permutations = 1000, cores = t))[["elapsed"]], 1)),
    collapse = "")))
