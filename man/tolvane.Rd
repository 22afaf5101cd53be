\name{tolvane}
\alias{tolvane}
\alias{fitted.tolvane}
\title{Projection Depth of a Bivariate Sample}
\description{
  Computes the projection depth of every point of a bivariate sample with
  respect to the sample itself, together with the sample's critical direction
  table, in one call of the library routine \code{pdsample_}. The fitted
  object rates further points with \code{\link[=predict.tolvane]{predict}}.
}
\usage{
tolvane(data, y = NULL)

\method{fitted}{tolvane}(object, \dots)
}
\arguments{
  \item{data}{the sample: a two-column numeric matrix or data frame (first
    and second coordinates), or a numeric vector of first coordinates when
    \code{y} is given.}
  \item{y}{\code{NULL}, or a numeric vector of second coordinates of the
    same length as \code{data}.}
  \item{object}{an object of class \code{"tolvane"}.}
  \item{\dots}{unused.}
}
\details{
  The depth of a point is \eqn{1 / (1 + O)}, where the outlyingness \eqn{O}
  is the largest ratio \eqn{|projection - median| / MAD} over the critical
  directions derived from the sample (see \link{Tolvane-package}). This is the
  depth over those directions: the outlyingness is not the supremum over all
  directions, which can be larger. A sample of one point is allowed: its point gets depth 1.

  The input is checked before the library is called, with an error naming
  the argument: it must be numeric, finite (no \code{NA}, \code{NaN} or
  \code{Inf}) and at most \eqn{10^{150}} in absolute value (the library
  squares the coordinates), have exactly two columns (or \code{data} and \code{y} of the
  same length), at least one and at most 11585 points (the largest sample
  the library supports), and fit in memory. Fitting n points needs the
  critical direction table of \eqn{6 n^2} doubles (\eqn{48 n^2} bytes; 3.55
  MB for n = 272, 6.4 GB for n = 11585), a second copy of it while the
  result is handed back from the library, and work arrays of about
  \eqn{16 n^2} bytes (among them the \eqn{n(n-1)/2} pair normals): about
  \eqn{112 n^2} bytes at the peak. The memory available is what Linux
  reports as available (bounded by the control group's limit), or the value
  of the option \code{Tolvane.memory_limit} in bytes when set; where neither
  is known, no memory check is made. Under an address-space limit
  (\code{ulimit -v}) the call must also fit in what is left of it, and is
  refused with an error that gives the figures otherwise: the library ends
  the process when it cannot obtain its storage, so no call that would not
  fit is made.

  The time grows with \eqn{n^3}: about 2 seconds for n = 272.
  The caller's objects are never modified.
}
\value{
  \code{tolvane} returns an object of class \code{"tolvane"}, a list with
  \item{sample}{the sample as an \eqn{n \times 2}{n x 2} double matrix, with
    the column names of \code{data} (or the expressions given for
    \code{data} and \code{y}).}
  \item{depth}{the depth of every sample point, in sample order.}
  \item{table}{the critical direction table: a data frame of \eqn{2 n^2}
    rows with the direction \code{angle} (radians, within
    \eqn{[-\pi/2, \pi/2]}), and the median \code{med} and scale \code{mad}
    of the projected sample along it. The medians refer to the library's
    internal frame, in which the first coordinates are shifted when some of
    them are 0 or below.}
  \item{n}{the sample size, an integer.}
  \code{fitted} returns the depths of the sample points, in sample order.
}
\seealso{
  \code{\link[=predict.tolvane]{predict}}, \code{\link{deepest}},
  \code{\link[=plot.tolvane]{plot}}, \code{\link{projection_depth}}
}
\examples{
fit <- tolvane(faithful[1:40, ])
fit
head(fitted(fit))
head(fit$table)

# the same sample as two vectors
fit2 <- tolvane(faithful$eruptions[1:40], faithful$waiting[1:40])
identical(fitted(fit), fitted(fit2))

# a one-point sample
fitted(tolvane(cbind(1, 2)))
}
\keyword{multivariate}
\keyword{nonparametric}
