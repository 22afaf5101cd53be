# Drawing a fit: depth bands, their contours with labels placed clear of the
# sample, of each other and of the centre's mark, the sample in a colour
# that stands out from every band, the centre marked, and a colour key over
# the bands that hold depths.  An exact fit draws its exact regions and
# marks its median; a fit over the critical directions draws the bands of a
# grid of further points and marks its deepest sample points.

plot.tolvane <- function(x, grid = default_grid, levels = seq(0.1, 0.9, by = 0.1),
                         cores = 1, xlim = NULL, ylim = NULL, palette = "viridis",
                         add = FALSE, main = NULL, xlab = NULL, ylab = NULL,
                         ...) {
  check_fit(x, "x")
  if (is.null(main)) main <- directions_title(x)
  check_levels(levels)
  cores <- check_cores(cores)
  if (!is.logical(add) || length(add) != 1 || is.na(add))
    fail("'add' must be TRUE or FALSE")
  band_colours(palette, if (length(levels) == 1 && levels >= 1) levels + 1 else
    length(unique(levels)) + 1)
  if (add) {
    usr <- par("usr")
    if (is.null(xlim)) xlim <- usr[1:2]
    if (is.null(ylim)) ylim <- usr[3:4]
  }
  exact <- fit_directions(x) == "all"
  if (exact) {
    if (!missing(grid)) warn_grid_unused()
    drawing <- exact_layers(x, levels, palette, xlim, ylim)
  } else {
    drawing <- plot_layers(x, grid_points(x, grid, "grid", xlim, ylim, cores), levels, palette)
  }
  drawn <- if (exact) drawing$regions else drawing$grid
  if (add) {
    draw_contours(drawing, x$sample, drawing$centre)
    draw_centre(drawing$centre)
    return(invisible(drawn))
  }

  labels <- colnames(x$sample)
  picture <- if (exact) degenerate_picture(x)
  # a degenerate sample's note goes between the title and the plot
  old <- par(mar = c(par("mar")[1:2], par("mar")[3] + if (is.null(picture)) 0 else 1.5, 5.2))
  on.exit(par(old))
  plot.new()
  plot.window(drawing$xlim, drawing$ylim, xaxs = "i", yaxs = "i")
  if (exact) draw_regions(drawing) else
    .filled.contour(drawing$grid$x, drawing$grid$y, drawing$grid$z, levels = drawing$breaks,
                    col = drawing$fill)
  sample <- x$sample
  # the points of depth 0 of a degenerate sample get their own mark
  shown <- if (is.null(picture)) TRUE else !picture$zero
  point_style <- utils::modifyList(sample_style(nrow(sample)), list(...))
  do.call(points, c(list(sample[shown, 1], sample[shown, 2]), point_style))
  draw_contours(drawing, sample, drawing$centre)
  title_line <- draw_degenerate(picture, sample)
  draw_centre(drawing$centre)
  axis(1)
  axis(2, las = 1)
  box()
  title(main = main, line = title_line)
  title(xlab = if (is.null(xlab)) labels[1] else xlab,
        ylab = if (is.null(ylab)) labels[2] else ylab)
  draw_key(drawing)
  invisible(drawn)
}

warn_grid_unused <- function() {
  warning("an exact fit draws its exact depth regions: 'grid' is not used", call. = FALSE)
}

# What plot() and autoplot() draw of an exact fit: the regions of the
# levels (a count spread up to the median's depth), the bands between them,
# their colours, each sample point's band, the regions' rings as contour
# pieces and the median.  Blended over white beforehand, the fills stay
# opaque, so that nested regions do not mix their colours.
exact_layers <- function(fit, levels, palette, xlim, ylim) {
  drawing <- exact_rings(fit, levels)
  breaks <- c(0, drawing$levels, 1)
  colours <- band_colours(palette, length(breaks) - 1)
  band <- findInterval(fit$depth, breaks, rightmost.closed = TRUE)
  band[band < 1] <- 1
  centre <- drawing$median
  c(drawing, list(xlim = plot_range(xlim, fit$sample[, 1], "xlim"),
                  ylim = plot_range(ylim, fit$sample[, 2], "ylim"), breaks = breaks,
                  colours = colours, fill = blend_white(colours, 0.45), band = band,
                  centre = if (is.na(centre[[1]])) data.frame(x = double(), y = double()) else
                    data.frame(x = centre[[1]], y = centre[[2]]),
                  centre_label = "median"))
}

