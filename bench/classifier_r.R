# DD-classification from R, side by side with ddalpha on the same folds:
# the cross-validated error rate and the seconds of Tolvane's exact
# classifier (largest depth, k nearest neighbours in the depth space,
# polynomial separators of the DD-plot, every class refitted exactly in
# every fold) against ddalpha.train with the projection depth (1,000 random
# directions) and its alpha-procedure, maximum-depth, kNN and polynomial
# separators, trained and tested fold by fold.
# Prints figures; asserts nothing.  Run: Rscript bench/classifier_r.R
# [cores] (default 1), with Tolvane, ddalpha and MASS installed.
library(Tolvane)
suppressPackageStartupMessages(library(ddalpha))

args <- as.integer(commandArgs(trailingOnly = TRUE))
cores <- if (length(args)) args[[1]] else 1L

petals <- iris[iris$Species != "setosa", c("Petal.Length", "Petal.Width", "Species")]
petals$Species <- droplevels(petals$Species)
sets <- list(
  "iris versicolor/virginica petals" = petals,
  "iris, three species, petals" = iris[, c("Petal.Length", "Petal.Width", "Species")],
  "MASS crabs: sex ~ FL + RW" = MASS::crabs[, c("FL", "RW", "sex")],
  "MASS Pima.tr: type ~ glu + bmi" = MASS::Pima.tr[, c("glu", "bmi", "type")])

# ddalpha on the folds of a Tolvane classifier: trained on each fold's
# complement, its classes for the fold.
ddalpha_cv <- function(data, folds, separator) {
  predicted <- character(nrow(data))
  for (f in unique(folds)) {
    held <- folds == f
    model <- ddalpha.train(data[!held, ], depth = "projection", separator = separator,
                           seed = 1)
    predicted[held] <- unlist(lapply(ddalpha.classify(model, data[held, 1:2]), as.character))
  }
  mean(predicted != as.character(data[[3]]))
}

cat(sprintf("%-34s %-5s %-22s %8s %9s\n", "data", "cv", "classifier", "error", "seconds"))
for (name in names(sets)) {
  data <- sets[[name]]
  for (cv in list(10, "loo")) {
    shown <- if (identical(cv, "loo")) "loo" else paste(cv)
    for (method in c("maxdepth", "knn", "polynomial")) {
      seconds <- system.time(fit <- dd_classifier(data[, 1:2], data[[3]], method = method,
                                                  cv = cv, cores = cores))[["elapsed"]]
      label <- switch(method, knn = sprintf("Tolvane knn (k = %d)", fit$k),
                      maxdepth = "Tolvane max depth",
                      polynomial = sprintf("Tolvane polynomial (%d)", fit$degree))
      cat(sprintf("%-34s %-5s %-22s %8.4f %9.2f\n", name, shown, label, fit$cv_error, seconds))
    }
    for (separator in c("alpha", "maxD", "knnlm", "polynomial")) {
      seconds <- system.time(error <- ddalpha_cv(data, fit$folds, separator))[["elapsed"]]
      cat(sprintf("%-34s %-5s %-22s %8.4f %9.2f\n", name, shown,
                  paste("ddalpha", separator), error, seconds))
    }
  }
}
