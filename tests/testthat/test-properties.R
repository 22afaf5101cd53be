# Generated hostile arguments in every position: each call either gives the
# result the library gives for the same numbers, or an R error that names
# the argument.  A crash would end this process, so surviving is part of it.

hostile_atoms <- function(k) {
  size <- sample(0:4, 1)
  base <- switch(sample(7, 1),
    sample(c(TRUE, FALSE, NA), size, TRUE),
    sample(c(-3L, 0L, 5L, NA), size, TRUE),
    sample(c(-1.5, 0, 2, 1e200, -1e151, 5e-324, NA, NaN, Inf, -Inf, -0), size, TRUE),
    complex(real = seq_len(size)),
    sample(c("1", "a", NA), size, TRUE),
    as.raw(seq_len(size)),
    NULL)
  if (!is.null(base) && runif(1) < 0.2) class(base) <- "odd"
  if (!is.null(base) && runif(1) < 0.1) attr(base, "note") <- "x"
  base
}

hostile_points <- function() {
  rows <- sample(0:5, 1)
  column <- function() {
    switch(sample(6, 1),
      rnorm(rows), sample(-5:5, rows, TRUE),
      { v <- rnorm(rows); v[sample(rows, min(rows, 1))] <- sample(c(NA, NaN, Inf, 1e200), 1); v },
      factor(sample(letters[1:3], rows, TRUE)), as.character(rnorm(rows)),
      structure(rnorm(rows), class = "Date"))
  }
  switch(sample(8, 1),
    hostile_atoms(),
    matrix(rnorm(rows * 2), rows, 2),
    matrix(rnorm(rows * sample(c(0, 1, 3), 1)), rows),
    matrix(sample(c("1", "2"), rows * 2, TRUE), rows, 2),
    data.frame(a = column(), b = column()),
    data.frame(a = column()),
    list(column(), column()),
    { m <- matrix(sample(-3:3, rows * 2, TRUE), rows, 2); colnames(m) <- c("p", "q"); m })
}

# The numbers a valid sample holds, or NULL when it must be refused.
expected_points <- function(value, single_point = FALSE) {
  plain_number <- function(v) (is.integer(v) || is.double(v)) && !is.factor(v) &&
    !inherits(v, "Date") && is.null(dim(v))
  columns <- if (is.data.frame(value)) as.list(value) else
    if (is.matrix(value) && (is.integer(value) || is.double(value)))
      lapply(seq_len(ncol(value)), function(j) value[, j]) else
    if (single_point && plain_number(value) && length(value) == 2) as.list(value) else NULL
  if (length(columns) != 2 || !all(vapply(columns, plain_number, logical(1)))) return(NULL)
  points <- cbind(as.double(columns[[1]]), as.double(columns[[2]]))
  if (!all(is.finite(points)) || any(abs(points) > 1e150)) return(NULL)
  points
}

test_that("hostile samples give the library's depths or an error naming 'data'", {
  set.seed(20261222)
  accepted <- 0
  for (k in 1:400) {
    value <- hostile_points()
    expected <- expected_points(value)
    result <- tryCatch(suppressWarnings(tolvane(value, directions = "critical")), error = function(e) e)
    label <- paste(k, paste(deparse(value), collapse = " "))
    if (is.null(expected) || nrow(expected) == 0) {
      expect_s3_class(result, "error")
      expect_match(conditionMessage(result), "^'data' ", label = label)
    } else {
      expect_s3_class(result, "tolvane")
      expect_identical(fitted(result), native_fit(expected[, 1], expected[, 2])$dep, label = label)
      accepted <- accepted + 1
    }
  }
  expect_gt(accepted, 50)
})

test_that("hostile new points, cores and types give pdpoint_'s depths or a named error", {
  set.seed(1222)
  s <- awkward_sample
  fit <- tolvane(s, directions = "critical")
  out <- native_fit(s$u, s$v)
  for (k in 1:400) {
    value <- hostile_points()
    expected <- expected_points(value, single_point = TRUE)
    named <- !is.null(if (is.matrix(value)) colnames(value) else names(value))
    if (named && is.data.frame(value)) expected <- NULL  # named a, b: not the sample's u, v
    if (named && is.matrix(value) && !is.null(colnames(value))) expected <- NULL
    result <- tryCatch(predict(fit, value), error = function(e) e)
    label <- paste(k, paste(deparse(value), collapse = " "))
    if (is.null(value)) {
      expect_identical(result, fitted(fit))  # as when newdata is missing
    } else if (is.null(expected)) {
      expect_s3_class(result, "error")
      expect_match(conditionMessage(result), "^'newdata' ", label = label)
    } else {
      expect_identical(result, as.double(apply(expected, 1, native_point, x = s$u, y = s$v,
                                               out = out)), label = label)
    }
  }
  for (k in 1:60) {
    cores <- hostile_atoms()
    valid <- (is.integer(cores) || is.double(cores)) && length(cores) == 1 && !is.na(cores) &&
      is.finite(cores) && cores >= 1 && cores == round(cores) && cores <= parallel::detectCores()
    result <- tryCatch(predict(fit, c(0, 0), cores = cores), error = function(e) e)
    if (valid) expect_identical(result, predict(fit, c(0, 0)))
    else expect_match(conditionMessage(result), "^'cores' must be", label = deparse(cores))
    type <- hostile_atoms()
    result <- tryCatch(predict(fit, c(0, 0), type = type), error = function(e) e)
    expect_match(conditionMessage(result), "^'type' must be", label = deparse(type))
  }
})

test_that("a fit with any field altered or dropped is refused or rates as before", {
  set.seed(77)
  fit <- tolvane(awkward_sample, directions = "critical")
  reference <- predict(fit, c(0.5, 0.5))
  for (field in names(fit)) {
    replacements <- c(list(NULL), lapply(1:25, function(k) hostile_atoms()),
                      list(fit[[field]][-1], rev(fit[[field]])))
    for (value in replacements) {
      f <- fit
      f[field] <- list(value)
      if (is.null(value)) f[[field]] <- NULL
      result <- tryCatch(predict(f, c(0.5, 0.5)), error = function(e) e)
      label <- paste(field, paste(deparse(value), collapse = " "))
      if (inherits(result, "error")) {
        expect_match(conditionMessage(result), "^'object' (has been altered|must be)",
                     label = label)
      } else {
        # a change that passes leaves what the library reads as it was
        expect_identical(result, reference, label = label)
      }
    }
  }
})
