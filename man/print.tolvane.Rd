\name{print.tolvane}
\alias{print.tolvane}
\alias{summary.tolvane}
\alias{print.summary.tolvane}
\title{Printing and Summarising a Fitted Sample}
\description{
  \code{print} shows the size of a fitted sample, its number of critical
  directions and the range of its depths; \code{summary} adds the quartiles
  and the mean of the depths and the deepest sample points.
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
  object of class \code{"summary.tolvane"}: a list with the sample size
  \code{n}, the column names \code{variables}, the number of table
  \code{rows}, the minimum, quartiles and maximum of the depths
  (\code{depth}), their \code{mean}, and the \code{\link{deepest}} points.
}
\seealso{\code{\link{tolvane}}, \code{\link{deepest}}}
\examples{
fit <- tolvane(faithful[1:40, ])
print(fit)
summary(fit)
}
\keyword{print}
