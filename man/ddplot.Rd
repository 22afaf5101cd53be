\name{ddplot}
\alias{ddplot}
\title{DD-Plot of Two Samples}
\description{
  The depth-versus-depth plot of two bivariate samples: every point of
  either sample, at its depth in the first sample against its depth in the
  second, with the diagonal. Points of two samples from one distribution
  gather along the diagonal; a difference in location, scale or shape pulls
  them apart.
}
\usage{
ddplot(x, y, names = NULL, plot = TRUE, cores = 1, main = "DD-plot",
       xlab = NULL, ylab = NULL, \dots)
}
\arguments{
  \item{x, y}{the two samples, each as \code{\link{tolvane}} takes it (and
    fitted with its default, the exact depth over all directions), or
    fitted objects from it (of either depth).}
  \item{names}{two character strings naming the samples in the legend,
    the axis labels and the result; by default the names of \code{x} and
    \code{y} when they are plain variables, else \code{"x"} and \code{"y"}.}
  \item{plot}{\code{FALSE} to compute the depths without drawing.}
  \item{cores}{worker processes; see \code{\link[=predict.tolvane]{predict}}.}
  \item{main, xlab, ylab}{title and axis labels; the axis labels default to
    "depth in" and the samples' names. Both axes run from depth 0.}
  \item{\dots}{graphical parameters for the points.}
}
\details{
  A point's depth in its own sample is its fitted depth; its depth in the
  other sample comes from \code{\link[=predict.tolvane]{predict}}, in the
  depth that sample's fit holds (one call for all points for an exact fit,
  one library call per point over the critical directions), with the points
  taken in the sample's column order.
}
\value{
  Invisibly, a data frame with one row per point: the \code{sample} it
  belongs to (a factor of the two samples' names), \code{depth_x} and
  \code{depth_y}.
}
\references{
  Liu, R. Y., Parelius, J. M. and Singh, K. (1999). Multivariate analysis
  by data depth: descriptive statistics, graphics and inference.
  \emph{The Annals of Statistics}, \bold{27}(3), 783--858.

  Zuo, Y. and Serfling, R. (2000). General notions of statistical depth
  function. \emph{The Annals of Statistics}, \bold{28}(2), 461--482.

  Zuo, Y. (2003). Projection-based depth functions and associated medians.
  \emph{The Annals of Statistics}, \bold{31}(5), 1460--1490.
}
\seealso{
  \code{\link{tolvane}}, \code{\link[=predict.tolvane]{predict}},
  \code{\link{outliers}}.
}
\examples{
short <- faithful[faithful$eruptions < 3, ][1:25, ]
long <- faithful[faithful$eruptions >= 3, ][1:25, ]
ddplot(short, long)
# the depths alone, with names of your own
dd <- ddplot(faithful[faithful$eruptions < 3, ], faithful[faithful$eruptions >= 3, ],
             names = c("short eruptions", "long eruptions"), plot = FALSE)
head(dd)
}
\keyword{hplot}
\keyword{multivariate}
