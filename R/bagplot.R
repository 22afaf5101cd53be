# The bagplot of Rousseeuw, Ruts and Tukey from the exact depth: the bag is
# the exact region holding half of the sample, the fence the bag inflated
# about the median, the loop the convex hull of the points inside the fence
# and of the bag (which reaches past the sample's points in places); the
# points outside the fence are flagged.

bagplot <- function(fit, factor = 3, plot = TRUE, main = "Bagplot", xlab = NULL,
                    ylab = NULL, ...) {
  require_exact(fit, "fit", "bagplot()")
  if (!is.numeric(factor) || length(factor) != 1 || !is.finite(factor) || factor < 1)
    fail("'factor' must be a single number of at least 1")
  if (!is.logical(plot) || length(plot) != 1 || is.na(plot))
    fail("'plot' must be TRUE or FALSE")
  bag <- bag_parts(fit, factor)
  if (plot)
    draw_bagplot(bag, main = main, xlab = xlab, ylab = ylab,
                 picture = degenerate_picture(fit, "bagplot"),
                 ...)
  invisible(bag)
}

# The bag's level is the depth of the ceiling(n / 2)-th deepest point.
bag_parts <- function(fit, factor) {
  level <- region_levels(fit, NULL, 0.5)
  names <- colnames(fit$sample)
  median <- suppressWarnings(depth_median(fit))
  if (is.na(median[[1]]))
    fail("every depth of 'fit' is 0 (as for three points in general position): there is ",
         "no median, and no bag")
  bag <- depth_region(fit, levels = level)[, 3:4]
  centre <- c(median[[1]], median[[2]])
  fence <- sweep(sweep(as.matrix(bag), 2, centre) * factor, 2, -centre)
  inside <- in_convex(fit$sample, fence)
  in_bag <- fit$depth >= level
  hull <- rbind(fit$sample[inside, , drop = FALSE], as.matrix(bag))
  loop <- hull[rev(grDevices::chull(hull)), , drop = FALSE]
  where <- ifelse(in_bag, "bag", ifelse(inside, "loop", "outside"))
  frame <- function(values) {
    values <- as.data.frame(matrix(values, ncol = 2, dimnames = list(NULL, names)))
    data.frame(vertex = seq_len(nrow(values)), values, check.names = FALSE)
  }
  outside <- which(!inside)
  structure(list(level = level, factor = factor, median = median, bag = frame(as.matrix(bag)),
                 fence = frame(fence), loop = frame(loop),
                 points = data.frame(fit$sample, depth = fit$depth,
                                     where = factor(where, levels = c("bag", "loop", "outside")),
                                     row.names = sample_row_names(fit), check.names = FALSE),
                 outliers = data.frame(index = original_positions(fit)[outside],
                                       fit$sample[outside, , drop = FALSE],
                                       depth = fit$depth[outside],
                                       row.names = sample_row_names(fit)[outside],
                                       check.names = FALSE)),
            class = "tolvane_bagplot")
}

# Whether each point lies in the convex polygon of counterclockwise
# vertices, its boundary included (to rounding of the polygon's size); a
# polygon of two vertices is a segment, of one a point.
in_convex <- function(points, ring) {
  ring <- as.matrix(ring)
  count <- nrow(ring)
  size <- max(abs(ring), abs(points), 1)
  slack <- 1e-12 * size
  if (count == 1)
    return(abs(points[, 1] - ring[1, 1]) <= slack & abs(points[, 2] - ring[1, 2]) <= slack)
  following <- c(seq_len(count)[-1], 1)
  edges <- if (count == 2) 1 else seq_len(count)
  inside <- rep(TRUE, nrow(points))
  for (i in edges) {
    edge <- ring[following[i], ] - ring[i, ]
    cross <- edge[1] * (points[, 2] - ring[i, 2]) - edge[2] * (points[, 1] - ring[i, 1])
    length <- sqrt(sum(edge^2))
    inside <- inside & if (count == 2) abs(cross) <= slack * length else cross >= -slack * length
  }
  if (count == 2) {
    along <- (points[, 1] - ring[1, 1]) * edge[1] + (points[, 2] - ring[1, 2]) * edge[2]
    inside <- inside & along >= -slack * length & along <= sum(edge^2) + slack * length
  }
  inside
}

# Colours of the bagplot: the loop's and the bag's fill and their points,
# dark with a white rim on either fill.
bag_colours <- c(loop = "#C6DBEF", bag = "#6BAED6", loop_points = "#08306B",
                 bag_points = "#08306B", outside = "firebrick", line = "#08306B")

