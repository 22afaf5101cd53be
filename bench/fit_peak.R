# The peak memory of one exact fit from R, in a process of its own: run it
# under /usr/bin/time -v (its "Maximum resident set size") beside the same
# for an earlier build of the package, one at a time.
#
#   /usr/bin/time -v Rscript bench/fit_peak.R N CORES
#
# The sample is Gaussian, the same for every build (set.seed).
arguments <- commandArgs(trailingOnly = TRUE)
n <- as.integer(arguments[1])
cores <- as.integer(arguments[2])
suppressPackageStartupMessages(library(Tolvane))
set.seed(20270103)
sample <- matrix(rnorm(2 * n), n, 2)
took <- system.time(fit <- tolvane(sample, cores = cores))[["elapsed"]]
cat(sprintf("n = %d, %d cores: %.2f s, %d rows, table %.1f MB\n", n, cores, took,
            nrow(fit$table), 8 * length(fit$table) / 1e6))
