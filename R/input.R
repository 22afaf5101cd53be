# Checks of everything that reaches the library.  The routines check nothing
# themselves, so every argument is vetted here, before any native call, and
# each error names the argument at fault.

# The largest sample whose work arrays the library can size.
max_sample_size <- 11585L

# The library forms squared radii x^2 + y^2 of shifted coordinates; below
# this bound they stay finite.
max_coordinate <- 1e150

fail <- function(...) stop(paste0(...), call. = FALSE)

# A two-column double matrix of points from a two-column matrix or data frame,
# from x and y vectors, or, when `single_point` is TRUE, from one numeric
# vector of length 2.  `labels` names the columns when the input has none.
as_points <- function(value, arg, y = NULL, y_arg = "y", single_point = FALSE,
                      labels = c("x", "y")) {
  columns <- point_columns(value, arg, y, y_arg, single_point, labels)
  for (j in 1:2) {
    if (!is.numeric(columns[[j]]))
      fail("'", arg, "' must be numeric: column '", names(columns)[j], "' is ",
           describe_type(columns[[j]]))
  }
  points <- cbind(as.double(columns[[1]]), as.double(columns[[2]]))
  colnames(points) <- names(columns)
  bad <- which(!is.finite(points[, 1]) | !is.finite(points[, 2]))
  if (length(bad))
    fail("'", arg, "' has NA, NaN or infinite values (", point_list(bad), ")")
  huge <- which(abs(points[, 1]) > max_coordinate | abs(points[, 2]) > max_coordinate)
  if (length(huge))
    fail("'", arg, "' has coordinates beyond ", format(max_coordinate),
         " in absolute value, whose squares the library cannot form (",
         point_list(huge), ")")
  points
}

# The two coordinate columns, named, before any check of their content.
point_columns <- function(value, arg, y, y_arg, single_point, labels) {
  if (!is.null(y)) {
    if (!is.null(dim(value)) || !is.atomic(value))
      fail("'", arg, "' must be a vector of first coordinates when '", y_arg,
           "' is given")
    if (!is.null(dim(y)) || !is.atomic(y))
      fail("'", y_arg, "' must be a vector of second coordinates")
    if (length(value) != length(y))
      fail("'", arg, "' and '", y_arg, "' must have the same length (",
           length(value), " and ", length(y), ")")
    return(stats::setNames(list(value, y), labels))
  }
  if (is.data.frame(value)) {
    columns <- as.list(value)
  } else if (is.matrix(value)) {
    columns <- lapply(seq_len(ncol(value)), function(j) value[, j])
    names(columns) <- colnames(value)
  } else if (single_point && is.atomic(value) && is.null(dim(value))) {
    if (length(value) != 2)
      fail("'", arg, "' as a single point must have length 2, not ", length(value))
    columns <- as.list(unname(value))
  } else {
    what <- if (single_point) ", or a single point as a numeric vector of length 2" else ""
    hint <- if (!single_point && is.atomic(value) && is.null(dim(value)))
      paste0(" (a vector needs the second coordinates in '", y_arg, "')") else ""
    fail("'", arg, "' must be a two-column numeric matrix or data frame", what, hint)
  }
  if (length(columns) != 2)
    fail("'", arg, "' must have exactly two columns, not ", length(columns))
  if (is.null(names(columns)) || anyNA(names(columns)) || any(names(columns) == ""))
    names(columns) <- labels
  columns
}

describe_type <- function(column) {
  if (is.object(column)) paste0("of class ", class(column)[1])
  else paste0("of type ", typeof(column))
}

point_list <- function(rows) {
  shown <- paste(rows[seq_len(min(5, length(rows)))], collapse = ", ")
  more <- if (length(rows) > 5) paste0(" and ", length(rows) - 5, " more") else ""
  paste0(if (length(rows) == 1) "point " else "points ", shown, more)
}

# A sample the library can take: at least one point, at most the supported
# size, and memory for the table and the work arrays.
check_sample_size <- function(points, arg) {
  n <- nrow(points)
  if (n == 0)
    fail("'", arg, "' is empty: a sample needs at least one point")
  if (n > max_sample_size)
    fail("'", arg, "' has ", n, " points; the library supports at most ",
         max_sample_size)
  check_memory(arg, n, sample_call_bytes(n), "fitting it")
}

check_cores <- function(cores) {
  if (!is.numeric(cores) || length(cores) != 1 || !is.finite(cores) ||
      cores < 1 || cores != round(cores))
    fail("'cores' must be a single whole number of at least 1")
  as.integer(cores)
}

# A fitted object as tolvane() made it: a sample of n finite points, n depths
# and a table of three double columns of 2n^2 rows.  The library trusts these
# lengths blindly, so an altered object must not reach it.
check_fit <- function(fit, arg) {
  if (!inherits(fit, "tolvane") || !is.list(fit))
    fail("'", arg, "' must be a fitted \"tolvane\" object, as tolvane() returns")
  altered <- function(...) fail("'", arg, "' has been altered: ", ...)
  n <- fit$n
  if (!is.integer(n) || length(n) != 1 || is.na(n) || n < 1 || n > max_sample_size)
    altered("its size 'n' must be a whole number from 1 to ", max_sample_size)
  sample <- fit$sample
  if (!is.matrix(sample) || !is.double(sample) || !identical(dim(sample), c(n, 2L)))
    altered("its 'sample' must be a ", n, " x 2 double matrix")
  if (!all(is.finite(sample)))
    altered("its 'sample' has NA, NaN or infinite values")
  if (!is.double(fit$depth) || length(fit$depth) != n)
    altered("its 'depth' must hold ", n, " doubles")
  table <- fit$table
  if (!is.list(table))
    altered("its 'table' must be a data frame of columns angle, med and mad")
  rows <- 2 * n^2
  for (column in c("angle", "med", "mad")) {
    values <- table[[column]]
    if (!is.double(values) || length(values) != rows)
      altered("its table column '", column, "' must hold 2n^2 = ", rows,
              " doubles for a sample of ", n, " points, not ", length(values))
  }
  invisible(fit)
}
