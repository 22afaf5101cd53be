\name{plot.tolvane}
\alias{plot.tolvane}
\title{Depth Contours of a Fitted Sample}
\description{
  Draws the sample coloured by depth over filled depth contours, and marks
  the deepest sample point(s). The contours come from the depths of a
  regular grid of further points, computed with
  \code{\link[=predict.tolvane]{predict}}.
}
\usage{
\method{plot}{tolvane}(x, grid = 15, levels = seq(0.1, 0.9, by = 0.1), cores = 1,
     xlim = NULL, ylim = NULL, palette = "viridis",
     main = "Projection depth", xlab = NULL, ylab = NULL, \dots)
}
\arguments{
  \item{x}{an object of class \code{"tolvane"}, from \code{\link{tolvane}}.}
  \item{grid}{grid points per axis: one number for both axes, or two (first
    axis, second axis); at least 2 each.}
  \item{levels}{the depths of the contour lines, strictly between 0 and 1.}
  \item{cores}{worker processes for the grid's depths; see
    \code{\link[=predict.tolvane]{predict}}.}
  \item{xlim, ylim}{the plotted ranges; by default those of the sample,
    widened by 12 percent on each side.}
  \item{palette}{an \code{\link{hcl.colors}} palette for the depth bands.}
  \item{main, xlab, ylab}{the title and axis labels; the axis labels default
    to the sample's column names.}
  \item{\dots}{further graphical parameters for
    \code{\link{plot.window}}.}
}
\details{
  Every grid point is one library call, whose time grows with \eqn{n^3}:
  about 0.4 seconds at n = 272, so the default grid of \eqn{15 \times 15}{15 x 15}
  points takes about 90 seconds of processor time there, about 45 seconds
  on two cores. A finer grid gives smoother contours at a cost growing with
  its number of points. The band colours of the sample points and of the
  filled contours agree, and a legend lists the bands that contain sample
  points. Works on any graphics device, including \code{\link{png}}.
}
\value{
  Invisibly, the grid: a list with the grid coordinates \code{x} and
  \code{y} and the matrix \code{z} of their depths, as
  \code{\link{contour}} takes it.
}
\seealso{\code{\link{tolvane}}, \code{\link[=predict.tolvane]{predict}}}
\examples{
fit <- tolvane(faithful[1:40, ])
plot(fit)
\donttest{
file <- tempfile(fileext = ".png")
png(file, width = 800, height = 600)
plot(fit, grid = 25, main = "Old Faithful, first 40 eruptions")
dev.off()
unlink(file)
}
}
\keyword{hplot}
