\name{stahel_donoho}
\alias{stahel_donoho}
\alias{print.stahel_donoho}
\alias{summary.stahel_donoho}
\alias{print.summary.stahel_donoho}
\alias{plot.stahel_donoho}
\title{Stahel-Donoho Estimate of Location and Scatter from the Exact Outlyingness}
\description{
  The weighted mean and covariance of the sample, each point weighted by
  its exact projection outlyingness: the Stahel--Donoho estimator, with the
  weights of \pkg{rrcov}'s \code{CovSde} by default, or a smooth weight of
  the depth from the projection-depth literature.
}
\usage{
stahel_donoho(fit, weight = c("sde", "depth"), tune = 0.95, k = 3)

\method{print}{stahel_donoho}(x, digits = getOption("digits") - 3, \dots)

\method{summary}{stahel_donoho}(object, \dots)

\method{plot}{stahel_donoho}(x, which = "dd", main = "Distance-Distance Plot",
     xlab = "Mahalanobis distance", ylab = "Robust distance", id.n = NULL, \dots)
}
\arguments{
  \item{fit}{an exact fit from \code{\link{tolvane}} (the default,
    \code{directions = "all"}).}
  \item{weight}{\code{"sde"} for the weights of \code{CovSde}, or
    \code{"depth"} for the depth weights of Zuo, Cui and He (2004); see
    Details.}
  \item{tune}{for \code{weight = "sde"}: the cutoff is
    \eqn{c = \sqrt{\chi^2_{2; tune}}}{c = sqrt(qchisq(tune, 2))}, as
    \code{CovSde}'s argument of that name.}
  \item{k}{for \code{weight = "depth"}: the steepness \eqn{K} of the weight.}
  \item{x, object}{an object of class \code{"stahel_donoho"}.}
  \item{digits}{significant digits to print.}
  \item{which}{the plot: \code{"dd"}, the distance-distance plot.}
  \item{main, xlab, ylab}{its title and axis labels.}
  \item{id.n}{how many of the points of largest robust distance to label;
    by default those beyond the cutoff.}
  \item{\dots}{for \code{plot}, graphical parameters of the points;
    otherwise unused.}
}
\details{
  The outlyingness of each sample point is its exact outlyingness over all
  directions (see \code{\link{tolvane}}) with the MAD scaled to consistency
  at the normal: the raw MAD divided by \code{qnorm(0.75)}, so
  \eqn{r_i = O_i \Phi^{-1}(3/4)}{r_i = O_i qnorm(0.75)}, where \eqn{O_i} is
  the outlyingness over the raw MAD. For a fit with
  \code{mad = "high_breakdown"} the factor is the normal quantile that its
  rank \eqn{k = \lfloor (n + 3) / 2 \rfloor}{k = floor((n + 3) / 2)} of n
  absolute deviations estimates, \code{qnorm(1/2 + k / (2 n))}, as
  \code{CovSde} takes it (from Abramowitz and Stegun's approximation 26.2.23,
  within 4.5e-4), so that the estimate is the one \code{CovSde} approximates
  by its directions; it needs at least 4 points. For a bivariate normal
  sample \eqn{r_i} is then about the Mahalanobis distance of the point.

  With \code{weight = "sde"} (the default), the weight of \code{CovSde}:
  \eqn{w_i = 1} for \eqn{r_i \le 0.8 c}, \eqn{w_i = 0} for \eqn{r_i \ge c},
  and \eqn{w_i = 1 - 3 v^2 + 2 v^3} with
  \eqn{v = ((r_i / c)^2 - 0.64) / 0.36}{v = ((r_i / c)^2 - 0.64) / 0.36}
  between, a cubic in \eqn{(r_i / c)^2} that meets 1 and 0 smoothly at both
  ends, as \code{CovSde} weighs (its weights match this form to 7e-14 on
  its own outlyingness), where \eqn{c = \sqrt{\chi^2_{2; 0.95}}}{c = sqrt(qchisq(0.95, 2))}
  = 2.448 by default. The location is
  \eqn{\sum w_i z_i / \sum w_i}; the scatter is
  \eqn{\sum w_i^2 (z_i - m)(z_i - m)^T / \sum w_i^2}, with the weights
  squared, rescaled by the median of the squared Mahalanobis distances of
  the sample under it (what \code{\link{mahalanobis}} returns) over
  \eqn{\chi^2_{2; 0.5}}{qchisq(0.5, 2)}, so that it is consistent at the
  normal.

  With \code{weight = "depth"}, the weight of the depth \eqn{D_i} of Zuo,
  Cui and He (2004): \eqn{w_i = 1} for \eqn{D_i \ge C} and
  \eqn{w_i = (e^{-K (1 - D_i / C)^2} - e^{-K}) / (1 - e^{-K})}{w_i =
  (exp(-K (1 - D_i / C)^2) - exp(-K)) / (1 - exp(-K))} below, where \eqn{C}
  is the median depth of the sample and \eqn{K} = \code{k}: smooth, 1 for
  the deeper half and falling to 0 at depth 0. The location is the weighted
  mean; the scatter is the covariance weighted by \eqn{w_i} (Zuo and Cui,
  2005), rescaled to consistency in the same way.

  The estimate is affine equivariant, as the exact outlyingness is affine
  invariant. It will not equal \code{CovSde}'s, which approximates the
  outlyingness by the supremum over the normals of lines through pairs of
  points (\code{nsamp = 0}: all pairs) and takes the MAD at ranks one above
  the usual ones (137 and 138 of 272 for \code{faithful}). Measured on
  \code{faithful}: \code{CovSde(nsamp = 0)} differs from this estimate by
  0.2 percent of a standard deviation in location and about 2 percent in
  scatter, and takes about
  1.25 s, where the exact outlyingness of the sample comes with the fit
  (about 0.03 s) and the estimate from it in a millisecond.

  The library computes the weights, the estimate and the distances
  (\code{tolvane_exact_stahel_donoho}), so the Python package gives the same
  bits. The robust distance of a point is the square root of its
  Mahalanobis distance from the estimate; \code{summary} adds the
  correlation, the scatter's eigenvalues, the distances' quartiles and the
  points beyond \eqn{\sqrt{\chi^2_{2; 0.975}}}{sqrt(qchisq(0.975, 2))} =
  2.716; \code{plot} draws the distance-distance plot of Rousseeuw and van
  Zomeren (1990) as \pkg{rrcov} draws it: each point's robust distance
  against its classical Mahalanobis distance (from the sample mean and
  covariance), lines at that cutoff, the identity dotted, and the points
  beyond the cutoff labelled by their row names.

  Points of depth 0 (off a line that holds more than half of the sample)
  have infinite outlyingness and weight 0. When the points of positive
  weight lie on one line the scatter is singular: it is returned without
  the rescaling, with a warning. When every weight is 0 there is no
  estimate, and an error says so. A fit over the critical directions is
  refused with an error that names \code{directions = "all"}.
}
\value{
  An object of class \code{"stahel_donoho"}, a list with
  \item{center}{the location, named as the sample's coordinates.}
  \item{cov}{the \eqn{2 \times 2}{2 x 2} scatter matrix.}
  \item{weights}{the weight of each sample point.}
  \item{outlyingness}{each point's outlyingness \eqn{r_i} with the
    consistent MAD.}
  \item{distances}{each point's robust distance.}
  \item{classical}{each point's Mahalanobis distance from the sample mean
    and covariance (\code{NA} where that covariance is singular).}
  \item{weight}{\code{"sde"} or \code{"depth"}.}
  \item{cutoff}{\eqn{c} for \code{"sde"}, the median depth \eqn{C} for
    \code{"depth"}.}
  \item{singular}{whether the scatter is singular (and not rescaled).}
  \item{n}{the sample size.}
  \item{row.names}{the sample's row names, which label the plot.}
}
\references{
  Stahel, W. A. (1981). \emph{Robuste Schätzungen: infinitesimale
  Optimalität und Schätzungen von Kovarianzmatrizen}. PhD thesis, ETH
  Zürich.

  Donoho, D. L. (1982). \emph{Breakdown properties of multivariate
  location estimators}. Qualifying paper, Harvard University.

  Maronna, R. A. and Yohai, V. J. (1995). The behavior of the
  Stahel--Donoho robust multivariate estimator. \emph{Journal of the
  American Statistical Association}, \bold{90}(429), 330--341.

  Zuo, Y., Cui, H. and He, X. (2004). On the Stahel--Donoho estimator and
  depth-weighted means of multivariate data. \emph{The Annals of
  Statistics}, \bold{32}(1), 167--188.

  Zuo, Y. and Cui, H. (2005). Depth weighted scatter estimators.
  \emph{The Annals of Statistics}, \bold{33}(1), 381--413.

  Rousseeuw, P. J. and van Zomeren, B. C. (1990). Unmasking multivariate
  outliers and leverage points. \emph{Journal of the American Statistical
  Association}, \bold{85}(411), 633--639.

  Todorov, V. and Filzmoser, P. (2009). An object-oriented framework for
  robust multivariate analysis. \emph{Journal of Statistical Software},
  \bold{32}(3), 1--47. (The \pkg{rrcov} package and its \code{CovSde}.)
}
\seealso{\code{\link{depth_trimmed_mean}}, \code{\link{tolvane}},
  \code{\link{outliers}}.}
\examples{
fit <- tolvane(faithful)
sde <- stahel_donoho(fit)
sde
stahel_donoho(fit, weight = "depth")$center
# the points it leaves out
head(faithful[sde$weights == 0, ])
summary(sde)
plot(sde)
}
\keyword{multivariate}
\keyword{robust}
