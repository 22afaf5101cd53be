# Fitting a sample and rating further points: the R side of pdsample_ and
# pdpoint_.  .C copies every argument, so the library's in-place shift of
# the first coordinates never reaches the caller's objects.

tolvane <- function(data, y = NULL) {
  labels <- if (is.null(y)) c("x", "y") else
    c(deparse1(substitute(data)), deparse1(substitute(y)))
  points <- as_points(data, "data", y = y, labels = labels)
  check_sample_size(points, "data")
  fit_sample(points)
}

# One pdsample_ call.  The fit keeps the sample as given: pdpoint_ needs the
# x that pdsample_ saw.
fit_sample <- function(points) {
  n <- nrow(points)
  rows <- 2 * n^2
  out <- .C("pdsample_", x = points[, 1], y = points[, 2], n = n, dep = double(n),
            med = double(rows), mad = double(rows), angle = double(rows),
            PACKAGE = "Tolvane")
  structure(list(sample = points, depth = out$dep,
                 table = data.frame(angle = out$angle, med = out$med, mad = out$mad),
                 n = n),
            class = "tolvane")
}

fitted.tolvane <- function(object, ...) {
  check_fit(object, "object")
  object$depth
}

predict.tolvane <- function(object, newdata, cores = 1, ...) {
  check_fit(object, "object")
  if (missing(newdata)) return(object$depth)
  points <- as_points(newdata, "newdata", single_point = TRUE)
  rate_points(object, points, check_cores(cores), "object")
}

projection_depth <- function(x, data, cores = 1) {
  points <- as_points(x, "x", single_point = TRUE)
  cores <- check_cores(cores)
  sample <- as_points(data, "data")
  check_sample_size(sample, "data")
  rate_points(fit_sample(sample), points, cores, "data")
}

deepest <- function(fit) {
  check_fit(fit, "fit")
  rows <- which(fit$depth == max(fit$depth))
  data.frame(index = rows, fit$sample[rows, , drop = FALSE], depth = fit$depth[rows],
             check.names = FALSE)
}

# One pdpoint_ call per point.  Each call depends only on its point and the
# fit, so any split of the points over worker processes gives the same bits.
rate_points <- function(fit, points, cores, arg, fork = .Platform$OS.type == "unix") {
  count <- nrow(points)
  workers <- min(cores, count)
  n <- fit$n
  per_call <- point_call_bytes(n)
  doing <- paste0("rating further points with ", workers,
                  if (workers == 1) " process" else " processes")
  # A socket worker holds its own copy of the fit besides its calls' copies.
  total <- workers * (per_call + if (workers > 1 && !fork) table_bytes(n) else 0)
  check_memory(arg, n, per_call, doing, workers, total)
  limited <- address_space_limited()
  x <- fit$sample[, 1]
  y <- fit$sample[, 2]
  med <- fit$table$med
  mad <- fit$table$mad
  angle <- fit$table$angle
  rate_rows <- function(rows) {
    vapply(rows, function(i) {
      if (limited) check_address_space(arg, n, per_call, doing, workers)
      .C("pdpoint_", p = points[i, ], x = x, y = y, n = n, dep = double(1),
         med = med, mad = mad, angle = angle, PACKAGE = "Tolvane")$dep
    }, double(1))
  }
  if (workers <= 1) return(rate_rows(seq_len(count)))
  chunks <- parallel::splitIndices(count, workers)
  parts <- if (fork) {
    parallel::mclapply(chunks, rate_rows, mc.cores = workers, mc.preschedule = TRUE)
  } else {
    cluster_map(chunks, rate_rows, workers)
  }
  for (k in seq_along(chunks)) {
    if (inherits(parts[[k]], "try-error"))
      fail(sub("^Error : ", "", sub("\n$", "", as.character(parts[[k]]))))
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
