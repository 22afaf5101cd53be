# Checks of everything that reaches the library.  The routines check nothing
# themselves, so every argument is vetted here, before any native call, and
# each error names the argument at fault.

# The limits, as the library says them (tolvane_exact_limits), read once:
# the four routines' largest sample (whose work arrays they can size) and
# largest coordinate (below which their squared radii stay finite; the exact
# library scales the sample by a power of two instead and refuses only what
# no scale brings into range), the largest exact sample and the default
# outlier cutoff.
limits <- function() {
  if (is.null(machine$limits))
    machine$limits <- .C(C_tolvane_exact_limits$address, critical_size = integer(1),
                         critical_coordinate = double(1), exact_size = integer(1),
                         cutoff = double(1))
  machine$limits
}
max_sample_size <- function() limits()$critical_size
max_coordinate <- function() limits()$critical_coordinate
max_exact_size <- function() limits()$exact_size
default_cutoff <- function() limits()$cutoff

fail <- function(...) stop(paste0(...), call. = FALSE)

# Points as the library takes them: a two-column double matrix, with the row
# names of the input and, after `na.action`, the record of what it removed.
# The input is a two-column matrix or data frame, x and y vectors (`y` given),
# or, when `single_point` is TRUE, one numeric vector of length 2.  Columns
# are matched by name against `variables` when both sides have names;
# `labels` names the columns when the input has none.  `y_arg` is the name of
# the second-coordinates argument of the caller, NULL when it has none.
as_points <- function(value, arg, y = NULL, y_arg = NULL, single_point = FALSE,
                      labels = c("x", "y"), variables = NULL, na.action = NULL) {
  columns <- point_columns(value, arg, y, y_arg, single_point, labels, variables)
  for (j in 1:2) {
    if (!is.numeric(columns[[j]]))
      fail("'", arg, "' must be numeric: column '", names(columns)[j], "' is ",
           describe_type(columns[[j]]))
  }
  points <- cbind(as.double(columns[[1]]), as.double(columns[[2]]))
  colnames(points) <- names(columns)
  rows <- attr(columns, "row.names")
  if (is.null(rows)) rows <- as.character(seq_len(nrow(points)))
  omitted <- NULL
  if (!is.null(na.action) && !identical(na.action, stats::na.fail) && anyNA(points)) {
    kept <- apply_na_action(points, rows, na.action)
    points <- kept$points
    rows <- kept$rows
    omitted <- kept$omitted
  }
  bad <- which(!is.finite(points[, 1]) | !is.finite(points[, 2]))
  if (length(bad))
    fail("'", arg, "' has NA, NaN or infinite values (", point_list(bad), ")",
         if (!is.null(na.action) && anyNA(points[bad, ]))
           "; na.action = na.omit or na.exclude leaves out the points with NA" else "")
  structure(points, rows = as.character(rows), na.action = omitted,
            named = attr(columns, "named"))
}

# Coordinates the four routines can take (the depth over the critical
# directions).
check_critical_coordinates <- function(points, arg) {
  largest <- max_coordinate()
  huge <- which(abs(points[, 1]) > largest | abs(points[, 2]) > largest)
  if (length(huge))
    fail("'", arg, "' has coordinates beyond ", format(largest),
         " in absolute value, whose squares the library cannot form over the critical ",
         "directions (", point_list(huge), "); the exact depth, directions = \"all\", ",
         "takes them")
}

