# DD-classification on the exact depth: each point placed by its depths
# with respect to every class's sample, and classified there by the class
# of largest depth, by its k nearest training points, k chosen by
# cross-validation in which every class is refitted exactly without the
# fold's points, or by polynomial separators of the DD-plot of every pair
# of classes, their degree chosen the same way.  The library does the fits
# and the rules.

# Neighbour counts tried by cross-validation, at most.
dd_most_neighbours <- 25L

# The classes' colours in the DD-plot (ColorBrewer's Dark2), in turn.
dd_colours <- c("#1b9e77", "#d95f02", "#7570b3", "#e7298a", "#66a61e")

dd_classifier <- function(x, classes = NULL, data = NULL,
                          method = c("knn", "maxdepth", "polynomial"), cv = 10, seed = 1,
                          cores = getOption("Tolvane.cores", 1)) {
  method <- check_choice(method, c("knn", "maxdepth", "polynomial"), "method")
  if (inherits(x, "formula")) {
    frame <- stats::model.frame(x, data, na.action = stats::na.fail)
    if (ncol(frame) != 3)
      fail("the formula must name the classes and two coordinates, as in ",
           "Species ~ Petal.Length + Petal.Width")
    classes <- frame[[1]]
    x <- frame[-1]
  }
  points <- as_points(x, "x")
  n <- nrow(points)
  if (is.null(classes) || length(classes) != n || anyNA(classes))
    fail("'classes' must give each of the ", n, " points of 'x' its class, with no NA")
  classes <- droplevels(as.factor(classes))
  if (nlevels(classes) < 2)
    fail("'classes' must have at least two classes, not ", nlevels(classes))
  check_sample_size(points, "x", "all")
  seed <- check_seed(seed)
  cores <- check_cores(cores)
  loo <- identical(cv, "loo")
  if (!loo) {
    cv <- check_count(cv, "cv", n)
    if (cv < 2) fail("'cv' must be \"loo\" or a number of folds from 2 to ", n)
  }
  if (method == "polynomial")
    return(dd_polynomial(points, classes, cv, loo, seed, cores))
  most <- if (method == "knn") min(n - 1L, dd_most_neighbours) else 0L
  out <- .C(C_tolvane_exact_dd_cv$address, x = points[, 1], y = points[, 2], n = n,
                    classes = as.integer(classes), classes_count = nlevels(classes),
                    fold_count = if (loo) 0L else cv, seed = seed, k_most = most,
                    threads = cores, folds = integer(n), predicted = integer(n * (most + 1)),
                    status = integer(1))
  check_exact_status(out$status, "x")
  predicted <- matrix(out$predicted, n, most + 1)
  errors <- colSums(predicted != as.integer(classes))
  # the largest depth, or the fewest errors, the smallest k on ties
  k <- if (method == "knn") which.min(errors[-1]) else 0L
  cv_class <- factor(levels(classes)[predicted[, k + 1]], levels(classes))
  structure(list(sample = points, classes = classes, method = method, k = unname(k),
                 cv = cv, folds = out$folds,
                 errors = stats::setNames(errors, c("maxdepth", seq_len(most))),
                 cv_class = cv_class, cv_error = mean(cv_class != classes), seed = seed),
            class = "dd_classifier")
}

# The classifier of polynomial separators: the classes' cross-validated by
# the separators of each degree, the degree of the fewest errors (the
# smallest on ties), and every degree's separators of the whole sample.
dd_polynomial <- function(points, classes, cv, loo, seed, cores) {
  n <- nrow(points)
  levels <- levels(classes)
  pairs <- choose(length(levels), 2)
  out <- .C(C_tolvane_exact_dd_polynomial$address, x = points[, 1], y = points[, 2], n = n,
            classes = as.integer(classes), classes_count = length(levels),
            fold_count = if (loo) 0L else cv, seed = seed, threads = cores,
            folds = integer(n), predicted = integer(3 * n),
            coefficients = double(9 * pairs), mirrored = integer(3 * pairs),
            status = integer(1))
  check_exact_status(out$status, "x")
  predicted <- matrix(out$predicted, n, 3)
  errors <- stats::setNames(colSums(predicted != as.integer(classes)), 1:3)
  degree <- unname(which.min(errors))
  cv_class <- factor(levels[predicted[, degree]], levels)
  first <- rep(seq_along(levels), rev(seq_along(levels)) - 1L)
  second <- unlist(lapply(seq_along(levels), function(a) seq_len(length(levels))[-seq_len(a)]))
  coefficients <- matrix(out$coefficients, 3)
  separators <- lapply(1:3, function(d) {
    at <- (d - 1) * pairs + seq_len(pairs)
    data.frame(first = levels[first], second = levels[second],
               a1 = coefficients[1, at], a2 = coefficients[2, at], a3 = coefficients[3, at],
               mirrored = out$mirrored[at] == 1L, stringsAsFactors = FALSE)
  })
  structure(list(sample = points, classes = classes, method = "polynomial", degree = degree,
                 separator = separators[[degree]], separators = separators, cv = cv,
                 folds = out$folds, errors = errors, cv_class = cv_class,
                 cv_error = mean(cv_class != classes), seed = seed),
            class = "dd_classifier")
}

