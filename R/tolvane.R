# Fitting a sample and rating further points: the R side of pdsample_ and
# pdpoint_.  .C copies every argument, so the library's in-place shift of
# the first coordinates never reaches the caller's objects.

tolvane <- function(data, y = NULL, na.action = na.fail, directions = c("all", "critical"),
                    cores = getOption("Tolvane.cores", 1), cl = NULL, weights = NULL,
                    mad = c("median", "high_breakdown"), keep = c("table", "map")) {
  na.action <- check_na_action(na.action)
  directions <- check_choice(directions, c("all", "critical"), "directions")
  mad <- check_mad(mad, directions)
  keep <- check_choice(keep, c("table", "map"), "keep")
  if (directions == "critical" && !is.null(cl))
    fail("'cl' spreads the exact fit (directions = \"all\") over a cluster; the fit over ",
         "the critical directions is one library call")
  if (directions == "critical" && keep == "map")
    fail("'keep = \"map\"' keeps only the exact fit's depth map (directions = \"all\"); ",
         "the fit over the critical directions has no map")
  work <- check_work(cores, cl, !missing(cores))
  if (inherits(data, "formula") || inherits(y, "formula")) {
    # tolvane(~ u + v, data = frame) binds the frame to 'data', the formula to 'y'
    formula <- if (inherits(data, "formula")) data else y
    frame <- if (inherits(data, "formula")) y else data
    model <- formula_frame(formula, frame)
    points <- weighted_points(as_points(model$frame, "data", na.action = na.action), weights)
    return(fit_sample(points, "data", terms = model$terms, directions = directions,
                      work = work, mad = mad, keep = keep))
  }
  labels <- if (is.null(y)) c("x", "y") else
    c(deparse1(substitute(data)), deparse1(substitute(y)))
  points <- as_points(data, "data", y = y, y_arg = "y", labels = labels,
                      na.action = na.action)
  fit_sample(weighted_points(points, weights), "data", directions = directions, work = work,
             mad = mad, keep = keep)
}

# One of the exact fit's MADs (exact_mad's names), which the fit over the
# critical directions does not take but for the median's.
check_mad <- function(mad, directions) {
  mad <- check_choice(mad, names(exact_mad), "mad")
  if (directions == "critical" && mad != "median")
    fail("'mad' = \"", mad, "\" is an option of the exact fit (directions = \"all\"); the ",
         "fit over the critical directions takes the median of the absolute deviations")
  mad
}

# The two coordinates that a one-sided formula names, evaluated in `data`
# (or the formula's environment), with every point kept: missing values are
# left to the na.action.
formula_frame <- function(formula, data) {
  shown <- deparse1(formula)
  if (length(formula) != 2)
    fail("the formula must be one-sided, naming the two coordinates as in ",
         "~ x + y, not ", shown)
  if (!is.null(data) && !is.list(data) && !is.environment(data)) {
    if (!is.matrix(data))
      fail("'data' must be a data frame (or list or environment) holding the ",
           "formula's coordinates")
    data <- as.data.frame(data)
  }
  terms <- tryCatch(stats::terms(formula, data = data),
                    error = function(e) fail("the formula ", shown, " cannot be read: ",
                                             conditionMessage(e)))
  frame <- tryCatch(stats::model.frame(terms, data, na.action = stats::na.pass),
                    error = function(e) fail("the coordinates of the formula ", shown,
                                             " cannot be found in 'data': ",
                                             conditionMessage(e)))
  if (length(attr(terms, "term.labels")) != 2 || ncol(frame) != 2)
    fail("the formula must name exactly two coordinates, as in ~ x + y, not ", shown)
  list(frame = frame, terms = terms)
}