# `picture` says what a degenerate sample does to it (degenerate_picture).
draw_bagplot <- function(bag, main = "Bagplot", xlab = NULL, ylab = NULL, picture = NULL, ...) {
  points_frame <- bag$points
  names <- names(points_frame)[1:2]
  span <- rbind(as.matrix(points_frame[, 1:2]), as.matrix(bag$loop[, 2:3]))
  # the legend goes in a wider right margin, a degenerate sample's note
  # between the title and the plot
  old <- par(mar = c(par("mar")[1:2], par("mar")[3] + if (is.null(picture)) 0 else 1.5, 9.5))
  on.exit(par(old))
  plot.new()
  plot.window(grDevices::extendrange(span[, 1], f = 0.06),
              grDevices::extendrange(span[, 2], f = 0.06))
  graphics::polygon(bag$loop[[2]], bag$loop[[3]], col = bag_colours[["loop"]],
                    border = bag_colours[["line"]], lwd = 0.8)
  graphics::polygon(bag$bag[[2]], bag$bag[[3]], col = bag_colours[["bag"]],
                    border = bag_colours[["line"]], lwd = 1.2)
  inner <- sample_style(nrow(points_frame), bag_colours[["bag_points"]])
  where <- points_frame$where
  style <- utils::modifyList(list(
    pch = c(inner$pch, inner$pch, 8)[where], cex = c(inner$cex, inner$cex, 1)[where],
    lwd = c(0.6, 0.6, 1.4)[where],
    col = c(inner$col, inner$col, bag_colours[["outside"]])[where],
    bg = c(bag_colours[["bag_points"]], bag_colours[["loop_points"]], NA)[where]), list(...))
  do.call(points, c(list(points_frame[[1]], points_frame[[2]]), style))
  # the outlines again over the points, which a dense sample would hide
  graphics::polygon(bag$loop[[2]], bag$loop[[3]], border = bag_colours[["line"]], lwd = 0.8)
  graphics::polygon(bag$bag[[2]], bag$bag[[3]], border = bag_colours[["line"]], lwd = 1.2)
  title_line <- draw_degenerate(picture, as.matrix(points_frame[, 1:2]), mark_zero = FALSE)
  draw_centre(data.frame(x = bag$median[[1]], y = bag$median[[2]]))
  axis(1)
  axis(2, las = 1)
  box()
  title(main = main, line = title_line)
  title(xlab = if (is.null(xlab)) names[1] else xlab,
        ylab = if (is.null(ylab)) names[2] else ylab)
  usr <- par("usr")
  entries <- as.expression(list("bag", bquote("(depth" >= .(signif(bag$level, 3)) * ")"),
                                "loop", "outside", sprintf("the fence (%d)", nrow(bag$outliers)),
                                "median"))
  legend(usr[2], usr[4], bty = "n", cex = 0.75, xpd = NA, legend = entries,
         pch = c(22, NA, 22, 8, NA, 23), pt.cex = c(2, 0, 2, 1, 0, 1.5),
         pt.lwd = c(1, 0, 1, 1.4, 0, 1.5),
         pt.bg = c(bag_colours[["bag"]], NA, bag_colours[["loop"]], NA, NA, "white"),
         col = c(bag_colours[["line"]], NA, bag_colours[["line"]], bag_colours[["outside"]], NA,
                 "firebrick"))
  # the median's cross in its diamond, as the plot marks it, laid over the same key
  legend(usr[2], usr[4], bty = "n", cex = 0.75, xpd = NA, legend = entries,
         text.col = "transparent", pch = c(NA, NA, NA, NA, NA, 3),
         pt.cex = c(0, 0, 0, 0, 0, 0.85), pt.lwd = c(0, 0, 0, 0, 0, 1.5), col = "firebrick")
}

print.tolvane_bagplot <- function(x, digits = getOption("digits") - 3, ...) {
  counts <- table(x$points$where)
  cat("Bagplot of ", nrow(x$points), " points: ", counts[["bag"]], " in the bag (depth at least ",
      format(x$level, digits = digits), "), ", counts[["loop"]], " in the loop, ",
      counts[["outside"]], " outside the fence (the bag inflated ", format(x$factor),
      " times about the median)\n", sep = "")
  cat("\nProjection median:\n")
  print(x$median, digits = digits, row.names = FALSE)
  if (nrow(x$outliers)) {
    cat("\nOutside the fence:\n")
    print(x$outliers, digits = digits)
  }
  invisible(x)
}

autoplot.tolvane_bagplot <- function(object, ...) {
  names <- names(object$points)[1:2]
  area <- function(frame, part) data.frame(x = frame[[2]], y = frame[[3]], part = part)
  where <- object$points$where
  inner <- data.frame(x = object$points[[1]], y = object$points[[2]])[where != "outside", ]
  fence <- sprintf("outside the fence (%d)", sum(where == "outside"))
  outside <- data.frame(x = object$points[[1]], y = object$points[[2]],
                        part = fence)[where == "outside", ]
  median <- data.frame(x = object$median[[1]], y = object$median[[2]])
  parts <- c(bag = paste0("bag (depth \u2265 ", signif(object$level, 3), ")"), loop = "loop")
  point_style <- utils::modifyList(ggplot_sample_style(nrow(object$points),
                                                       bag_colours[["bag_points"]]), list(...))
  ggplot2::ggplot(mapping = aesthetics(x = "x", y = "y")) +
    ggplot2::geom_polygon(aesthetics(fill = "part"), data = area(object$loop, parts[["loop"]]),
                          colour = bag_colours[["line"]], linewidth = 0.3) +
    ggplot2::geom_polygon(aesthetics(fill = "part"), data = area(object$bag, parts[["bag"]]),
                          colour = bag_colours[["line"]], linewidth = 0.5) +
    ggplot2::scale_fill_manual(values = stats::setNames(bag_colours[c("bag", "loop")], parts),
                               breaks = parts, name = NULL) +
    do.call(ggplot2::geom_point, c(list(data = inner), point_style)) +
    ggplot2::geom_point(aesthetics(colour = "part"), data = outside, shape = 8, size = 2,
                        stroke = 0.8) +
    ggplot2::scale_colour_manual(values = stats::setNames(bag_colours[["outside"]], fence),
                                 name = NULL) +
    # the bag's outline over the points, which a dense sample would hide
    ggplot2::geom_polygon(data = area(object$bag, parts[["bag"]]), fill = NA,
                          colour = bag_colours[["line"]], linewidth = 0.5) +
    ggplot2::geom_point(data = median, shape = 23, size = 4, stroke = 1.2, fill = "white",
                        colour = "firebrick") +
    ggplot2::labs(x = names[1], y = names[2], title = "Bagplot") +
    ggplot2::theme(panel.background = ggplot2::element_rect(fill = "white", colour = "grey30"),
                   panel.grid = ggplot2::element_blank(),
                   legend.key = ggplot2::element_rect(fill = "white", colour = NA))
}