# The two coordinate columns, named, before any check of their content, with
# the input's row names (NULL when it has none) as an attribute.
point_columns <- function(value, arg, y, y_arg, single_point, labels, variables) {
  if (!is.null(y)) {
    if (!is.null(dim(value)) || !is.atomic(value))
      fail("'", arg, "' must be a vector of first coordinates when '", y_arg,
           "' is given")
    if (!is.null(dim(y)) || !is.atomic(y))
      fail("'", y_arg, "' must be a vector of second coordinates")
    if (length(value) != length(y))
      fail("'", arg, "' and '", y_arg, "' must have the same length (",
           length(value), " and ", length(y), ")")
    return(structure(stats::setNames(list(value, y), labels), row.names = names(value),
                     named = FALSE))
  }
  rows <- NULL
  if (is.data.frame(value)) {
    columns <- as.list(value)
    rows <- row.names(value)
    lengths <- vapply(columns, NROW, integer(1))
    nested <- vapply(columns, function(column) !is.null(dim(column)) || is.list(column),
                     logical(1))
    if (any(nested))
      fail("'", arg, "' has a column that is not a plain vector ('",
           names(columns)[which(nested)[1]], "' is ", describe_shape(columns[[which(nested)[1]]]),
           "): each coordinate must be a column of its own")
    if (any(lengths != length(rows)))
      fail("'", arg, "' has columns of unequal length (",
           paste(unique(c(length(rows), lengths)), collapse = " and "), ")")
  } else if (is.matrix(value)) {
    columns <- lapply(seq_len(ncol(value)), function(j) value[, j])
    names(columns) <- colnames(value)
    rows <- rownames(value)
  } else if (single_point && is.atomic(value) && is.null(dim(value))) {
    if (length(value) != 2)
      fail("'", arg, "' as a single point must have length 2, not ", length(value))
    columns <- as.list(unname(value))
    names(columns) <- names(value)
  } else {
    what <- if (single_point) ", or a single point as a numeric vector of length 2" else ""
    hint <- if (!is.null(y_arg) && !single_point && is.atomic(value) && is.null(dim(value)))
      paste0(" (a vector needs the second coordinates in '", y_arg, "')") else ""
    fail("'", arg, "' must be a two-column numeric matrix or data frame", what, hint)
  }
  named <- !is.null(names(columns)) && !anyNA(names(columns)) && all(names(columns) != "")
  if (!is.null(variables) && named) {
    columns <- match_columns(columns, variables, arg)
  } else if (!is.null(variables) && !is.null(names(columns)) && any(names(columns) != "")) {
    fail("'", arg, "' names some of its columns and not others: name both ",
         "coordinates (", paste(variables, collapse = ", "), ") or neither")
  }
  if (length(columns) != 2)
    fail("'", arg, "' must have exactly two columns, not ", length(columns))
  if (!named) names(columns) <- labels
  structure(columns, row.names = rows, named = named)
}

# The columns named like the sample's coordinates, in the sample's order, as
# predict.lm finds its variables: other columns are left aside, a missing one
# is an error that names it.
match_columns <- function(columns, variables, arg) {
  found <- variables %in% names(columns)
  if (!all(found))
    fail("'", arg, "' has no column ", paste0("'", variables[!found], "'", collapse = " or "),
         " of the sample's coordinates (", paste(variables, collapse = ", "),
         "); its columns are ", paste0("'", names(columns), "'", collapse = ", "),
         ". Unnamed points are taken in the sample's order")
  columns[variables]
}

# The points that `na.action` keeps, their row names, and its record of the
# points it left out (as na.omit and na.exclude make it).
apply_na_action <- function(points, rows, na.action) {
  kept <- na.action(as.data.frame(points))
  positions <- suppressWarnings(as.integer(row.names(kept)))
  if (!is.data.frame(kept) || !identical(names(kept), colnames(points)) ||
      anyNA(positions) || any(positions > nrow(points)))
    fail("'na.action' must return the points it keeps, as na.omit does")
  kept_points <- cbind(as.double(kept[[1]]), as.double(kept[[2]]))
  colnames(kept_points) <- colnames(points)
  list(points = kept_points, rows = rows[positions], omitted = attr(kept, "na.action"))
}

# na.fail, na.omit, na.exclude or any function of that kind, or its name.
check_na_action <- function(na.action) {
  if (is.character(na.action) && length(na.action) == 1 && !is.na(na.action))
    na.action <- tryCatch(match.fun(na.action), error = function(e) NULL)
  if (!is.function(na.action))
    fail("'na.action' must be a function such as na.omit, na.exclude or na.fail, or its name")
  na.action
}

describe_type <- function(column) {
  if (is.object(column)) paste0("of class ", class(column)[1])
  else paste0("of type ", typeof(column))
}

describe_shape <- function(column) {
  if (is.list(column) && is.null(dim(column))) "a list"
  else paste0("a ", paste(dim(column), collapse = " x "), " ",
              if (is.data.frame(column)) "data frame" else "matrix")
}

point_list <- function(rows) {
  shown <- paste(rows[seq_len(min(5, length(rows)))], collapse = ", ")
  more <- if (length(rows) > 5) paste0(" and ", length(rows) - 5, " more") else ""
  paste0(if (length(rows) == 1) "point " else "points ", shown, more)
}

# A sample the library can take: at least one point, at most the supported
# size, and for the critical directions memory for the table and the work
# arrays (the exact fit checks its memory where it knows how it will run).
# The exact table has O(n) rows, so only memory and the size of one array
# bound an exact fit.
check_sample_size <- function(points, arg, directions = "critical", keep = "table") {
  n <- nrow(points)
  if (n == 0)
    fail("'", arg, "' is empty: a sample needs at least one point")
  if (directions == "all") {
    if (keep == "table" && n > max_exact_size())
      fail("'", arg, "' has ", n, " points: the room for its exact table (", exact_room(n),
           " rows of 14 doubles) is more than the 2^31 - 1 doubles of one array that R ",
           "hands to the library; the exact depth takes at most ", max_exact_size(), " points ",
           "with its table (keep = \"map\" holds no table)")
    return(invisible())
  }
  if (n > max_sample_size())
    fail("'", arg, "' has ", n, " points; the library supports at most ",
         max_sample_size(), " over the critical directions (directions = \"all\" takes any ",
         "sample that fits in memory)")
  check_memory(arg, n, sample_call_bytes(n), "fitting it")
}

