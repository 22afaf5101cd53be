# Every check runs before the library is called; a call that got through with
# these inputs would read past the arrays or size them from garbage.

test_that("a bad sample is refused with a message naming the argument", {
  cases <- list(
    list(quote(tolvane("a")), "'data' must be a two-column numeric matrix or data frame"),
    list(quote(tolvane(list(1, 2))), "'data' must be a two-column numeric"),
    list(quote(tolvane(1:3)), "a vector needs the second coordinates in 'y'"),
    list(quote(tolvane(data.frame(a = letters[1:3], b = 1:3))),
         "'data' must be numeric: column 'a' is of type character"),
    list(quote(tolvane(data.frame(a = 1:3, b = factor(1:3)))),
         "'data' must be numeric: column 'b' is of class factor"),
    list(quote(tolvane(matrix(c(TRUE, FALSE), 2, 2))), "'data' must be numeric"),
    list(quote(tolvane(matrix(1:9, 3))), "'data' must have exactly two columns, not 3"),
    list(quote(tolvane(data.frame(a = 1:3))), "'data' must have exactly two columns, not 1"),
    list(quote(tolvane(cbind(c(1, NA, 3), 1:3))), "'data' has NA, NaN or infinite values \\(point 2\\)"),
    list(quote(tolvane(cbind(c(1, 2, NaN), 1:3))), "NA, NaN or infinite values \\(point 3\\)"),
    list(quote(tolvane(cbind(1:8, c(Inf, -Inf, 1:6)))), "\\(points 1, 2\\)"),
    list(quote(tolvane(cbind(rep(NA, 7), 1:7))), "\\(points 1, 2, 3, 4, 5 and 2 more\\)"),
    list(quote(tolvane(cbind(c(1, 2, 3), c(1, -2e150, 3)), directions = "critical")),
         "'data' has coordinates beyond 1e\\+150 in absolute value, whose squares the library cannot form over the critical directions \\(point 2\\)"),
    list(quote(tolvane(c(1, 2, 3), c(1, 2))), "'data' and 'y' must have the same length \\(3 and 2\\)"),
    list(quote(tolvane(c(1, 2), c("a", "b"))), "'data' must be numeric: column"),
    list(quote(tolvane(matrix(1:4, 2), 1:2)), "'data' must be a vector of first coordinates when 'y' is given"),
    list(quote(tolvane(1:2, matrix(1:4, 2))), "'y' must be a vector of second coordinates"),
    list(quote(tolvane(matrix(numeric(0), 0, 2))), "'data' is empty: a sample needs at least one point"),
    list(quote(tolvane(numeric(0), numeric(0))), "'data' is empty"),
    list(quote(tolvane(matrix(0, 11586, 2), directions = "critical")),
         "'data' has 11586 points; the library supports at most 11585 over the critical directions"),
    list(quote(projection_depth(c(1, 2), "a")), "'data' must be a two-column numeric"),
    list(quote(projection_depth(c(1, 2), matrix(0, 0, 2))), "'data' is empty")
  )
  for (case in cases) expect_error(eval(case[[1]]), case[[2]], label = deparse(case[[1]]))
})

test_that("a sample beyond the memory estimate is refused, with the table's size", {
  old <- options(Tolvane.memory_limit = 1e6)
  on.exit(options(old))
  # 150 points: the table alone takes 48 * 150^2 bytes = 1.08 MB
  expect_error(tolvane(faithful[1:150, ], directions = "critical"),
               paste0("'data' has 150 points: its critical direction table alone takes ",
                      "1.08 MB \\(6n\\^2 doubles\\) and fitting it needs about .* MB, ",
                      "more than the 1 MB available"))
  expect_error(projection_depth(c(3, 70), faithful[1:150, ], directions = "critical"),
               "'data' has 150 points")
  fit <- tolvane(faithful[1:40, ], directions = "critical")
  options(Tolvane.memory_limit = 1e5)
  expect_error(predict(fit, faithful[1:4, ], cores = 2),
               "'object' has 40 points: .* rating further points with 2 processes needs")
})

test_that("bad new points are refused with a message naming the argument", {
  fit <- tolvane(faithful[1:20, ], directions = "critical")
  cases <- list(
    list(quote(predict(fit, 1:3)), "'newdata' as a single point must have length 2, not 3"),
    list(quote(predict(fit, 1)), "'newdata' as a single point must have length 2, not 1"),
    list(quote(predict(fit, c("1", "2"))), "'newdata' must be numeric"),
    list(quote(predict(fit, matrix(1:6, 2))), "'newdata' must have exactly two columns, not 3"),
    list(quote(predict(fit, array(1:8, c(2, 2, 2)))), "'newdata' must be a two-column numeric matrix or data frame, or a single point"),
    list(quote(predict(fit, list(1, 2, 3))), "'newdata' must be a two-column"),
    list(quote(predict(fit, cbind(1:2, c(NA, 1)))), "'newdata' has NA, NaN or infinite values \\(point 1\\)"),
    list(quote(predict(fit, c(1, Inf))), "'newdata' has NA, NaN or infinite values \\(point 1\\)"),
    list(quote(predict(fit, c(1e200, 1))), "'newdata' has coordinates beyond 1e\\+150"),
    list(quote(projection_depth(1:3, faithful[1:5, ])), "'x' as a single point must have length 2"),
    list(quote(projection_depth(cbind(1, NaN), faithful[1:5, ])), "'x' has NA, NaN or infinite"),
    list(quote(projection_depth(data.frame(eruptions = "p", waiting = 1), faithful[1:5, ])), "'x' must be numeric")
  )
  for (case in cases) expect_error(eval(case[[1]]), case[[2]], label = deparse(case[[1]]))
})

