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

cat("== projection depth of the", nrow(faithful), "Old Faithful eruptions\n\n")
fit <- timed("fit", tolvane(faithful))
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