# A number of worker processes this machine can run: a whole number from 1 to
# its count of cores.
check_cores <- function(cores) {
  most <- machine_cores()
  if (!is.numeric(cores) || length(cores) != 1 || !is.finite(cores) ||
      cores < 1 || cores > most || cores != round(cores))
    fail("'cores' must be a single whole number from 1 to ", most,
         " (the cores of this machine), not ", deparse1(cores, nlines = 1L))
  as.integer(cores)
}

machine_cores <- function() {
  if (is.null(machine$cores)) {
    cores <- parallel::detectCores()
    machine$cores <- if (is.na(cores)) 1L else cores
  }
  machine$cores
}

machine <- new.env(parent = emptyenv())

# One of `choices`, given in full or as its unique start, as match.arg takes
# it; the default (all the choices) is the first.
check_choice <- function(value, choices, arg) {
  if (identical(value, choices)) return(choices[1])
  if (is.character(value) && length(value) == 1 && !is.na(value)) {
    found <- pmatch(value, choices)
    if (!is.na(found)) return(choices[found])
  }
  fail("'", arg, "' must be ", paste0("\"", choices, "\"", collapse = " or "), ", not ",
       deparse1(value, nlines = 1L))
}

# A fitted object as tolvane() made it: a sample of n finite points, n depths
# and a table of three double columns of 2n^2 rows (or the exact table).  The library trusts these
# lengths blindly, so an altered object must not reach it.
check_fit <- function(fit, arg) {
  if (!inherits(fit, "tolvane") || !is.list(fit))
    fail("'", arg, "' must be a fitted \"tolvane\" object, as tolvane() returns")
  altered <- function(...) fail("'", arg, "' has been altered: ", ...)
  if (!checked_here(fit)) check_fitted_values(fit, altered)
  n <- fit$n
  if (!is.null(fit$row.names) && (!is.character(fit$row.names) || length(fit$row.names) != n))
    altered("its 'row.names' must be ", n, " names of the sample's points")
  omitted <- fit$na.action
  if (!is.null(omitted) && (!is.numeric(omitted) || anyNA(omitted) || any(omitted < 1) ||
                            anyDuplicated(omitted) ||
                            !inherits(omitted, c("omit", "exclude"))))
    altered("its 'na.action' must be the record of na.omit or na.exclude")
  variables <- fit$variables
  if (!is.null(variables) && (!is.character(variables) || length(variables) != 2 ||
                              anyNA(variables)))
    altered("its 'variables' must be the two names of the sample's coordinates")
  if (!is.null(fit$terms) && !inherits(fit$terms, "terms"))
    altered("its 'terms' must be those of the formula it was fitted with")
  invisible(fit)
}

# The sample, its depths and its table or exact fit, which the library reads.
check_fitted_values <- function(fit, altered) {
  if (!identical(fit_directions(fit), "critical") && !identical(fit_directions(fit), "all"))
    altered("its 'directions' must be \"critical\" or \"all\"")
  n <- fit$n
  largest <- if (fit_directions(fit) == "critical") max_sample_size() else
    if (map_only(fit)) .Machine$integer.max else max_exact_size()
  if (!is.integer(n) || length(n) != 1 || is.na(n) || n < 1 || n > largest)
    altered("its size 'n' must be a whole number from 1 to ", largest)
  sample <- fit$sample
  if (!is.matrix(sample) || !is.double(sample) || !identical(dim(sample), c(n, 2L)))
    altered("its 'sample' must be a ", n, " x 2 double matrix")
  if (!all(is.finite(sample)))
    altered("its 'sample' has NA, NaN or infinite values")
  if (!is.double(fit$depth) || length(fit$depth) != n)
    altered("its 'depth' must hold ", n, " doubles")
  table <- fit$table
  if (fit_directions(fit) == "all") {
    if (!is.null(fit$mad) && !(is.character(fit$mad) && length(fit$mad) == 1 &&
                               fit$mad %in% names(exact_mad)))
      altered("its 'mad' must be \"median\" or \"high_breakdown\"")
    check_exact_ratings(fit, altered)
    check_exact_fit(fit, altered)
  } else {
    if (!is.list(table))
      altered("its 'table' must be a data frame of columns angle, med and mad")
    rows <- 2 * n^2
    for (column in c("angle", "med", "mad")) {
      values <- table[[column]]
      if (!is.double(values) || length(values) != rows)
        altered("its table column '", column, "' must hold 2n^2 = ", rows,
                " doubles for a sample of ", n, " points, not ", length(values))
    }
  }
}
