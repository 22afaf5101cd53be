# The exact depth over all directions, from the TolvaneExact library: fitting
# a sample (the exact table and the depths of its points) and rating further
# points against the table.

# Columns of the exact table as tolvane_exact.h numbers them.
exact_columns <- c("angle", "cos", "sin", "med", "mad", "scale", "key1", "key2", "key3",
                   "key4", "median1", "median2", "mad1", "mad2")

# Values of the status argument that R acts on; the library words them all.
exact_status <- c(ok = 0L, bad_size = 3L, point_range = 7L)

# The MADs of the exact fit as tolvane_exact.h numbers them: the median of
# the absolute deviations, or the high-breakdown MAD one rank above.
exact_mad <- c(median = 0L, high_breakdown = 1L)

# The pictures whose notes the library words (tolvane_exact_note).
exact_picture <- c(regions = 0L, bagplot = 1L)

# The routines of the package's second shared object are called through
# their registered addresses, .C(C_tolvane_exact_...$address, ...): R CMD
# check takes the symbol objects of a second shared object for another
# package's.

# The version the exact library was built with, DESCRIPTION's.
library_version <- function() .C(C_tolvane_exact_version$address, version = "")$version

# One tolvane_exact_fit_into call on `threads` threads, whose room is R's
# own table of the exact size (one table, neither guessed nor copied).
# Returns the depths as dep, the library's outlyingness, the table row (from
# 1) that attains each, the exact table, its depth map and the frame that
# rates further points.  `mad` is a name of exact_mad.
exact_sample_call <- function(x, y, n, arg, threads = 1L, mad = "median") {
  out <- .Call(C_tolvane_r_exact_fit$address, as.double(x), as.double(y), exact_mad[[mad]],
               as.integer(threads), exact_columns)
  check_exact_status(out$status, arg)
  c(list(dep = out$dep, outlyingness = out$outlyingness, argmax = out$argmax, table = out$table),
    fitted_map(out$table, out$map_index, out$frame))
}

# What the fit and the join write beside the ratings: the depth map (the
# table's rows that its index names), the index and the frame, whose first
# value is the table's exponent.
fitted_map <- function(table, index, frame) {
  list(map = table[index, , drop = FALSE], map_index = index, frame = frame,
       exponent = as.integer(frame[1]))
}

# Doubles of a fit's frame (TOLVANE_EXACT_FRAME_SIZE).
exact_frame_size <- 7L

# The frame of a fit saved without one, found again from its sample.
exact_frame <- function(fit) {
  if (!is.null(fit$frame)) return(fit$frame)
  out <- .C(C_tolvane_exact_frame$address, x = fit$sample[, 1], y = fit$sample[, 2],
                    n = fit$n, frame = double(exact_frame_size), status = integer(1))
  check_exact_status(out$status, "object")
  out$frame
}

# The depth map of a fitted table: the rows that can attain the
# outlyingness somewhere, and each one's row in the table (from 1).  Rating
# a point against the map gives the table's bits.
exact_map_call <- function(x, y, n, table, arg) {
  rows <- nrow(table)
  out <- .C(C_tolvane_exact_map$address, x = x, y = y, n = n, table = as.vector(table),
                    rows = rows, capacity = rows, map = double(rows * length(exact_columns)),
                    map_rows = integer(1), index = integer(rows), status = integer(1))
  check_exact_status(out$status, arg)
  kept <- out$map_rows
  list(map = matrix(out$map[seq_len(kept * length(exact_columns))], kept,
                    dimnames = list(NULL, exact_columns)),
       index = out$index[seq_len(kept)])
}

