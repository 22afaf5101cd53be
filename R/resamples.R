# Many small exact fits in one library call: resamples of a sample by their
# indices, drawn by the library's own generator (never R's), so that a seed
# gives the same resamples in R and Python, on every platform and for every
# number of threads.

# A seed the library takes: a whole number that fits in 32 bits.
check_seed <- function(seed) {
  if (!is.numeric(seed) || length(seed) != 1 || !is.finite(seed) || seed != round(seed) ||
      abs(seed) > .Machine$integer.max)
    fail("'seed' must be a single whole number of at most ", .Machine$integer.max,
         " in absolute value, not ", deparse1(seed, nlines = 1L))
  as.integer(seed)
}

# A count of replicates or permutations: a whole number from 1 to `most`.
check_count <- function(value, arg, most = .Machine$integer.max - 1L) {
  if (!is.numeric(value) || length(value) != 1 || !is.finite(value) || value < 1 ||
      value != round(value) || value > most)
    fail("'", arg, "' must be a single whole number from 1 to ", most, ", not ",
         deparse1(value, nlines = 1L))
  as.integer(value)
}

# `replicates` resamples of `size` indices from 1 to n, with or without
# replacement, as a size x replicates matrix.
exact_draws_call <- function(n, size, replicates, replace, seed) {
  out <- .C(C_tolvane_exact_draws$address, n = as.integer(n), size = as.integer(size),
                    replicates = as.integer(replicates), replace = as.integer(replace),
                    seed = seed, indices = integer(size * replicates), status = integer(1))
  check_exact_status(out$status, "x")
  matrix(out$indices, size, replicates)
}

# The exact fits of the resamples `indices` (a list of index vectors, or
# one resample a column of a matrix) of the points `points`, in one call:
# against each the depths of `rated` (a count x resamples matrix) and, with
# `medians`, its projection median (a resamples x 2 matrix, NA where every
# depth is 0), each fit with the MAD `mad` (a name of exact_mad).
exact_resamples_call <- function(points, indices, rated = points[0, , drop = FALSE],
                                 medians = FALSE, threads = 1L, arg = "x", mad = "median") {
  sizes <- if (is.matrix(indices)) rep(nrow(indices), ncol(indices)) else lengths(indices)
  count <- nrow(rated)
  resamples <- length(sizes)
  out <- .C(C_tolvane_exact_resamples$address, x = points[, 1], y = points[, 2],
                    n = nrow(points), mad = exact_mad[[mad]],
                    indices = as.integer(unlist(indices)),
                    sizes = as.integer(sizes), resamples = resamples, px = rated[, 1],
                    py = rated[, 2], count = count, medians = as.integer(medians),
                    threads = as.integer(threads), depth = double(count * resamples),
                    median = double(if (medians) 2 * resamples else 0), status = integer(1))
  check_exact_status(out$status, arg)
  list(depth = matrix(out$depth, count, resamples),
       median = if (medians) matrix(out$median, resamples, 2, byrow = TRUE,
                                    dimnames = list(NULL, colnames(points))))
}
