\name{depth_test}
\alias{depth_test}
\title{Two-Sample Depth Rank Tests}
\description{
  Permutation tests of two bivariate samples on their exact projection
  depths: Liu and Singh's (1993) quality index Q, for a difference in
  location or a larger scale of \code{y}, the Wilcoxon rank sum of
  \code{y}'s depths in the pooled sample, and a comparison of the two
  samples' scale curves (Liu, Parelius and Singh 1999), both for a larger
  scale of \code{y}.
}
\usage{
depth_test(x, y, statistic = c("Q", "wilcoxon", "scale_curve"),
           permutations = 1000, seed = 1, cores = getOption("Tolvane.cores", 1))
}
\arguments{
  \item{x, y}{the two samples, each a two-column numeric matrix or data
    frame (columns matched by name when both have names).}
  \item{statistic}{\code{"Q"}: the share of pairs of a point \eqn{X} of
    \code{x} and a point \eqn{Y} of \code{y} with
    \eqn{D(X) \le D(Y)}, depths with respect to \code{x}; 1/2 under the
    null hypothesis, small where \code{y} is shifted or more spread.
    \code{"wilcoxon"}: the sum \eqn{W} of the ranks (mid-ranks for ties) of
    \code{y}'s depths among all depths with respect to the pooled sample;
    small where \code{y} is more spread.
    \code{"scale_curve"}: \eqn{\log(A_x / A_y)}, where \eqn{A_x} is the mean
    area of \code{x}'s depth regions that hold the shares 0.05, 0.10,
    \dots, 1 of it (see \code{\link{scale_curve}}), the area under its
    scale curve, each sample fitted on its own, and \eqn{A_y} the same of
    \code{y}; 0 under the null hypothesis, small where \code{y} is more
    spread. A scale change of \code{y} by a factor \eqn{s} gives
    \eqn{-2 \log s}. A share that needs points of depth 0 (too few
    points, or most of them on a line) has an infinite area; where both
    means are 0 or both infinite the statistic is 0.}
  \item{permutations}{a whole number: every split of the pooled sample
    into samples of the sizes of \code{x} and \code{y} is counted where
    there are at most this many splits; otherwise this many splits are
    drawn at random, and the observed split counts among them.}
  \item{seed}{a whole number of 32 bits for the random splits, drawn by the
    library's own generator, not by R's.}
  \item{cores}{threads for the splits' exact fits; every count gives the
    same result.}
}
\details{
  The p-value is one-sided: the share of the splits counted whose statistic
  is at most the observed one (with Q, every split refits the first sample
  exactly). Both tests and all their fits run in one library call
  (\code{tolvane_exact_rank_test}); with \code{"scale_curve"} every split
  refits both samples and finds their regions at the 20 shares.
}
\value{
  An object of class \code{"htest"} with \code{statistic} (Q, W or the
  log area ratio), \code{p.value}, \code{null.value} (1/2, W's mean
  under the null, or 0),
  \code{alternative} (\code{"less"}), \code{parameter} (the splits
  counted), \code{method} and \code{data.name}.
}
\references{
  Liu, R. Y. and Singh, K. (1993). A quality index based on data depth and
  multivariate rank tests. \emph{Journal of the American Statistical
  Association} 88, 252--260.

  Liu, R. Y., Parelius, J. M. and Singh, K. (1999). Multivariate analysis
  by data depth: descriptive statistics, graphics and inference.
  \emph{The Annals of Statistics} 27, 783--858.
}
\examples{
x <- faithful[faithful$eruptions > 3, ][1:30, ]
y <- faithful[faithful$eruptions > 3, ][31:60, ]
depth_test(x, y, permutations = 200)
depth_test(x, y, statistic = "wilcoxon")
depth_test(x, y, statistic = "scale_curve", permutations = 200)
}