# Further points against the depth map (or the table of a fit saved without
# one), a few microseconds each, in native calls of about half a second (so
# that Ctrl-C and setTimeLimit() take effect between them and a bar shows
# the progress of long work), on `threads` threads here or, with `cl`, over
# the cluster's workers.  `value` is "depth", "outlyingness" or "argmax"
# (the table row from 1).  Each point's rating depends on it and the fit
# alone: every split gives the same bits.  `arg` names the fit in errors,
# `points_arg` the points.
rate_exact <- function(fit, points, value = "depth", threads = 1L, cl = NULL, hosts = NULL,
                       arg = "object", points_arg = "newdata") {
  count <- nrow(points)
  if (count == 0) return(if (value == "argmax") integer() else double())
  workers <- if (is.null(cl)) 1 else cluster_workers(cl)
  rows <- exact_rows(fit)
  per_point <- exact_point_seconds(nrow(rows)) / threads
  size <- max(1, floor(call_seconds() / per_point))
  chunks <- lapply(seq.int(1, count, by = size), function(first) {
    taken <- first:min(count, first + size - 1)
    list(px = points[taken, 1], py = points[taken, 2])
  })
  rating <- list(x = fit$sample[, 1], y = fit$sample[, 2], n = fit$n, frame = exact_frame(fit),
                 table = rows, rows = nrow(rows), threads = threads, value = value, arg = arg,
                 points_arg = points_arg)
  bar <- progress_bar(count * per_point / workers)
  on.exit(progress_close(bar))
  step <- progress_counter(bar, length(chunks))
  if (is.null(cl)) {
    # below R's own slack around a call the check would cost more than the
    # rating (a point is rated in a microsecond or two)
    bytes <- exact_rating_bytes(rating$rows, min(size, count), threads)
    if (bytes > slack_bytes(0))
      check_exact_memory(arg, fit$n, bytes, "rating further points against its exact table")
  }
  out <- run_tasks(cl, "rate_exact_points", exact_points_call, rating, chunks, hosts, step)
  out <- unlist(out, use.names = FALSE)
  if (value == "argmax" && !is.null(fit$map)) fit$map_index[out] else out
}

# Seconds to rate a further point against `rows` rows of a table on one
# thread, as the library estimates it.
exact_point_seconds <- function(rows) exact_costs(rows = rows, points = 1)$rating_seconds

# One tolvane_exact_points call as a task of a cluster's worker, which
# checks its own memory first.
rate_exact_points <- function(rating, chunk) {
  check_exact_memory(rating$arg, rating$n,
                     exact_rating_bytes(rating$rows, length(chunk$px), rating$threads),
                     "rating further points against its exact table")
  exact_points_call(rating, chunk)
}

exact_points_call <- function(rating, chunk) {
  count <- length(chunk$px)
  out <- .C(C_tolvane_exact_rate$address, px = chunk$px, py = chunk$py, count = count,
                    x = rating$x, y = rating$y, n = rating$n, frame = rating$frame,
                    table = rating$table, rows = rating$rows, threads = rating$threads,
                    outlyingness = double(count), depth = double(count),
                    argmax = integer(count), status = integer(1))
  at_fault <- if (out$status == exact_status[["point_range"]]) rating$points_arg else rating$arg
  check_exact_status(out$status, at_fault)
  out[[rating$value]]
}

# The library's exact outlyingness of the sample points, and the table row
# (from 1) attaining each, as kept at the fit; a fit saved before they were
# kept has its points rated again against its table.
sample_ratings <- function(fit) {
  if (!is.null(fit$outlyingness)) return(list(outlyingness = fit$outlyingness, argmax = fit$argmax))
  list(outlyingness = rate_exact(fit, fit$sample, "outlyingness"),
       argmax = rate_exact(fit, fit$sample, "argmax"))
}

# The rows that the library rates against: the depth map, or the whole
# table of a fit saved without one.
exact_rows <- function(fit) if (is.null(fit$map)) fit$table else fit$map

# Whether an exact fit kept only its depth map (keep = "map"), and the rows
# of its table, kept or not.
map_only <- function(fit) identical(fit$keep, "map")
exact_table_rows <- function(fit) if (map_only(fit)) fit$rows else nrow(fit$table)

# An error for a status other than TOLVANE_EXACT_OK, in the library's words
# after the name of the argument at fault.
check_exact_status <- function(status, arg) {
  if (status == exact_status[["ok"]]) return(invisible())
  fail("'", arg, "' ", exact_describe(status))
}

exact_describe <- function(status) {
  .C(C_tolvane_exact_describe$address, status = as.integer(status), text = "")$text
}

