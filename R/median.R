# The projection median: the location of largest exact depth.  The exact
# outlyingness is the largest of the map rows' ratios, a convex piecewise
# linear function, so its minimiser solves a linear program in (z, c); the
# library solves it and names the constraints tight at the solution.

depth_median <- function(fit) {
  require_exact(fit, "fit", "depth_median()")
  map <- exact_rows(fit)
  out <- .C(C_tolvane_exact_median$address, x = fit$sample[, 1], y = fit$sample[, 2],
                    n = fit$n, map = as.vector(map), map_rows = nrow(map), median = double(2),
                    outlyingness = double(1), depth = double(1), active = integer(3),
                    status = integer(1))
  check_exact_status(out$status, "fit")
  # the certificate as signed rows of the table (- for the strip's lower side)
  active <- if (is.null(fit$map_index)) out$active else table_rows(fit, out$active)
  active <- active[active != 0]
  if (out$depth == 0)
    warning("every depth is 0 for this sample (as for three points in general position): ",
            "it has no median", call. = FALSE)
  location <- matrix(out$median, 1, dimnames = list(NULL, colnames(fit$sample)))
  structure(data.frame(location, depth = out$depth, outlyingness = out$outlyingness,
                       check.names = FALSE),
            active = as.integer(active))
}

# Signed rows of the fit's depth map numbered in its table, as the library
# numbers them (tolvane_exact_table_rows).
table_rows <- function(fit, rows) {
  out <- .C(C_tolvane_exact_table_rows$address, index = fit$map_index,
            map_rows = length(fit$map_index), count = length(rows), rows = as.integer(rows),
            status = integer(1))
  check_exact_status(out$status, "fit")
  out$rows
}
