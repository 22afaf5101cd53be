# DD-classification against the rule applied by hand to depths from
# separate exact fits, fold by fold.

test_that("the cross-validated classes are the rule applied by hand to separate fits", {
  set.seed(4)
  x <- rbind(cbind(rnorm(7), rnorm(7)), cbind(rnorm(6, 1.2), rnorm(6, 0.5, 2)))
  classes <- factor(rep(c("a", "b"), c(7, 6)))
  for (cv in list("loo", 3)) {
    fit <- dd_classifier(x, classes, cv = cv)
    folds <- fit$folds
    by_hand <- matrix(NA_integer_, 13, 1 + 12)
    for (f in unique(folds)) {
      held <- folds == f
      # every point's depths against each class without the fold
      depth <- sapply(levels(classes), function(level)
        # a fold can leave a class of three points, degenerate by nature
        predict(suppressWarnings(tolvane(x[classes == level & !held, , drop = FALSE])), x))
      for (j in which(held)) {
        by_hand[j, 1] <- which.max(depth[j, ])
        distance <- colSums((t(depth[!held, ]) - depth[j, ])^2)
        nearest <- which(!held)[order(distance, which(!held))]
        for (k in 1:12) {
          # fewer training points than k: all of them vote
          voters <- as.integer(classes)[nearest[seq_len(min(k, length(nearest)))]]
          votes <- tabulate(voters, 2)
          by_hand[j, k + 1] <- voters[voters %in% which(votes == max(votes))][1]
        }
      }
    }
    errors <- colSums(by_hand != as.integer(classes))
    expect_identical(unname(fit$errors), unname(errors), label = format(cv))
    expect_identical(fit$k, which.min(errors[-1]))
    expect_identical(fit$cv_error, mean(fit$cv_class != classes))
  }
  # the exact leave-one-out: each point's depth against its own class is
  # that of a fit without it
  loo <- dd_classifier(x, classes, method = "maxdepth", cv = "loo")
  expect_identical(loo$k, 0L)
  expect_identical(dd_classifier(x, classes, cv = 3, cores = 2)$errors,
                   dd_classifier(x, classes, cv = 3)$errors)
})

test_that("a classifier predicts by its rule and takes a formula", {
  petals <- iris[iris$Species != "setosa", ]
  fit <- dd_classifier(Species ~ Petal.Length + Petal.Width, data = petals, cv = 5)
  expect_identical(levels(fit$classes), c("versicolor", "virginica"))
  depth <- predict(fit, petals[, c("Petal.Length", "Petal.Width")], type = "depth")
  expect_identical(depth[, "virginica"],
                   predict(tolvane(petals[petals$Species == "virginica", 3:4]), petals[, 3:4]))
  deepest <- dd_classifier(Species ~ Petal.Length + Petal.Width, data = petals,
                           method = "maxdepth", cv = 5)
  expect_identical(predict(deepest, petals[, 3:4]),
                   factor(levels(fit$classes)[max.col(depth, "first")], levels(fit$classes)))
  expect_lt(fit$cv_error, 0.15)
  expect_output(print(summary(fit)), "cross-validated confusion matrix")
  expect_error(dd_classifier(petals[, 3:4], petals$Species[-1]), "'classes' must give each")
  expect_error(dd_classifier(petals[, 3:4], petals$Species, cv = 1), "'cv' must be")
  expect_error(dd_classifier(petals[, 3:4], rep("a", 100)), "at least two classes")
})

# The polynomial separator's rule by hand: r(t) = t (a1 + t (a2 + t a3)),
# the point of the second class where v > r(u), or, mirrored, where not
# u > r(v).
separator_second <- function(separator, u, v) {
  r <- function(t) t * (separator$a1 + t * (separator$a2 + t * separator$a3))
  if (separator$mirrored) !(u > r(v)) else v > r(u)
}