# The exact regions of the levels (a count spread up to the median's depth)
# and their rings closed as contour pieces, one piece a level.
exact_rings <- function(fit, levels) {
  median <- suppressWarnings(depth_median(fit))
  levels <- resolve_levels(levels, median$depth, fit$depth)
  regions <- depth_region(fit, levels = levels)
  rings <- lapply(seq_along(levels), function(k) {
    ring <- regions[regions$level == levels[k], 3:4]
    if (nrow(ring)) ring <- ring[c(seq_len(nrow(ring)), 1), ]
    structure(list(rep(levels[k], nrow(ring)), rep(k, nrow(ring)), ring[[1]], ring[[2]]),
              names = c("level", "piece", colnames(fit$sample)), row.names = seq_len(nrow(ring)),
              class = "data.frame")
  })
  list(levels = levels, regions = regions, contours = do.call(rbind, rings), median = median,
       collapsed = levels[vapply(levels, function(level) {
         ring <- regions[regions$level == level, 3:4]
         nrow(ring) > 0 && collapsed_ring(ring)
       }, logical(1))])
}

# Whether a region's vertices lie on a segment or at a point: an area that
# is rounding against that of the box around them.
collapsed_ring <- function(ring) {
  ring_area(ring) <= 1e-9 * diff(range(ring[[1]])) * diff(range(ring[[2]]))
}

# The area of a polygon, its vertices in order.
ring_area <- function(ring) {
  x <- ring[[1]]
  y <- ring[[2]]
  after <- c(seq_along(x)[-1], 1)
  abs(sum(x * y[after] - x[after] * y)) / 2
}

# The colour seen when `colours` of opacity `alpha` cover white.
blend_white <- function(colours, alpha) {
  mixed <- alpha * col2rgb(colours) + (1 - alpha) * 255
  grDevices::rgb(mixed[1, ], mixed[2, ], mixed[3, ], maxColorValue = 255)
}

# The ground in the shallowest band's colour, then each region over it in
# the colour of the band it starts.
draw_regions <- function(drawing) {
  usr <- par("usr")
  rect(usr[1], usr[3], usr[2], usr[4], col = drawing$fill[1], border = NA)
  for (k in seq_along(drawing$levels)) {
    ring <- drawing$regions[drawing$regions$level == drawing$levels[k], 3:4]
    if (drawing$levels[k] %in% drawing$collapsed) {
      # a region without area: the stretch of the line it covers, in its band's colour
      lines(ring[[1]], ring[[2]], col = drawing$colours[k + 1], lwd = 6, lend = "butt")
    } else if (nrow(ring) >= 3) {
      graphics::polygon(ring[[1]], ring[[2]], col = drawing$fill[k + 1], border = NA)
    }
  }
}

# Everything both plot() and autoplot() draw of a fit over the critical
# directions, worked out once: the grid as x, y and a depth matrix, the
# levels and bands, each band's colours, the band of each sample point, the
# contour pieces and the deepest points.
plot_layers <- function(fit, depths, levels, palette) {
  gx <- unique(depths[[1]])
  gy <- unique(depths[[2]])
  z <- matrix(depths[[3]], length(gx), length(gy))
  levels <- resolve_levels(levels, depths[[3]], fit$depth)
  breaks <- c(0, levels, 1)
  colours <- band_colours(palette, length(breaks) - 1)
  band <- findInterval(fit$depth, breaks, rightmost.closed = TRUE, left.open = TRUE)
  band[band < 1] <- 1
  list(grid = list(x = gx, y = gy, z = z), xlim = range(gx), ylim = range(gy),
       levels = levels, breaks = breaks, colours = colours,
       fill = blend_white(colours, 0.45), band = band,
       contours = contour_pieces(fit, depths, levels),
       centre = stats::setNames(deepest(fit)[2:3], c("x", "y")), centre_label = "deepest")
}

