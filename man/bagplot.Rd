\name{bagplot}
\alias{bagplot}
\alias{print.tolvane_bagplot}
\alias{autoplot.tolvane_bagplot}
\title{The Bagplot from the Exact Depth}
\description{
  The bagplot of an exact fit, as Rousseeuw, Ruts and Tukey (1999) define
  it: the bag, which holds half of the sample, interpolated between the two
  depth regions around that count; the fence, the bag inflated about the
  projection median; the loop, the convex hull of the points inside the
  fence; and the points outside the fence flagged. Drawn in base graphics,
  or with \pkg{ggplot2} by \code{autoplot}, and returned as data.
}
\usage{
bagplot(fit, factor = 3, bag = c("interpolated", "region"),
        loop = c("points", "with_bag"), plot = TRUE, main = "Bagplot",
        xlab = NULL, ylab = NULL, \dots)

\method{print}{tolvane_bagplot}(x, digits = getOption("digits") - 3, \dots)

\method{autoplot}{tolvane_bagplot}(object, \dots)
}
\arguments{
  \item{fit}{an exact fit from \code{\link{tolvane}} (the default,
    \code{directions = "all"}).}
  \item{factor}{how many times the fence inflates the bag about the median,
    at least 1; 3 in Rousseeuw, Ruts and Tukey (1999).}
  \item{bag}{\code{"interpolated"} for the paper's bag, or \code{"region"}
    for the exact depth region of half the sample; see Details.}
  \item{loop}{\code{"points"} for the paper's loop, or \code{"with_bag"}
    for the hull of those points and of the bag's vertices.}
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
  Everything but the picture is computed by the library
  (\code{tolvane_exact_bagplot}), so the Python package gives the same
  bits. With \code{bag = "interpolated"}, as the paper: of the sample
  depths, the inner level is the lowest whose region holds at most
  \eqn{\lfloor n/2 \rfloor}{floor(n/2)} sample points (or the median
  alone, when the deepest points already hold more) and the outer level
  the next below it, whose region holds more; on each ray from the median
  the bag reaches \eqn{(1 - \lambda) r_{inner} + \lambda r_{outer}}{(1 -
  lambda) r_inner + lambda r_outer} with \eqn{\lambda = (n/2 -
  n_{inner}) / (n_{outer} - n_{inner})}{lambda = (n/2 - n_inner) / (n_outer
  - n_inner)}, at the directions of both regions' vertices. So the bag
  holds about half of the sample, also where depths tie: on rounded data
  the region of half the sample can hold three quarters of it. With
  \code{bag = "region"} the bag is the exact depth region
  (\code{\link{depth_region}}) whose level is the depth of the
  \eqn{\lceil n/2 \rceil}{ceiling(n/2)}-th deepest sample point: a true
  depth region, which holds at least half of the sample. The median is the
  \code{\link{depth_median}}.

  The fence is the bag's polygon scaled by \code{factor} about the median.
  A point is outside when it lies outside the fence, decided exactly on the
  fence's vertices; a point on the fence is inside, as the paper flags only
  the points beyond it. Points of depth 0 (off a line that holds more than
  half of the sample) are always outside; along such a line the bag and
  the fence are segments of it. A point is in the bag when its depth is at
  least the inner level, or at least the outer level and it lies in the
  bag's polygon. The loop is the convex hull of the points inside the fence
  (\code{loop = "points"}, as the paper), or of those and of the bag's
  vertices (\code{loop = "with_bag"}), which holds the whole bag where it
  reaches past the sample's points. For \code{faithful} the whole takes a
  few milliseconds.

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
  \item{level}{the inner level, the bag's depth level for
    \code{bag = "region"}.}
  \item{levels}{the \code{inner} and the \code{outer} level the bag lies
    between (for \code{bag = "region"} its level twice).}
  \item{lambda}{the interpolation's \eqn{\lambda}{lambda} (0 for
    \code{bag = "region"}).}
  \item{form}{the bag's form.}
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
# on rounded data the region of half the sample holds far more than half
rounded <- suppressWarnings(tolvane(round(faithful)))
table(bagplot(rounded, plot = FALSE)$points$where)
table(bagplot(rounded, bag = "region", plot = FALSE)$points$where)
\donttest{
if (requireNamespace("ggplot2", quietly = TRUE))
  ggplot2::autoplot(bag)
}
}
\keyword{hplot}
\keyword{multivariate}
