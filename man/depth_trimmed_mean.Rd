\name{depth_trimmed_mean}
\alias{depth_trimmed_mean}
\title{Depth-Trimmed Mean}
\description{
  The mean of the sample points whose exact depth is at least a level: the
  centre of mass of the points inside the depth region of that level.
}
\usage{
depth_trimmed_mean(fit, level = NULL, coverage = NULL)
}
\arguments{
  \item{fit}{an exact fit from \code{\link{tolvane}} (the default,
    \code{directions = "all"}).}
  \item{level}{a depth above 0 and at most 1.}
  \item{coverage}{instead of \code{level}, a fraction \eqn{p} of the
    sample above 0 and at most 1: the level is the depth of the
    \eqn{\lceil p n \rceil}{ceiling(p n)}-th deepest sample point, so that
    at least that share of the sample is averaged (more where depths tie).
    When neither is given, \code{coverage = 0.5}: the mean of the deeper
    half.}
}
\details{
  A fit over the critical directions is refused with an error that names
  \code{directions = "all"}. A level above every depth of the sample is an
  error that gives the largest depth. A coverage whose level would be 0
  needs points of depth 0 (off a line that holds more than half of the
  sample): the mean is then that of the points of positive depth, with a
  warning that says so, and where every depth is 0 there is none. The
  library computes the level and the mean (\code{tolvane_exact_coverage},
  \code{tolvane_exact_trimmed_mean}), summed in sample order, so the Python
  package gives the same bits. The mean is affine equivariant, as the exact
  depth is affine invariant.
}
\value{
  The mean, a numeric vector named as the sample's coordinates, with
  attributes \code{level} (the depth level used) and \code{points} (the
  number of points averaged).
}
\references{
  Zuo, Y. (2006). Multidimensional trimming based on projection depth.
  \emph{The Annals of Statistics}, \bold{34}(5), 2211--2251.
}
\seealso{\code{\link{stahel_donoho}}, \code{\link{tolvane}}.}
\examples{
fit <- tolvane(faithful)
depth_trimmed_mean(fit)                   # the deeper half
depth_trimmed_mean(fit, level = 0.6)
depth_trimmed_mean(fit, coverage = 0.9)
}
\keyword{multivariate}
\keyword{robust}
