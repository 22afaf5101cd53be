# Integer case weights: a weighted fit is the fit of the sample with each
# point repeated as often as its weight says, so every depth, region and
# estimate is that of the repeated sample bit for bit.  A weight of 0 leaves
# its point out.

# The points of `points` (as as_points() returns them, after the
# na.action) each repeated by its weight; `weights` has one entry for every
# row of the input, the rows the na.action left out too.  The repeated
# points' row names are made unique ("3", "3.1", ...), and the na.action's
# record names the positions of the left-out rows' repeats.
weighted_points <- function(points, weights) {
  if (is.null(weights)) return(points)
  omitted <- attr(points, "na.action")
  given <- nrow(points) + length(omitted)
  weights <- check_weights(weights, given)
  kept <- if (is.null(omitted)) weights else weights[-omitted]
  if (sum(kept) == 0)
    fail("'weights' are 0 for every point", if (length(omitted)) " the na.action kept",
         ": a sample needs at least one point of positive weight")
  case <- rep(seq_len(nrow(points)), kept)
  record <- NULL
  if (length(omitted)) {
    starts <- cumsum(weights) - weights
    repeats <- unlist(lapply(omitted, function(i) starts[i] + seq_len(weights[i])))
    if (length(repeats)) record <- structure(as.integer(repeats), class = class(omitted))
  }
  structure(points[case, , drop = FALSE], rows = make.unique(attr(points, "rows")[case]),
            na.action = record, named = attr(points, "named"))
}

# Whole numbers of at least 0, one for each of the `count` rows given, whose
# sum an exact fit can take.
check_weights <- function(weights, count) {
  if (!is.numeric(weights) || length(dim(weights)) > 1)
    fail("'weights' must be a numeric vector of whole numbers, one for each point")
  if (length(weights) != count)
    fail("'weights' must have one entry for each of the ", count, " points, not ",
         length(weights))
  bad <- which(!is.finite(weights) | weights < 0 | weights != round(weights))
  if (length(bad))
    fail("'weights' must be whole numbers of at least 0 (how often each point counts): ",
         "not ", paste(format(weights[bad[seq_len(min(5, length(bad)))]]), collapse = ", "),
         " (", point_list(bad), ")")
  if (sum(weights) > max_exact_size())
    fail("'weights' sum to ", format(sum(weights)), ": the repeated sample would have more ",
         "than the ", max_exact_size(), " points an exact fit takes")
  as.integer(weights)
}
