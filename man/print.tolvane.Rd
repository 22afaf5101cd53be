\name{print.tolvane}
\alias{print.tolvane}
\alias{summary.tolvane}
\alias{print.summary.tolvane}
\title{Printing and Summarising a Fitted Sample}
\description{
  \code{print} shows the size of a fitted sample, which depth it holds (over
  the directions derived from it, with their number, or exact over all
  directions, with the sizes of its exact table and depth map), and the range of its
  depths; \code{summary} adds the quartiles and the mean of the depths, the
  deepest sample points and the number of points below the cutoff of
  \code{\link{outliers}}.
}
\usage{
\method{print}{tolvane}(x, digits = getOption("digits") - 3, \dots)

\method{summary}{tolvane}(object, \dots)

\method{print}{summary.tolvane}(x, digits = getOption("digits") - 3, \dots)
}
\arguments{
  \item{x}{an object of class \code{"tolvane"} or \code{"summary.tolvane"}.}
  \item{object}{an object of class \code{"tolvane"}.}
  \item{digits}{significant digits of the printed depths.}
  \item{\dots}{unused.}
}
\value{
  \code{print} returns its argument invisibly. \code{summary} returns an
  object of class \code{"summary.tolvane"}: a list with the printed
  \code{heading} and \code{directions}, the sample size \code{n}, the
  column names \code{variables}, the minimum, quartiles and maximum of the
  depths (\code{depth}), their \code{mean}, the \code{\link{deepest}}
  points and the number of \code{outliers}.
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
\seealso{\code{\link{tolvane}}, \code{\link{deepest}}, \code{\link{outliers}}}
\examples{
fit <- tolvane(faithful[1:40, ])
print(fit)
summary(fit)
}
\keyword{print}
