\name{deepest}
\alias{deepest}
\title{Deepest Points of a Sample}
\description{
  The sample point or points of largest depth, with their depth, in the
  depth the fit holds (by default the exact one). The deepest location of
  the plane, which is often deeper, is the \code{\link{depth_median}}.
}
\usage{
deepest(fit)
}
\arguments{
  \item{fit}{an object of class \code{"tolvane"}, from \code{\link{tolvane}}.}
}
\value{
  A data frame with one row per sample point whose depth equals the largest
  depth of the sample (several rows when points tie), named by the point's
  row in the data given to \code{\link{tolvane}}, with its position
  \code{index} there (counted before \code{na.omit} left points out), its
  two coordinates (named as the sample's columns) and its \code{depth}.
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
\seealso{\code{\link{depth_median}} for the deepest location of the plane,
  \code{\link{tolvane}}, \code{\link{outliers}},
  \code{\link[=as.data.frame.tolvane]{as.data.frame}}}
\examples{
deepest(tolvane(faithful[1:40, ]))

# an eruption recorded twice: both copies are deepest, with the same depth
deepest(tolvane(faithful[c(1:40, 29), ]))
}
\keyword{multivariate}
