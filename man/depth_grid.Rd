\name{depth_grid}
\alias{depth_grid}
\alias{depth_contours}
\title{Depths over a Grid, and Their Contours}
\description{
  \code{depth_grid} rates a regular grid of further points against a fitted
  sample, as a data frame ready for \code{ggplot2::geom_contour_filled},
  \code{lattice::contourplot} or \code{\link{contour}}; the plot methods use
  it for fits over the critical directions. \code{depth_contours} gives the
  contour lines as polygons: of an exact fit, the rings of its exact depth
  regions (no grid); otherwise the contour lines of such a grid.
}
\usage{
depth_grid(fit, n = 60, xlim = NULL, ylim = NULL,
           cores = getOption("Tolvane.cores", 1), cl = NULL)

depth_contours(fit, levels = 5, n = 60, xlim = NULL, ylim = NULL,
               cores = getOption("Tolvane.cores", 1), grid = NULL, cl = NULL)
}
\arguments{
  \item{fit}{an object of class \code{"tolvane"}, from \code{\link{tolvane}}.}
  \item{n}{grid points per axis: one number for both axes, or two; at least
    2 each.}
  \item{xlim, ylim}{the grid's ranges; by default those of the sample,
    widened by 12 percent on each side.}
  \item{cores}{worker processes, or threads for an exact fit; see
    \code{\link[=predict.tolvane]{predict}}.}
  \item{cl}{\code{NULL}, a cluster from \pkg{parallel} or \code{"future"}:
    the workers that rate the grid; see
    \code{\link[=predict.tolvane]{predict}}.}
  \item{levels}{the contour depths, strictly between 0 and 1, or a count of
    levels spread evenly between 0 and the largest depth seen (of an exact
    fit, its median's depth).}
  \item{grid}{a grid from \code{depth_grid} to take the contours of; when
    \code{NULL}, one is computed from \code{n}, \code{xlim} and \code{ylim}.
    An exact fit needs no grid: \code{grid} and \code{n} given are not used,
    with a warning.}
}
\details{
  For an exact fit (the default of \code{\link{tolvane}}) a grid point costs a
  few microseconds, for a fit over the critical directions one library call
  of a few milliseconds at n = 272; a
  grid that would take more than about five minutes, or more memory than
  there is, is refused before it starts, with the time and memory it would
  take. The contours come from \code{\link{contourLines}}: a level's line
  is a closed ring when the level's depth region lies inside the grid, and
  is cut at the grid's edge otherwise.
}
\value{
  \code{depth_grid}: a data frame with the grid point's two coordinates,
  named as the sample's (\code{eruptions} and \code{waiting} for
  \code{faithful}, \code{x} and \code{y} for a sample without names), the
  first varying fastest, and \code{depth}.

  \code{depth_contours}: a data frame with columns \code{level} (the
  depth), \code{piece} (a number for each separate line, unique over all
  levels) and the two coordinates of its vertices in order, named as the
  sample's. For an exact fit each level is one closed ring (its first
  vertex repeated at its end), counterclockwise, with no rows for a level
  above the largest depth.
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
  \code{\link[=plot.tolvane]{plot}}, \code{\link[=predict.tolvane]{predict}},
  \code{\link{tolvane}}.
}
\examples{
fit <- tolvane(faithful[1:40, ])
grid <- depth_grid(fit, n = 8)
head(grid)
contour(unique(grid$eruptions), unique(grid$waiting), matrix(grid$depth, 8, 8))
head(depth_contours(fit, levels = c(0.2, 0.4)))   # the exact regions' rings

# over the critical directions, the contours of a grid
critical <- tolvane(faithful[1:40, ], directions = "critical")
head(depth_contours(critical, levels = c(0.2, 0.4), grid = depth_grid(critical, n = 8)))
}
\keyword{multivariate}