# The colours of `count` bands from a palette of hcl.pals() or a function of
# the count, deepest band last.
band_colours <- function(palette, count) {
  colours <- if (is.function(palette)) {
    tryCatch(palette(count), error = function(e) NULL)
  } else if (is.character(palette) && length(palette) == 1 && !is.na(palette)) {
    tryCatch(hcl.colors(count, palette, rev = TRUE), error = function(e) NULL)
  }
  valid <- is.character(colours) && length(colours) == count &&
    !inherits(tryCatch(col2rgb(colours), error = function(e) e), "error")
  if (!valid)
    fail("'palette' must be the name of a palette of hcl.pals(), such as \"viridis\", ",
         "or a function that gives n colours")
  colours
}

# The sample's points: dark with a white rim, which stands out from the light
# bands and from the contour lines.  Beyond `dense_sample` points, smaller
# translucent dots, so that 10^4 of them leave the bands beneath visible.
sample_style <- function(n, fill = "grey10") {
  if (n <= dense_sample) return(list(pch = 21, cex = 0.8, lwd = 0.7, col = "white", bg = fill))
  list(pch = 16, cex = max(0.3, 0.8 * dense_shrink(n)), col = dense_colour(fill, n))
}

# The same for ggplot2's points.
ggplot_sample_style <- function(n, fill = "grey10") {
  if (n <= dense_sample)
    return(list(shape = 21, size = 1.6, stroke = 0.4, colour = "white", fill = fill))
  list(shape = 16, size = max(0.5, 1.6 * dense_shrink(n)), colour = dense_colour(fill, n))
}

dense_sample <- 1000
dense_shrink <- function(n) sqrt(dense_sample / n)
dense_colour <- function(fill, n) grDevices::adjustcolor(fill, max(0.2, 0.8 * dense_shrink(n)))

# Contour lines, each level labelled once on a white ground.
draw_contours <- function(drawing, sample, marks) {
  # the levels of regions collapsed onto a line share it: their colours and
  # the key tell them apart, without outlines or labels
  pieces <- drawing$contours[!drawing$contours$level %in% drawing$collapsed, ]
  for (k in unique(pieces$piece)) {
    piece <- pieces[pieces$piece == k, ]
    lines(piece[[3]], piece[[4]], col = "grey20", lwd = 1)
  }
  usr <- par("usr")
  per_inch <- par("pin") / c(diff(usr[1:2]), diff(usr[3:4]))
  half <- function(label) {
    c(strwidth(label, units = "inches", cex = 0.8) * 0.6 + 0.03,
      strheight(label, units = "inches", cex = 0.8) * 0.75 + 0.02)
  }
  spots <- label_spots(pieces, sample, marks, usr, per_inch, half)
  for (k in seq_len(nrow(spots))) {
    size <- half(spots$label[k]) / per_inch
    rect(spots$x[k] - size[1], spots$y[k] - size[2], spots$x[k] + size[1],
         spots$y[k] + size[2], col = "white", border = NA)
    text(spots$x[k], spots$y[k], spots$label[k], cex = 0.8, col = "grey10")
  }
}

