# A fit's results as data: the sample with its depths, the points below a
# depth cutoff, the depths over a grid and their contours.  Everything goes
# through fitted() and predict(), so it holds for any fitted object.

# Points per axis of a depth grid when none is given.
default_grid <- 60

# A grid of further points takes about this long before the plot or the
# depth grid refuses it.
grid_seconds_limit <- 300

as.data.frame.tolvane <- function(x, row.names = NULL, optional = FALSE, ...) {
  check_fit(x, "x")
  depth <- x$depth
  frame <- data.frame(x$sample, depth = depth, outlyingness = outlyingness_of(depth),
                      row.names = if (is.null(row.names)) sample_row_names(x) else row.names,
                      check.names = !optional)
  if (fit_directions(x) == "all") {
    ratings <- sample_ratings(x)
    frame$outlyingness <- ratings$outlyingness
    frame[c("argmax_angle", "argmax_median", "argmax_mad")] <- argmax_direction(x, ratings$argmax)
  }
  frame
}

# The direction of the table rows `rows` (from 1), with the sample's median
# and MAD along it, in the caller's frame: the table's are in the frame of
# the sample times 2^exponent.
argmax_direction <- function(fit, rows) {
  scale <- 2^-(if (is.null(fit$exponent)) 0L else fit$exponent)
  # every attaining row is a row of the map
  table <- if (map_only(fit)) fit$map[match(rows, fit$map_index), , drop = FALSE] else fit$table
  if (map_only(fit)) rows <- seq_along(rows)
  list(table[rows, "angle"], table[rows, "med"] * scale, table[rows, "mad"] * scale)
}

outliers <- function(fit, cutoff = 1 / (1 + sqrt(qchisq(0.975, 2)) / qnorm(0.75))) {
  check_fit(fit, "fit")
  if (!is.numeric(cutoff) || length(cutoff) != 1 || !is.finite(cutoff) || cutoff <= 0 ||
      cutoff > 1)
    fail("'cutoff' must be a single depth above 0 and at most 1")
  rows <- which(fit$depth < cutoff)
  if (length(rows) > fit$n / 2)
    warning("the cutoff ", format(cutoff), " flags ", length(rows), " of the ", fit$n,
            " points, more than half of the sample: it is a depth (points less deep are ",
            "flagged), not a quantile; the default, ", format(default_cutoff(), digits = 3),
            ", is the depth at the 97.5 percent quantile of the Mahalanobis distance ",
            "under a normal distribution", call. = FALSE)
  data.frame(index = original_positions(fit)[rows], fit$sample[rows, , drop = FALSE],
             depth = fit$depth[rows], row.names = sample_row_names(fit)[rows],
             check.names = FALSE)
}

depth_grid <- function(fit, n = default_grid, xlim = NULL, ylim = NULL,
                       cores = getOption("Tolvane.cores", 1), cl = NULL) {
  check_fit(fit, "fit")
  work <- check_work(cores, cl, !missing(cores))
  grid_points(fit, n, "n", xlim, ylim, work$cores, work)
}

# The grid's points in x-fastest order with their depths, after the checks
# that the work is worth starting: its time (`arg` names the size argument)
# and the memory of the grid itself.  `work` says where the points are rated
# (see check_work).
grid_points <- function(fit, size, arg, xlim, ylim, cores, work = local_work(cores)) {
  if (is.data.frame(size)) {
    check_grid(size, arg, fit)
    return(size)
  }
  size <- check_grid_size(size, arg)
  xlim <- plot_range(xlim, fit$sample[, 1], "xlim")
  ylim <- plot_range(ylim, fit$sample[, 2], "ylim")
  count <- prod(size)
  workers <- if (is.null(work$cl)) 1 else cluster_workers(work$cl)
  exact <- fit_directions(fit) == "all"
  per_point <- if (exact) exact_point_seconds(nrow(exact_rows(fit))) else point_seconds(fit$n)
  seconds <- count * per_point / (cores * workers)
  if (seconds > grid_seconds_limit)
    fail("'", arg, "' of ", size[1], " x ", size[2], " = ", format(count, big.mark = ",", scientific = FALSE),
         " further points would take about ", format_seconds(seconds), " with ", cores,
         if (cores == 1) " core" else " cores", " (", format_seconds(per_point),
         " a point for a sample of ", fit$n, "): use a smaller grid or more cores, ",
         "or predict() on the points directly")
  grid_bytes <- 56 * count
  if (grid_bytes > available_memory())
    fail("'", arg, "' of ", size[1], " x ", size[2], " further points would take about ",
         format_bytes(grid_bytes), ", more than the ", format_bytes(available_memory()),
         " available")
  gx <- seq(xlim[1], xlim[2], length.out = size[1])
  gy <- seq(ylim[1], ylim[2], length.out = size[2])
  nodes <- cbind(rep(gx, times = size[2]), rep(gy, each = size[1]))
  grid_frame(fit, nodes[, 1], nodes[, 2], rate_points(fit, nodes, cores, "fit", cl = work$cl,
                                                         hosts = work$hosts, points_arg = "n"))
}

# Grid points and their depths, the coordinates named after the sample's.
grid_frame <- function(fit, x, y, depth) {
  structure(list(x, y, depth), names = c(colnames(fit$sample), "depth"),
            row.names = seq_along(depth), class = "data.frame")
}

