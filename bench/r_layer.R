# The R layer's cost around the exact library's rating, side by side in one
# run: microseconds of a one-point predict() against one library call of the
# same rating (the entry's .C call alone, with the fit's own vectors), at
# n = 10, 10^3 and 10^5; and seconds of rating 10^6 further points against
# the fit of n = 10^4, by predict() and by one library call.  Independent
# Gaussian samples.  The calls are taken in turn, `rounds` times, and each
# figure is the median.  Prints figures; asserts nothing.  Pin it to a core
# (taskset -c 3 Rscript bench/r_layer.R [rounds], default 5), with Tolvane
# installed.
library(Tolvane)

args <- as.integer(commandArgs(trailingOnly = TRUE))
rounds <- if (length(args)) args[[1]] else 5L

# Seconds per call of `f()`, over `reps` calls.
per_call <- function(f, reps) system.time(for (k in seq_len(reps)) f())[["elapsed"]] / reps

# One library call of the rating that predict() makes, with the fit's vectors.
library_call <- function(fit, points) {
  rating <- list(x = fit$sample[, 1], y = fit$sample[, 2], n = fit$n, frame = fit$frame,
                 table = fit$map, rows = nrow(fit$map), threads = 1L, value = "depth",
                 arg = "object", points_arg = "newdata")
  chunk <- list(px = points[, 1], py = points[, 2])
  function() Tolvane:::exact_points_call(rating, chunk)
}

set.seed(20270103)
cat("one further point: microseconds a call, median of", rounds, "rounds\n")
cat(sprintf("%8s %10s %14s %10s\n", "n", "predict()", "library call", "R layer"))
for (n in c(10L, 1000L, 100000L)) {
  fit <- tolvane(cbind(stats::rnorm(n), stats::rnorm(n)))
  point <- c(0.1, -0.2)
  bare <- library_call(fit, rbind(point))
  stopifnot(identical(predict(fit, point), bare()))
  reps <- if (n > 1000) 300 else 3000
  times <- replicate(rounds, c(per_call(function() predict(fit, point), reps),
                               per_call(bare, reps)))
  med <- 1e6 * apply(times, 1, stats::median)
  cat(sprintf("%8d %10.1f %14.1f %10.1f\n", n, med[1], med[2], med[1] - med[2]))
}

n <- 10000L
fit <- tolvane(cbind(stats::rnorm(n), stats::rnorm(n)))
points <- cbind(stats::rnorm(1e6), stats::rnorm(1e6))
bare <- library_call(fit, points)
times <- replicate(rounds, c(per_call(function() predict(fit, points), 1), per_call(bare, 1)))
med <- apply(times, 1, stats::median)
cat(sprintf("\n10^6 further points against n = 10^4: predict() %.3f s, one library call %.3f s (%.2fx)\n",
            med[1], med[2], med[1] / med[2]))
