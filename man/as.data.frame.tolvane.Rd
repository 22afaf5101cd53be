\name{as.data.frame.tolvane}
\alias{as.data.frame.tolvane}
\title{The Depth Table of a Fitted Sample}
\description{
  The sample as a data frame, one row a point, with its depth and
  outlyingness and, for an exact fit, the direction that makes it outlying.
}
\usage{
\method{as.data.frame}{tolvane}(x, row.names = NULL, optional = FALSE, \dots)
}
\arguments{
  \item{x}{an object of class \code{"tolvane"}, from \code{\link{tolvane}}.}
  \item{row.names}{\code{NULL} for the sample's own row names (those of the
    data given to \code{\link{tolvane}}, also after \code{na.omit}), or the
    row names to use.}
  \item{optional}{\code{TRUE} to keep the coordinates' names as they are,
    even when they are not syntactic (as after a formula such as
    \code{~ log(u) + v}).}
  \item{\dots}{unused.}
}
\value{
  A data frame with the two coordinates (named as the sample's), the
  \code{depth} and the \code{outlyingness} of each sample point. Points
  left out by \code{na.action} are not in it.

  For an exact fit (the default of \code{\link{tolvane}}) the outlyingness
  is the library's own, from which the depth \eqn{1 / (1 + outlyingness)} is
  formed, and three more columns give the direction at which it is
  attained, the standard diagnostic of which direction makes a point
  outlying: \code{argmax_angle}, the angle \eqn{t} in \eqn{[0, \pi]} of
  the direction \eqn{u = (\cos t, \sin t)}, and \code{argmax_median} and
  \code{argmax_mad}, the median and the raw MAD of the sample's projections
  onto \eqn{u}, so that the outlyingness is
  \eqn{|u \cdot z - median| / MAD}{|u . z - median| / MAD} there. The
  direction is the first row of the exact table (in angular order) at which
  the supremum is attained; where the MAD along it is 0, the point is off
  the median there and its outlyingness is infinite. For a fit over the
  critical directions the outlyingness is \eqn{1 / depth - 1} and these
  columns are absent.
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
\seealso{\code{\link{tolvane}}, \code{\link{outliers}}, \code{\link{deepest}}}
\examples{
frame <- as.data.frame(tolvane(faithful[1:40, ]))
head(frame)
# the least deep point and the direction that makes it outlying
frame[which.min(frame$depth), ]
}
\keyword{multivariate}
