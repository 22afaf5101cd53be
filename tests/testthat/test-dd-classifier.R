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