# Where the contour levels get their labels, in a plot region of limits
# `usr` at `per_inch` inches per unit on each axis, with label boxes of the
# half sizes (inches) that half() gives.  Each label sits on a line of its
# level, its box inside the region, clear of the boxes placed before it,
# of the marks (the centre) and, where it can be, of the other levels'
# lines, as far from the sample's points as it can be.  The innermost
# levels, which have the least room, come first; a level with no such spot
# (a ring too small to hold its label) goes without one.
label_spots <- function(pieces, sample, marks, usr, per_inch, half) {
  inches <- function(x, y) cbind((x - usr[1]) * per_inch[1], (y - usr[3]) * per_inch[2])
  size <- c(diff(usr[1:2]), diff(usr[3:4])) * per_inch
  lines <- lapply(split(pieces, pieces$piece), function(piece) {
    dense_line(inches(piece[[3]], piece[[4]]), piece$level[1])
  })
  lines <- do.call(rbind, c(list(matrix(double(), 0, 3)), lines))
  points <- inches(sample[, 1], sample[, 2])
  marks <- inches(marks[[1]], marks[[2]])
  placed <- matrix(double(), 0, 4)
  spots <- data.frame(level = double(), x = double(), y = double(), label = character())
  for (level in sort(unique(pieces$level), decreasing = TRUE)) {
    label <- format(level)
    box <- half(label)
    on <- lines[lines[, 3] == level, 1:2, drop = FALSE]
    other <- lines[lines[, 3] != level, 1:2, drop = FALSE]
    fits <- on[, 1] - box[1] > 0.04 & on[, 1] + box[1] < size[1] - 0.04 &
      on[, 2] - box[2] > 0.04 & on[, 2] + box[2] < size[2] - 0.04
    for (k in seq_len(nrow(placed))) {
      fits <- fits & (abs(on[, 1] - placed[k, 1]) > box[1] + placed[k, 3] + 0.04 |
                        abs(on[, 2] - placed[k, 2]) > box[2] + placed[k, 4] + 0.04)
    }
    for (k in seq_len(nrow(marks))) {
      fits <- fits & (abs(on[, 1] - marks[k, 1]) > box[1] + mark_clearance |
                        abs(on[, 2] - marks[k, 2]) > box[2] + mark_clearance)
    }
    if (!any(fits)) next
    covers <- function(spots) {
      vapply(which(spots), function(i) {
        any(abs(other[, 1] - on[i, 1]) < box[1] & abs(other[, 2] - on[i, 2]) < box[2])
      }, logical(1))
    }
    crossed <- rep(TRUE, nrow(on))
    crossed[fits] <- covers(fits)
    candidates <- if (all(crossed[fits])) which(fits) else which(fits & !crossed)
    clearance <- vapply(candidates, function(i) {
      if (!nrow(points)) return(Inf)
      min(sqrt((points[, 1] - on[i, 1])^2 + (points[, 2] - on[i, 2])^2))
    }, double(1))
    at <- candidates[which.max(clearance)]
    placed <- rbind(placed, c(on[at, ], box))
    spots[nrow(spots) + 1, ] <- list(level, usr[1] + on[at, 1] / per_inch[1],
                                     usr[3] + on[at, 2] / per_inch[2], label)
  }
  spots
}

# Inches between a label's box and the centre of a mark: the mark's half
# size and as much again.
mark_clearance <- 0.22

# A line's vertices (in inches) with points added every 0.02 inch along
# each segment, and its level beside them.
dense_line <- function(vertices, level) {
  if (nrow(vertices) < 2) return(cbind(vertices, level))
  steps <- lapply(seq_len(nrow(vertices) - 1), function(k) {
    from <- vertices[k, ]
    to <- vertices[k + 1, ]
    t <- seq(0, 1, length.out = max(2, ceiling(sqrt(sum((to - from)^2)) / 0.02) + 1))
    cbind(from[1] + t * (to[1] - from[1]), from[2] + t * (to[2] - from[2]))
  })
  cbind(do.call(rbind, steps), level)
}

# The centre's mark, a cross in a diamond, in the plot and (smaller, by
# `size`) in the key.
draw_centre <- function(centre, size = 1) {
  points(centre$x, centre$y, pch = 23, cex = 1.8 * size, lwd = 2 * size, bg = "white",
         col = "firebrick")
  points(centre$x, centre$y, pch = 3, cex = size, lwd = 2 * size, col = "firebrick")
}

