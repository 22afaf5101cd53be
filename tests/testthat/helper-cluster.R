# A socket cluster of local workers that load this package from the library
# it was loaded from here, as makePSOCKcluster() on several hosts would
# (stop it with parallel::stopCluster).
test_cluster <- function(workers = 2) {
  cl <- parallel::makePSOCKcluster(workers)
  parallel::clusterCall(cl, .libPaths, .libPaths())
  cl
}

# Samples whose sweeps meet the cases that splitting could get wrong: ties,
# coincident and collinear points, heavy tails, and the smallest sizes.
split_samples <- function() {
  k <- seq_len(60)
  spread <- cbind(3 * sin(1.3 * k), cos(0.7 * k) + k / 60)
  list(spread = spread,
       heavy = cbind(tan(pi * ((k - 0.5) / 60 - 0.5))[order(sin(k))], spread[, 2]),
       grid = cbind(k %% 5, k %/% 12),
       duplicates = rbind(spread[1:30, ], spread[1:30, ]),
       third_coincident = rbind(matrix(c(1, 2), 20, 2, byrow = TRUE), spread[1:40, ]),
       collinear = cbind(k, 2 * k + 1),
       near_collinear = cbind(k, 2 * k + 1 + 1e-9 * sin(k)),
       one = cbind(1, 2), two = cbind(c(0, 1), c(0, 3)), three = spread[1:3, ],
       four = spread[1:4, ], five = spread[1:5, ])
}

# The most cores a test may take: 2 where the check limits them
# (_R_CHECK_LIMIT_CORES_, as CRAN's does), else this machine's.
test_cores <- function() {
  limit <- Sys.getenv("_R_CHECK_LIMIT_CORES_", "")
  if (nzchar(limit) && limit != "false") 2L else parallel::detectCores()
}
