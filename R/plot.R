# Drawing a fit: depth bands of a grid of further points, their contours with
# labels placed clear of the sample, the sample coloured by band, the deepest
# points marked, and a colour key with every band.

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
  depths <- grid_points(x, grid, "grid", xlim, ylim, cores)
  drawing <- plot_layers(x, depths, levels, palette)
  if (add) {
    draw_contours(drawing, x$sample)
    draw_deepest(drawing$deepest)
    return(invisible(drawing$grid))
  }

  labels <- colnames(x$sample)
  old <- par(mar = c(par("mar")[1:3], 5.2))
  on.exit(par(old))
  plot.new()
  plot.window(drawing$xlim, drawing$ylim, xaxs = "i", yaxs = "i")
  .filled.contour(drawing$grid$x, drawing$grid$y, drawing$grid$z, levels = drawing$breaks,
                  col = drawing$fill)
  sample <- x$sample
  point_style <- utils::modifyList(list(pch = 21, cex = 0.9, lwd = 0.6, col = "grey15",
                                        bg = drawing$colours[drawing$band]), list(...))
  do.call(points, c(list(sample[, 1], sample[, 2]), point_style))
  draw_contours(drawing, sample)
  draw_deepest(drawing$deepest)
  axis(1)
  axis(2, las = 1)
  box()
  title(main = main, xlab = if (is.null(xlab)) labels[1] else xlab,
        ylab = if (is.null(ylab)) labels[2] else ylab)
  draw_key(drawing)
  invisible(drawing$grid)
}

# Everything both plot() and autoplot() draw, worked out once: the grid as
# x, y and a depth matrix, the levels and bands, each band's colours, the
# band of each sample point, the contour pieces and the deepest points.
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
       fill = adjustcolor(colours, alpha.f = 0.45), band = band,
       contours = contour_pieces(fit, depths, levels), deepest = deepest(fit))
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

# Contour lines, each level labelled once where its longest piece is
# farthest from the sample's points, on a white ground.
draw_contours <- function(drawing, sample) {
  pieces <- drawing$contours
  for (k in unique(pieces$piece)) {
    piece <- pieces[pieces$piece == k, ]
    lines(piece[[3]], piece[[4]], col = "grey20", lwd = 1)
  }
  usr <- par("usr")
  inches <- par("pin") / c(diff(usr[1:2]), diff(usr[3:4]))
  for (level in unique(pieces$level)) {
    on_level <- pieces[pieces$level == level, ]
    longest <- names(which.max(table(on_level$piece)))
    piece <- on_level[on_level$piece == as.integer(longest), ]
    px <- piece[[3]]
    py <- piece[[4]]
    label <- format(level)
    width <- strwidth(label, cex = 0.8) * 0.65
    height <- graphics::strheight(label, cex = 0.8) * 0.9
    clearance <- vapply(seq_along(px), function(i) {
      min(sqrt(((sample[, 1] - px[i]) * inches[1])^2 + ((sample[, 2] - py[i]) * inches[2])^2))
    }, double(1))
    # a label keeps inside the plot region
    inside <- px - width > usr[1] & px + width < usr[2] & py - height > usr[3] &
      py + height < usr[4]
    if (any(inside)) clearance[!inside] <- -Inf
    at <- which.max(clearance)
    rect(px[at] - width, py[at] - height, px[at] + width, py[at] + height, col = "white",
         border = NA)
    text(px[at], py[at], label, cex = 0.8, col = "grey10")
  }
}

draw_deepest <- function(top) {
  points(top[[2]], top[[3]], pch = 23, cex = 1.8, lwd = 2, bg = "white", col = "firebrick")
  points(top[[2]], top[[3]], pch = 3, cex = 1, lwd = 2, col = "firebrick")
}

# The colour key in the right margin: one box per band from depth 0 at the
# foot to 1 at the head, its bounds beside it, and the mark of the deepest
# points below.
draw_key <- function(drawing) {
  usr <- par("usr")
  per_inch <- diff(usr[1:2]) / par("pin")[1]
  line <- par("csi") * per_inch
  left <- usr[2] + 0.7 * line
  right <- left + 0.9 * line
  bands <- length(drawing$colours)
  foot <- usr[3] + 0.12 * diff(usr[3:4])
  edges <- seq(foot, usr[4], length.out = bands + 1)
  old <- par(xpd = NA)
  on.exit(par(old))
  rect(left, edges[-(bands + 1)], right, edges[-1], col = drawing$colours, border = "grey30",
       lwd = 0.6)
  text(right + 0.25 * line, edges, format(drawing$breaks), adj = c(0, 0.5), cex = 0.75)
  text(left, usr[4] + 0.6 * line * diff(usr[3:4]) / diff(usr[1:2]) *
         par("pin")[1] / par("pin")[2], "depth", adj = c(0, 0), cex = 0.8)
  points(left + 0.45 * line, usr[3] + 0.04 * diff(usr[3:4]), pch = 23, cex = 1.3, lwd = 1.5,
         bg = "white", col = "firebrick")
  text(left + 0.45 * line, usr[3] - 0.01 * diff(usr[3:4]), "deepest", adj = c(0.5, 1),
       cex = 0.7)
}

