# The exact fit of a sample: its table, its depth map and the ratings of its
# points, after the check that its memory fits.  A fit longer than one call
# of about half a second is made in arcs: the library splits the half-turn
# into arcs of about equal work, whose rows, joined in order, are the
# canonical table bit for bit whatever the split; they are swept a few at a
# time in native calls (one arc per thread), here or on the workers of a
# cluster, so that between calls R takes Ctrl-C and setTimeLimit() and
# moves the progress bar.

# Seconds that the exact fit of n points, d of them distinct, takes on one
# thread, as the library estimates it.
exact_fit_seconds <- function(n, d) exact_costs(n, d)$fit_seconds

# The number of distinct points (x, y).
distinct_points <- function(x, y) {
  o <- order(x, y, method = "radix")
  x <- x[o]
  y <- y[o]
  1L + sum(x[-1L] != x[-length(x)] | y[-1L] != y[-length(y)])
}

# Seconds that the library takes to place one split direction (a search by
# counts of crossings, each a sort of the projections), from samples of
# 10^4 to 3 x 10^5 points.
split_seconds <- function(n) 1e-3 + 2.6e-7 * n

# The exact fit of the sample (x, y) on `cores` threads here, or with `cl`
# on the cluster's workers, `cores` threads each (`hosts` names them in
# errors).  With keep = "map" only the depth map is kept, and the table is
# never held (map_only_fit).
exact_fit <- function(x, y, n, arg, cores = 1L, cl = NULL, hosts = NULL, mad = "median",
                      keep = "table") {
  workers <- if (is.null(cl)) 1 else cluster_workers(cl)
  d <- distinct_points(x, y)
  seconds <- exact_fit_seconds(n, d) / (workers * cores)
  # Splitting is one call here: with arc calls at least twenty splits per
  # thread at work long, it takes at most a twentieth of the sweep's time.
  slots <- workers * cores
  calls <- max(1, ceiling(seconds / max(call_seconds(), 20 * slots * split_seconds(n))))
  arcs <- !is.null(cl) || calls > 1
  # Below R's own slack around a call the check would cost more than the
  # fit: reading the system's memory took 45% of a fit of 5 points.
  bytes <- if (keep == "map") map_fit_bytes(n, cores, is.null(cl)) else
    exact_fit_bytes(n, cores, is.null(cl), arcs)
  if (bytes > slack_bytes(0))
    check_exact_memory(arg, n, bytes, if (keep == "map") map_fit_doing(is.null(cl)) else
      exact_fit_doing(n, is.null(cl), arcs))
  if (keep == "map") {
    out <- map_only_fit(x, y, n, arg, slots * calls, cores, cl, hosts, seconds, mad)
  } else if (!arcs) {
    out <- exact_sample_call(x, y, n, arg, cores, mad)
  } else {
    out <- exact_arcs_fit(x, y, n, arg, slots * calls, cores, cl, hosts, seconds, mad)
  }
  out
}

# What every task of a fit in `arcs` arcs shares: the sample and the splits.
arc_sweep <- function(x, y, n, arg, arcs, threads, mad) {
  list(x = x, y = y, n = n, mad = exact_mad[[mad]],
       splits = exact_splits(x, y, n, arcs, arg, mad), arcs = arcs,
       threads = as.integer(threads), arg = arg)
}

# The arcs swept `threads` at a time by `rows` (here or on the cluster's
# workers, as task `name`), with the progress bar: their pieces, in order.
sweep_in_tasks <- function(cl, name, rows, sweep, hosts, seconds) {
  sweeps <- lapply(seq_len(sweep$arcs / sweep$threads), function(k)
    list(first = (k - 1) * sweep$threads + 1, count = sweep$threads))
  bar <- progress_bar(seconds)
  on.exit(progress_close(bar))
  step <- progress_counter(bar, length(sweeps))
  run_tasks(cl, name, rows, sweep, sweeps, hosts, step)
}

# The fit in `arcs` arcs, `threads` at a time, and their join.
exact_arcs_fit <- function(x, y, n, arg, arcs, threads, cl, hosts, seconds, mad = "median") {
  sweep <- arc_sweep(as.double(x), as.double(y), n, arg, arcs, threads, mad)
  pieces <- sweep_in_tasks(cl, "sweep_arcs", arc_rows, sweep, hosts, seconds)
  table <- do.call(rbind, pieces)
  rm(pieces)
  exact_join(x, y, n, table, sweep$threads, arg)
}

# The split directions of `arcs` arcs: 2 (arcs - 1) doubles, each a vector.
exact_splits <- function(x, y, n, arcs, arg, mad = "median") {
  out <- .C(C_tolvane_exact_splits$address, x = x, y = y, n = n, mad = exact_mad[[mad]],
                    arcs = as.integer(arcs),
                    splits = double(2 * (arcs - 1)), status = integer(1))
  check_exact_status(out$status, arg)
  out$splits
}

# The rows of a cluster worker's arcs, after the check of its own memory.
sweep_arcs <- function(sweep, arcs) {
  check_exact_memory(sweep$arg, sweep$n, arc_bytes(sweep, arcs$count),
                     paste0("sweeping ", arcs$count, if (arcs$count == 1) " arc" else " arcs"))
  arc_rows(sweep, arcs)
}