# The exact fit on the cores or cluster of `work` (see check_work) for the
# exact depth over all directions, or one pdsample_ call for the depth over
# the critical directions.  The fit keeps the sample as given: pdpoint_
# needs the x that pdsample_ saw.  Row names and what the na.action left out
# travel with it, and the coordinates' names when the input named them.  An
# exact fit with keep = "map" holds no table, only its depth map and the
# table's row count.
fit_sample <- function(points, arg, terms = NULL, directions = "all", work = local_work(),
                       mad = "median", keep = "table", warn = TRUE) {
  check_sample_size(points, arg, directions, keep)
  if (mad == "high_breakdown" && nrow(points) < 3)
    fail("'", arg, "' has ", nrow(points), if (nrow(points) == 1) " point" else " points",
         ": the high-breakdown MAD (mad = \"high_breakdown\") needs at least 3")
  if (directions == "critical") check_critical_coordinates(points, arg)
  n <- nrow(points)
  if (directions == "all") {
    out <- exact_fit(points[, 1], points[, 2], n, arg, work$cores, work$cl, work$hosts, mad,
                     keep)
  } else {
    out <- sample_call(points[, 1], points[, 2], n, arg)
    out$table <- data.frame(angle = out$angle, med = out$med, mad = out$mad)
  }
  sample <- matrix(c(points[, 1], points[, 2]), n, 2,
                   dimnames = list(NULL, colnames(points)))
  fit <- structure(list(sample = sample, depth = out$dep, table = out$table,
                        outlyingness = out$outlyingness, argmax = out$argmax,
                        exponent = out$exponent, map = out$map, map_index = out$map_index,
                        frame = out$frame, rows = out$rows,
                        keep = if (keep == "map") keep,
                        n = n, row.names = attr(points, "rows"),
                        na.action = attr(points, "na.action"),
                        variables = if (isTRUE(attr(points, "named"))) colnames(points),
                        terms = terms, directions = directions,
                        mad = if (directions == "all") mad),
                   class = "tolvane")
  # What the exact library has found to be this sample's table and map.
  if (directions == "all") {
    fit$cache <- new.env(parent = emptyenv())
    remember_exact_verdict(fit)
  }
  if (warn) warn_degenerate(fit)
  fit
}

# A fit estimated to take more than a couple of seconds runs in a forked
# child where the platform forks, so that Ctrl-C interrupts it.  The child
# obtains the work arrays and serializes its result (one more table), and
# this process receives the serialized table and reads it back (two more).
sample_call <- function(x, y, n, arg, fork = .Platform$OS.type == "unix") {
  rows <- 2 * n^2
  call <- function() {
    storage_checked(.C(C_pdsample, x = x, y = y, n = n, dep = double(n), med = double(rows),
                       mad = double(rows), angle = double(rows), unobtained = double(1)),
                    arg, n, "fitting it")
  }
  seconds <- fit_seconds(n)
  if (!forks_fit(seconds, fork)) return(call())
  child <- sample_call_bytes(n) + table_bytes(n)
  check_memory(arg, n, child, "fitting it in a forked process", 1,
               child + 2 * table_bytes(n))
  forked_value(call, seconds, "fitting the sample")
}

fitted.tolvane <- function(object, ...) {
  check_fit(object, "object")
  stats::napredict(object$na.action, object$depth)
}

predict.tolvane <- function(object, newdata, type = c("depth", "outlyingness"),
                            cores = getOption("Tolvane.cores", 1), cl = NULL, ...) {
  check_fit(object, "object")
  type <- check_choice(type, c("depth", "outlyingness"), "type")
  if (missing(newdata) || is.null(newdata)) {
    if (type == "outlyingness") return(fitted_outlyingness(object))
    depth <- fitted(object)
  } else {
    points <- new_points(object, newdata, "newdata")
    if (fit_directions(object) == "critical") check_critical_coordinates(points, "newdata")
    # checked here: an exact fit's rating reads it too
    work <- check_work(cores, cl, !missing(cores))
    if (type == "outlyingness" && fit_directions(object) == "all")
      return(rate_exact(object, points, "outlyingness", work$cores, work$cl, work$hosts))
    depth <- rate_points(object, points, work$cores, "object", cl = work$cl,
                         hosts = work$hosts)
  }
  if (type == "outlyingness") outlyingness_of(depth) else depth
}