test_that("the polynomial separators' cross-validated classes are their rule by hand", {
  set.seed(7)
  x <- rbind(cbind(rnorm(8), rnorm(8)), cbind(rnorm(7, 1), rnorm(7, 0.5, 2)))
  classes <- factor(rep(c("a", "b"), c(8, 7)))
  for (cv in list("loo", 3)) {
    fit <- dd_classifier(x, classes, method = "polynomial", cv = cv)
    by_hand <- matrix(NA, 15, 3)
    for (f in unique(fit$folds)) {
      held <- fit$folds == f
      # the separators a classifier of the fold's complement fits, whose
      # classes are the same points, and the depths from separate fits
      others <- dd_classifier(x[!held, ], classes[!held], method = "polynomial", cv = 2)
      depth <- sapply(levels(classes), function(level)
        predict(suppressWarnings(tolvane(x[classes == level & !held, , drop = FALSE])), x))
      for (d in 1:3)
        by_hand[held, d] <- ifelse(separator_second(others$separators[[d]], depth[held, 1],
                                                    depth[held, 2]), 2L, 1L)
    }
    errors <- colSums(by_hand != as.integer(classes))
    expect_identical(unname(fit$errors), unname(errors), label = format(cv))
    expect_identical(fit$degree, which.min(errors)[[1]])
    expect_identical(fit$cv_error, mean(fit$cv_class != classes))
  }
  expect_identical(dd_classifier(x, classes, method = "polynomial", cv = 3, cores = 2)[-1],
                   dd_classifier(x, classes, method = "polynomial", cv = 3)[-1])
})

test_that("a fitted separator errs no more than any polynomial through as many points", {
  # small enough for every polynomial through 1 to 3 of its points, in
  # either orientation, the defining points put on their own sides
  set.seed(11)
  x <- rbind(cbind(rnorm(6), rnorm(6)), cbind(rnorm(6, 0.8), rnorm(6, 0.3, 1.5)))
  classes <- factor(rep(c("a", "b"), each = 6))
  second <- classes == "b"
  fit <- dd_classifier(x, classes, method = "polynomial", cv = 2)
  depth <- predict(fit, x, type = "depth")
  fewest <- function(t, h, above, d) {
    best <- Inf
    for (at in utils::combn(12, d, simplify = FALSE)) {
      if (any(t[at] == 0) || anyDuplicated(t[at])) next
      a <- c(solve(outer(t[at], seq_len(d), `^`), h[at]), rep(0, 3 - d))
      wrong <- (h > t * (a[1] + t * (a[2] + t * a[3]))) != above
      best <- min(best, sum(wrong[-at]))
    }
    best
  }
  for (d in 1:3) {
    separator <- fit$separators[[d]]
    trained <- sum(separator_second(separator, depth[, 1], depth[, 2]) != second)
    expect_lte(trained, min(fewest(depth[, 1], depth[, 2], second, d),
                            fewest(depth[, 2], depth[, 1], !second, d)))
    # as the library's predict() applies it
    if (d == fit$degree)
      expect_identical(predict(fit, x) == "b", separator_second(separator, depth[, 1], depth[, 2]))
  }
})

test_that("three classes are classified by the majority of their pairs' separators", {
  set.seed(3)
  x <- rbind(cbind(rnorm(10), rnorm(10)), cbind(rnorm(10, 1.5), rnorm(10)),
             cbind(rnorm(10, 0.7), rnorm(10, 1.5)))
  classes <- factor(rep(c("a", "b", "c"), each = 10))
  fit <- dd_classifier(x, classes, method = "polynomial", cv = 5)
  expect_identical(fit$separator[c("first", "second")],
                   data.frame(first = c("a", "a", "b"), second = c("b", "c", "c")))
  grid <- as.matrix(expand.grid(seq(-2, 3, length.out = 25), seq(-2, 3, length.out = 25)))
  depth <- predict(fit, grid, type = "depth")
  expect_identical(depth[, "c"], predict(tolvane(x[classes == "c", ]), grid))
  votes <- matrix(0L, nrow(grid), 3)
  for (p in 1:3) {
    pair <- match(unlist(fit$separator[p, c("first", "second")]), levels(classes))
    wins <- ifelse(separator_second(fit$separator[p, ], depth[, pair[1]], depth[, pair[2]]),
                   pair[2], pair[1])
    votes[cbind(seq_len(nrow(grid)), wins)] <- votes[cbind(seq_len(nrow(grid)), wins)] + 1L
  }
  # the most votes; among as many, the largest depth, then the first class
  tied <- votes == apply(votes, 1, max)
  by_hand <- max.col(ifelse(tied, depth, -1), "first")
  expect_identical(as.integer(predict(fit, grid)), by_hand)
  expect_true(any(rowSums(tied) > 1))
  expect_output(print(summary(fit)), "errors by the degree of the separators")
  expect_output(print(fit), "majority")
  pdf(NULL)
  on.exit(dev.off())
  expect_identical(plot(fit), predict(fit, x, type = "depth"))
})