# The geometry and the estimators rest on the exact depth's form, the
# largest ratio over the table's rows.  A fit over the critical directions
# rates further points over other directions than its sample points, so its
# regions would flag other points than outliers() does: it is refused.
require_exact <- function(fit, arg, what) {
  check_fit(fit, arg)
  if (fit_directions(fit) != "all")
    fail(what, " needs the exact depth: '", arg, "' is a fit over the critical directions; ",
         "fit the sample with directions = \"all\" (the default of tolvane())")
  invisible(fit)
}

# Which depth a fit holds; fits saved before there was a choice hold the
# depth over the critical directions.
fit_directions <- function(fit) {
  if (is.null(fit$directions)) "critical" else fit$directions
}

# The MAD of an exact fit (fits saved before it was an option took the
# median of the absolute deviations).
fit_mad <- function(fit) if (is.null(fit$mad)) "median" else fit$mad

# The title of a drawing, saying which depth it shows.
directions_title <- function(fit) {
  if (fit_directions(fit) == "all") "Exact projection depth over all directions"
  else "Projection depth over the critical directions"
}

# The exact table as tolvane() made it.  The library reads the point numbers
# of its rows as positions in the sample, so every one is checked.
check_exact_table <- function(table, n, altered, name = "exact 'table'", least = 2) {
  if (!is.matrix(table) || !is.double(table) || ncol(table) != length(exact_columns) ||
      nrow(table) < least || !all(is.finite(table)))
    altered("its ", name, " must be a finite double matrix of ", length(exact_columns),
            " columns and at least ", least, if (least == 1) " row" else " rows")
  codes <- table[, c("key1", "key2", "key3", "key4", "median1", "median2", "mad1", "mad2"),
                 drop = FALSE]
  if (any(codes != round(codes)) || any(abs(codes) > n) ||
      any(codes[, c("median1", "median2")] < 1) || any(codes[, c("mad1", "mad2")] == 0))
    altered("its ", name, " refers to points outside the sample of ", n)
}

# The depth map as tolvane() made it: rows of the table in table order.  A
# fit saved before the map was kept has none, and is rated against its table.
check_exact_map <- function(fit, altered) {
  if (is.null(fit$map) && is.null(fit$map_index)) return(invisible())
  check_exact_table(fit$map, fit$n, altered, "depth 'map'", 1)
  index <- fit$map_index
  if (!is.integer(index) || length(index) != nrow(fit$map) || anyNA(index) ||
      any(index < 1) || any(index > exact_table_rows(fit)) || any(diff(index) <= 0))
    altered("its 'map_index' must number the rows of its depth map in its table")
}

# What the fit kept of the library's ratings of its points, and the table's
# frame; a fit saved before they were kept has none of them.
check_exact_ratings <- function(fit, altered) {
  n <- fit$n
  kept <- c(outlyingness = !is.null(fit$outlyingness), argmax = !is.null(fit$argmax),
            exponent = !is.null(fit$exponent))
  if (!any(kept)) return(invisible())
  outlyingness <- fit$outlyingness
  if (!is.double(outlyingness) || length(outlyingness) != n || anyNA(outlyingness) ||
      any(outlyingness < 0))
    altered("its 'outlyingness' must hold ", n, " outlyingness values")
  rows <- fit$rows
  if (map_only(fit) && (!is.integer(rows) || length(rows) != 1 || is.na(rows) || rows < 1))
    altered("its 'rows' must be the whole number of rows of its exact table")
  argmax <- fit$argmax
  if (!is.integer(argmax) || length(argmax) != n || anyNA(argmax) || any(argmax < 1) ||
      any(argmax > exact_table_rows(fit)))
    altered("its 'argmax' must hold ", n, " row numbers of its exact table")
  exponent <- fit$exponent
  if (!is.integer(exponent) || length(exponent) != 1 || is.na(exponent))
    altered("its 'exponent' must be the whole number of its table's frame")
  frame <- fit$frame
  if (!is.null(frame) && (!is.double(frame) || length(frame) != exact_frame_size ||
                          !all(is.finite(frame)) || frame[1] != exponent))
    altered("its 'frame' must be the ", exact_frame_size, " finite numbers of its sample's ",
            "frame, the first its 'exponent'")
}

