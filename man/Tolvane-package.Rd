\name{Tolvane-package}
\alias{Tolvane-package}
\alias{Tolvane}
\docType{package}
\title{Exact Bivariate Projection Depth}
\description{
  Projection depth of points in the plane with respect to a bivariate
  sample. Along a direction \eqn{u}, the location of the sample is the
  median of its projections and the scale their median absolute deviation
  (MAD, taken unscaled). The outlyingness of a point is the supremum of the
  ratio \eqn{|projection - median| / MAD} over \emph{all} directions, and
  its depth is \eqn{1 / (1 + outlyingness)}, between 0 and 1: the
  projection depth as the literature defines it, computed exactly. This is
  what every function gives by default (\code{directions = "all"}).

  An angular sweep with exact geometric decisions finds the directions where
  the median's or the MAD's defining points change (the \emph{exact
  table}, about 3.9n to 4.6n rows); the supremum is attained at one of
  them, so the outlyingness of any point is the largest ratio over the
  table's rows, a convex piecewise-linear function of the point. Hence its
  depth regions are convex polygons and its deepest location solves a
  linear program, both computed exactly (\code{\link{depth_region}},
  \code{\link{depth_median}}, \code{\link{bagplot}}), and the exact
  outlyingness of the sample weights the Stahel--Donoho estimator
  (\code{\link{stahel_donoho}}).

  The second method, \code{directions = "critical"}, gives the depth over a
  finite set of \emph{critical directions derived from the sample}: halving
  directions through every sample point and through every ordered pair of
  sample points, and the normals of the lines through pairs of points (for
  a further point, also the normals of the lines through it and each
  sample point), with a fallback where a MAD is exactly 0. Its outlyingness
  is the maximum over these directions, not the supremum, so its depth can
  be higher than the exact one. It is what the package's four original
  routines compute, bit for bit as they always have. Neither method searches
  numerically or draws random directions: results are deterministic, the
  same bit for bit on every run and whatever the number of cores.
}
\details{
  \tabular{ll}{
    \code{\link{tolvane}} \tab fits a sample: depth of every sample point and the exact table (or the critical direction table) \cr
    \code{\link[=predict.tolvane]{predict}} \tab depth of further points against a fitted sample \cr
    \code{\link{projection_depth}} \tab both in one call \cr
    \code{\link{deepest}} \tab the deepest sample point(s) \cr
    \code{\link{outliers}} \tab the sample points below a depth cutoff \cr
    \code{\link{outlyingness}} \tab outlyingness instead of depth \cr
    \code{\link[=as.data.frame.tolvane]{as.data.frame}} \tab the sample with its depths \cr
    \code{\link{depth_grid}}, \code{\link{depth_contours}} \tab depths over a grid, and their contour lines \cr
    \code{\link[=plot.tolvane]{plot}}, \code{autoplot} \tab the sample over depth bands, with labelled depth contours \cr
    \code{\link{ddplot}} \tab the DD-plot of two samples \cr
    \code{\link{depth_region}}, \code{\link{region_areas}},
      \code{\link{scale_curve}} \tab exact depth regions as polygons, their
      areas and the scale curve \cr
    \code{\link{depth_median}} \tab the projection median, the deepest
      location \cr
    \code{\link{bagplot}} \tab the bagplot: bag, fence, loop and the points
      outside \cr
    \code{\link{stahel_donoho}}, \code{\link{depth_trimmed_mean}} \tab
      location and scatter weighted by the exact outlyingness \cr
  }
  The computations run in two small C++ libraries shipped with the package,
  which also build without R; the package calls them through
  \code{\link{.C}} on registered routines. The
  exact depth comes from \code{TolvaneExact}: fitting n points takes time
  growing about as \eqn{n \log n} and memory with n (0.01 to 0.02 s for
  n = 272, 0.03 s for n = 1000, 0.4 s for \eqn{10^4}, 6 s for \eqn{10^5}
  on one thread), and a further point costs a few microseconds. The depth
  over the critical directions comes from the four routines of
  \code{Tolvane} (\code{pdsample_}, \code{pdpoint_}): fitting takes time
  growing with \eqn{n^3} and memory with \eqn{n^2} (the critical direction
  table holds \eqn{6 n^2} doubles), and each further point one more call of
  a few milliseconds at n = 272, for samples of up to 11585 points; the
  exact depth takes any sample that fits in memory.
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
\seealso{\code{\link{tolvane}}, \code{\link{projection_depth}}, and the
  vignette: \code{vignette("Tolvane")}.}
\examples{
fit <- tolvane(faithful[1:40, ])
fit
predict(fit, c(3.5, 70))
deepest(fit)
}
\keyword{package}
\keyword{multivariate}
\keyword{nonparametric}
