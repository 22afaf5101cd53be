# The exact fit of one sample in one R process against the same fit over a
# cluster of local socket workers, side by side, and the tables compared
# bit for bit.
#   Rscript bench/cluster_fit.R [n] [workers]      (defaults 30000 and 4)
# with the package installed (R CMD INSTALL .) where R_LIBS points.
library(Tolvane)
args <- as.numeric(commandArgs(trailingOnly = TRUE))
n <- if (length(args) >= 1) args[1] else 30000
workers <- if (length(args) >= 2) args[2] else 4
options(Tolvane.progress = FALSE)

# A Gaussian sample from a fixed recurrence (no RNG of R's), Box-Muller.
k <- seq_len(n)
u1 <- (k * 0.6180339887498949) %% 1
u2 <- (k * 0.7548776662466927) %% 1
radius <- sqrt(-2 * log(1 - u1))
sample <- cbind(radius * cos(2 * pi * u2), radius * sin(2 * pi * u2))

elapsed <- function(expr) system.time(expr)[["elapsed"]]
cl <- parallel::makePSOCKcluster(workers)
invisible(parallel::clusterCall(cl, .libPaths, .libPaths()))
here <- elapsed(one <- tolvane(sample))
over <- elapsed(spread <- tolvane(sample, cl = cl))
parallel::stopCluster(cl)
same <- identical(one$table, spread$table) && identical(one$depth, spread$depth)
cat(sprintf("n = %d, %d table rows: one process %.1f s, %d local socket workers %.1f s, ",
            n, nrow(one$table), here, workers, over),
    sprintf("%.2fx; the same table and depths: %s\n", here / over, same), sep = "")
