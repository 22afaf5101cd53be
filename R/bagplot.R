# The bagplot of Rousseeuw, Ruts and Tukey from the exact depth, as the
# library draws it up (tolvane_exact_bagplot): the bag holds half of the
# sample, interpolated between the two depth regions around that count
# (or, with bag = "region", the region of the ceiling(n / 2)-th deepest
# point), the fence is the bag inflated about the median, the loop the
# convex hull of the points inside the fence (with loop = "with_bag", of
# the bag's vertices too); the points outside the fence are flagged.

bagplot <- function(fit, factor = 3, bag = c("interpolated", "region"),
                    loop = c("points", "with_bag"), plot = TRUE, main = "Bagplot", xlab = NULL,
                    ylab = NULL, ...) {
  require_exact(fit, "fit", "bagplot()")
  if (!is.numeric(factor) || length(factor) != 1 || !is.finite(factor) || factor < 1)
    fail("'factor' must be a single number of at least 1")
  bag <- check_choice(bag, c("interpolated", "region"), "bag")
  loop <- check_choice(loop, c("points", "with_bag"), "loop")
  if (!is.logical(plot) || length(plot) != 1 || is.na(plot))
    fail("'plot' must be TRUE or FALSE")
  parts <- bag_parts(fit, factor, bag, loop)
  if (plot)
    draw_bagplot(parts, main = main, xlab = xlab, ylab = ylab,
                 picture = degenerate_picture(fit, "bagplot"),
                 ...)
  invisible(parts)
}

# The library's numbers of the bag's and the loop's forms (tolvane_exact.h).
bag_forms <- c(interpolated = 0L, region = 1L)
loop_forms <- c(points = 0L, with_bag = 1L)

bag_parts <- function(fit, factor, bag, loop) {
  if (all(fit$depth == 0))
    fail("every depth of 'fit' is 0 (as for three points in general position): there is ",
         "no median, and no bag")
  map <- exact_rows(fit)
  n <- fit$n
  room <- n + 4L * nrow(map) + 4L
  out <- .C(C_tolvane_exact_bagplot$address, x = fit$sample[, 1], y = fit$sample[, 2], n = n,
                    map = as.vector(map), map_rows = nrow(map), depth = fit$depth,
                    factor = as.double(factor), bag_form = bag_forms[[bag]],
                    loop_form = loop_forms[[loop]], capacity = room, median = double(2),
                    levels = double(3), bag_x = double(room), bag_y = double(room),
                    bag_vertices = integer(1), fence_x = double(room), fence_y = double(room),
                    loop_x = double(room), loop_y = double(room), loop_vertices = integer(1),
                    where = integer(n), held = integer(1), status = integer(1))
  check_exact_status(out$status, "fit")
  names <- colnames(fit$sample)
  frame <- function(x, y, count) {
    kept <- seq_len(count)
    values <- stats::setNames(data.frame(x[kept], y[kept]), names)
    data.frame(vertex = kept, values, check.names = FALSE)
  }
  median <- suppressWarnings(depth_median(fit))
  where <- factor(c("bag", "loop", "outside")[out$where], levels = c("bag", "loop", "outside"))
  outside <- which(out$where == 3L)
  structure(list(level = out$levels[1], levels = c(inner = out$levels[1], outer = out$levels[2]),
                 lambda = out$levels[3], form = bag, factor = factor, median = median,
                 bag = frame(out$bag_x, out$bag_y, out$bag_vertices),
                 fence = frame(out$fence_x, out$fence_y, out$bag_vertices),
                 loop = frame(out$loop_x, out$loop_y, out$loop_vertices),
                 points = data.frame(fit$sample, depth = fit$depth, where = where,
                                     row.names = sample_row_names(fit), check.names = FALSE),
                 outliers = data.frame(index = original_positions(fit)[outside],
                                       fit$sample[outside, , drop = FALSE],
                                       depth = fit$depth[outside],
                                       row.names = sample_row_names(fit)[outside],
                                       check.names = FALSE)),
            class = "tolvane_bagplot")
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
  entries <- as.expression(list("bag", bag_caption(bag, quote(">=")),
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

# The bag's line of the legends: its depth for the region form, the half of
# the sample it holds for the interpolated one; `at_least` is the sign as
# plotmath (an expression results) or as text.
bag_caption <- function(bag, at_least) {
  if (bag$form != "region") return("(half of the points)")
  level <- signif(bag$level, 3)
  if (is.character(at_least)) paste0("(depth ", at_least, " ", level, ")")
  else bquote("(depth" >= .(level) * ")")
}

print.tolvane_bagplot <- function(x, digits = getOption("digits") - 3, ...) {
  counts <- table(x$points$where)
  cat("Bagplot of ", nrow(x$points), " points: ", counts[["bag"]], " in the bag (",
      if (x$form == "region") paste("depth at least", format(x$level, digits = digits))
      else paste("between the depth regions at", format(x$levels[["inner"]], digits = digits),
                 "and", format(x$levels[["outer"]], digits = digits)),
      "), ", counts[["loop"]], " in the loop, ",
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
  parts <- c(bag = paste("bag", bag_caption(object, "\u2265")), loop = "loop")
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
