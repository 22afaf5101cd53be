\name{plot.tolvane}
\alias{plot.tolvane}
\alias{autoplot.tolvane}
\alias{autoplot}
\title{Depth Contours of a Fitted Sample}
\description{
  Draws the sample over filled depth bands with labelled contour lines,
  marks the centre and gives a colour key of the bands. For an exact fit
  (the default of \code{\link{tolvane}}) the bands are the exact depth
  regions, polygons from \code{\link{depth_region}} with no grid, and the
  centre is the projection median (\code{\link{depth_median}}). For a fit
  over the critical directions the bands come from the depths of a regular
  grid of further points, from \code{\link{depth_grid}}, and the centre is
  the deepest sample point(s). \code{autoplot} draws the same with
  \pkg{ggplot2} (available when \pkg{ggplot2} is installed).
}
\usage{
\method{plot}{tolvane}(x, grid = 60, levels = seq(0.1, 0.9, by = 0.1), cores = 1,
     xlim = NULL, ylim = NULL, palette = "viridis", add = FALSE,
     main = NULL, xlab = NULL, ylab = NULL, \dots)

\method{autoplot}{tolvane}(object, grid = 60, levels = seq(0.1, 0.9, by = 0.1),
         cores = 1, xlim = NULL, ylim = NULL, palette = "viridis", \dots)
}
\arguments{
  \item{x, object}{an object of class \code{"tolvane"}, from
    \code{\link{tolvane}}.}
  \item{grid}{for a fit over the critical directions: grid points per axis,
    one number for both axes, or two (first axis, second axis); at least 2
    each. Or a grid from \code{\link{depth_grid}}, drawn without computing
    it again. An exact fit needs no grid: one given is not used, with a
    warning.}
  \item{levels}{the depths of the contour lines, strictly between 0 and 1,
    or a count of levels (a whole number from 1 to 100), spread evenly
    between 0 and the largest depth (of an exact fit: its median's depth;
    otherwise of the grid and the sample) and rounded to two digits. Levels
    above the largest depth have empty regions.}
  \item{cores}{worker processes for the grid's depths; see
    \code{\link[=predict.tolvane]{predict}}.}
  \item{xlim, ylim}{the plotted ranges; by default those of the sample,
    widened by 12 percent on each side (with \code{add = TRUE}, those of the
    existing plot).}
  \item{palette}{the name of an \code{\link{hcl.colors}} palette (see
    \code{\link{hcl.pals}}) or a function that gives the colours of
    \code{n} bands, shallowest first; checked before any work starts.}
  \item{add}{\code{TRUE} to draw the contour lines, their labels and the
    centre over the current plot, without bands, sample points, axes or
    key.}
  \item{main, xlab, ylab}{the title and axis labels; the title defaults to
    one that says which depth is shown (over the critical directions, or the
    exact depth over all directions), the axis labels to the sample's column
    names.}
  \item{\dots}{graphical parameters for the sample's points (for example
    \code{pch}, \code{cex}, \code{col} and \code{bg}); for \code{autoplot},
    parameters of their \code{\link[ggplot2]{geom_point}} layer.}
}
\details{
  Each band between consecutive levels (and from 0 to the lowest and from
  the highest to 1) has one colour, light, in the filled ground and in the
  key, which runs from 0 up to the band of the largest depth drawn (the
  bands above it hold no depth). The sample's points are dark with a white
  rim, so that they stand out from every band; beyond a thousand points they
  are smaller translucent dots, and the contour lines are drawn over them, so
  that a sample of \eqn{10^4}{10^4} points hides no level. Each contour level is
  labelled once, on a white ground, on one of its lines: inside the plot
  region, clear of the other labels and of the centre's mark,
  off the other levels' lines where it can be, and as far from the sample's
  points as it can be. The innermost levels are placed first; a ring too
  small to hold its label clear of these goes without one. \code{autoplot}
  places its labels in the same way, for a panel of about
  \eqn{5.6 \times 4.2}{5.6 x 4.2} inches (a picture of 7 by 5 inches).

  An exact fit's regions are exact: the polygons of the strips' intersection
  (see \code{\link{depth_region}}), nested, each filled in the colour of the
  band it starts, a few milliseconds for \code{faithful}. Over the critical directions every grid
  point is one library call, about 5 milliseconds at n = 272, so the
  default grid of \eqn{60 \times 60}{60 x 60} points takes about 20 seconds
  of processor time there, about 10 seconds on two cores. A grid that would take more than about five minutes, or
  more memory than there is, is refused before it starts, with the time and
  memory it would take.
}
\value{
  \code{plot} returns invisibly, for an exact fit, the regions drawn, as
  \code{\link{depth_region}} gives them; for a fit over the critical
  directions the grid: a list with the grid coordinates \code{x} and
  \code{y} and the matrix \code{z} of their depths, as
  \code{\link{contour}} takes it. \code{autoplot} returns a
  \code{ggplot} object.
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
  \code{\link{depth_grid}} and \code{\link{depth_contours}} for the data
  behind the plot, \code{\link{ddplot}}, \code{\link{tolvane}},
  \code{\link[=predict.tolvane]{predict}}.
}
\examples{
fit <- tolvane(faithful)
plot(fit, xlab = "eruption time (min)", ylab = "waiting time (min)")
plot(faithful)
plot(fit, levels = 3, add = TRUE)
# over the critical directions, from a grid of further points
plot(tolvane(faithful[1:40, ], directions = "critical"), grid = 8)
\donttest{
if (requireNamespace("ggplot2", quietly = TRUE))
  ggplot2::autoplot(fit)
}
}
\keyword{hplot}
