# The exact Stahel-Donoho estimate beside rrcov's CovSde over every pair's
# normal (nsamp = 0), with the median MAD and with the high-breakdown MAD
# CovSde takes, on starsCYG, faithful and hbk's first two columns.  Printed
# side by side: the location, the scatter's entries, their largest
# differences from CovSde (location in the scatter's standard deviations,
# scatter relative to the product of two), and the seconds of each.
#
# CovSde scales its outlyingness to consistency by qnorm(1/2 + k / (2n)),
# k = floor((n + 3) / 2) the MAD's rank (so measured: its outlyingness is
# the exact high-breakdown one at those directions times that within 4e-4),
# where the library's sde weight takes qnorm(3/4); the last row of each set
# is the high-breakdown estimate weighted with CovSde's constant, for what
# is left of the difference.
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

# The high-breakdown estimate with the outlyingness scaled as CovSde scales
# it: the library's entry given the outlyingness times
# qnorm(1/2 + k / (2n)) / qnorm(3/4), which it multiplies by qnorm(3/4).
with_covsde_constant <- function(fit) {
  n <- fit$n
  k <- floor((n + 3) / 2)
  factor <- qnorm(0.5 + k / (2 * n)) / qnorm(0.75)
  out <- .C(Tolvane:::C_tolvane_exact_stahel_donoho$address, x = fit$sample[, 1],
            y = fit$sample[, 2], n = n, outlyingness = fit$outlyingness * factor,
            depth = fit$depth, weight = 1L, tune = 0.95, k = 3, center = double(2),
            cov = double(4), cutoff = double(1), weights = double(n), scaled = double(n),
            distances = double(n), classical = double(n), positive = integer(1),
            singular = integer(1), status = integer(1), NAOK = TRUE)
  stopifnot(out$status == 0L)
  list(center = out$center, cov = matrix(out$cov, 2))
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
  constant <- with_covsde_constant(high_fit$value)
  table <- rbind(
    row_of("CovSde(nsamp = 0)", reference$center, reference$cov, reference, theirs$seconds),
    row_of("exact, median MAD", unname(median_sd$value$center), unname(median_sd$value$cov),
           reference, median_fit$seconds + median_sd$seconds),
    row_of("exact, high-breakdown MAD", unname(high_sd$value$center),
           unname(high_sd$value$cov), reference, high_fit$seconds + high_sd$seconds),
    row_of("  and CovSde's constant", constant$center, constant$cov, reference, NA))
  cat(sprintf("\n%s (n = %d)\n", name, nrow(x)))
  print(format(table, digits = 5), row.names = FALSE)
}