check_grid_size <- function(size, arg) {
  if (!is.numeric(size) || !length(size) %in% 1:2 || any(!is.finite(size)) ||
      any(size < 2) || any(size != round(size)))
    fail("'", arg, "' must be one or two whole numbers of at least 2 (points per axis)",
         if (arg == "grid") ", or a depth grid from depth_grid()" else "")
  rep_len(as.double(size), 2)
}

# The given limits, or the range of the values widened a little so that the
# outer contours show; a one-value range gets a unit width.
plot_range <- function(limits, values, arg) {
  if (!is.null(limits)) {
    if (!is.numeric(limits) || length(limits) != 2 || any(!is.finite(limits)) ||
        limits[1] >= limits[2])
      fail("'", arg, "' must be two finite increasing numbers")
    return(as.double(limits))
  }
  span <- range(values)
  if (span[1] == span[2]) span + c(-1, 1) else grDevices::extendrange(span, f = 0.12)
}

depth_contours <- function(fit, levels = 5, n = default_grid, xlim = NULL, ylim = NULL,
                           cores = getOption("Tolvane.cores", 1), grid = NULL, cl = NULL) {
  check_fit(fit, "fit")
  check_levels(levels)
  if (fit_directions(fit) == "all") {
    if (!is.null(grid) || !missing(n)) warn_grid_unused()
    return(exact_rings(fit, levels)$contours)
  }
  if (is.null(grid)) {
    work <- check_work(cores, cl, !missing(cores))
    grid <- grid_points(fit, n, "n", xlim, ylim, work$cores, work)
  }
  check_grid(grid, "grid", fit)
  contour_pieces(fit, grid, resolve_levels(levels, grid[[3]], fit$depth))
}

# The contour lines of a depth grid as one data frame: each piece a closed
# ring, or a line cut by the grid's edge; the vertices' coordinates named
# after the sample's.
contour_pieces <- function(fit, grid, levels) {
  gx <- unique(grid[[1]])
  gy <- unique(grid[[2]])
  lines <- grDevices::contourLines(gx, gy, matrix(grid[[3]], length(gx), length(gy)),
                                   levels = levels)
  level <- unlist(lapply(lines, function(line) rep(line$level, length(line$x))))
  piece <- rep(seq_along(lines), vapply(lines, function(line) length(line$x), integer(1)))
  structure(list(as.double(level), piece, as.double(unlist(lapply(lines, `[[`, "x"))),
                 as.double(unlist(lapply(lines, `[[`, "y")))),
            names = c("level", "piece", colnames(fit$sample)), row.names = seq_along(piece),
            class = "data.frame")
}

# A depth grid of this fit: its first two columns the sample's coordinates
# (the first varying fastest), its third the depths.
check_grid <- function(grid, arg, fit) {
  names <- c(colnames(fit$sample), "depth")
  ok <- is.data.frame(grid) && ncol(grid) == 3 && identical(names(grid), names) &&
    all(vapply(grid, is.numeric, logical(1))) &&
    length(unique(grid[[1]])) * length(unique(grid[[2]])) == nrow(grid) &&
    identical(grid[[1]], rep(unique(grid[[1]]), times = length(unique(grid[[2]]))))
  if (!ok)
    fail("'", arg, "' must be a depth grid of this fit as depth_grid() returns it, with the ",
         "columns ", paste(names, collapse = ", "))
}

# Contour levels as depths strictly between 0 and 1, or as a count of levels
# spread evenly up to the largest depth seen.
check_levels <- function(levels) {
  count <- is.numeric(levels) && length(levels) == 1 && is.finite(levels) &&
    levels >= 1 && levels == round(levels) && levels <= 100
  depths <- is.numeric(levels) && length(levels) >= 1 && all(is.finite(levels)) &&
    all(levels > 0 & levels < 1)
  if (!count && !depths)
    fail("'levels' must be depths strictly between 0 and 1, or a count of levels ",
         "from 1 to 100")
  invisible(levels)
}

resolve_levels <- function(levels, ...) {
  if (length(levels) == 1 && levels >= 1) {
    top <- max(..., na.rm = TRUE)
    return(unique(signif(seq(0, top, length.out = levels + 2)[-c(1, levels + 2)], 2)))
  }
  sort(unique(as.double(levels)))
}

# How long one further point takes over the critical directions of a sample
# of n points, from the fast path's times at n = 272 and 600 on one core (the
# only figure to change when the routine gets faster or slower).
point_seconds <- function(n) 7e-8 * n^2

# How long fitting a sample of n points takes, from the fast path's times at
# n = 1000 and 2000 on one core.
fit_seconds <- function(n) 3.3e-9 * n^3

format_seconds <- function(seconds) {
  if (seconds < 1) return(paste(format(signif(seconds, 2)), "s"))
  if (seconds < 120) return(paste(round(seconds), "s"))
  if (seconds < 7200) return(paste(round(seconds / 60), "min"))
  if (seconds < 172800) return(paste(format(signif(seconds / 3600, 2)), "hours"))
  paste(format(signif(seconds / 86400, 2)), "days")
}

# The grid size's default is the constant above, written into the formals so
# that the help pages show the number.
formals(depth_grid)$n <- default_grid
formals(depth_contours)$n <- default_grid
