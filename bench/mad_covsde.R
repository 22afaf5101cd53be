# The exact Stahel-Donoho estimate beside rrcov's CovSde over every pair's
# normal (nsamp = 0), with the median MAD and with the high-breakdown MAD
# CovSde takes, on starsCYG, faithful and hbk's first two columns.  Printed
# side by side: the location, the scatter's entries, their largest
# differences from CovSde (location in the scatter's standard deviations,
# scatter relative to the product of two), and the seconds of each.
#
# CovSde takes the high-breakdown MAD and scales its outlyingness by
# qnorm(1/2 + k / (2n)), k = floor((n + 3) / 2) the MAD's rank (from
# Abramowitz and Stegun's approximation of the quantile); the library's
# high-breakdown fit does the same with the quantile itself.  What is left
# is the supremum over all directions against CovSde's over the pairs'
# normals.
#
# Rscript bench/mad_covsde.R   (Tolvane, rrcov and robustbase installed)
suppressPackageStartupMessages({
  library(Tolvane)
  library(rrcov)
})

seconds <- function(expr) {
  start <- proc.time()[["elapsed"]]
  value <- force(expr)
  list(value = value, seconds = proc.time()[["elapsed"]] - start)
}

row_of <- function(label, center, cov, reference, time) {
  scale <- sqrt(diag(reference$cov))
  data.frame(estimate = label, center1 = center[1], center2 = center[2],
             cov11 = cov[1, 1], cov12 = cov[1, 2], cov22 = cov[2, 2],
             dcenter = max(abs(center - reference$center) / scale),
             dcov = max(abs(cov - reference$cov) / (scale %o% scale)), seconds = time,
             row.names = NULL)
}

data(starsCYG, package = "robustbase")
data(hbk, package = "robustbase")
sets <- list(starsCYG = data.matrix(starsCYG), faithful = data.matrix(faithful),
             hbk = data.matrix(hbk[, 1:2]))

for (name in names(sets)) {
  x <- sets[[name]]
  theirs <- seconds(CovSde(x, nsamp = 0))
  reference <- list(center = unname(theirs$value@center), cov = unname(theirs$value@cov))
  median_fit <- seconds(tolvane(x))
  median_sd <- seconds(stahel_donoho(median_fit$value))
  high_fit <- seconds(tolvane(x, mad = "high_breakdown"))
  high_sd <- seconds(stahel_donoho(high_fit$value))
  table <- rbind(
    row_of("CovSde(nsamp = 0)", reference$center, reference$cov, reference, theirs$seconds),
    row_of("exact, median MAD", unname(median_sd$value$center), unname(median_sd$value$cov),
           reference, median_fit$seconds + median_sd$seconds),
    row_of("exact, high-breakdown MAD", unname(high_sd$value$center),
           unname(high_sd$value$cov), reference, high_fit$seconds + high_sd$seconds))
  cat(sprintf("\n%s (n = %d)\n", name, nrow(x)))
  print(format(table, digits = 5), row.names = FALSE)
}
