\name{depth_region}
\alias{depth_region}
\alias{region_areas}
\alias{scale_curve}
\title{Exact Depth Regions, Their Areas and the Scale Curve}
\description{
  The depth regions \eqn{\{z : depth(z) \ge level\}}{{z : depth(z) >= level}}
  of an exact fit, as polygons: one row a vertex, ready for
  \code{\link{polygon}} or \code{ggplot2::geom_polygon}. \code{region_areas}
  gives their areas and the share of the sample inside, and
  \code{scale_curve} the area against that share.
}
\usage{
depth_region(fit, levels = NULL, coverage = NULL)

region_areas(fit, levels = NULL, coverage = NULL)

scale_curve(fit, coverage = seq(0.05, 1, by = 0.05))
}
\arguments{
  \item{fit}{an exact fit from \code{\link{tolvane}} (the default,
    \code{directions = "all"}).}
  \item{levels}{depths above 0 and at most 1.}
  \item{coverage}{instead of \code{levels}, fractions \eqn{p} of the sample
    above 0 and at most 1: the region of \eqn{p} is the one whose level is
    the depth of the \eqn{\lceil p n \rceil}{ceiling(p n)}-th deepest sample
    point, so that it holds at least that share of the sample; points of
    equal depth can put more inside. When neither is given,
    \code{depth_region} takes \code{coverage = 0.5} and \code{region_areas}
    \code{coverage = seq(0.1, 1, by = 0.1)}.}
}
\details{
  The exact outlyingness of a point \eqn{z} is the largest ratio
  \eqn{|u_r \cdot z - med_r| / mad_r}{|u_r . z - med_r| / mad_r} over the rows
  \eqn{r} of the exact table (see \code{\link{tolvane}}), so the region of
  level \eqn{a} is the intersection of the strips
  \eqn{|u_r \cdot z - med_r| \le (1/a - 1)\, mad_r}{|u_r . z - med_r| <=
  (1/a - 1) mad_r}: a convex polygon, computed exactly from the rows of the
  fit's depth map (the library's \code{tolvane_exact_regions}) with no grid.
  Its vertices are on the level set: their depths equal the level to the
  library's stated relative bound (measured below \eqn{10^{-14}} on
  \code{faithful} and Gaussian samples of 1000 and 10,000 points).

  A region is a polygon of 3 or more vertices, counterclockwise; a segment
  (2 vertices) or a single point (1) where it is degenerate, as when more
  than half of the sample lies on a line or at a point (the region then lies
  on that line), or at the largest depth itself; and empty (no rows) above
  the largest depth, the depth of the \code{\link{depth_median}}. Levels
  that coincide (several coverages can give one level) are given once.

  The scale curve (Liu, Parelius and Singh, 1999) plots the area of the
  central region against the share of the sample it holds: a measure of
  spread that does not assume a shape. Areas come from the vertices (the
  shoelace formula; 0 for a segment or a point), computed by the library
  (\code{tolvane_exact_region_areas}) as are the coverages' levels
  (\code{tolvane_exact_coverage}), so the Python package gives the same bits.

  A coverage whose level would be 0 needs sample points of depth 0 (off a
  line that holds more than half of the sample, as on tied data), and no
  region has level 0: \code{region_areas} and \code{scale_curve} give the
  coverages that can be given, with a warning that names the rest and
  says why, and \code{depth_region} does the same, or stops with that
  reason when none can be given.

  A fit over the critical directions is refused with an error that names
  \code{directions = "all"}: its further points are rated over other
  directions than its sample points, so its regions would not be those of
  its depths.
}
\value{
  \code{depth_region}: a data frame with columns \code{level}, \code{vertex}
  (the order of the vertices, from 1 for each level) and the two
  coordinates, named as the sample's.

  \code{region_areas} and \code{scale_curve}: a data frame with one row per
  level (in the order asked for) and columns \code{level}, \code{coverage}
  (the coverage asked; \code{NA} for levels given as such),
  \code{achieved} (the share of the sample points whose depth is at least
  the level), \code{area} and \code{vertices} (their number).
}
\references{
  Zuo, Y. and Serfling, R. (2000). Structural properties and convergence
  results for contours of sample statistical depth functions. \emph{The
  Annals of Statistics}, \bold{28}(2), 483--499.

  Liu, R. Y., Parelius, J. M. and Singh, K. (1999). Multivariate analysis
  by data depth: descriptive statistics, graphics and inference. \emph{The
  Annals of Statistics}, \bold{27}(3), 783--858.
}
\seealso{\code{\link{depth_median}}, \code{\link{bagplot}},
  \code{\link[=plot.tolvane]{plot}}, \code{\link{depth_contours}}.}
\examples{
fit <- tolvane(faithful)
regions <- depth_region(fit, levels = c(0.3, 0.5, 0.7))
head(regions)
plot(faithful, pch = 20, col = "grey50")
for (level in c(0.3, 0.5, 0.7))
  with(regions[regions$level == level, ], polygon(eruptions, waiting, border = "navy"))

depth_region(fit, coverage = 0.5)[1:3, ]   # the region of the deeper half
region_areas(fit, levels = c(0.3, 0.5, 0.7))
curve <- scale_curve(fit)
plot(area ~ achieved, data = curve, type = "b", main = "Scale curve")
}
\keyword{multivariate}
\keyword{nonparametric}