# Whether the fit's table is the table of its sample (sizes, point numbers,
# directions in order, each row's median and MAD those of its points,
# continuous from row to row) the library's tolvane_exact_check decides,
# whether its map is the table's map the library's tolvane_exact_map, and
# whether its frame is the sample's tolvane_exact_frame: once per set of
# objects.  The verdict is kept in the fit's cache beside
# the very objects it was given, and identical() of an object with itself
# takes no time, so a further call costs nothing; a changed sample, table,
# map or MAD is checked again.
check_exact_fit <- function(fit, altered) {
  cache <- fit$cache
  if (is.environment(cache) && identical(cache$sample, fit$sample) &&
      identical(cache$table, fit$table) && identical(cache$map, fit$map) &&
      identical(cache$map_index, fit$map_index) && identical(cache$frame, fit$frame) &&
      identical(cache$mad, fit$mad) && identical(cache$rows, fit$rows)) {
    # The same again, from now on without comparing (after unserialize the
    # cache holds copies).
    remember_exact_verdict(fit)
    return(invisible())
  }
  if (map_only(fit)) return(check_map_only_fit(fit, altered))
  check_exact_table(fit$table, fit$n, altered)
  check_exact_map(fit, altered)
  status <- .C(C_tolvane_exact_check$address, x = fit$sample[, 1], y = fit$sample[, 2],
                       n = fit$n, mad = exact_mad[[fit_mad(fit)]], table = fit$table,
                       rows = nrow(fit$table),
                       status = integer(1))$status
  if (status != exact_status[["ok"]]) altered("it ", exact_describe(status))
  if (!is.null(fit$map)) {
    made <- exact_map_call(fit$sample[, 1], fit$sample[, 2], fit$n, fit$table, "object")
    if (!identical(made$map, fit$map) || !identical(made$index, fit$map_index))
      altered("its depth 'map' is not the map of its exact 'table'")
  }
  if (!is.null(fit$frame) && !identical(exact_frame(fit[setdiff(names(fit), "frame")]),
                                        fit$frame))
    altered("its 'frame' is not the frame of its 'sample'")
  remember_exact_verdict(fit)
}

# A fit that kept only its map: the map's form, then the map made again
# from the sample (as the check of a table sweeps again) and compared.
check_map_only_fit <- function(fit, altered) {
  if (!is.null(fit$table)) altered("it keeps only its depth map but holds a 'table'")
  if (is.null(fit$map)) altered("it keeps only its depth map but has none")
  check_exact_map(fit, altered)
  made <- map_only_fit(fit$sample[, 1], fit$sample[, 2], fit$n, "object", 1L, 1L, NULL, NULL,
                       0, fit_mad(fit))
  if (!identical(made$map, fit$map) || !identical(made$map_index, fit$map_index) ||
      !identical(made$rows, fit$rows))
    altered("its depth 'map' is not the map of its sample")
  remember_exact_verdict(fit)
}

# What a fit's values have been found to be in this R session: the objects
# that check_fitted_values() read, all of them, beside this session's mark.
# A mark made in another session (a saved fit's cache) is another
# environment, and identical() holds environments equal only to themselves,
# so a reloaded fit has its sample and ratings checked again here before its
# table's verdict is taken.  Within a session the objects are the very ones
# checked, and identical() of an object with itself takes no time: a call
# with a fit checked before (a one-point predict) skips checks of n values.
checked_values <- c("directions", "n", "sample", "depth", "mad", "keep", "outlyingness",
                    "argmax", "exponent", "frame", "rows", "table", "map", "map_index")
this_session <- new.env(parent = emptyenv())

checked_here <- function(fit) {
  cache <- fit$cache
  is.environment(cache) && identical(cache$session, this_session) &&
    identical(cache$values, fit[checked_values])
}

remember_exact_verdict <- function(fit) {
  cache <- fit$cache
  if (!is.environment(cache)) return(invisible())
  cache$session <- this_session
  cache$values <- fit[checked_values]
  cache$sample <- fit$sample
  cache$table <- fit$table
  cache$map <- fit$map
  cache$map_index <- fit$map_index
  cache$frame <- fit$frame
  cache$mad <- fit$mad
  cache$rows <- fit$rows
}
