# Memory, worked out before any native call, so that no call starts that
# would not fit: not in this process, whose address space may be limited
# (ulimit -v), and not in a worker process, which inherits that limit and the
# parent's size at the fork.  A call that still cannot obtain its working
# storage gives it back and says so (storage_checked).

# Bytes of the critical direction table of n points: 6n^2 doubles.
table_bytes <- function(n) 48 * n^2

# Bytes that one pdsample_ call adds: the arguments R allocates (coordinates,
# depths, table), the copies of them that .C passes, and the routine's work
# arrays.
sample_call_bytes <- function(n) {
  2 * (table_bytes(n) + 24 * n + 4) + work_bytes("pdsample_", n)
}

# Bytes that one pdpoint_ call adds while the fit is held: the copies that .C
# passes (table, coordinates, point, depth) and the routine's work arrays.
point_call_bytes <- function(n) {
  table_bytes(n) + 16 * n + 28 + work_bytes("pdpoint_", n)
}

# What R itself takes around a call beyond the arrays (its heap's growth, the
# result lists, the heap's rounding of blocks): measured at about 3 MB at
# every sample size, allowed for with room to spare where running short ends
# the process, under an address-space limit.
slack_bytes <- function(bytes) 8e6 + 0.02 * bytes

# Refuses, with an error naming 'arg', work of `per_process` bytes in each of
# `processes` processes, `total` bytes in all: the address space left to this
# process bounds each process (a forked worker starts at this one's size,
# under the same limit), the memory available bounds the total.
check_memory <- function(arg, n, per_process, doing, processes = 1,
                         total = processes * per_process, space = address_space()) {
  check_address_space(arg, n, per_process, doing, processes, space)
  available <- available_memory()
  if (total > available)
    fail("'", arg, "' has ", n, " points: its critical direction table alone takes ",
         format_bytes(table_bytes(n)), " (6n^2 doubles) and ", doing, " needs about ",
         format_bytes(total), ", more than the ", format_bytes(available),
         " available")
  invisible(TRUE)
}

# The address-space part of the check, cheap enough to repeat before every
# call where a limit is set: what earlier calls left for the collector may
# still hold address space, so it is collected first when room is short.
check_address_space <- function(arg, n, per_process, doing, processes = 1,
                                space = address_space()) {
  per_process <- per_process + slack_bytes(per_process)
  if (per_process <= space$left) return(invisible(TRUE))
  gc()
  space <- address_space()
  if (per_process <= space$left) return(invisible(TRUE))
  fail("'", arg, "' has ", n, " points: ", doing, " needs about ",
       format_bytes(per_process), if (processes > 1) " in each process" else "",
       " of address space, but only ", format_bytes(max(space$left, 0)),
       " is left under the limit of ", format_bytes(space$limit),
       " (ulimit -v), of which this R process uses ", format_bytes(space$size))
}

# The address-space limit of this process (RLIMIT_AS, from /proc/self/limits),
# its current size (/proc/self/status) and what is left between them; Inf
# where there is no limit or Linux does not say.
address_space <- function() {
  unlimited <- list(limit = Inf, size = NA_real_, left = Inf)
  line <- grep("^Max address space", read_lines("/proc/self/limits"), value = TRUE)
  if (length(line) != 1) return(unlimited)
  soft <- strsplit(trimws(sub("^Max address space", "", line)), "[[:space:]]+")[[1]][1]
  limit <- suppressWarnings(as.numeric(soft))
  if (is.na(limit)) return(unlimited)
  status <- grep("^VmSize:", read_lines("/proc/self/status"), value = TRUE)
  size <- if (length(status) == 1) 1024 * as.numeric(gsub("[^0-9]", "", status)) else NA
  if (is.na(size)) return(unlimited)
  list(limit = limit, size = size, left = limit - size)
}

# Memory the process may still use: the option 'Tolvane.memory_limit' (bytes)
# when set, otherwise what Linux reports as available, bounded by the
# control group's limit; Inf where neither is known.
available_memory <- function() {
  limit <- getOption("Tolvane.memory_limit")
  if (!is.null(limit)) {
    if (!is.numeric(limit) || length(limit) != 1 || is.na(limit) || limit <= 0)
      fail("the option 'Tolvane.memory_limit' must be a single positive number ",
           "of bytes (or Inf), not ", deparse1(limit, nlines = 1L))
    return(as.numeric(limit))
  }
  available <- Inf
  meminfo <- read_lines("/proc/meminfo")
  line <- grep("^MemAvailable:", meminfo, value = TRUE)
  if (length(line) == 1)
    available <- 1024 * as.numeric(gsub("[^0-9]", "", line))
  cgroup_max <- suppressWarnings(as.numeric(read_lines("/sys/fs/cgroup/memory.max")))
  cgroup_used <- suppressWarnings(as.numeric(read_lines("/sys/fs/cgroup/memory.current")))
  if (length(cgroup_max) == 1 && length(cgroup_used) == 1 &&
      is.finite(cgroup_max) && is.finite(cgroup_used))
    available <- min(available, cgroup_max - cgroup_used)
  available
}

