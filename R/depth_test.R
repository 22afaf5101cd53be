# Two-sample tests on the exact depth, with permutation p-values from the
# library: every split of the pooled sample where they are few, a Monte
# Carlo draw of splits from its own generator otherwise.

# The statistics as the library numbers them, the names of their values
# and their values under the null hypothesis (n points pooled, k in y).
rank_statistics <- c(Q = 1L, wilcoxon = 2L, scale_curve = 3L)
statistic_names <- c(Q = "Q", wilcoxon = "W", scale_curve = "log area ratio")
null_value <- function(statistic, n, k)
  switch(statistic, Q = 0.5, wilcoxon = k * (n + 1) / 2, scale_curve = 0)

depth_test <- function(x, y, statistic = c("Q", "wilcoxon", "scale_curve"), permutations = 1000,
                       seed = 1, cores = getOption("Tolvane.cores", 1)) {
  data_name <- paste(deparse1(substitute(x)), "and", deparse1(substitute(y)))
  statistic <- check_choice(statistic, names(rank_statistics), "statistic")
  first <- as_points(x, "x")
  second <- as_points(y, "y", variables = if (isTRUE(attr(first, "named"))) colnames(first))
  m <- nrow(first)
  if (m < 1 || nrow(second) < 1)
    fail("'", if (m < 1) "x" else "y", "' is empty: each sample needs at least one point")
  pooled <- rbind(first, second)
  check_sample_size(pooled, "x and y", "all")
  permutations <- check_count(permutations, "permutations", .Machine$integer.max - 1L)
  seed <- check_seed(seed)
  cores <- check_cores(cores)
  n <- nrow(pooled)
  out <- .C(C_tolvane_exact_rank_test$address, x = pooled[, 1], y = pooled[, 2], n = n, m = m,
                    statistic = rank_statistics[[statistic]], permutations = permutations,
                    seed = seed, threads = cores, observed = double(1), pvalue = double(1),
                    splits = integer(1), exact = integer(1), status = integer(1))
  check_exact_status(out$status, "x and y")
  exact <- out$exact == 1L
  label <- statistic_names[[statistic]]
  method <- paste0(switch(statistic, Q = "Liu and Singh's depth quality index Q",
                          wilcoxon = "Wilcoxon rank sum test of the depths in the pooled sample",
                          scale_curve = paste("Comparison of the scale curves by the log ratio",
                                              "of their areas")),
                   " (exact projection depth), ",
                   if (exact) sprintf("every one of the %d splits", out$splits)
                   else sprintf("%d random splits", permutations))
  structure(list(statistic = stats::setNames(out$observed, label),
                 p.value = out$pvalue,
                 null.value = stats::setNames(null_value(statistic, n, nrow(second)), label),
                 alternative = "less", method = method, data.name = data_name,
                 parameter = c(permutations = out$splits)),
            class = "htest")
}
