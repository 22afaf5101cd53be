\name{bagplot}
\alias{bagplot}
\alias{print.tolvane_bagplot}
\alias{autoplot.tolvane_bagplot}
\title{The Bagplot from the Exact Depth}
\description{
  The bagplot of an exact fit: the bag, the region of the deeper half of
  the sample; the fence, the bag inflated about the projection median; the
  loop, the hull of the points inside the fence; and the points outside the
  fence flagged. Drawn in base graphics, or with \pkg{ggplot2} by
  \code{autoplot}, and returned as data.
}
\usage{
bagplot(fit, factor = 3, plot = TRUE, main = "Bagplot", xlab = NULL,
        ylab = NULL, \dots)

\method{print}{tolvane_bagplot}(x, digits = getOption("digits") - 3, \dots)

\method{autoplot}{tolvane_bagplot}(object, \dots)
}
\arguments{
  \item{fit}{an exact fit from \code{\link{tolvane}} (the default,
    \code{directions = "all"}).}
  \item{factor}{how many times the fence inflates the bag about the median,
    at least 1; 3 in Rousseeuw, Ruts and Tukey (1999).}
  \item{plot}{\code{FALSE} to return the data without drawing.}
  \item{main, xlab, ylab}{the title and the axis labels (by default the
    sample's column names).}
  \item{\dots}{for \code{bagplot}, graphical parameters for the sample's
    points (such as \code{pch} or \code{cex}); for \code{autoplot},
    parameters of their \code{\link[ggplot2]{geom_point}} layer.}
  \item{x, object}{an object of class \code{"tolvane_bagplot"}, from
    \code{bagplot}.}
  \item{digits}{significant digits to print.}
}
\details{
  The bag is the exact depth region (\code{\link{depth_region}}) whose
  level is the depth of the \eqn{\lceil n/2 \rceil}{ceiling(n/2)}-th deepest
  sample point, so that it holds at least half of the sample (more where
  depths tie); the median is the \code{\link{depth_median}}. The fence is
  the bag's polygon scaled by \code{factor} about the median; the points
  outside it are flagged as outside. The loop is the convex hull of the
  points inside the fence (those of the bag and those outside the bag but
  inside the fence) and of the bag's vertices: the exact bag can reach past
  the sample's points, and the loop then takes it in. For \code{faithful}
  the whole takes a few milliseconds.

  The picture draws the loop and the bag filled, the points of the bag and
  of the loop in two shades, the points outside the fence as red stars,
  the median as a red diamond, and a legend in the right margin.

  A fit over the critical directions is refused with an error that names
  \code{directions = "all"}, as is a sample whose every depth is 0 (it has
  no median).
}
\value{
  \code{bagplot} returns (invisibly when it draws) an object of class
  \code{"tolvane_bagplot"}, a list with
  \item{level}{the bag's depth level.}
  \item{factor}{the fence's factor.}
  \item{median}{the median, as from \code{\link{depth_median}}.}
  \item{bag, fence, loop}{data frames of their vertices in counterclockwise
    order: \code{vertex} and the two coordinates, named as the sample's.}
  \item{points}{the sample with its \code{depth} and \code{where} each
    point is: \code{"bag"}, \code{"loop"} or \code{"outside"}.}
  \item{outliers}{the points outside the fence, as \code{\link{outliers}}
    gives them: \code{index}, coordinates and \code{depth}.}
  \code{autoplot} returns a \code{ggplot} object.
}
\references{
  Rousseeuw, P. J., Ruts, I. and Tukey, J. W. (1999). The bagplot: a
  bivariate boxplot. \emph{The American Statistician}, \bold{53}(4),
  382--387.
}
\seealso{\code{\link{depth_region}}, \code{\link{depth_median}},
  \code{\link{outliers}}.}
\examples{
fit <- tolvane(faithful)
bag <- bagplot(fit, xlab = "eruption time (min)", ylab = "waiting time (min)")
bag
head(bag$loop)
\donttest{
if (requireNamespace("ggplot2", quietly = TRUE))
  ggplot2::autoplot(bag)
}
}
\keyword{hplot}
\keyword{multivariate}
