\name{outliers}
\alias{outliers}
\title{Sample Points Below a Depth Cutoff}
\description{
  The sample points whose depth is below a cutoff, with their rows and
  depths: the points that the projection depth flags as outlying.
}
\usage{
outliers(fit, cutoff = 1 / (1 + sqrt(qchisq(0.975, 2)) / qnorm(0.75)))
}
\arguments{
  \item{fit}{an object of class \code{"tolvane"}, from \code{\link{tolvane}}.}
  \item{cutoff}{a depth above 0 and at most 1; points of smaller depth are
    returned. It is a depth, not a quantile or a probability: a cutoff of
    0.975 flags every point less deep than 0.975, as a rule all of them.}
}
\details{
  The default cutoff, about 0.199, is the depth that a point at the 97.5
  percent quantile of the Mahalanobis distance has under a bivariate normal
  distribution. Along any direction the projected normal has MAD
  \eqn{\Phi^{-1}(3/4) \sigma = 0.6745 \sigma}{qnorm(0.75) sigma} (the MAD is
  taken raw, unscaled), so the outlyingness of a point is its Mahalanobis
  distance \eqn{d} divided by \eqn{\Phi^{-1}(3/4)}{qnorm(0.75)}, and
  \eqn{d^2} follows a \eqn{\chi^2_2}{chi-squared} distribution with two
  degrees of freedom. The cutoff is therefore
  \eqn{1 / (1 + \sqrt{\chi^2_{2; 0.975}} / \Phi^{-1}(3/4))}{1 / (1 +
  sqrt(qchisq(0.975, 2)) / qnorm(0.75))}: about 2.5 percent of a normal
  sample falls below it. This is the Stahel--Donoho outlier rule in the
  depth's terms. A cutoff that flags more than half of the sample (one above
  its median depth) gets a warning: an outlier rule flags few points.

  Two cautions. For a fit over the critical directions
  (\code{directions = "critical"}) the outlyingness is the largest ratio
  over the directions derived from the sample, not the supremum over all
  directions, so it can be smaller than the exact one and the depth larger:
  fewer points fall below the cutoff than the normal theory says. (The
  exact depth, the default, takes the supremum.) And a sample that is far
  from normal (several clusters, long tails) has many points of low depth
  that are not outliers in any useful sense: the depth measures every point
  from one centre, between the two clusters of \code{faithful}, so the
  default cutoff flags 23 of its 272 eruptions, 21 of them among the 97
  short ones, the smaller cluster (whose depths run from 0.18 to 0.32). See
  the vignette for a contaminated example.
}
\value{
  A data frame with one row per point below the cutoff, in sample order,
  named by its row in the data given to \code{\link{tolvane}}: its position
  \code{index} there, its two coordinates and its \code{depth}.
}
\references{
  Zuo, Y. and Serfling, R. (2000). General notions of statistical depth
  function. \emph{The Annals of Statistics}, \bold{28}(2), 461--482.

  Zuo, Y. (2003). Projection-based depth functions and associated medians.
  \emph{The Annals of Statistics}, \bold{31}(5), 1460--1490.

  Stahel, W. A. (1981). \emph{Robuste Schätzungen: infinitesimale
  Optimalität und Schätzungen von Kovarianzmatrizen}. PhD thesis, ETH
  Zürich. Donoho, D. L. (1982). \emph{Breakdown properties of multivariate
  location estimators}. Qualifying paper, Harvard University. (The
  Stahel--Donoho outlyingness.)
}
\seealso{
  \code{\link{tolvane}}, \code{\link{deepest}},
  \code{\link[=as.data.frame.tolvane]{as.data.frame}},
  \code{\link{outlyingness}}, \code{\link{ddplot}}.
}
\examples{
# a correlated normal sample of 100 points (normal scores, so that it is
# the same everywhere) and three points planted away from it: the planted
# 101 to 103 are found, and one point of the rim of the normal cloud
u <- qnorm(((1:100) - 0.5) / 100)
clean <- cbind(x = u, y = 0.6 * u + 0.8 * u[(37 * (1:100)) \%\% 100 + 1])
outliers(tolvane(rbind(clean, c(4, -4), c(-5, 5), c(6, 6))))

# two clusters: the rim of the smaller one falls below the cutoff
nrow(outliers(tolvane(faithful)))
}
\keyword{multivariate}
\keyword{robust}
