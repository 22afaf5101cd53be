# The working storage of the library's depth routines, as their sources
# declare it: for each routine, the structs of work arrays it obtains at entry
# (members in the order they are obtained), each array's element type and its
# element count as the C++ expression in n.  The memory estimate is worked
# out from this list alone, and a test reads the structs in src/critical/depth/ and
# fails when the two differ: a change to a routine's work arrays is a change
# here too.

work_struct <- function(routine, struct, ...) {
  fields <- matrix(c(...), ncol = 3, byrow = TRUE)
  data.frame(routine = routine, struct = struct, array = fields[, 1],
             type = fields[, 2], count = fields[, 3], stringsAsFactors = FALSE)
}

work_arrays <- rbind(
  work_struct("pdsample_", "SampleWork",
    "radii",           "double",       "n",
    "halving_index",   "std::int32_t", "n - 1",
    "pair_normals",    "double",       "n * (n - 1) / 2",
    "polar_angles",    "double",       "n",
    "index",           "std::int32_t", "n",
    "fallback_index",  "std::int32_t", "(n - 1) * (n - 1)",
    "outlyingness",    "double",       "n",
    "sample_order",    "double",       "n",
    "selection",       "double",       "n",
    "pair_difference", "double",       "(n - 1) * (n - 1)",
    "halving_input",   "double",       "n - 1",
    "reflected_x",     "double",       "n",
    "reflected_y",     "double",       "n",
    "halving_key",         "float",        "n",
    "halving_point",       "std::int32_t", "n",
    "halving_x",           "double",       "n",
    "halving_y",           "double",       "n",
    "mirrored_key",        "float",        "n",
    "halving_candidates",  "std::uint64_t", "n",
    "halving_extras",      "std::uint64_t", "n",
    "sorted_x",            "double",       "n",
    "sorted_y",            "double",       "n",
    "sorted_cheap",        "double",       "n",
    "sorted_point",        "std::int32_t", "n",
    "direction_order",     "std::int32_t", "2 * n * n + n * (n - 1) / 2",
    "direction_bucket",    "std::int32_t", "fast::sample_sweep_buckets(n) + 1",
    "next_due",            "std::int32_t", "n",
    "point_reach",         "double",       "n",
    "saved_x",         "double",       "n"),
  work_struct("pdpoint_", "PointWork",
    "directions",        "double",       "2 * n * n",
    "polar_angles",      "double",       "n",
    "index",             "std::int32_t", "n",
    "medians_through_p", "double",       "n",
    "pair_medians",      "double",       "n * (n - 1) / 2",
    "fallback_index",    "std::int32_t", "n * (n - 1) / 2",
    "scales_through_p",  "double",       "n",
    "pair_scales",       "double",       "n * (n - 1) / 2",
    "radii",             "double",       "n",
    "selection",         "double",       "n",
    "sample_order",      "double",       "n",
    "pair_difference",   "double",       "n * (n - 1) / 2",
    "sorted_x",          "double",       "n",
    "sorted_y",          "double",       "n",
    "sorted_cheap",      "double",       "n",
    "sorted_point",      "std::int32_t", "n",
    "direction_order",   "std::int32_t", "n * (n - 1) / 2 + n",
    "direction_bucket",  "std::int32_t", "fast::point_sweep_buckets(n) + 1",
    "saved",             "double",       "n + 1")
)

# The library's functions of n that counts call, as their sources define
# them (the same test compares them).
count_helpers <- c(point_sweep_buckets = "n * (n - 1) / 8 + n",
                   sample_sweep_buckets = "n * n / 4 + n")

element_bytes <- c(double = 8, float = 4, "std::int32_t" = 4, "std::uint64_t" = 8)

# Elements of an array of the list for a sample of n points: the C++
# expression evaluated with integer division, a negative count taken as 0
# as the library takes it.
work_count <- function(count, n) {
  integer_division <- function(a, b) a %/% b
  helper <- function(namespace, name) {
    body <- count_helpers[[as.character(substitute(name))]]
    function(n) eval(str2lang(body), list(n = n, `/` = integer_division))
  }
  value <- eval(str2lang(count), list(n = n, `/` = integer_division, `::` = helper))
  max(0, value)
}

# Bytes of all work arrays of a routine for a sample of n points.  A routine
# with several structs (one per path through it) is counted as holding all of
# them, which is never less than what any one call obtains.
work_bytes <- function(routine, n) {
  key <- paste(routine, n)
  known <- work_bytes_seen[[key]]
  if (!is.null(known)) return(known)
  arrays <- work_arrays[work_arrays$routine == routine, ]
  bytes <- sum(vapply(seq_len(nrow(arrays)), function(i) {
    element_bytes[[arrays$type[i]]] * work_count(arrays$count[i], n)
  }, double(1)))
  assign(key, bytes, envir = work_bytes_seen)
  bytes
}

# The sums already formed, by routine and n: a soak of calls forms each once.
work_bytes_seen <- new.env(parent = emptyenv())
