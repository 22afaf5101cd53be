\name{predict.tolvane}
\alias{predict.tolvane}
\alias{outlyingness}
\title{Projection Depth and Outlyingness of Further Points}
\description{
  Depth (or outlyingness) of further points with respect to a fitted
  sample, in the depth the fit holds: for the exact depth over all
  directions (the default of \code{\link{tolvane}}), one call of
  \code{tolvane_exact_points} for all points against the exact table, a
  few microseconds per point, in calls of about half a second; for the
  depth over the critical directions
  (\code{tolvane(data, directions = "critical")}), one call of the library
  routine \code{pdpoint_} per point against the sample's critical direction
  table.
}
\usage{
\method{predict}{tolvane}(object, newdata, type = c("depth", "outlyingness"),
        cores = getOption("Tolvane.cores", 1), cl = NULL, \dots)

outlyingness(fit, newdata, cores = getOption("Tolvane.cores", 1), cl = NULL)
}
\arguments{
  \item{object, fit}{an object of class \code{"tolvane"}, from
    \code{\link{tolvane}}.}
  \item{newdata}{the points to rate: a two-column numeric matrix or data
    frame, or a single point as a numeric vector of length 2. Columns (or
    the vector's elements) with names are matched by name to the sample's
    coordinates, as \code{\link{predict.lm}} finds its variables: other
    columns are left aside, and a missing name is an error that names it.
    Unnamed points are taken in the sample's order. For a fit from a
    formula, the formula is evaluated in \code{newdata}. When missing, the
    depths of the sample points are returned, as by
    \code{\link[=fitted.tolvane]{fitted}}.}
  \item{type}{\code{"depth"}, or \code{"outlyingness"}: for an exact fit
    the library's own outlyingness (\code{Inf} where the depth is 0); over
    the critical directions, whose routines give the depth only,
    \eqn{1 / depth - 1}, which keeps a relative precision of about
    \eqn{2u / O} only (\eqn{u = 2^{-53}}; an outlyingness below about
    \eqn{10^{-16}} comes back as 0). Any other value is an error.}
  \item{cores}{from 1 to the machine's number of cores (the option
    \code{Tolvane.cores} sets the default). For a fit over the critical
    directions, the number of worker processes to spread the points over,
    with the \pkg{parallel} package: forked processes where the platform
    has them, a socket cluster otherwise; with more than one core no
    progress bar is shown (see Long predictions). For an exact fit, the
    threads of the library's calls in this process. With \code{cl}, the
    threads in each worker of the cluster (1 unless given), for an exact
    fit. The results are the same bit for bit whatever the number of
    cores.}
  \item{cl}{\code{NULL}, to rate the points in this R session; a cluster
    from \code{\link[parallel]{makePSOCKcluster}} (on this machine or
    several hosts) or \code{\link[parallel]{makeCluster}}, whose workers
    share the points; or \code{"future"} for the workers of the current
    \code{future::plan()}, where the package \pkg{future} is installed.
    See Cores and clusters in \code{\link{tolvane}}.}
  \item{\dots}{unused.}
}
\details{
  For an exact fit, the outlyingness of a further point is the supremum of
  the ratio \eqn{|projection - median| / MAD} over all directions: its
  largest ratio over the rows of the exact table, which hold the median and
  the MAD where they change. A further point that coincides with a sample
  point gets that point's fitted depth, bit for bit.

  Over the critical directions, the outlyingness of a further point is the largest ratio
  \eqn{|projection - median| / MAD} over the pair normals of the sample and
  the normals of the lines through the point and each sample point
  (evaluated afresh on the sample), and the rows of the critical direction
  table (with the table's median and scale). Its depth is
  \eqn{1 / (1 + outlyingness)}: the depth over these directions, whose
  outlyingness is not the supremum over all directions (that can be
  larger). A further point that coincides with a sample point is rated like
  any other point, and its depth can differ slightly from that point's
  fitted depth. \code{outlyingness(fit)} gives the sample points'
  outlyingness, computed from their depths over the critical directions
  and the library's own for an exact fit.

  Over the critical directions each point costs one library call of a few milliseconds at n = 272
  (growing roughly with \eqn{n^2}), and each worker needs about
  \eqn{78 n^2} bytes of memory besides the fitted object. A forked worker
  starts at the size of this R process and under its address-space limit
  (\code{ulimit -v}), so each worker's share is checked against what is left
  of that limit before any worker starts, and again before each call.
  \code{newdata} must be numeric and finite, with coordinates at most
  \eqn{10^{150}} in absolute value; the fitted object is checked
  for alterations (such as a table whose columns do not hold \eqn{2 n^2}
  values) before any library call.
}
\section{Long predictions}{
  With \code{cores = 1}, a prediction estimated to take more than about 2
  seconds (from the sample size and the number of points) shows a text
  progress bar (\code{\link[utils]{txtProgressBar}}, on standard error) that
  advances with each point: in an interactive session, unless
  \code{options(Tolvane.progress = FALSE)}; set it to \code{TRUE} to show
  the bar in any session. With more than one core the workers run their
  shares at once and no bar is shown. R regains control between the points'
  library calls, so Ctrl-C stops a prediction once the point at hand is
  rated (its worker processes, with more than one core, are ended). For an
  exact fit the points are rated in library calls of about half a second
  each, with a bar over them when the whole is estimated at more than
  about 2 seconds, so that Ctrl-C and \code{\link{setTimeLimit}} stop the
  work within about half a second and leave R usable. The bar
  does not change the depths. \code{\link{depth_grid}} and the contours
  rate their grid in the same way.
}
\value{
  A numeric vector of depths (or outlyingness), one per point of
  \code{newdata}, in its order.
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
  \code{\link{tolvane}}, \code{\link{projection_depth}},
  \code{\link{depth_grid}}, \code{\link{outliers}}, \code{\link{ddplot}}.
}
\examples{
fit <- tolvane(faithful[1:40, ])
predict(fit, c(3.5, 70))
predict(fit, data.frame(waiting = c(70, 50), eruptions = c(3.5, 2)))
predict(fit, c(3.5, 70), type = "outlyingness")
head(outlyingness(fit))
\donttest{
predict(fit, faithful[41:50, ], cores = 2)
}
}
\keyword{multivariate}
\keyword{nonparametric}
