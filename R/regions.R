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