# The colour key in the right margin: one box per band that holds depths,
# from depth 0 at the foot up to the band of the deepest, its bounds beside
# it, and the mark of the centre (the median or the deepest points) below.
draw_key <- function(drawing) {
  usr <- par("usr")
  per_inch <- diff(usr[1:2]) / par("pin")[1]
  line <- par("csi") * per_inch
  left <- usr[2] + 0.7 * line
  right <- left + 0.9 * line
  bands <- bands_present(drawing)
  foot <- usr[3] + 0.12 * diff(usr[3:4])
  edges <- seq(foot, usr[4], length.out = bands + 1)
  old <- par(xpd = NA)
  on.exit(par(old))
  rect(left, edges[-(bands + 1)], right, edges[-1], col = drawing$fill[seq_len(bands)],
       border = "grey30", lwd = 0.6)
  text(right + 0.25 * line, edges, format(drawing$breaks[seq_len(bands + 1)]), adj = c(0, 0.5),
       cex = 0.75)
  text(left, usr[4] + 0.6 * line * diff(usr[3:4]) / diff(usr[1:2]) *
         par("pin")[1] / par("pin")[2], "depth", adj = c(0, 0), cex = 0.8)
  draw_centre(data.frame(x = left + 0.45 * line, y = usr[3] + 0.04 * diff(usr[3:4])), 0.75)
  text(left + 0.45 * line, usr[3] - 0.01 * diff(usr[3:4]), drawing$centre_label, adj = c(0.5, 1),
       cex = 0.7)
}

# The bands from depth 0 up to the deepest one that holds a depth: that of a
# sample point, or the band above the highest level with a contour line.
bands_present <- function(drawing) {
  drawn <- drawing$levels[drawing$levels %in% drawing$contours$level]
  max(drawing$band, 1 + length(drawn))
}

autoplot.tolvane <- function(object, grid = default_grid,
                             levels = seq(0.1, 0.9, by = 0.1), cores = 1, xlim = NULL,
                             ylim = NULL, palette = "viridis", ...) {
  check_fit(object, "object")
  check_levels(levels)
  cores <- check_cores(cores)
  exact <- fit_directions(object) == "all"
  if (exact) {
    if (!missing(grid)) warn_grid_unused()
    drawing <- exact_layers(object, levels, palette, xlim, ylim)
  } else {
    depths <- grid_points(object, grid, "grid", xlim, ylim, cores)
    drawing <- plot_layers(object, depths, levels, palette)
    names(depths)[1:2] <- c("x", "y")
  }
  names <- colnames(object$sample)
  present <- seq_len(bands_present(drawing))
  band_names <- sprintf("%s - %s", format(drawing$breaks[-length(drawing$breaks)]),
                        format(drawing$breaks[-1]))
  sample <- data.frame(x = object$sample[, 1], y = object$sample[, 2])
  # a degenerate sample's line, points of depth 0 and note, as plot() draws them
  picture <- if (exact) degenerate_picture(object)
  degenerate <- degenerate_layers(picture, sample)
  if (!is.null(picture)) sample <- sample[!picture$zero, ]
  drawing$contours <- drawing$contours[!drawing$contours$level %in% drawing$collapsed, ]
  spots <- label_spots(drawing$contours, object$sample, drawing$centre,
                       c(drawing$xlim, drawing$ylim), ggplot_panel / c(diff(drawing$xlim),
                                                                     diff(drawing$ylim)),
                       function(label) c(0.045 * nchar(label) + 0.04, 0.1))
  point_style <- utils::modifyList(ggplot_sample_style(nrow(sample)), list(...))
  ground <- if (exact) exact_ground(drawing, band_names) else grid_ground(drawing, depths)
  # the outlines over the points, which a dense sample would hide
  ggplot2::ggplot(mapping = aesthetics(x = "x", y = "y")) + ground$fills +
    ggplot2::scale_fill_manual(values = drawing$fill, drop = FALSE, name = "depth",
                               breaks = function(limits) limits[present],
                               labels = band_names[present],
                               guide = ggplot2::guide_legend(reverse = TRUE)) +
    degenerate + do.call(ggplot2::geom_point, c(list(data = sample), point_style)) +
    ground$lines +
    # the centre's mark of plot(): a cross in a diamond
    ggplot2::geom_point(data = drawing$centre, shape = 23, size = 4, stroke = 1.2,
                        fill = "white", colour = "firebrick") +
    ggplot2::geom_point(data = drawing$centre, shape = 3, size = 2.2, stroke = 1.2,
                        colour = "firebrick") +
    ggplot2::geom_label(aesthetics(label = "label"), data = spots, size = 3,
                        label.size = 0, label.padding = ggplot2::unit(0.12, "lines"),
                        fill = "white", colour = "grey10") +
    ggplot2::coord_cartesian(xlim = drawing$xlim, ylim = drawing$ylim, expand = FALSE) +
    ggplot2::labs(x = names[1], y = names[2], title = directions_title(object),
                  subtitle = if (!is.null(picture))
                    paste(strwrap(picture$text, width = 100), collapse = "\n")) +
    # the light bands over white, as in plot() and the key
    ggplot2::theme(panel.background = ggplot2::element_rect(fill = "white"),
                   panel.grid = ggplot2::element_blank(),
                   legend.key = ggplot2::element_rect(fill = "white", colour = NA))
}

