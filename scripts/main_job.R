# Depths of the Old Faithful eruptions (duration, waiting time) with the
# Tolvane package: what the four routines give over the critical directions,
# then the exact depth over all directions with its regions, its median, the
# bagplot and the Stahel-Donoho estimate, and a picture of the regions and
# the bagplot.
library(Tolvane)

timed <- function(what, expr) {
  seconds <- system.time(value <- expr)[["elapsed"]]
  cat(sprintf("[%s: %.3f s]\n", what, seconds))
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

cat("\n== the exact depth over all directions (the default)\n\n")
exact <- timed("exact fit", tolvane(faithful))
print(exact)
lower <- fitted(exact) < fitted(fit) * (1 - 1e-9)
cat(sprintf("%d of %d eruptions are less deep over all directions; the largest drop is %.3g\n",
            sum(lower), nrow(faithful), max(fitted(fit) - fitted(exact))))

cat("\nThe projection median, the deepest location:\n")
median <- timed("median", depth_median(exact))
print(median, row.names = FALSE, digits = 7)
cat(sprintf("(the deepest eruption has depth %.4f)\n", max(fitted(exact))))

cat("\nCentral regions by the share of the eruptions they hold:\n")
areas <- timed("regions", region_areas(exact, coverage = c(0.25, 0.5, 0.75, 0.9)))
print(areas, row.names = FALSE, digits = 4)

cat("\n")
bag <- timed("bagplot", bagplot(exact, plot = FALSE))
print(bag)

cat("\n")
print(stahel_donoho(exact))

dir.create("out", showWarnings = FALSE)
file <- file.path("out", "faithful-depth.png")
png(file, width = 2600, height = 1050, res = 200)
layout(matrix(1:2, 1), widths = c(1.08, 1))
timed("picture", {
  plot(exact, main = "Exact depth regions and the projection median",
       xlab = "eruption time (min)", ylab = "waiting time to next eruption (min)")
  bagplot(exact, main = "Bagplot", xlab = "eruption time (min)",
          ylab = "waiting time to next eruption (min)")
})
invisible(dev.off())
cat("\nPicture of the exact regions and the bagplot written to", normalizePath(file), "\n")
