\name{dd_classifier}
\alias{dd_classifier}
\alias{predict.dd_classifier}
\alias{print.dd_classifier}
\alias{summary.dd_classifier}
\alias{print.summary.dd_classifier}
\alias{plot.dd_classifier}
\title{DD-Classification on the Exact Projection Depth}
\description{
  Classifies bivariate points by their exact projection depths with
  respect to each class's sample (the depth space of the DD-plot): by the
  class of largest depth (Ghosh and Chaudhuri 2005), by the majority of
  the k nearest training points in the depth space, k chosen by
  cross-validation, in which every class is refitted exactly without the
  fold's points, or by a polynomial separator of the DD-plot (Li,
  Cuesta-Albertos and Liu 2012), its degree chosen the same way.
}
\usage{
dd_classifier(x, classes = NULL, data = NULL,
              method = c("knn", "maxdepth", "polynomial"), cv = 10, seed = 1,
              cores = getOption("Tolvane.cores", 1))

\method{predict}{dd_classifier}(object, newdata, type = c("class", "depth"),
        cores = getOption("Tolvane.cores", 1), \dots)
\method{print}{dd_classifier}(x, \dots)
\method{summary}{dd_classifier}(object, \dots)
\method{plot}{dd_classifier}(x, main = "DD-plot", \dots)
}
\arguments{
  \item{x}{the training points, a two-column numeric matrix or data frame,
    or a formula such as \code{Species ~ Petal.Length + Petal.Width} with
    the classes on the left (then \code{data} holds the variables); for the
    methods, the classifier.}
  \item{classes}{each point's class, a factor or a vector taken as one.}
  \item{data}{the data frame of a formula.}
  \item{method}{\code{"knn"}: the majority of the k nearest training
    points (Euclidean distance between depth vectors), k from 1 to
    \code{min(n - 1, 25)} with the fewest cross-validated errors (the
    smallest on ties); \code{"maxdepth"}: the class of largest depth;
    \code{"polynomial"}: the side of a polynomial separator of the DD-plot
    of each pair of classes, of the degree from 1 to 3 with the fewest
    cross-validated errors (the smallest on ties), and for more than two
    classes the majority of the pairs (see Details).}
  \item{cv}{the number of folds of the cross-validation, dealt out from a
    permutation drawn by the library's generator, or \code{"loo"} for the
    exact leave-one-out, where each point's depths come from fits of the
    classes without it.}
  \item{seed}{a whole number of 32 bits for the folds.}
  \item{cores}{threads over which the folds' fits are spread; every count
    gives the same result.}
  \item{object}{a \code{"dd_classifier"} object.}
  \item{newdata}{points to classify; the training points when missing.}
  \item{type}{\code{"class"} for the predicted classes, \code{"depth"}
    for the points' depths with respect to each class, one column a class.}
  \item{main}{the plot's title.}
  \item{\dots}{passed to \code{\link{plot}} by the plot; otherwise unused.}
}
\details{
  Ties of depth go to the first class; in the vote of the neighbours,
  ties go to the class of the nearest of the tied ones, and neighbours at
  equal distance are taken in the order of the training points. The fits,
  the depths and the rules are computed in the library
  (\code{tolvane_exact_dd_cv}, \code{tolvane_exact_dd_predict}). The plot is
  the DD-plot of the first two classes, with their separator for the
  polynomial rule.

  The polynomial separator of classes \eqn{a} and \eqn{b} is
  \eqn{r(t) = a_1 t + a_2 t^2 + a_3 t^3}{r(t) = a1 t + a2 t^2 + a3 t^3},
  through the origin, evaluated as \code{t * (a1 + t * (a2 + t * a3))}: a
  point of depths \eqn{(u, v)} with respect to \eqn{a} and \eqn{b} is of
  class \eqn{b} where \eqn{v > r(u)}, or, for a mirrored separator, where
  not \eqn{u > r(v)}; otherwise of class \eqn{a}. A separator of degree
  \eqn{p} is fitted to the points of the two classes, at their depths with
  respect to both, by the fewest training errors: the separator of degree
  \eqn{p - 1} (the diagonal for \eqn{p = 1}) and every polynomial through
  \eqn{p} of the points (each of them put \eqn{2^{-30}} to its own side) are
  the candidates, all subsets of \eqn{p} points where there are at most
  20,000 of them, otherwise the subsets of the points nearest the separator
  of degree \eqn{p - 1}; the first of the fewest errors is then refined by
  minimising a logistic smoothing of the errors at three growing scales
  (Nelder and Mead's simplex, a fixed number of steps), and the refined
  polynomial is kept where it errs no more. Of the two orientations the one
  of fewer errors is taken, the unmirrored one on ties. No step is random,
  and every one is in a fixed order of floating-point operations, so the
  separators have the same bits on every platform and thread count. With
  more than two classes every pair of classes votes; the class of the most
  votes wins, among classes of as many votes the one of largest depth, then
  the first. The library computes it all
  (\code{tolvane_exact_dd_polynomial},
  \code{tolvane_exact_dd_polynomial_predict}).
}
\value{
  An object of class \code{"dd_classifier"}: a list with \code{sample},
  \code{classes}, \code{method}, \code{k} (0 for the largest depth),
  \code{cv}, \code{folds}, \code{errors} (the cross-validated errors of the
  largest depth and of each k), \code{cv_class} (each point's
  cross-validated class), \code{cv_error} and \code{seed}. For the
  polynomial rule, \code{degree} replaces \code{k}, \code{errors} are
  those of each degree, \code{separator} is a data frame of one row a pair
  of classes (\code{first}, \code{second}, the coefficients \code{a1},
  \code{a2}, \code{a3} and \code{mirrored}) of the chosen degree, fitted
  to the whole sample, and \code{separators} the list of those of degrees
  1 to 3. \code{summary} adds the cross-validated confusion matrix.
}
\references{
  Ghosh, A. K. and Chaudhuri, P. (2005). On maximum depth and related
  classifiers. \emph{Scandinavian Journal of Statistics} 32, 327--350.

  Li, J., Cuesta-Albertos, J. A. and Liu, R. Y. (2012). DD-classifier:
  nonparametric classification procedure based on DD-plot. \emph{Journal
  of the American Statistical Association} 107, 737--753.
}
\examples{
petals <- iris[iris$Species != "setosa", ]
fit <- dd_classifier(Species ~ Petal.Length + Petal.Width, data = petals, cv = 5)
summary(fit)
predict(fit, data.frame(Petal.Length = 5, Petal.Width = 1.6))
plot(fit)
curved <- dd_classifier(Species ~ Petal.Length + Petal.Width, data = petals,
                        method = "polynomial", cv = 5)
curved$separator
plot(curved)
}