# The layers of the bands: the filled bands of the grid (under the points)
# and its contours (over them).
grid_ground <- function(drawing, depths) {
  bands <- aesthetics(z = "depth", fill = quote(ggplot2::after_stat(level)))
  list(fills = list(ggplot2::geom_contour_filled(bands, data = depths, breaks = drawing$breaks)),
       lines = list(ggplot2::geom_contour(aesthetics(z = "depth"), data = depths,
                                          breaks = drawing$levels, colour = "grey20",
                                          linewidth = 0.4)))
}

# The layers of the bands: the shallowest band's ground and each exact
# region filled in the band it starts, deepest last (under the points), and
# their outlines (over them).
exact_ground <- function(drawing, band_names) {
  regions <- drawing$regions
  polygons <- data.frame(x = regions[[3]], y = regions[[4]], level = regions$level,
                         band = factor(band_names[match(regions$level, drawing$levels) + 1],
                                       levels = band_names))
  list(fills = list(ggplot2::annotate("rect", xmin = -Inf, xmax = Inf, ymin = -Inf, ymax = Inf,
                                      fill = drawing$fill[1]),
                    ggplot2::geom_polygon(aesthetics(fill = "band", group = "level"),
                                          data = polygons),
                    # the regions collapsed onto a line: stretches of it in their colours
                    collapsed_paths(drawing, polygons)),
       lines = list(ggplot2::geom_path(aesthetics(group = "piece"),
                                       data = stats::setNames(drawing$contours,
                                                              c("level", "piece", "x", "y")),
                                       colour = "grey20", linewidth = 0.4)))
}

collapsed_paths <- function(drawing, polygons) {
  collapsed <- polygons[polygons$level %in% drawing$collapsed, ]
  if (!nrow(collapsed)) return(NULL)
  ggplot2::geom_path(aesthetics(group = "level"), data = collapsed, linewidth = 2.2,
                     lineend = "butt",
                     colour = drawing$colours[match(collapsed$level, drawing$levels) + 1])
}

# The line and the points of depth 0 of a degenerate sample (degenerate_picture)
# as ggplot2 layers; none for any other sample.
degenerate_layers <- function(picture, sample) {
  if (is.null(picture)) return(NULL)
  ends <- picture$ends
  line <- if (is.null(ends)) NULL else if (ends[1, 1] == ends[2, 1]) {
    ggplot2::geom_vline(xintercept = ends[1, 1], linetype = 2, colour = "grey20")
  } else {
    slope <- (ends[2, 2] - ends[1, 2]) / (ends[2, 1] - ends[1, 1])
    ggplot2::geom_abline(intercept = ends[1, 2] - slope * ends[1, 1], slope = slope,
                         linetype = 2, colour = "grey20")
  }
  list(line, ggplot2::geom_point(data = sample[picture$zero, ], shape = 4, size = 2,
                                 stroke = 1.1, colour = "firebrick"))
}