predict.dd_classifier <- function(object, newdata, type = c("class", "depth"),
                                  cores = getOption("Tolvane.cores", 1), ...) {
  type <- check_choice(type, c("class", "depth"), "type")
  points <- if (missing(newdata)) object$sample else
    as_points(newdata, "newdata", single_point = TRUE,
              variables = if (isTRUE(attr(object$sample, "named"))) colnames(object$sample))
  cores <- check_cores(cores)
  count <- nrow(points)
  levels <- levels(object$classes)
  out <- if (object$method == "polynomial") {
    separator <- object$separator
    .C(C_tolvane_exact_dd_polynomial_predict$address, x = object$sample[, 1],
       y = object$sample[, 2], n = nrow(object$sample),
       classes = as.integer(object$classes), classes_count = length(levels),
       coefficients = as.vector(t(as.matrix(separator[c("a1", "a2", "a3")]))),
       mirrored = as.integer(separator$mirrored), px = points[, 1], py = points[, 2],
       count = count, threads = cores, depth = double(count * length(levels)),
       predicted = integer(count), status = integer(1))
  } else .C(C_tolvane_exact_dd_predict$address, x = object$sample[, 1],
                    y = object$sample[, 2], n = nrow(object$sample),
                    classes = as.integer(object$classes), classes_count = length(levels),
                    px = points[, 1], py = points[, 2], count = count,
                    k = as.integer(object$k), threads = cores,
                    depth = double(count * length(levels)), predicted = integer(count),
                    status = integer(1))
  check_exact_status(out$status, "newdata")
  if (type == "depth")
    return(matrix(out$depth, count, dimnames = list(NULL, levels)))
  factor(levels[out$predicted], levels)
}

print.dd_classifier <- function(x, ...) {
  rule <- switch(x$method,
    knn = sprintf("%d nearest neighbours in the depth space", x$k),
    maxdepth = "the class of largest depth",
    polynomial = paste0(sprintf("a polynomial separator of degree %d in the DD-plot", x$degree),
                        if (nlevels(x$classes) > 2) " of each pair of classes, their majority"))
  cat("DD-classifier on the exact projection depth of ", nrow(x$sample), " points in ",
      nlevels(x$classes), " classes (", paste(levels(x$classes), collapse = ", "), ")\n",
      "rule: ", rule, "\n", sep = "")
  cat(sprintf("cross-validated error: %.4g (%s)\n", x$cv_error,
              if (identical(x$cv, "loo")) "exact leave-one-out" else paste(x$cv, "folds")))
  invisible(x)
}

summary.dd_classifier <- function(object, ...) {
  structure(list(classifier = object,
                 confusion = table(class = object$classes, predicted = object$cv_class)),
            class = "summary.dd_classifier")
}

print.summary.dd_classifier <- function(x, ...) {
  print(x$classifier)
  cat("\ncross-validated confusion matrix:\n")
  print(x$confusion)
  if (x$classifier$method == "knn") {
    cat("\nerrors by the number of neighbours:\n")
    print(x$classifier$errors[-1])
  }
  if (x$classifier$method == "polynomial") {
    cat("\nerrors by the degree of the separators:\n")
    print(x$classifier$errors)
    cat("\nseparators, r(t) = a1 t + a2 t^2 + a3 t^3:\n")
    print(x$classifier$separator, row.names = FALSE)
  }
  invisible(x)
}

# The DD-plot of the first two classes: each training point at its depths
# with respect to them, coloured by its class, square and from 0 on both
# axes, with the diagonal, the separator of the two classes where the rule
# is polynomial, and the legend above the plot, off the data.
plot.dd_classifier <- function(x, main = "DD-plot", ...) {
  depth <- predict(x, x$sample, type = "depth")
  levels <- levels(x$classes)
  colour <- function(class) dd_colours[(class - 1) %% length(dd_colours) + 1]
  limit <- 1.04 * max(depth[, 1:2])
  labels <- c(levels, "equal depths")
  lines <- c(rep(NA, length(levels)), 2)
  if (x$method == "polynomial") {
    labels <- c(labels, sprintf("separator (degree %d)", x$degree))
    lines <- c(lines, 1)
  }
  # the legend's rows above the plot, and the title above them
  columns <- if (length(labels) <= 4) 2 else 3
  rows <- ceiling(length(labels) / columns)
  old <- par(mar = par("mar") + c(0, 0, 0.9 * rows - 0.3, 0), pty = "s")
  on.exit(par(old))
  plot(depth[, 1], depth[, 2], col = colour(as.integer(x$classes)), pch = 16, cex = 0.8,
       xlim = c(0, limit), ylim = c(0, limit), xaxs = "i", yaxs = "i", las = 1,
       xlab = paste("depth with respect to", levels[1]),
       ylab = paste("depth with respect to", levels[2]), ...)
  title(main = main, line = 0.9 * rows + 0.9)
  abline(0, 1, lty = 2, col = "grey50")
  if (x$method == "polynomial") {
    separator <- x$separator[1, ]
    t <- seq(0, limit, length.out = 401)
    r <- t * (separator$a1 + t * (separator$a2 + t * separator$a3))
    if (separator$mirrored) graphics::lines(r, t, lwd = 2, col = "grey10")
    else graphics::lines(t, r, lwd = 2, col = "grey10")
  }
  usr <- par("usr")
  legend(mean(usr[1:2]), usr[4] + 0.2 * par("cxy")[2], legend = labels, bty = "n",
         pch = ifelse(is.na(lines), 16, NA), lty = lines, lwd = ifelse(lines %in% 1, 2, 1),
         col = c(colour(seq_along(levels)), "grey50", "grey10")[seq_along(labels)],
         cex = 0.85, ncol = columns, xjust = 0.5, yjust = 0, xpd = NA)
  invisible(depth)
}
