# Depths of the Old Faithful eruptions (duration, waiting time), from R
# through the shared library.
args <- commandArgs(trailingOnly = TRUE)
dyn.load(args[1])
x <- faithful$eruptions
y <- faithful$waiting
n <- length(x)
rows <- 2 * n^2
fit <- .C("pdsample_", x = x, y = y, n = n, dep = double(n),
          med = double(rows), mad = double(rows), angle = double(rows))
cat(sprintf("Projection depth of the %d points of 'faithful' over their critical directions\n\n", n))
top <- order(fit$dep, decreasing = TRUE)[1:5]
print(data.frame(eruptions = x[top], waiting = y[top], depth = fit$dep[top]), row.names = FALSE)
cat("\nSummary of the depths:\n")
print(summary(fit$dep))
