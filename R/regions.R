# Depth regions {z : depth(z) >= level} of an exact fit.  The exact
# outlyingness is the largest ratio |u . z - med| / mad over the rows of the
# table, so each region is the intersection of the strips
# |u . z - med| <= (1 / level - 1) mad: a convex polygon, which the library
# finds from the depth map.

# The depth levels asked for, as depths in (0, 1], or from coverages
# through the library (tolvane_exact_coverage): each level with the
# coverage asked (NA for a level given as such).  A coverage that only
# points of depth 0 can meet has level 0, which no region takes.
region_levels <- function(fit, levels, coverage, levels_arg = "levels") {
  if (!is.null(levels) && !is.null(coverage))
    fail("give '", levels_arg, "' or 'coverage', not both")
  if (!is.null(coverage)) {
    if (!is.numeric(coverage) || !length(coverage) || any(!is.finite(coverage)) ||
        any(coverage <= 0 | coverage > 1))
      fail("'coverage' must be fractions of the sample above 0 and at most 1")
    out <- .C(C_tolvane_exact_coverage$address, depth = fit$depth, n = fit$n,
                      coverage = as.double(coverage), count = length(coverage),
                      levels = double(length(coverage)), achieved = double(length(coverage)),
                      status = integer(1))
    check_exact_status(out$status, "fit")
    return(data.frame(level = out$levels, coverage = as.double(coverage)))
  }
  if (!is.numeric(levels) || !length(levels) || any(!is.finite(levels)) ||
      any(levels <= 0 | levels > 1))
    fail("'", levels_arg, "' must be depths above 0 and at most 1")
  data.frame(level = as.double(levels), coverage = NA_real_)
}

# The levels of positive depth: coverages whose level is 0 need sample
# points of depth 0, and are dropped with a warning that says why (an error
# when none is left).
positive_levels <- function(fit, asked) {
  zero <- asked$level == 0
  if (!any(zero)) return(asked)
  shown <- paste(signif(asked$coverage[zero], 6), collapse = ", ")
  why <- if (all(fit$depth == 0))
    paste("every point of 'fit' has depth 0 (as for three points in general position), and",
          "a region needs a level above 0")
  else sprintf(paste0("%d of the %d points of 'fit' have depth 0 (off the line or the point ",
                      "that holds more than half of the sample), and a region needs a level ",
                      "above 0: coverages up to %s can be given"),
               sum(fit$depth == 0), fit$n, signif(mean(fit$depth > 0), 6))
  if (all(zero))
    fail("'coverage' ", shown, " cannot be given: ", why)
  warning("'coverage' ", shown, " not given: ", why, call. = FALSE)
  asked[!zero, , drop = FALSE]
}

depth_region <- function(fit, levels = NULL, coverage = NULL) {
  require_exact(fit, "fit", "depth_region()")
  if (is.null(levels) && is.null(coverage)) coverage <- 0.5
  # coverages can share a level, whose region is given once
  levels <- unique(positive_levels(fit, region_levels(fit, levels, coverage))$level)
  regions <- exact_regions_call(fit, levels)
  frame <- data.frame(level = rep(levels, regions$vertices),
                      vertex = sequence(regions$vertices), regions$x, regions$y)
  names(frame)[3:4] <- colnames(fit$sample)
  frame
}

# Vertices of the regions that the memory check allows for before the call:
# a region has at most two vertices per map row, most far fewer, so at most
# this many in all (16 MB of coordinates).
region_vertices_checked <- 2^20

# One tolvane_exact_regions_into call for all levels, against the depth
# map, whose room is R's own matrix of the vertices' exact count.
exact_regions_call <- function(fit, levels) {
  map <- exact_rows(fit)
  count <- length(levels)
  vertices <- min(count * (2 * nrow(map) + 2), region_vertices_checked)
  check_exact_memory("fit", fit$n, exact_region_bytes(count, vertices),
                     paste0("its depth regions at ", count, " levels"))
  out <- .Call(C_tolvane_r_exact_regions$address, as.double(fit$sample[, 1]),
               as.double(fit$sample[, 2]), map, as.double(levels))
  if (out$status == exact_status[["bad_size"]])
    fail("'fit' has ", fit$n, " points: its depth regions at ", count, " levels have more ",
         "than ", .Machine$integer.max, " vertices in all; ask for fewer levels at a time")
  check_exact_status(out$status, "fit")
  list(x = out$points[, 1], y = out$points[, 2], vertices = out$vertices)
}

region_areas <- function(fit, levels = NULL, coverage = NULL) {
  require_exact(fit, "fit", "region_areas()")
  if (is.null(levels) && is.null(coverage)) coverage <- seq(0.1, 1, by = 0.1)
  asked <- positive_levels(fit, region_levels(fit, levels, coverage))
  map <- exact_rows(fit)
  count <- nrow(asked)
  out <- .C(C_tolvane_exact_region_areas$address, x = fit$sample[, 1], y = fit$sample[, 2],
                    n = fit$n, map = as.vector(map), map_rows = nrow(map), depth = fit$depth,
                    levels = asked$level, level_count = count, area = double(count),
                    achieved = double(count), vertices = integer(count), status = integer(1))
  check_exact_status(out$status, "fit")
  data.frame(level = asked$level, coverage = asked$coverage, achieved = out$achieved,
             area = out$area, vertices = out$vertices, row.names = NULL)
}

scale_curve <- function(fit, coverage = seq(0.05, 1, by = 0.05)) {
  require_exact(fit, "fit", "scale_curve()")
  region_areas(fit, coverage = coverage)
}