# The panel's size in inches that autoplot() places its labels for: that of
# a 7 x 5 inch picture with its legend.
ggplot_panel <- c(5.6, 4.2)

# An aesthetic mapping from column names (or expressions), without symbols
# that would look like undefined variables here.
aesthetics <- function(...) {
  mapping <- lapply(list(...), function(value) if (is.character(value)) as.name(value) else value)
  do.call(ggplot2::aes, mapping)
}

ddplot <- function(x, y, names = NULL, plot = TRUE, cores = 1, main = "DD-plot", xlab = NULL,
                   ylab = NULL, ...) {
  names <- sample_names(names, substitute(x), substitute(y))
  if (!isTRUE(plot) && !isFALSE(plot)) fail("'plot' must be TRUE or FALSE")
  cores <- check_cores(cores)
  fits <- list(as_fit(x, "x"), as_fit(y, "y"))
  # every point of each sample, rated in both: its fitted depth in its own
  depth_in <- function(k, j) {
    if (k == j) fits[[k]]$depth else predict(fits[[k]], unname(fits[[j]]$sample), cores = cores)
  }
  frame <- data.frame(sample = factor(rep(names, c(fits[[1]]$n, fits[[2]]$n)), levels = names),
                      depth_x = c(depth_in(1, 1), depth_in(1, 2)),
                      depth_y = c(depth_in(2, 1), depth_in(2, 2)))
  if (plot) draw_ddplot(frame, main, xlab, ylab, ...)
  invisible(frame)
}

# The two samples' names: as given, or the arguments' names when they are
# plain variables, else "x" and "y".
sample_names <- function(names, x, y) {
  if (is.null(names))
    return(c(if (is.name(x)) as.character(x) else "x", if (is.name(y)) as.character(y) else "y"))
  if (!is.character(names) || length(names) != 2 || anyNA(names) || names[1] == names[2])
    fail("'names' must be two different character strings, one for each sample, not ",
         deparse1(names, nlines = 1L, width.cutoff = 40L))
  names
}

# The DD-plot of `frame`: square, both depth axes from 0, the diagonal, and
# a legend above the plot that stays off the data.
draw_ddplot <- function(frame, main, xlab, ylab, ...) {
  names <- levels(frame$sample)
  limits <- c(0, 1.04 * max(frame$depth_x, frame$depth_y))
  fills <- c("#0072B2", "#E69F00")
  old <- par(mar = par("mar") + c(0, 0, 1, 0), pty = "s")
  on.exit(par(old))
  plot(frame$depth_x, frame$depth_y, type = "n", xlim = limits, ylim = limits, xaxs = "i",
       yaxs = "i", main = main, xlab = if (is.null(xlab)) paste("depth in", names[1]) else xlab,
       ylab = if (is.null(ylab)) paste("depth in", names[2]) else ylab, las = 1)
  abline(0, 1, col = "grey50", lty = 2)
  # points at depth 0 lie on an axis: drawn whole
  style <- utils::modifyList(list(pch = c(21, 24)[frame$sample], cex = 0.9,
                                  bg = fills[frame$sample], col = "grey15", xpd = NA),
                             list(...))
  do.call(points, c(list(frame$depth_x, frame$depth_y), style))
  usr <- par("usr")
  legend(mean(usr[1:2]), usr[4] + 0.2 * par("cxy")[2], legend = names, pch = c(21, 24),
         pt.bg = fills, col = "grey15", bty = "n", cex = 0.85, horiz = TRUE, xjust = 0.5,
         yjust = 0, xpd = NA)
}

# A fitted object as given, or the fit of a sample.
as_fit <- function(value, arg) {
  if (inherits(value, "tolvane")) return(check_fit(value, arg))
  fit_sample(as_points(value, arg), arg)
}

formals(plot.tolvane)$grid <- default_grid
formals(autoplot.tolvane)$grid <- default_grid
