# Depths of the Old Faithful eruptions (duration, waiting time) with the
# Tolvane package: the deepest points, a summary, and the depth contours.
library(Tolvane)

args <- commandArgs(trailingOnly = TRUE)
cores <- if (length(args)) as.integer(args[1]) else parallel::detectCores()
if (is.na(cores) || cores < 1) cores <- 1L

timed <- function(what, expr) {
  seconds <- system.time(value <- expr)[["elapsed"]]
  cat(sprintf("[%s: %.1f s]\n", what, seconds))
  invisible(value)
}

cat("== projection depth of the", nrow(faithful),
    "Old Faithful eruptions over the critical directions (the four routines)\n\n")
fit <- timed("fit over the critical directions", tolvane(faithful, directions = "critical"))
print(fit)

cat("\nThe five deepest eruptions:\n")
top <- order(fitted(fit), decreasing = TRUE)[1:5]
print(data.frame(index = top, faithful[top, ], depth = fitted(fit)[top]),
      row.names = FALSE, digits = 4)

cat("\n")
print(summary(fit))

dir.create("out", showWarnings = FALSE)
file <- file.path("out", "faithful-depth.png")
png(file, width = 1600, height = 1200, res = 200)
timed(sprintf("depth contours on a 60 x 60 grid, %d %s", cores,
              if (cores == 1) "core" else "cores"),
      plot(fit, cores = cores,
           main = "Old Faithful eruptions: projection depth",
           xlab = "eruption time (min)", ylab = "waiting time to next eruption (min)"))
invisible(dev.off())
cat("\nDepth-contour plot written to", normalizePath(file), "\n")

cat("\n== the exact depth over all directions\n\n")
exact <- timed("exact fit", tolvane(faithful))
print(exact)
lower <- fitted(exact) < fitted(fit) * (1 - 1e-9)
cat(sprintf("%d of %d eruptions are less deep over all directions; the largest drop is %.3g\n",
            sum(lower), nrow(faithful), max(fitted(fit) - fitted(exact))))
file <- file.path("out", "faithful-depth-exact.png")
png(file, width = 1600, height = 1200, res = 200)
timed("exact depth contours on a 200 x 200 grid, 1 core",
      plot(exact, grid = 200, main = "Old Faithful eruptions: exact projection depth",
           xlab = "eruption time (min)", ylab = "waiting time to next eruption (min)"))
invisible(dev.off())
cat("Exact depth-contour plot written to", normalizePath(file), "\n")