autoplot.tolvane <- function(object, grid = default_grid,
                             levels = seq(0.1, 0.9, by = 0.1), cores = 1, xlim = NULL,
                             ylim = NULL, palette = "viridis", ...) {
  check_fit(object, "object")
  check_levels(levels)
  cores <- check_cores(cores)
  depths <- grid_points(object, grid, "grid", xlim, ylim, cores)
  drawing <- plot_layers(object, depths, levels, palette)
  names <- colnames(object$sample)
  names(depths)[1:2] <- c("x", "y")
  band_names <- sprintf("%s - %s", format(drawing$breaks[-length(drawing$breaks)]),
                        format(drawing$breaks[-1]))
  depths$band <- factor(findInterval(depths$depth, drawing$breaks, rightmost.closed = TRUE,
                                     left.open = TRUE), levels = seq_along(band_names),
                        labels = band_names)
  sample <- data.frame(x = object$sample[, 1], y = object$sample[, 2],
                       band = factor(band_names[drawing$band], levels = band_names))
  top <- data.frame(x = drawing$deepest[[2]], y = drawing$deepest[[3]])
  # the bands fill the ground and colour the points, one key for both
  ggplot2::ggplot(depths, aesthetics(x = "x", y = "y")) +
    ggplot2::geom_contour_filled(aesthetics(z = "depth",
                                            fill = quote(ggplot2::after_stat(level))),
                                 breaks = drawing$breaks) +
    ggplot2::scale_fill_manual(values = drawing$fill, drop = FALSE, guide = "none") +
    ggplot2::geom_contour(aesthetics(z = "depth"), breaks = drawing$levels,
                          colour = "grey20", linewidth = 0.4) +
    ggplot2::geom_point(aesthetics(colour = "band"), data = sample, size = 1.8, ...) +
    ggplot2::scale_colour_manual(values = stats::setNames(drawing$colours, band_names),
                                 drop = FALSE, name = "depth") +
    ggplot2::geom_point(data = top, shape = 23, size = 4, stroke = 1.2, fill = "white",
                        colour = "firebrick") +
    ggplot2::coord_cartesian(xlim = drawing$xlim, ylim = drawing$ylim, expand = FALSE) +
    ggplot2::labs(x = names[1], y = names[2], title = directions_title(object))
}

# An aesthetic mapping from column names (or expressions), without symbols
# that would look like undefined variables here.
aesthetics <- function(...) {
  mapping <- lapply(list(...), function(value) if (is.character(value)) as.name(value) else value)
  do.call(ggplot2::aes, mapping)
}

ddplot <- function(x, y, cores = 1, main = "DD-plot", xlab = NULL, ylab = NULL, ...) {
  labels <- c(deparse1(substitute(x)), deparse1(substitute(y)))
  cores <- check_cores(cores)
  fits <- list(as_fit(x, "x"), as_fit(y, "y"))
  # every point of each sample, rated in both: its fitted depth in its own
  depth_in <- function(k, j) {
    if (k == j) fits[[k]]$depth else predict(fits[[k]], unname(fits[[j]]$sample), cores = cores)
  }
  frame <- data.frame(sample = factor(rep(labels, c(fits[[1]]$n, fits[[2]]$n)), levels = labels),
                      depth_x = c(depth_in(1, 1), depth_in(1, 2)),
                      depth_y = c(depth_in(2, 1), depth_in(2, 2)))
  top <- max(frame$depth_x, frame$depth_y)
  plot(frame$depth_x, frame$depth_y, type = "n", xlim = c(0, top), ylim = c(0, top), asp = 1,
       main = main, xlab = if (is.null(xlab)) paste("depth in", labels[1]) else xlab,
       ylab = if (is.null(ylab)) paste("depth in", labels[2]) else ylab, las = 1)
  abline(0, 1, col = "grey50", lty = 2)
  style <- utils::modifyList(list(pch = c(21, 24)[frame$sample], cex = 0.9,
                                  bg = c("#31688E", "#FDE725")[frame$sample], col = "grey15"),
                             list(...))
  do.call(points, c(list(frame$depth_x, frame$depth_y), style))
  legend("topleft", legend = labels, pch = c(21, 24), pt.bg = c("#31688E", "#FDE725"),
         col = "grey15", bty = "n", cex = 0.85)
  invisible(frame)
}

# A fitted object as given, or the fit of a sample.
as_fit <- function(value, arg) {
  if (inherits(value, "tolvane")) return(check_fit(value, arg))
  fit_sample(as_points(value, arg), arg)
}

formals(plot.tolvane)$grid <- default_grid
formals(autoplot.tolvane)$grid <- default_grid
