# The exact fit from R at scale, side by side with ddalpha's approximate
# projection depth (1,000 random directions, the largest outlyingness over
# them: a bound from below, not the supremum) on the same samples: seconds on
# one core (with the pair swaps of the half-turn, n (n - 1) / 2, per
# second) and on `cores` threads, and their ratios.  Prints figures;
# asserts nothing.  Run: Rscript bench/scale_r.R [cores] [sizes...]
# (defaults 8 and 1000 10000 30000 100000), with Tolvane and ddalpha
# installed; ddalpha runs on one core.
library(Tolvane)

args <- as.integer(commandArgs(trailingOnly = TRUE))
cores <- if (length(args)) args[[1]] else 8L
sizes <- if (length(args) > 1) args[-1] else c(1000L, 10000L, 30000L, 100000L)
if (!requireNamespace("ddalpha", quietly = TRUE)) stop("this benchmark needs ddalpha")

elapsed <- function(expr) system.time(expr)[["elapsed"]]

sample_of <- function(n, rho) {
  set.seed(20261225)
  x <- stats::rnorm(n)
  cbind(x = x, y = rho * x + sqrt(1 - rho^2) * stats::rnorm(n))
}

cat(sprintf("%-9s %7s %10s %10s %10s %12s %12s %14s\n", "sample", "n", "1 core s",
            "swaps/s", paste(cores, "cores s"), "ddalpha s", "1 core / dd",
            paste(cores, "cores / dd")))
for (rho in c(0, 0.9)) {
  for (n in sizes) {
    s <- sample_of(n, rho)
    one <- elapsed(fit <- tolvane(s, cores = 1))
    many <- elapsed(tolvane(s, cores = cores))
    dd <- elapsed(ddalpha::depth.projection(s, s, num.directions = 1000))
    swaps <- n * (n - 1) / 2
    cat(sprintf("rho = %.1f %7d %10.3f %10.3g %10.3f %12.3f %12.2f %14.2f\n", rho, n, one,
                swaps / one, many, dd, one / dd, many / dd))
  }
}
