\name{deepest}
\alias{deepest}
\title{Deepest Points of a Sample}
\description{
  The sample point or points of largest depth, with their depth.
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
\depthreferences
\seealso{\code{\link{tolvane}}, \code{\link{outliers}},
  \code{\link[=as.data.frame.tolvane]{as.data.frame}}}
\examples{
deepest(tolvane(faithful[1:40, ]))

# two coinciding points tie
deepest(tolvane(cbind(c(0, 2, 1, 1, 0, 2), c(0, 0, 1, 1, 2, 2))))
}
\keyword{multivariate}
