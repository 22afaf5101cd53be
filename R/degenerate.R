# Samples with more than half of their points on one line.  Along the
# normal of that line the projections of those points agree, so the MAD is 0
# in exact arithmetic; rounding leaves it at about 1e-16 of the coordinates
# instead, the zero-MAD fallback does not apply, and every point off the line
# gets an outlyingness of order 1e15: depths near 0 that measure rounding.

# Two directions closer than this (radians) are taken as one line.
line_tolerance <- 1e-10

# Depths below this are of the rounding kind: a point 1e8 MADs out.
rounding_depth <- 1e-8

# Warns once, with the count of points on the line and of those it affects.
warn_degenerate <- function(fit) {
  n <- fit$n
  if (n < 2) return(invisible())
  on_line <- largest_collinear(fit$sample)
  if (on_line <= n / 2) return(invisible())
  tiny <- sum(fit$depth < rounding_depth)
  why <- if (n <= 3)
    paste0("a sample of ", n, " points has ", on_line, " of them on one line, ",
           "more than half of it") else
    paste0(on_line, " of the ", n, " points lie on one line (as with ties in a coordinate)")
  effect <- if (on_line == n)
    "every projection onto its normal is the same up to rounding, so the depths are not meaningful" else
    paste0("the MAD along its normal is 0 up to rounding, so ", tiny, " of the ", n - on_line,
           " points off the line get depths below ", format(rounding_depth),
           " that measure rounding, not outlyingness")
  warning(why, ": ", effect, " (see 'Degenerate samples' in ?tolvane)", call. = FALSE)
}

# The most sample points on one line through two of them (coinciding points
# count on every line through them).  If more than half of the points share
# a line, one of the first n/2 + 1 points is on it, so only those are tried
# as the line's anchor.
largest_collinear <- function(sample) {
  n <- nrow(sample)
  best <- 1
  for (i in seq_len(n %/% 2 + 1)) {
    dx <- sample[-i, 1] - sample[i, 1]
    dy <- sample[-i, 2] - sample[i, 2]
    same <- dx == 0 & dy == 0
    angle <- atan2(dy[!same], dx[!same]) %% pi
    angle[angle > pi - line_tolerance] <- 0
    run <- 0
    if (length(angle)) {
      angle <- sort(angle)
      run <- max(tabulate(cumsum(c(TRUE, diff(angle) > line_tolerance))))
    }
    best <- max(best, 1 + sum(same) + run)
    if (best > n / 2) break
  }
  best
}
