# Samples with more than half of their points on one line.  Along the
# normal of that line the projections of those points agree, so the MAD is 0
# in exact arithmetic.  Over the critical directions rounding decides it:
# it comes out as 0 (and the zero-MAD fallback applies) or as about 1e-16 of
# the coordinates, and then every point off the line gets an outlyingness of
# order 1e15, a depth that measures rounding.  The exact depth decides it
# exactly: depth 0 off the line.

# Depths below this are of the rounding kind: a point 1e8 MADs out.
rounding_depth <- 1e-8

# Warns once, naming the cause: more than half of the sample at one point,
# the whole sample on one line, or lines that hold more than half of it.
warn_degenerate <- function(fit) {
  n <- fit$n
  if (n < 2) return(invisible())
  exact <- fit_directions(fit) == "all"
  sample <- fit$sample
  depth <- fit$depth
  # an exact depth is 0 only off such a line or point
  if (exact && !any(depth == 0)) return(invisible())
  coincident <- largest_coincident(sample)
  if (coincident == n) return(invisible())  # one point: depth 1 everywhere
  if (coincident > n / 2) {
    return(degenerate_warning(
      coincident, " of the ", n, " points coincide, so the MAD is 0 along every direction: ",
      if (exact) c("the other ", n - coincident, " points have depth 0") else
        c("every depth comes from the zero-MAD fallback, not from the spread of the sample ",
          "(over all directions, directions = \"all\", the other ", n - coincident,
          " points have depth 0)")))
  }
  lines <- dominant_lines(sample)
  count <- length(lines$sizes)
  if (exact) {
    zero <- sum(depth == 0)
    if (!count)
      return(degenerate_warning(zero, " of the ", n, " points have depth 0: more than half ",
                                "of the sample lies on a line, along whose normal the MAD is 0"))
    off <- lines$off
    rounded <- sum(depth[!off] == 0)
    return(degenerate_warning(
      lines_phrase(lines$sizes, n), ": along ", if (count == 1) "its normal" else "their normals",
      " the MAD is 0, so any point off ", if (count == 1) "it" else "one of them",
      " has depth 0, as ", zero, " of the ", n, " points do",
      if (rounded) c(", ", rounded, " of them on ", if (count == 1) "it" else "one",
                     " up to the rounding of their coordinates but off in exact arithmetic")))
  }
  if (!count) return(invisible())
  if (count == 1 && lines$sizes == n)
    return(degenerate_warning(
      "all ", n, " points lie on one line: their projections onto its normal agree up to ",
      "rounding, so the ratios along it are ratios of rounding errors and no depth is ",
      "meaningful; ", decided_exactly))
  off <- lines$off
  tiny <- sum(depth[off] < rounding_depth)
  degenerate_warning(
    lines_phrase(lines$sizes, n), ": along ", if (count == 1) "its normal" else "their normals",
    " the MAD is 0 in exact arithmetic, and rounding decides whether it comes out as 0 or as ",
    "about 1e-16 of the coordinates, which gives points off ",
    if (count == 1) "the line" else "such a line", " depths below ",
    format(rounding_depth), " that measure rounding and those on it ratios of rounding ",
    "errors: here ", tiny, " of the ", sum(off), " points off ",
    if (count == 1) "it" else "one of them", " have such depths; ", decided_exactly)
}

decided_exactly <- "directions = \"all\" decides it exactly"

degenerate_warning <- function(...) {
  warning(..., " (see 'Degenerate samples' in ?tolvane)", call. = FALSE)
}

# "m of the n points lie on one line", or for several such lines their count
# and sizes.
lines_phrase <- function(sizes, n) {
  count <- length(sizes)
  if (count == 1)
    return(paste0(sizes, " of the ", n, " points lie on one line (as with ties in a coordinate)"))
  sizes <- if (length(unique(sizes)) == 1) sizes[1] else
    paste(paste(sizes[-length(sizes)], collapse = ", "), "and", sizes[length(sizes)])
  paste0(count, " lines hold more than half of the ", n, " points each (",
         sizes, " of them)",
         if (n == 3) ", as in any three points not on one line" else "")
}

# The size of the largest group of coinciding points.
largest_coincident <- function(sample) {
  key <- paste(sprintf("%a", sample[, 1] + 0), sprintf("%a", sample[, 2] + 0))
  max(tabulate(match(key, key)))
}

# The lines through sample points that hold more than half of the sample
# (coinciding points count on every line through them), from the library
# (two directions within its tolerance are one line): the points on each
# (sizes), whether each point is off one of them (off) and, where there is
# one line, its two points farthest apart, one a row (ends; NULL otherwise).
dominant_lines <- function(sample) {
  out <- .Call(C_tolvane_r_exact_lines$address, as.double(sample[, 1]), as.double(sample[, 2]))
  check_exact_status(out$status, "x")
  list(sizes = out$sizes, off = out$off == 1L,
       ends = if (!anyNA(out$ends)) matrix(out$ends, 2, byrow = TRUE))
}

# What a picture of an exact fit shows of a sample with points of depth 0:
# those points (marked as the note says), the line that holds more than
# half of the sample (its two points farthest apart, from the library)
# where there is one, on which the picture's regions collapse, and the
# library's note on the `picture` ("regions" or "bagplot"); NULL when no
# depth is 0.
degenerate_picture <- function(fit, picture = "regions") {
  if (fit_directions(fit) != "all" || fit$n < 2 || !any(fit$depth == 0)) return(NULL)
  n <- fit$n
  zero <- fit$depth == 0
  lines <- dominant_lines(fit$sample)
  ends <- lines$ends
  note <- .C(C_tolvane_exact_note$address, picture = exact_picture[[picture]],
             line = as.integer(!is.null(ends)), text = "")$text
  Encoding(note) <- "UTF-8"
  text <- if (is.null(ends)) sprintf(note, sum(zero), n) else
    sprintf(note, lines$sizes, n, sum(zero))
  list(zero = zero, ends = ends, text = text)
}

# Draws that picture over a plot: the line, the points of depth 0 (unless
# the plot marks them itself) and the note above the plot region.  Returns
# the margin line for the title above the note (NA for the usual place).
draw_degenerate <- function(picture, sample, mark_zero = TRUE) {
  if (is.null(picture)) return(NA)
  ends <- picture$ends
  if (!is.null(ends)) {
    if (ends[1, 1] == ends[2, 1]) {
      abline(v = ends[1, 1], lty = 2, col = "grey20")
    } else {
      slope <- (ends[2, 2] - ends[1, 2]) / (ends[2, 1] - ends[1, 1])
      abline(a = ends[1, 2] - slope * ends[1, 1], b = slope, lty = 2, col = "grey20")
    }
  }
  if (mark_zero)
    points(sample[picture$zero, 1], sample[picture$zero, 2], pch = 4, cex = 1, lwd = 1.6,
           col = "firebrick")
  width <- floor(par("pin")[1] / (0.75 * par("cin")[1]) * 1.6)
  note <- strwrap(picture$text, width = width)
  mtext(rev(note), side = 3, line = 0.25 + 0.9 * (seq_along(note) - 1), cex = 0.75,
        col = "grey20")
  0.9 * length(note) + 0.6
}
