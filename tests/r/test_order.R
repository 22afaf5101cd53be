# select_ and quicksort_ called from R through .C, as the package calls them.
# Usage: Rscript test_order.R <path of the built library>
library_path <- commandArgs(trailingOnly = TRUE)[1]
stopifnot(!is.na(library_path), file.exists(library_path))
dyn.load(library_path)

# .C drops the function result of select_; the k-th smallest is then read at
# position k of the rearranged values.  NAOK lets NA_integer_ (the most
# negative 32-bit value) travel in idx.
select <- function(k, a, idx = seq_along(a)) {
  .C("select_", k = as.integer(k), n = length(a), a = as.double(a),
     idx = as.integer(idx), NAOK = TRUE)[c("a", "idx")]
}

quicksort <- function(a, idx = seq_along(a), n = length(a)) {
  .C("quicksort_", n = as.integer(n), a = as.double(a), idx = as.integer(idx),
     NAOK = TRUE)[c("a", "idx")]
}

check <- function(what, got, a, idx, k = NULL) {
  ok <- identical(got$a, as.double(a)) && identical(got$idx, as.integer(idx)) &&
    (is.null(k) || identical(got$a[k], sort(as.double(a))[k]))
  if (!ok) {
    message("FAILED: ", what)
    message("  a   = ", paste(got$a, collapse = ", "))
    message("  idx = ", paste(got$idx, collapse = ", "))
    quit(status = 1)
  }
}

# Selection: the worked example, its edge cases, and a second call on the
# arrays the first one left.
check("select, worked example, k = 3", select(3, c(5, 1, 4, 2, 3)),
      c(1, 2, 3, 4, 5), c(2, 4, 5, 3, 1), k = 3)
check("select, worked example, k = 5", select(5, c(5, 1, 4, 2, 3)),
      c(3, 2, 1, 4, 5), c(5, 4, 2, 3, 1), k = 5)
check("select, one value", select(1, 42.5, 7L), 42.5, 7L, k = 1)
check("select, two values, k = 1", select(1, c(2, 1)), c(1, 2), c(2, 1), k = 1)
check("select, two values, k = 2", select(2, c(2, 1)), c(1, 2), c(2, 1), k = 2)
check("select, three values", select(2, c(3, 1, 2)), c(1, 2, 3), c(2, 3, 1), k = 2)
check("select, descending", select(3, 9:1),
      c(1, 2, 3, 4, 5, 8, 6, 7, 9), c(9, 8, 7, 6, 5, 2, 4, 3, 1), k = 3)
check("select, eight equal values", select(4, rep(7, 8)),
      rep(7, 8), c(1, 6, 7, 4, 5, 2, 3, 8), k = 4)
first <- select(3, c(6, 1, 5, 2, 4, 3))
check("select, k = 3", first, c(2, 1, 3, 4, 5, 6), c(4, 2, 6, 5, 3, 1), k = 3)
check("select, then k = 4 on the same arrays", select(4, first$a, first$idx),
      c(2, 1, 3, 4, 5, 6), c(4, 2, 6, 5, 3, 1), k = 4)
check("select, companions at the 32-bit extremes",
      select(3, c(5, 1, 4, 2, 3), c(NA, .Machine$integer.max, 0L, -1L, 12345L)),
      c(1, 2, 3, 4, 5), c(.Machine$integer.max, -1L, 12345L, 0L, NA), k = 3)

# Sorting: the hand-traced permutations, and counts that touch nothing.
check("quicksort, 2, 1 three times", quicksort(rep(c(2, 1), 3)),
      c(1, 1, 1, 2, 2, 2), c(2, 4, 6, 1, 3, 5))
check("quicksort, eight equal values", quicksort(rep(1, 8)),
      rep(1, 8), c(1, 6, 7, 4, 5, 2, 3, 8))
check("quicksort, twelve equal values", quicksort(rep(1, 12)),
      rep(1, 12), c(1, 8, 11, 10, 9, 6, 7, 2, 5, 4, 3, 12))
check("quicksort, 2, 1 five times", quicksort(rep(c(2, 1), 5)),
      rep(c(1, 2), each = 5), c(10, 8, 4, 2, 6, 9, 5, 7, 3, 1))
check("quicksort, twenty equal values", quicksort(rep(1, 20)),
      rep(1, 20), c(1, 16, 14, 15, 17, 12, 18, 19, 13, 10, 11, 2, 5, 3, 4, 6, 9, 7, 8, 20))
check("quicksort, 3, 1, 2 repeated to twenty values", quicksort(rep(c(3, 1, 2), length.out = 20)),
      rep(c(1, 2, 3), c(7, 6, 7)),
      c(20, 8, 17, 11, 2, 14, 5, 12, 3, 15, 6, 9, 18, 19, 10, 16, 13, 7, 4, 1))
for (n in c(1L, 0L, -1L)) {
  check(paste("quicksort, n =", n), quicksort(c(3, 2, 1), c(NA, 5L, -5L), n = n),
        c(3, 2, 1), c(NA, 5L, -5L))
}

cat("order routines from R: all checks passed\n")