# The sample points' outlyingness in sample order, padded as fitted() pads
# the depths: the library's own for an exact fit.
fitted_outlyingness <- function(fit) {
  value <- if (fit_directions(fit) == "all") sample_ratings(fit)$outlyingness else
    outlyingness_of(fit$depth)
  stats::napredict(fit$na.action, value)
}

# Outlyingness from depth, depth = 1 / (1 + outlyingness); a depth of 0 is an
# infinite outlyingness.
outlyingness_of <- function(depth) 1 / depth - 1

outlyingness <- function(fit, newdata, cores = getOption("Tolvane.cores", 1), cl = NULL) {
  if (missing(cores) && !is.null(cl)) cores <- 1
  predict(fit, newdata, type = "outlyingness", cores = cores, cl = cl)
}

# Further points for a fit: columns matched by name to the sample's, or, for
# a fit from a formula, the formula's coordinates evaluated in them.
new_points <- function(fit, newdata, arg) {
  if (!is.null(fit$terms) && has_names(newdata)) {
    frame <- if (is.data.frame(newdata)) newdata else
      as.data.frame(if (is.matrix(newdata)) newdata else as.list(newdata))
    terms <- stats::delete.response(fit$terms)
    newdata <- tryCatch(stats::model.frame(terms, frame, na.action = stats::na.pass),
                        error = function(e) fail("'", arg, "' lacks what the formula ",
                                                 deparse1(stats::formula(terms)),
                                                 " needs: ", conditionMessage(e)))
  }
  as_points(newdata, arg, single_point = TRUE, variables = fit$variables)
}

has_names <- function(value) {
  names <- if (is.matrix(value)) colnames(value) else names(value)
  !is.null(names) && !anyNA(names) && all(names != "")
}

projection_depth <- function(x, data, cores = getOption("Tolvane.cores", 1),
                             directions = c("all", "critical"), cl = NULL,
                             mad = c("median", "high_breakdown")) {
  directions <- check_choice(directions, c("all", "critical"), "directions")
  mad <- check_mad(mad, directions)
  sample <- as_points(data, "data")
  points <- as_points(x, "x", single_point = TRUE,
                      variables = if (isTRUE(attr(sample, "named"))) colnames(sample))
  if (directions == "critical") check_critical_coordinates(points, "x")
  work <- check_work(cores, cl, !missing(cores))
  fit <- fit_sample(sample, "data", directions = directions, work = work, mad = mad)
  rate_points(fit, points, work$cores, "data", cl = work$cl, hosts = work$hosts,
              points_arg = "x")
}

deepest <- function(fit) {
  check_fit(fit, "fit")
  rows <- which(fit$depth == max(fit$depth))
  data.frame(index = original_positions(fit)[rows], fit$sample[rows, , drop = FALSE],
             depth = fit$depth[rows], row.names = sample_row_names(fit)[rows],
             check.names = FALSE)
}

# Where each sample point stood in the data given to tolvane(), before the
# na.action left points out.
original_positions <- function(fit) {
  omitted <- fit$na.action
  if (is.null(omitted)) return(seq_len(fit$n))
  seq_len(fit$n + length(omitted))[-omitted]
}

sample_row_names <- function(fit) {
  if (is.null(fit$row.names)) as.character(original_positions(fit)) else fit$row.names
}

