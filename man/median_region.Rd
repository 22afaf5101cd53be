\name{median_region}
\alias{median_region}
\alias{print.tolvane_median_region}
\alias{plot.tolvane_median_region}
\title{Bootstrap Confidence Region of the Projection Median or the
  Stahel-Donoho Location}
\description{
  The bootstrap confidence region of Yeh and Singh (1997) for the
  projection median of an exact fit, or for its Stahel-Donoho location:
  the exact depth region, with respect to \code{B} bootstrap estimates,
  that holds a share \code{level} of them; for the Stahel-Donoho estimate
  also percentile intervals of its scatter's entries.
}
\usage{
median_region(fit, level = 0.95, B = 1000, seed = 1,
              cores = getOption("Tolvane.cores", 1),
              estimator = c("median", "stahel_donoho"), weight = c("sde", "depth"),
              tune = 0.95, k = 3)

\method{print}{tolvane_median_region}(x, digits = getOption("digits") - 3, \dots)
\method{plot}{tolvane_median_region}(x, main = NULL, xlab = NULL, ylab = NULL,
     sample = TRUE, \dots)
}
\arguments{
  \item{fit}{an exact fit from \code{\link{tolvane}}.}
  \item{level}{the confidence level, above 0 and below 1.}
  \item{B}{the number of bootstrap resamples, a whole number.}
  \item{seed}{a whole number of 32 bits: the resamples are drawn by the
    library's own generator (splitmix64), not by R's, so that a seed gives
    the same region in R and Python, on every platform, for every number of
    \code{cores}.}
  \item{cores}{threads over which the resamples' exact fits are spread; the
    result is the same bit for bit whatever the count.}
  \item{estimator}{\code{"median"}: the projection median
    (\code{\link{depth_median}}); \code{"stahel_donoho"}: the location of
    the Stahel-Donoho estimate (\code{\link{stahel_donoho}}).}
  \item{weight, tune, k}{the Stahel-Donoho estimate's weight function and
    its arguments, as \code{\link{stahel_donoho}} takes them; unused for
    the median.}
  \item{x}{a \code{"tolvane_median_region"} object.}
  \item{digits}{significant digits printed.}
  \item{main, xlab, ylab}{the plot's title and axis labels.}
  \item{sample}{whether the plot shows the sample's points.}
  \item{\dots}{passed to \code{\link{plot}} for the plot; unused by print.}
}
\details{
  Each resample draws n of the sample's n points with replacement; its
  projection median, or its Stahel-Donoho estimate from its own exact
  outlyingness, is found from the exact fit of the resample, duplicated
  points and all, in one library call for all resamples
  (\code{tolvane_exact_resamples}, \code{tolvane_exact_sd_resamples}).
  The bootstrap locations are then fitted exactly themselves, and the
  region is their depth region of coverage \code{level} (see
  \code{\link{depth_region}}): a convex polygon that holds at least that
  share of them. A resample whose depths are all 0 (possible for samples of
  very few distinct points) has no median, and one whose weights are all 0
  no Stahel-Donoho estimate: it is left out, and \code{undefined} counts
  them. Where more than half of the bootstrap locations lie on a line or at
  one point (as for a sample with ties in a coordinate), those off it have
  depth 0 among them: a warning says so, and the region lies on that line
  or is that point; a \code{level} that would need the locations of depth 0
  is an error that says which levels can be given.

  The percentile interval of a scatter entry runs between the quantiles
  \eqn{(1 - level)/2} and \eqn{(1 + level)/2} of its bootstrap values
  (interpolated as \code{quantile(type = 7)} does), over the resamples whose
  scatter is not singular (their points of positive weight on a line;
  \code{singular} counts them).
}
\value{
  An object of class \code{"tolvane_median_region"}: a list with
  \code{region} (the polygon's vertices, counterclockwise, one a row),
  \code{level}, \code{depth} (the depth level of the region among the
  bootstrap locations), \code{B}, \code{seed}, \code{estimator},
  \code{locations} (a \code{B} x 2 matrix, \code{NA} for a resample
  without an estimate), \code{undefined}, \code{center} (the sample's
  projection median or Stahel-Donoho location) and \code{sample}; for
  \code{"stahel_donoho"} also \code{scatters} (a \code{B} x 3 matrix of
  the bootstrap scatters' variances and covariance, \code{NA} where
  singular), \code{intervals} (their percentile intervals, a 3 x 2 matrix)
  and \code{singular}.
}
\references{
  Yeh, A. B. and Singh, K. (1997). Balanced confidence regions based on
  Tukey's depth and the bootstrap. \emph{Journal of the Royal Statistical
  Society B} 59, 639--652.
}
\seealso{\code{\link{depth_median}}, \code{\link{stahel_donoho}},
  \code{\link{depth_region}}}
\examples{
fit <- tolvane(faithful)
region <- median_region(fit, level = 0.9, B = 200)
region
plot(region)
sd <- median_region(fit, level = 0.9, B = 200, estimator = "stahel_donoho")
sd$intervals
plot(sd)
}
