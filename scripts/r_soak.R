# Soak of the R package: 10,000 predict() calls of one point each against a
# fit of n = 50, with the resident memory of this R process at the start
# (after a warm-up) and at the end.  Fails when the memory grew beyond the
# noise of R's own heap.
library(Tolvane)

resident_kb <- function() {
  line <- grep("^VmRSS:", readLines("/proc/self/status"), value = TRUE)
  as.numeric(gsub("[^0-9]", "", line))
}

calls <- 10000L
allowed_growth_kb <- 8 * 1024
u <- qnorm(((1:50) - 0.5) / 50)
fit <- tolvane(cbind(u, 0.6 * u + 0.8 * u[(37 * (1:50)) %% 50 + 1]))
points <- cbind(sin(1:calls) * 3, cos(1:calls * 0.7) * 3)

for (i in 1:500) predict(fit, points[i, ])
invisible(gc())
start <- resident_kb()
seconds <- system.time(for (i in seq_len(calls)) predict(fit, points[i, ]))[["elapsed"]]
invisible(gc())
end <- resident_kb()
cat(sprintf("soak: %d predict calls at n = 50 in %.1f s (%.2f ms a call)\n", calls, seconds,
            1000 * seconds / calls))
cat(sprintf("soak: resident memory %.1f MB at the start, %.1f MB at the end (%+.1f MB)\n",
            start / 1024, end / 1024, (end - start) / 1024))
if (end - start > allowed_growth_kb) {
  message("soak: the resident memory grew by more than ", allowed_growth_kb / 1024, " MB")
  quit(status = 1)
}
