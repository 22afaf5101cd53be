# How samples and further points come in: names, formulas, missing values
# and the shapes that must be refused rather than recycled.

test_that("further points are matched to the sample's coordinates by name", {
  fit <- tolvane(faithful[1:40, ])
  reference <- predict(fit, rbind(c(3.5, 70), c(2, 50)))
  forms <- list(
    swapped = data.frame(waiting = c(70, 50), eruptions = c(3.5, 2)),
    wider = data.frame(id = 1:2, waiting = c(70, 50), eruptions = c(3.5, 2)),
    matrix = cbind(waiting = c(70, 50), eruptions = c(3.5, 2)),
    unnamed = cbind(c(3.5, 2), c(70, 50)))
  for (name in names(forms))
    expect_identical(predict(fit, forms[[name]]), reference, label = name)
  expect_identical(predict(fit, c(waiting = 70, eruptions = 3.5)), reference[1])
  expect_identical(projection_depth(data.frame(waiting = 70, eruptions = 3.5), faithful[1:40, ]),
                   reference[1])
  # a sample without names of its own takes points in its order
  unnamed <- tolvane(unname(as.matrix(faithful[1:40, ])))
  expect_identical(predict(unnamed, data.frame(a = c(3.5, 2), b = c(70, 50))), reference)

  cases <- list(
    list(data.frame(wait = 70, eruptions = 3.5),
         "'newdata' has no column 'waiting' of the sample's coordinates \\(eruptions, waiting\\); its columns are 'wait', 'eruptions'"),
    list(data.frame(V1 = 3.5, V2 = 70), "no column 'eruptions' or 'waiting'"),
    list(c(waiting = 70, 3.5), "'newdata' names some of its columns and not others"))
  for (case in cases) expect_error(predict(fit, case[[1]]), case[[2]], label = deparse(case[[1]]))
})

test_that("a formula names the coordinates, and predict() evaluates it on new data", {
  s <- faithful[1:40, ]
  reference <- tolvane(s)
  for (fit in list(tolvane(~ eruptions + waiting, data = s), tolvane(~ eruptions + waiting, s))) {
    expect_identical(fitted(fit), fitted(reference))
    expect_identical(fit$table, reference$table)
    expect_identical(predict(fit, data.frame(waiting = 70, eruptions = 3.5)),
                     predict(reference, c(3.5, 70)))
  }
  logged <- tolvane(~ log(eruptions) + waiting, data = s)
  expect_identical(colnames(logged$sample), c("log(eruptions)", "waiting"))
  expect_identical(fitted(logged), fitted(tolvane(cbind(log(s$eruptions), s$waiting))))
  expect_identical(predict(logged, data.frame(eruptions = 3.5, waiting = 70)),
                   predict(logged, c(log(3.5), 70)))
  cases <- list(
    list(quote(tolvane(eruptions ~ waiting, data = s)), "the formula must be one-sided"),
    list(quote(tolvane(~ eruptions, data = s)), "must name exactly two coordinates"),
    list(quote(tolvane(~ eruptions * waiting, data = s)), "must name exactly two coordinates"),
    list(quote(tolvane(~ eruptions + duration, data = s)),
         "the coordinates of the formula ~eruptions \\+ duration cannot be found in 'data'"),
    list(quote(tolvane(~ eruptions + waiting, data = "s")), "'data' must be a data frame"),
    list(quote(predict(logged, data.frame(waiting = 70))), "'newdata' lacks what the formula"))
  for (case in cases) expect_error(eval(case[[1]]), case[[2]], label = deparse(case[[1]]))
})

test_that("na.omit and na.exclude leave out points with NA, and row names travel", {
  air <- airquality[, c("Ozone", "Temp")]
  expect_error(tolvane(air),
               "'data' has NA, NaN or infinite values \\(points 5, 10, 25, 26, 27 and 32 more\\); na.action = na.omit")
  kept <- !is.na(air$Ozone)
  reference <- tolvane(unname(as.matrix(air[kept, ])))
  omitted <- tolvane(air, na.action = na.omit)
  excluded <- tolvane(~ Ozone + Temp, data = airquality, na.action = "na.exclude")
  expect_identical(fitted(omitted), fitted(reference))
  expect_length(fitted(excluded), nrow(air))
  expect_identical(which(is.na(fitted(excluded))), which(!kept))
  expect_identical(fitted(excluded)[kept], fitted(reference))
  top <- deepest(omitted)
  expect_identical(top$index, which(kept)[which.max(fitted(reference))])
  expect_identical(rownames(top), as.character(top$index))
  expect_identical(rownames(as.data.frame(excluded)), rownames(air)[kept])
  expect_identical(predict(excluded), fitted(excluded))
  expect_output(print(omitted), "37 points with NA left out")

  named <- data.frame(u = c(1, NA, 3, 0, 2, 5), v = c(2, 1, NA, 0, 3, 1),
                      row.names = c("a", "b", "c", "d", "e", "f"))
  expect_identical(rownames(as.data.frame(tolvane(named, na.action = na.omit))),
                   c("a", "d", "e", "f"))
  expect_error(tolvane(named, na.action = 3), "'na.action' must be a function such as na.omit")
  expect_error(tolvane(named, na.action = "no_such_function"), "'na.action' must be a function")
  expect_error(tolvane(named, na.action = function(d) 1), "'na.action' must return the points")
})

test_that("shapes that R would recycle are refused, naming the argument", {
  nested <- data.frame(a = 1:3)
  nested$m <- matrix(1:6, 3)
  ragged <- structure(list(a = 1:3, b = 1:2), class = "data.frame", row.names = 1:3)
  listed <- data.frame(a = 1:3)
  listed$l <- list(1, 2, 3)
  cases <- list(
    list(quote(tolvane(nested)), "'data' has a column that is not a plain vector \\('m' is a 3 x 2 matrix\\)"),
    list(quote(tolvane(listed)), "'data' has a column that is not a plain vector \\('l' is a list\\)"),
    list(quote(tolvane(ragged)), "'data' has columns of unequal length \\(3 and 2\\)"),
    list(quote(predict(tolvane(faithful[1:5, ]), nested)), "'newdata' has a column that is not a plain vector"))
  for (case in cases) expect_error(eval(case[[1]]), case[[2]], label = deparse(case[[1]]))
  # projection_depth() has no 'y' and does not speak of one
  expect_error(projection_depth(faithful, c(1, 2)),
               "^'data' must be a two-column numeric matrix or data frame$")
})
