# The exact fit of a sample: its table, its depth map and the ratings of
# its points, after the check that its memory fits.

# The exact fit of the sample (x, y) on `cores` threads.
exact_fit <- function(x, y, n, arg, cores = 1L) {
  check_exact_memory(arg, n, exact_fit_bytes(n, cores), exact_fit_doing(n))
  out <- exact_sample_call(x, y, n, arg, cores)
  out[c("map", "map_index")] <- exact_map_call(x, y, n, out$table, arg)
  out
}
