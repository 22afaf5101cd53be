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
  class of largest depth (Ghosh and Chaudhuri 2005) or by the majority of
  the k nearest training points in the depth space, k chosen by
  cross-validation, in which every class is refitted exactly without the
  fold's points.
}
\usage{
dd_classifier(x, classes = NULL, data = NULL, method = c("knn", "maxdepth"),
              cv = 10, seed = 1, cores = getOption("Tolvane.cores", 1))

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
    smallest on ties); \code{"maxdepth"}: the class of largest depth.}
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
  the DD-plot of the first two classes.
}
\value{
  An object of class \code{"dd_classifier"}: a list with \code{sample},
  \code{classes}, \code{method}, \code{k} (0 for the largest depth),
  \code{cv}, \code{folds}, \code{errors} (the cross-validated errors of the
  largest depth and of each k), \code{cv_class} (each point's
  cross-validated class), \code{cv_error} and \code{seed}. \code{summary}
  adds the cross-validated confusion matrix.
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
}
