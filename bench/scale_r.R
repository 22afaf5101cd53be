# The exact fit from R at scale, side by side with ddalpha's approximate
# projection depth (1,000 random directions, the largest outlyingness over
# them: a bound from below, not the supremum) on the same samples: seconds of
# tolvane() on one core, of one library call of the same fit (the entry's
# native call alone), of tolvane() on `cores` threads and of ddalpha on one
# core, and their ratios.  Samples: independent
# and correlated (0.9) Gaussians, and tied ones, integers with 2 values a
# coordinate and a 10 x 10 grid.  The machine may be shared: every figure is
# the median of `rounds` runs taken in turn with the others.  Prints figures;
# asserts nothing.  Run: Rscript bench/scale_r.R [cores] [rounds] [sizes...]
# (defaults 8, 3 and 10000 100000), with Tolvane and ddalpha installed.
library(Tolvane)

args <- as.integer(commandArgs(trailingOnly = TRUE))
cores <- if (length(args)) args[[1]] else 8L
rounds <- if (length(args) > 1) args[[2]] else 3L
sizes <- if (length(args) > 2) args[-(1:2)] else c(10000L, 100000L)
if (!requireNamespace("ddalpha", quietly = TRUE)) stop("this benchmark needs ddalpha")

# The tied samples' degenerate-sample warnings are expected here.
elapsed <- function(expr) system.time(suppressWarnings(expr))[["elapsed"]]

sample_of <- function(kind, n) {
  set.seed(20261225)
  switch(kind,
    independent = cbind(stats::rnorm(n), stats::rnorm(n)),
    correlated = {
      x <- stats::rnorm(n)
      cbind(x, 0.9 * x + sqrt(1 - 0.81) * stats::rnorm(n))
    },
    two_values = cbind(sample(1:2, n, TRUE), sample(1:2, n, TRUE)) + 0,
    grid_10 = cbind(sample(1:10, n, TRUE), sample(1:10, n, TRUE)) + 0)
}

# One call of the library's fit entry, as tolvane() would make it in one
# piece.
one_call <- function(s) Tolvane:::exact_sample_call(s[, 1], s[, 2], nrow(s), "x", 1L)

cat(sprintf("%-12s %7s %9s %9s %8s %9s %9s %8s %8s\n", "sample", "n", "1 core s",
            "1 call s", "R/call", paste(cores, "cores s"), "ddalpha s", "1c / dd",
            paste0(cores, "c / dd")))
for (kind in c("independent", "correlated", "two_values", "grid_10")) {
  for (n in sizes) {
    s <- sample_of(kind, n)
    times <- replicate(rounds, c(
      one = elapsed(tolvane(s, cores = 1)),
      call = elapsed(one_call(s)),
      many = elapsed(tolvane(s, cores = cores)),
      dd = elapsed(ddalpha::depth.projection(s, s, num.directions = 1000))))
    t <- apply(times, 1, stats::median)
    cat(sprintf("%-12s %7d %9.3f %9.3f %8.3f %9.3f %9.3f %8.2f %8.2f\n", kind, n, t[["one"]],
                t[["call"]], t[["one"]] / t[["call"]], t[["many"]], t[["dd"]],
                t[["one"]] / t[["dd"]], t[["many"]] / t[["dd"]]))
  }
}
