# pdsample_ and pdpoint_ called from R through .C on the Old Faithful data:
# shapes, ranges, what comes back in R's copies, and every output bit against
# a recomputation in R from the depth rules.
#
#   Rscript tests/r/test_depth.R <path to libTolvane.so>

args <- commandArgs(trailingOnly = TRUE)
if (length(args) != 1) stop("usage: Rscript test_depth.R <path to libTolvane.so>")
dll <- dyn.load(args[1])
pdsample <- getNativeSymbolInfo("pdsample_", dll)
pdpoint <- getNativeSymbolInfo("pdpoint_", dll)

same_bits <- function(a, b) identical(a, b, num.eq = FALSE)
check <- function(ok, what) if (!isTRUE(ok)) stop("mismatch: ", what, call. = FALSE)

# Single-precision angles widened to double, as the depth rules use them.
half_pi_single <- 1.5707963705062866
pi_single <- 3.1415927410125732
three_halves_pi_single <- 4.71238899230957
two_pi_single <- 6.2831854820251465

fit_sample <- function(x, y) {
  n <- length(x)
  rows <- 2 * n * n
  .C(pdsample, x = as.double(x), y = as.double(y), n = as.integer(n), dep = double(n),
     med = double(rows), mad = double(rows), angle = double(rows))
}

rate_point <- function(p, x, y, fit) {
  .C(pdpoint, p = as.double(p), x = as.double(x), y = as.double(y), n = as.integer(length(x)),
     dep = double(1), med = fit$med, mad = fit$mad, angle = fit$angle)
}

# The shift of first coordinates when the frame bound is not positive.
shifted <- function(v, bound) if (bound <= 0) (v - bound) + 1 else v

polar <- function(x, y) list(phi = atan(y / x), rho = sqrt(x * x + y * y))

median_rule <- function(v) {
  s <- sort(v)
  c <- length(s)
  0.5 * s[(c + 1) %/% 2] + 0.5 * s[(c + 2) %/% 2]
}

# Median and scale of the projections on theta, with the zero-MAD fallback.
spread <- function(theta, frame) {
  q <- frame$rho * cos(frame$phi - theta)
  med <- median_rule(q)
  d <- abs(q - med)
  mad <- median_rule(d)
  if (mad == 0) {
    differences <- abs(outer(d, d, "-"))
    mad <- median_rule(differences[upper.tri(differences)])
  }
  list(med = med, mad = mad, d = d)
}

# Angle of the ray from the apex (xa, ya) to each (xj, yj).
ray <- function(xa, ya, xj, yj) {
  t <- atan((yj - ya) / (xj - xa))
  ifelse(xj == xa, ifelse(yj > ya, half_pi_single, three_halves_pi_single),
         ifelse(xj < xa, t + pi_single, ifelse(yj < ya, t + two_pi_single, t)))
}

fold <- function(v) {
  ifelse(v > 1.570796251296997 & v <= three_halves_pi_single, v - pi_single,
         ifelse(v > three_halves_pi_single & v <= 6.283185005187988, v - two_pi_single, v))
}

# The two halving rays of apex a among the points (px, py), as projection
# directions.
halving <- function(px, py, a) {
  n <- length(px)
  rays <- sort(ray(px[a], py[a], px[-a], py[-a]))
  eta <- fold(rays[c(n %/% 2, (n + 1) %/% 2)])
  atan(-(1 / tan(eta)))
}

# Two rows per apex, then two per ordered pair (centre, apex), the centre in
# the outer loop; a pair mirrors through the centre every other point right
# of the line from the centre through the apex.
table_angles <- function(x, y) {
  n <- length(x)
  rows <- matrix(NaN, 2, n * n)
  for (a in 1:n) rows[, a] <- halving(x, y, a)
  next_pair <- n
  for (c in 1:n) for (a in setdiff(1:n, c)) {
    cross <- (x[a] - x[c]) * (y - y[c]) - (y[a] - y[c]) * (x - x[c])
    moved <- cross < 0
    moved[c(c, a)] <- FALSE
    next_pair <- next_pair + 1
    rows[, next_pair] <- halving(ifelse(moved, 2 * x[c] - x, x), ifelse(moved, 2 * y[c] - y, y), a)
  }
  as.vector(rows)
}