# One pdpoint_ call per point.  Each call depends only on its point and the
# fit, so any split of the points over worker processes gives the same bits.
# With a cluster `cl` its workers share the points; for an exact fit,
# `cores` counts threads (in each worker of `cl`), for the critical
# directions worker processes.
rate_points <- function(fit, points, cores, arg, fork = .Platform$OS.type == "unix",
                        cl = NULL, hosts = NULL, points_arg = "newdata") {
  if (fit_directions(fit) == "all")
    return(rate_exact(fit, points, "depth", cores, cl, hosts, arg, points_arg))
  if (!is.null(cl)) return(rate_critical_on(cl, hosts, fit, points, arg))
  count <- nrow(points)
  workers <- min(cores, count)
  n <- fit$n
  per_call <- point_call_bytes(n)
  doing <- paste0("rating further points with ", workers,
                  if (workers == 1) " process" else " processes")
  # A socket worker holds its own copy of the fit besides its calls' copies.
  total <- workers * (per_call + if (workers > 1 && !fork) table_bytes(n) else 0)
  space <- address_space()
  check_memory(arg, n, per_call, doing, workers, total, space)
  limited <- is.finite(space$limit)
  x <- fit$sample[, 1]
  y <- fit$sample[, 2]
  med <- fit$table$med
  mad <- fit$table$mad
  angle <- fit$table$angle
  rate_rows <- function(rows, bar = NULL) {
    vapply(seq_along(rows), function(k) {
      if (limited) check_address_space(arg, n, per_call, doing, workers)
      depth <- storage_checked(.C(C_pdpoint, p = points[rows[k], ], x = x, y = y, n = n,
                                  dep = double(1), med = med, mad = mad, angle = angle,
                                  unobtained = double(1)), arg, n, doing)$dep
      progress_step(bar, k / length(rows))
      depth
    }, double(1))
  }
  # R regains control between calls, so Ctrl-C stops a long prediction
  # after the point at hand; a single process shows its progress.
  if (workers <= 1) {
    bar <- progress_bar(count * point_seconds(n))
    on.exit(progress_close(bar))
    return(rate_rows(seq_len(count), bar))
  }
  chunks <- parallel::splitIndices(count, workers)
  parts <- if (fork) {
    parallel::mclapply(chunks, rate_rows, mc.cores = workers, mc.preschedule = TRUE)
  } else {
    cluster_map(chunks, rate_rows, workers)
  }
  for (k in seq_along(chunks)) {
    if (inherits(parts[[k]], "try-error"))
      fail(sub("^Error : ", "", sub("\\n$", "", as.character(parts[[k]]))))
    if (!is.double(parts[[k]]) || length(parts[[k]]) != length(chunks[[k]]))
      fail("a worker process ended without its depths while rating further points; ",
           "try 'cores = 1'")
  }
  unlist(parts, use.names = FALSE)
}

# Where forking is unavailable: a socket cluster whose workers load this
# package from the library it was loaded from here.
cluster_map <- function(chunks, f, workers) {
  cluster <- parallel::makePSOCKcluster(workers)
  on.exit(parallel::stopCluster(cluster))
  library_path <- dirname(getNamespaceInfo("Tolvane", "path"))
  parallel::clusterCall(cluster, function(path) {
    .libPaths(c(path, .libPaths()))
    loadNamespace("Tolvane")
    NULL
  }, library_path)
  parallel::parLapply(cluster, chunks, f)
}

# Further points over the critical directions on the workers of a cluster,
# in tasks of about half a second: each worker holds the fit's table once.
rate_critical_on <- function(cl, hosts, fit, points, arg) {
  count <- nrow(points)
  if (count == 0) return(double())
  size <- max(1, floor(call_seconds() / point_seconds(fit$n)))
  chunks <- lapply(seq(1, count, by = size),
                   function(first) points[first:min(count, first + size - 1), , drop = FALSE])
  rating <- list(x = fit$sample[, 1], y = fit$sample[, 2], n = fit$n, med = fit$table$med,
                 mad = fit$table$mad, angle = fit$table$angle, arg = arg)
  bar <- progress_bar(count * point_seconds(fit$n) / cluster_workers(cl))
  on.exit(progress_close(bar))
  unlist(cluster_run(cl, "rate_critical_points", rating, chunks, hosts,
                     progress_counter(bar, length(chunks))), use.names = FALSE)
}

# One pdpoint_ call for each of the points: a task run on a cluster's
# worker, which checks its own memory first.
rate_critical_points <- function(rating, points) {
  n <- rating$n
  check_memory(rating$arg, n, point_call_bytes(n), "rating further points")
  vapply(seq_len(nrow(points)), function(k) {
    storage_checked(.C(C_pdpoint, p = points[k, ], x = rating$x, y = rating$y, n = n,
                       dep = double(1), med = rating$med, mad = rating$mad,
                       angle = rating$angle, unobtained = double(1)),
                    rating$arg, n, "rating further points")$dep
  }, double(1))
}
