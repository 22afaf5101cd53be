\name{projection_depth}
\alias{projection_depth}
\title{Projection Depth of Points with Respect to a Sample}
\description{
  The one-call form: fits \code{data} with \code{\link{tolvane}} and rates
  the points \code{x} against it with
  \code{\link[=predict.tolvane]{predict}}. The argument order (the points to
  rate, then the sample) is the one of other data-depth packages.
}
\usage{
projection_depth(x, data, cores = getOption("Tolvane.cores", 1),
                 directions = c("all", "critical"), cl = NULL,
                 mad = c("median", "high_breakdown"))
}
\arguments{
  \item{x}{the points to rate: a two-column numeric matrix or data frame,
    or a single point as a numeric vector of length 2.}
  \item{data}{the sample: a two-column numeric matrix or data frame.}
  \item{cores}{threads for the exact fit (see \code{\link{tolvane}}), and
    for rating the points what \code{\link[=predict.tolvane]{predict}}
    takes.}
  \item{cl}{\code{NULL}, a cluster from \pkg{parallel} or \code{"future"}:
    the workers that rate the points; see
    \code{\link[=predict.tolvane]{predict}}.}
  \item{directions}{\code{"all"} (the default) for the exact depth over all
    directions, or \code{"critical"} for the depth over the critical
    directions; see \code{\link{tolvane}}.}
  \item{mad}{the MAD of the exact depth, \code{"median"} (the default) or
    \code{"high_breakdown"}; see \code{\link{tolvane}}.}
}
\details{
  Both arguments are checked, with errors naming them, before the library
  is called. By default the depth is the exact one, whose outlyingness is
  the supremum over all directions; with \code{directions = "critical"} it
  is the maximum over the critical directions derived from the sample (see
  \link{Tolvane-package}), which can be smaller. To rate several sets of points against
  the same sample, fit it once with \code{\link{tolvane}} and call
  \code{predict}.
}
\value{
  A numeric vector of depths, one per point of \code{x}, in its order;
  identical to \code{predict(tolvane(data, directions = directions), x)}.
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
\seealso{\code{\link{tolvane}}, \code{\link[=predict.tolvane]{predict}},
  \code{\link{ddplot}}}
\examples{
projection_depth(rbind(c(2, 55), c(3.5, 70), c(4.5, 80)), faithful[1:40, ])
}
\keyword{multivariate}
\keyword{nonparametric}