# Bytes of one arcs call: the rows of `count` arcs, their share of the
# table's estimate (the library's room for n points, about twice what a
# sample in general position needs), and the sweep's storage on each thread.
arc_bytes <- function(sweep, count) {
  exact_row_bytes * exact_room(sweep$n) * count / sweep$arcs +
    exact_work_bytes(sweep$n, sweep$threads)
}

# The rows of arcs first .. first + count - 1 on count threads, as a matrix
# of the table's columns: one tolvane_exact_arcs_into call, whose room is
# R's own matrix of the exact size.
arc_rows <- function(sweep, arcs) {
  out <- .Call(C_tolvane_r_exact_arcs$address, sweep$x, sweep$y, sweep$mad, sweep$splits,
               as.integer(sweep$arcs), as.integer(arcs$first), as.integer(arcs$count),
               sweep$threads, exact_columns)
  check_exact_status(out$status, sweep$arg)
  out$table
}

# The joined table checked and the sample's points rated, with its map and
# frame, as the one call of tolvane_exact_fit gives them; the library reads
# R's table in place.
exact_join <- function(x, y, n, table, threads, arg) {
  out <- .Call(C_tolvane_r_exact_join$address, as.double(x), as.double(y), table,
               as.integer(threads))
  check_exact_status(out$status, arg)
  c(list(dep = out$dep, outlyingness = out$outlyingness, argmax = out$argmax, table = table),
    fitted_map(table, out$index[seq_len(out$map_rows)], out$frame))
}

# The fit that keeps only the depth map: the arcs swept into map pieces,
# here or on the workers of a cluster (each sends back only the rows of its
# arcs that can still be the map's), and joined into the map.  Where the
# pieces cannot decide the map (it is the whole table, or the sample's
# rounding leaves no margin, as for points on a line in decimals) the fit is
# made with its table, whose map is kept and table dropped.
map_only_fit <- function(x, y, n, arg, arcs, threads, cl, hosts, seconds, mad = "median") {
  sweep <- arc_sweep(x, y, n, arg, arcs, threads, mad)
  pieces <- sweep_in_tasks(cl, "sweep_arcs_map", arc_map_rows, sweep, hosts, seconds)
  out <- exact_join_map(x, y, n, pieces, sweep$threads, arg)
  if (!is.null(out)) return(out)
  rm(pieces)
  whole <- exact_arcs_fit(x, y, n, arg, arcs, threads, cl, hosts, seconds, mad)
  c(whole[c("dep", "outlyingness", "argmax", "frame", "exponent", "map", "map_index")],
    list(rows = nrow(whole$table)))
}

# The map pieces of a cluster worker's arcs, after the check of its own
# memory.
sweep_arcs_map <- function(sweep, arcs) {
  check_exact_memory(sweep$arg, sweep$n, exact_work_bytes(sweep$n, sweep$threads),
                     paste0("sweeping ", arcs$count, if (arcs$count == 1) " arc" else " arcs"))
  arc_map_rows(sweep, arcs)
}

# Room for the rows a piece keeps, as the library says it nearly always
# suffices: the memory estimate of a map-only fit.
map_kept_room <- function(n) {
  .C(C_tolvane_exact_map_room$address, n = as.integer(n), rows = integer(1))$rows
}

# The map piece of arcs first .. first + count - 1 on count threads: the
# rows kept, their numbers among the arcs' rows and the piece's summary,
# from one tolvane_exact_arcs_map_into call, whose room is R's own vectors
# of the exact size.
arc_map_rows <- function(sweep, arcs) {
  out <- .Call(C_tolvane_r_exact_arcs_map$address, sweep$x, sweep$y, sweep$mad, sweep$splits,
               as.integer(sweep$arcs), as.integer(arcs$first), as.integer(arcs$count),
               sweep$threads, exact_columns)
  check_exact_status(out$status, sweep$arg)
  list(table = out$table, numbers = out$numbers, piece = out$piece)
}

# The map, its index and the table's row count from the pieces, with the
# sample rated through the map, as exact_join gives them; NULL where the
# pieces cannot decide the map.
exact_join_map <- function(x, y, n, pieces, threads, arg) {
  table <- do.call(rbind, lapply(pieces, function(p) p$table))
  total <- nrow(table)
  out <- .C(C_tolvane_exact_join_map$address, x = x, y = y, n = n,
            pieces = length(pieces), piece = unlist(lapply(pieces, function(p) p$piece)),
            piece_rows = vapply(pieces, function(p) nrow(p$table), integer(1)),
            table = table, numbers = unlist(lapply(pieces, function(p) p$numbers)),
            threads = threads, map = double(total * length(exact_columns)),
            map_rows = integer(1), index = integer(total), table_rows = integer(1),
            frame = double(exact_frame_size), outlyingness = double(n), dep = double(n),
            argmax = integer(n), status = integer(1))
  check_exact_status(out$status, arg)
  kept <- out$map_rows
  if (kept == 0) return(NULL)
  list(dep = out$dep, outlyingness = out$outlyingness, argmax = out$argmax,
       frame = out$frame, exponent = as.integer(out$frame[1]),
       map = matrix(out$map[seq_len(kept * length(exact_columns))], kept,
                    dimnames = list(NULL, exact_columns)),
       map_index = out$index[seq_len(kept)], rows = out$table_rows)
}
