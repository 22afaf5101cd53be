# The library called directly, as a reference for the R functions.
native_fit <- function(x, y) {
  n <- length(x)
  rows <- 2 * n^2
  .C(Tolvane:::C_pdsample, x = as.double(x), y = as.double(y), n = as.integer(n),
     dep = double(n), med = double(rows), mad = double(rows), angle = double(rows),
     unobtained = double(1))
}

native_point <- function(p, x, y, out) {
  .C(Tolvane:::C_pdpoint, p = as.double(p), x = as.double(x), y = as.double(y),
     n = as.integer(length(x)), dep = double(1), med = out$med, mad = out$mad,
     angle = out$angle, unobtained = double(1))$dep
}

deep_copy <- function(value) unserialize(serialize(value, NULL))

# A small sample with ties, first coordinates below 0 (so the library shifts
# them during a call) and a value that a reverse shift would not give back.
awkward_sample <- data.frame(u = c(-3, 0.1, 2.5, 0.1, -1.2, 4, 1.7, -0.4),
                             v = c(1, 2, -1, 2, 0.5, 3, 1, -2))