read_lines <- function(path) {
  if (!file.exists(path)) return(character())
  tryCatch(readLines(path, warn = FALSE), error = function(e) character())
}

# The result of a call of pdsample or pdpoint, or an error naming `arg` when
# the library could not obtain a work array of `unobtained` bytes (what it
# had obtained is given back by then, and the session goes on).
storage_checked <- function(out, arg, n, doing) {
  if (out$unobtained > 0)
    fail("'", arg, "' has ", n, " points: ", doing, " stopped when the library could not ",
         "obtain ", format_bytes(out$unobtained), " (",
         format(out$unobtained, big.mark = ",", scientific = FALSE), " bytes) of working memory")
  out
}

format_bytes <- function(bytes) {
  if (!is.finite(bytes)) return("unlimited")
  units <- c("bytes", "kB", "MB", "GB", "TB")
  power <- max(0, min(length(units) - 1, floor(log(max(bytes, 1), 1000))))
  paste(format(signif(bytes / 1000^power, 3)), units[power + 1])
}

# The exact depth.  Its table has about 4n rows of 14 doubles (3.9n to 4.6n
# measured) for samples in general position; the fit asks for its exact
# room, and memory is checked against what the library says nearly always
# suffices (8n + 16 rows).
exact_room <- function(n) {
  .C(C_tolvane_exact_room$address, n = as.integer(n), rows = integer(1), largest = integer(1))$rows
}

exact_row_bytes <- 8 * length(exact_columns)

# The library's own costs (tolvane_exact_costs): the seconds and working
# bytes of a fit of n points, d of them distinct, and of rating `points`
# further points against `rows` rows, each on `threads` threads.
exact_costs <- function(n = 1, d = n, rows = 0, points = 0, threads = 1) {
  .C(C_tolvane_exact_costs$address, n = as.integer(n), distinct = as.integer(d),
     rows = as.integer(rows), points = as.double(points), threads = as.integer(threads),
     fit_seconds = double(1), fit_bytes = double(1), rating_seconds = double(1),
     rating_bytes = double(1))
}

# The sweep's working storage on its threads.
exact_work_bytes <- function(n, threads) exact_costs(n, threads = threads)$fit_bytes

# Bytes of an exact fit in this process: the table once where one call
# fits (the library writes R's own matrix of the exact size), twice in arcs
# (their rows and the join of them), the working storage of the threads
# sweeping here (none when a cluster sweeps) and the depths.
exact_fit_bytes <- function(n, threads, sweeps_here = TRUE, arcs = TRUE) {
  (if (arcs) 2 else 1) * exact_row_bytes * exact_room(n) +
    exact_work_bytes(n, if (sweeps_here) threads else 1) + 40 * n
}

# Bytes of a fit that keeps only its depth map: the sweep's working storage
# on the threads sweeping here, the rows the pieces keep (a call's room and
# its copy) and the depths.
map_fit_bytes <- function(n, threads, sweeps_here = TRUE) {
  exact_work_bytes(n, if (sweeps_here) threads else 1) +
    2 * exact_row_bytes * map_kept_room(n) + 40 * n
}

map_fit_doing <- function(sweeps_here = TRUE) {
  paste0("its fit that keeps only the depth map (the rows that can be the map's",
         if (sweeps_here) ", and the sweep's working storage", ")")
}

# Bytes of a tolvane_exact_regions_into call at `levels` levels with about
# `vertices` vertices: the library's polygons and R's matrix of them (48
# bytes a vertex), the levels, their vertex counts and the library's polygon
# of each level (64 bytes a level).
exact_region_bytes <- function(levels, vertices) 48 * vertices + 64 * levels

# Bytes of rating further points against an exact table of `rows` rows: the
# table's vector and the copy that .C passes, the points and their results,
# and the library's own storage.
exact_rating_bytes <- function(rows, points, threads) {
  2 * exact_row_bytes * rows + 60 * points +
    exact_costs(rows = rows, points = points, threads = threads)$rating_bytes
}

# Refuses exact work of `bytes` in this process that the memory available
# or the address space left cannot hold; `doing` says what the work is.
check_exact_memory <- function(arg, n, bytes, doing) {
  available <- available_memory()
  if (bytes > available)
    fail("'", arg, "' has ", n, " points: ", doing, " needs about ", format_bytes(bytes),
         ", more than the ", format_bytes(available), " available")
  check_address_space(arg, n, bytes, doing)
}

# What an exact fit holds, in words for the memory check's error.
exact_fit_doing <- function(n, sweeps_here = TRUE, arcs = TRUE) {
  paste0("its exact fit (the table of about ", format_bytes(exact_row_bytes * exact_room(n)),
         if (arcs) " held twice" else "", if (sweeps_here) ", and the sweep's working storage",
         ")")
}
