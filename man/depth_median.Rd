\name{depth_median}
\alias{depth_median}
\title{The Projection Median}
\description{
  The location of largest exact projection depth, and that depth: the
  projection median of the sample, found exactly.
}
\usage{
depth_median(fit)
}
\arguments{
  \item{fit}{an exact fit from \code{\link{tolvane}} (the default,
    \code{directions = "all"}).}
}
\details{
  The exact outlyingness is the largest of the ratios
  \eqn{|u_r \cdot z - med_r| / mad_r}{|u_r . z - med_r| / mad_r} over the
  rows of the fit's depth map, a convex piecewise-linear function of
  \eqn{z}; its minimiser solves a linear program in \eqn{(z, c)}: minimise
  \eqn{c} subject to \eqn{\pm(u_r \cdot z - med_r) \le c\, mad_r}{+-(u_r . z -
  med_r) <= c mad_r}. The library (\code{tolvane_exact_median}) solves it
  exactly and returns the constraints tight at the solution as its
  certificate. When the largest depth is positive the minimiser is unique,
  and it is often deeper than every sample point: for \code{faithful},
  depth 0.7688 at (3.891, 75.19), against 0.7319 for the deepest sample
  point (\code{\link{deepest}}).

  When more than half of the sample lies on a line or at a point, the
  median lies on that line or at that point. When every depth is 0 (as for
  three points in general position, whose every point, sample or not, has
  depth 0) there is no median: the coordinates are \code{NA}, the depth 0,
  and a warning says so. A fit over the critical directions is refused with
  an error that names \code{directions = "all"}.
}
\value{
  A data frame of one row: the two coordinates (named as the sample's), the
  \code{depth} and the \code{outlyingness} there, with the attribute
  \code{active}: the certificate, the rows of \code{fit$table} whose
  constraints are tight at the median, signed (negative for the lower side
  of the row's strip), so that
  \eqn{sign \cdot (u_r \cdot z - med_r) / mad_r}{sign (u_r . z - med_r) / mad_r}
  equals the outlyingness for each.
}
\references{
  Zuo, Y. (2003). Projection-based depth functions and associated medians.
  \emph{The Annals of Statistics}, \bold{31}(5), 1460--1490.
}
\seealso{\code{\link{deepest}}, \code{\link{depth_region}},
  \code{\link{bagplot}}, \code{\link{stahel_donoho}}.}
\examples{
fit <- tolvane(faithful)
m <- depth_median(fit)
m
deepest(fit)   # the deepest sample point is less deep
attr(m, "active")
}
\keyword{multivariate}
\keyword{nonparametric}