pair_normals <- function(x, y) {
  pairs <- which(upper.tri(diag(length(x))), arr.ind = TRUE)
  pairs <- pairs[order(pairs[, 1], pairs[, 2]), , drop = FALSE]
  i <- pairs[, 1]
  j <- pairs[, 2]
  ifelse(y[i] == y[j], half_pi_single, atan(-((x[i] - x[j]) / (y[i] - y[j]))))
}

# Largest ratio, NaN (0/0) ignored, starting from 0.
outlyingness <- function(ratios) max(0, ratios[!is.nan(ratios)])

check_sample <- function(x, y, label) {
  n <- length(x)
  fit <- fit_sample(x, y)
  bound <- min(1, x)
  check(length(fit$dep) == n && length(fit$angle) == 2 * n * n &&
          length(fit$med) == 2 * n * n && length(fit$mad) == 2 * n * n, paste(label, "shapes"))
  check(all(fit$angle >= -pi / 2 & fit$angle <= pi / 2), paste(label, "angles in [-pi/2, pi/2]"))
  check(all(fit$dep >= 0 & fit$dep <= 1), paste(label, "depths in [0, 1]"))
  check(all(fit$mad >= 0), paste(label, "scales not negative"))
  check(same_bits(fit$x, as.double(x)), paste(label, "x given back"))
  check(same_bits(fit$y, as.double(y)), paste(label, "y unchanged"))
  if (n %% 2 == 0) {
    odd <- seq(1, 2 * n * n, by = 2)
    check(same_bits(fit$angle[odd], fit$angle[odd + 1]), paste(label, "rows repeated for even n"))
  }

  frame_x <- shifted(x, bound)
  frame <- polar(frame_x, y)
  check(same_bits(fit$angle, table_angles(frame_x, y)), paste(label, "table directions"))
  directions <- c(fit$angle, pair_normals(frame_x, y))
  ratios <- matrix(NaN, n, length(directions))
  for (r in seq_along(directions)) {
    s <- spread(directions[r], frame)
    if (r <= length(fit$angle)) {
      check(same_bits(fit$med[r], s$med), sprintf("%s med of row %d", label, r))
      check(same_bits(fit$mad[r], s$mad), sprintf("%s mad of row %d", label, r))
    }
    ratios[, r] <- s$d / s$mad
  }
  sample_outlyingness <- apply(ratios, 1, outlyingness)
  check(same_bits(fit$dep, 1 / (sample_outlyingness + 1)), paste(label, "depths"))
  fit
}

# Depth of p: pair normals of the sample and normals through p evaluated in
# p's frame, then the table rows with their medians and scales as given, with
# p in the table's frame (where its first coordinate may be 0 or negative).
point_depth <- function(p, x, y, fit) {
  bound <- min(1, p[1], x)
  table_bound <- min(1, x)
  px <- shifted(p[1], bound)
  frame_x <- shifted(x, bound)
  frame <- polar(frame_x, y)
  pp <- polar(px, p[2])
  if (bound <= 0 && bound < table_bound) {
    table_px <- shifted(p[1], table_bound)
    table_p <- list(phi = atan2(p[2], table_px), rho = sqrt(table_px * table_px + p[2] * p[2]))
  } else {
    table_p <- pp
  }
  ratio <- function(theta, med, mad, at = pp) abs(at$rho * cos(at$phi - theta) - med) / mad
  through_p <- ifelse(y != p[2], atan(-((frame_x - px) / (y - p[2]))),
                      ifelse(frame_x != px, half_pi_single, 0))
  afresh <- sapply(c(pair_normals(frame_x, y), through_p), function(theta) {
    s <- spread(theta, frame)
    ratio(theta, s$med, s$mad)
  })
  1 / (outlyingness(c(afresh, ratio(fit$angle, fit$med, fit$mad, table_p))) + 1)
}

