# Depth regions {z : depth(z) >= level} of an exact fit.  The exact
# outlyingness is the largest ratio |u . z - med| / mad over the rows of the
# table, so each region is the intersection of the strips
# |u . z - med| <= (1 / level - 1) mad: a convex polygon, which the library
# finds from the depth map.

# The depth levels asked for, as depths in (0, 1], or from coverages: the
# level of coverage p is the depth of the ceiling(p n)-th deepest sample
# point, so that the region holds at least that share of the sample (more
# where depths tie).
region_levels <- function(fit, levels, coverage, levels_arg = "levels") {
  if (!is.null(levels) && !is.null(coverage))
    fail("give '", levels_arg, "' or 'coverage', not both")
  if (!is.null(coverage)) {
    if (!is.numeric(coverage) || !length(coverage) || any(!is.finite(coverage)) ||
        any(coverage <= 0 | coverage > 1))
      fail("'coverage' must be fractions of the sample above 0 and at most 1")
    deepest_first <- sort(fit$depth, decreasing = TRUE)
    # rounded first: 0.1 * 30 is 3 + 4e-16, whose ceiling would be 4
    return(deepest_first[pmax(1, ceiling(round(coverage * fit$n, 9)))])
  }
  if (!is.numeric(levels) || !length(levels) || any(!is.finite(levels)) ||
      any(levels <= 0 | levels > 1))
    fail("'", levels_arg, "' must be depths above 0 and at most 1")
  as.double(levels)
}

depth_region <- function(fit, levels = NULL, coverage = NULL) {
  require_exact(fit, "fit", "depth_region()")
  if (is.null(levels) && is.null(coverage)) coverage <- 0.5
  # coverages can share a level, whose region is given once
  levels <- unique(region_levels(fit, levels, coverage))
  regions <- exact_regions_call(fit, levels)
  frame <- data.frame(level = rep(levels, regions$vertices),
                      vertex = sequence(regions$vertices), regions$x, regions$y)
  names(frame)[3:4] <- colnames(fit$sample)
  frame
}

# The most vertices the first regions call makes room for: 16 MB of
# coordinates, which R fills before the call.
first_region_room <- 2^20

# One tolvane_exact_regions call for all levels, against the depth map, and
# a second with room for the vertices it reported when the first guess was
# short.  A region has at most two vertices per map row, most far fewer, so
# the first guess is at most first_region_room vertices.
exact_regions_call <- function(fit, levels) {
  map <- exact_rows(fit)
  count <- length(levels)
  capacity <- min(count * (2 * nrow(map) + 2), first_region_room)
  repeat {
    check_exact_memory("fit", fit$n, exact_region_bytes(count, capacity),
                       paste0("its depth regions at ", count, " levels"))
    out <- .C(C_tolvane_exact_regions$address, x = fit$sample[, 1], y = fit$sample[, 2],
                      n = fit$n, map = as.vector(map), map_rows = nrow(map),
                      levels = as.double(levels), level_count = count,
                      capacity = as.integer(capacity), vx = double(capacity),
                      vy = double(capacity), vertices = integer(count), total = integer(1),
                      status = integer(1))
    if (out$status != exact_status[["table_full"]]) break
    capacity <- out$total
  }
  if (out$status == exact_status[["bad_size"]])
    fail("'fit' has ", fit$n, " points: its depth regions at ", count, " levels have more ",
         "than ", .Machine$integer.max, " vertices in all; ask for fewer levels at a time")
  check_exact_status(out$status, "fit")
  kept <- seq_len(out$total)
  list(x = out$vx[kept], y = out$vy[kept], vertices = out$vertices)
}

# Area of each level's region from its vertices in counterclockwise order
# (the shoelace formula; 0 for a segment or a point).
polygon_areas <- function(frame, levels) {
  vapply(levels, function(level) {
    ring <- frame[frame$level == level, 3:4]
    if (nrow(ring) < 3) return(0)
    x <- ring[[1]] - ring[[1]][1]
    y <- ring[[2]] - ring[[2]][1]
    # At the lowest levels the products would overflow: the ring is brought
    # near 1 by a power of two, and the area back by its square.
    top <- max(abs(c(x, y)))
    k <- if (top > 2^500) floor(log2(top)) else 0
    x <- x / 2^k
    y <- y / 2^k
    following <- c(seq_len(nrow(ring))[-1], 1)
    sum(x * y[following] - x[following] * y) / 2 * 2^k * 2^k
  }, double(1))
}

region_areas <- function(fit, levels = NULL, coverage = NULL) {
  require_exact(fit, "fit", "region_areas()")
  if (is.null(levels) && is.null(coverage)) coverage <- seq(0.1, 1, by = 0.1)
  levels <- region_levels(fit, levels, coverage)
  frame <- depth_region(fit, levels = unique(levels))
  data.frame(level = levels,
             coverage = vapply(levels, function(level) mean(fit$depth >= level), double(1)),
             area = polygon_areas(frame, levels),
             vertices = vapply(levels, function(level) sum(frame$level == level), integer(1)))
}

scale_curve <- function(fit, coverage = seq(0.05, 1, by = 0.05)) {
  require_exact(fit, "fit", "scale_curve()")
  region_areas(fit, coverage = coverage)
}