test_that("a bad number of cores is refused", {
  fit <- tolvane(faithful[1:10, ])
  for (cores in list(0, -1, 1.5, NA, "2", c(1, 2), Inf, NULL, 3e9, 1e4, TRUE, 2i))
    expect_error(predict(fit, c(3, 70), cores = cores),
                 "'cores' must be a single whole number from 1 to [0-9]+ \\(the cores of this machine\\)",
                 label = deparse(cores))
  expect_error(projection_depth(c(3, 70), faithful[1:5, ], cores = 0), "'cores' must be")
  expect_error(plot(fit, cores = 0.5), "'cores' must be")
})

test_that("an altered fitted object is refused by every function that takes one", {
  fit <- tolvane(faithful[1:10, ], directions = "critical")
  tamper <- function(change) { f <- fit; eval(change); f }
  altered <- list(
    list(quote(f <- structure(list(), class = "tolvane")), "its size 'n' must be a whole number from 1 to 11585"),
    list(quote(f$n <- 10), "its size 'n' must be a whole number"),
    list(quote(f$n <- 0L), "its size 'n' must be a whole number"),
    list(quote(f$n <- 11586L), "its size 'n' must be a whole number"),
    list(quote(f$n <- 11L), "its 'sample' must be a 11 x 2 double matrix"),
    list(quote(f$sample <- f$sample[-1, ]), "its 'sample' must be a 10 x 2 double matrix"),
    list(quote(storage.mode(f$sample) <- "integer"), "its 'sample' must be a 10 x 2 double matrix"),
    list(quote(f$sample[2, 1] <- NA), "its 'sample' has NA, NaN or infinite values"),
    list(quote(f$depth <- f$depth[-1]), "its 'depth' must hold 10 doubles"),
    list(quote(f$table <- "x"), "its 'table' must be a data frame of columns angle, med and mad"),
    list(quote(f$table <- NULL), "its 'table' must be a data frame"),
    list(quote(f$table$angle <- NULL), "its table column 'angle' must hold 2n\\^2 = 200 doubles"),
    list(quote(f$table <- f$table[-1, ]),
         "its table column 'angle' must hold 2n\\^2 = 200 doubles for a sample of 10 points, not 199"),
    list(quote({ f$table <- as.list(f$table); f$table$mad <- c(f$table$mad, 1) }),
         "its table column 'mad' must hold .* not 201"),
    list(quote(f$table$med <- as.integer(f$table$med)), "its table column 'med' must hold")
  )
  users <- list(object = function(f) fitted(f), object = function(f) predict(f, c(3, 70)),
                object = function(f) summary(f), fit = function(f) deepest(f),
                x = function(f) print(f), x = function(f) plot(f, grid = 2))
  # the methods are reached by class; deepest() takes any object
  expect_error(deepest(unclass(fit)),
               "^'fit' must be a fitted \"tolvane\" object, as tolvane\\(\\) returns")
  expect_error(deepest(lm(dist ~ speed, cars)), "^'fit' must be a fitted \"tolvane\"")
  for (case in altered) {
    f <- tamper(case[[1]])
    for (k in seq_along(users)) {
      expect_error(users[[k]](f), paste0("^'", names(users)[k], "' .*", case[[2]]),
                   label = paste(deparse(users[[k]]), deparse(case[[1]])))
    }
  }
})

test_that("bad plot arguments are refused", {
  fit <- tolvane(faithful[1:10, ], directions = "critical")
  cases <- list(
    list(quote(plot(fit, grid = 1)), "'grid' must be one or two whole numbers of at least 2"),
    list(quote(plot(fit, grid = c(5, 5, 5))), "'grid' must be"),
    list(quote(plot(fit, grid = 4.5)), "'grid' must be"),
    list(quote(plot(fit, levels = c(0.5, 1))), "'levels' must be depths strictly between 0 and 1, or a count"),
    list(quote(plot(fit, levels = numeric(0))), "'levels' must be"),
    list(quote(plot(fit, xlim = c(2, 1))), "'xlim' must be two finite increasing numbers"),
    list(quote(plot(fit, ylim = c(1, NA))), "'ylim' must be")
  )
  for (case in cases) expect_error(eval(case[[1]]), case[[2]], label = deparse(case[[1]]))
})