check_point <- function(p, x, y, fit, label) {
  rated <- rate_point(p, x, y, fit)
  bound <- min(1, p[1], x)
  check(length(rated$dep) == 1 && rated$dep >= 0 && rated$dep <= 1, paste(label, "depth in [0, 1]"))
  check(same_bits(rated$dep, point_depth(p, x, y, fit)), paste(label, "depth"))
  check(same_bits(rated$p, as.double(p)), paste(label, "p given back"))
  check(same_bits(rated$x, as.double(x)), paste(label, "x given back"))
  check(same_bits(rated$y, as.double(y)), paste(label, "y unchanged"))
  check(same_bits(rated[c("med", "mad", "angle")], fit[c("med", "mad", "angle")]),
        paste(label, "table unchanged"))
  rated$dep
}

data <- faithful[1:40, ]
samples <- list(
  "faithful" = list(x = data$eruptions, y = data$waiting),
  # Centred eruptions put first coordinates below 0: both routines shift.
  "centred faithful" = list(x = data$eruptions[1:25] - 3.5, y = data$waiting[1:25] / 10),
  # Rounding makes ties and coincident points: vertical and level rays.
  "rounded faithful" = list(x = round(data$eruptions[1:30]), y = round(data$waiting[1:30] / 20)),
  # Rows 9 to 23, coarser still: 8 of the 15 points coincide, zero scales.
  "coarse faithful" = list(x = round(faithful$eruptions[9:23]), y = round(faithful$waiting[9:23] / 30),
                           majority = TRUE)
)
for (label in names(samples)) {
  x <- samples[[label]]$x
  y <- samples[[label]]$y
  fit <- check_sample(x, y, label)
  # A sample point is rated along every direction pdsample_ used, and more.
  for (k in if (length(x) <= 15) seq_along(x) else c(1, 7, length(x))) {
    dep <- check_point(c(x[k], y[k]), x, y, fit, sprintf("%s point %d", label, k))
    check(dep <= fit$dep[k], sprintf("%s point %d no deeper than in pdsample_", label, k))
  }
  if (isTRUE(samples[[label]]$majority)) {
    location <- paste(x, y)
    majority <- location == names(which.max(table(location)))
    check(sum(majority) > length(x) / 2 && all(fit$dep[majority] == 1),
          paste(label, "coincident majority has depth 1"))
  }
  check_point(c(mean(x), mean(y)), x, y, fit, paste(label, "mean"))
  check_point(c(x[2] + 0.1, y[2]), x, y, fit, paste(label, "level with point 2"))
  check_point(c(min(x) - 2, median(y)), x, y, fit, paste(label, "left of every point"))
  check_point(c(0, median(y)), x, y, fit, paste(label, "at 0"))
}

# A user's report: a point left of a sample whose first coordinates lie in
# (0, 1) was rated as if it were elsewhere, so (0, 0) got 0.2547771 instead of
# the 0.2615385 of (1e-9, 0) and of the translated sample.
x <- c(.2, .5, .9, .4, .7, .3)
y <- c(.1, -.3, .2, .4, -.1, 0)
fit <- check_sample(x, y, "report")
moved <- check_sample(x + 10, y, "report moved")
for (p in list(c(1e-9, 0), c(0, 0), c(-0.5, 0.2))) {
  dep <- check_point(p, x, y, fit, "report")
  check(abs(dep - check_point(p + c(10, 0), x + 10, y, moved, "report moved")) < 1e-9,
        "report: translation changes the depth")
}
check(abs(check_point(c(0, 0), x, y, fit, "report") - 0.2615385) < 1e-7, "report: depth of (0, 0)")
# Values that a reverse shift would not give back.
awkward <- c(-3, 0.1, -0, 5e-324, 1e300, 2)
fit <- check_sample(awkward, 1:6, "awkward first coordinates")
invisible(check_point(c(-0, 1), awkward, 1:6, fit, "awkward p"))
cat("test_depth.R: all checks passed\n")
