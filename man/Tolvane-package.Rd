\name{Tolvane-package}
\alias{Tolvane-package}
\alias{Tolvane}
\docType{package}
\title{Bivariate Projection Depth over Directions Derived from the Sample}
\description{
  Projection depth of points in the plane with respect to a bivariate
  sample. Along a direction \eqn{\theta}, the location of the sample is the
  median of its projections and the scale their median absolute deviation
  (MAD, taken unscaled; a fallback replaces a MAD of exactly 0). The
  outlyingness of a point is the largest ratio
  \eqn{|projection - median| / MAD} over a finite set of \emph{critical
  directions derived from the sample}: halving directions through every
  sample point and through every ordered pair of sample points, and the
  normals of the lines through pairs of points (for a further point, also
  the normals of the lines through it and each sample point). Its depth is
  \eqn{1 / (1 + outlyingness)}, between 0 and 1.

  The directions are not searched numerically and no random directions are
  drawn: results are deterministic, the same bit for bit on every run and
  whatever the number of cores. The result is the depth over these critical
  directions: the outlyingness is their maximum, not the supremum over all
  directions, which can be larger (so the depth reported here can be higher
  than the depth over all directions). The exact depth over all directions is
  the second method: \code{tolvane(data, directions = "all")}.
}
\details{
  \tabular{ll}{
    \code{\link{tolvane}} \tab fits a sample: depth of every sample point and
      the critical direction table \cr
    \code{\link[=predict.tolvane]{predict}} \tab depth of further points
      against a fitted sample \cr
    \code{\link{projection_depth}} \tab both in one call \cr
    \code{\link{deepest}} \tab the deepest sample point(s) \cr
    \code{\link{outliers}} \tab the sample points below a depth cutoff \cr
    \code{\link{outlyingness}} \tab outlyingness instead of depth \cr
    \code{\link[=as.data.frame.tolvane]{as.data.frame}} \tab the sample
      with its depths \cr
    \code{\link{depth_grid}}, \code{\link{depth_contours}} \tab depths over a
      grid, and their contour lines \cr
    \code{\link[=plot.tolvane]{plot}}, \code{autoplot} \tab the sample
      coloured by depth, with depth contours \cr
    \code{\link{ddplot}} \tab the DD-plot of two samples \cr
  }
  The computations run in a small C++ library shipped with the package,
  which uses nothing of R's API; R calls its routines \code{pdsample_} and
  \code{pdpoint_} through \code{\link{.C}}. Fitting n points takes time
  growing with \eqn{n^3} and memory with \eqn{n^2} (the critical direction
  table holds \eqn{6 n^2} doubles); each further point costs one more call
  of a few milliseconds at n = 272 on a current machine (growing roughly
  with \eqn{n^2}). The library supports samples of up to 11585 points.

  The exact depth over all directions runs in a second library shipped with
  the package, \code{TolvaneExact} (routines \code{tolvane_exact_sample} and
  \code{tolvane_exact_points}): an angular sweep with exact geometric
  decisions finds the directions that can hold the supremum, in time growing
  with \eqn{n^2 \log n} and memory with n; a further point then costs a few
  microseconds.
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
