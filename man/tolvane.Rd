\name{tolvane}
\alias{tolvane}
\alias{fitted.tolvane}
\title{Projection Depth of a Bivariate Sample}
\description{
  Computes the projection depth of every point of a bivariate sample with
  respect to the sample itself: by default the exact depth over all
  directions, with the sample's exact table, in one call of the library
  routine \code{tolvane_exact_sample}; with \code{directions = "critical"}
  the depth over the critical directions, with the critical direction table,
  in one call of \code{pdsample_}. The fitted object rates further points
  with \code{\link[=predict.tolvane]{predict}}.
}
\usage{
tolvane(data, y = NULL, na.action = na.fail, directions = c("all", "critical"),
        cores = getOption("Tolvane.cores", 1), cl = NULL, weights = NULL,
        mad = c("median", "high_breakdown"), keep = c("table", "map"))

\method{fitted}{tolvane}(object, \dots)
}
\arguments{
  \item{data}{the sample: a two-column numeric matrix or data frame (first
    and second coordinates), a numeric vector of first coordinates when
    \code{y} is given, or a one-sided formula such as
    \code{~ eruptions + waiting} naming the two coordinates. With a formula,
    the data frame goes in \code{data} and the formula in \code{y}:
    \code{tolvane(~ eruptions + waiting, data = faithful)}.}
  \item{y}{\code{NULL}, a numeric vector of second coordinates of the
    same length as \code{data}, or (see \code{data}) the formula.}
  \item{na.action}{what to do with points that have a missing coordinate
    (\code{NA} or \code{NaN}): \code{\link{na.fail}} (the default) refuses
    them, \code{\link{na.omit}} leaves them out, \code{\link{na.exclude}}
    leaves them out of the fit but \code{fitted()} and \code{predict()}
    without new points pad the depths back with \code{NA} in their places.
    A function or its name. Infinite coordinates are always refused.}
  \item{directions}{\code{"all"} (the default) for the exact depth over all
    directions, or \code{"critical"} for the depth over the critical
    directions; see Details.}
  \item{cores}{threads for the exact fit's sweep and the rating of its
    points, from 1 to the machine's number of cores; the fit is the same
    bit for bit whatever the count. The option \code{Tolvane.cores} sets
    the default, as for \code{\link[=predict.tolvane]{predict}},
    \code{\link{projection_depth}} and \code{\link{depth_grid}}, where
    \code{cores} counts other things (see Cores and clusters). A fit over
    the critical directions is one call on one core and does not use it.
    With \code{cl}, the threads in each worker, 1 unless given.}
  \item{cl}{\code{NULL} to fit in this R session, or the workers to
    spread the exact fit's arcs over: a cluster from
    \code{\link[parallel]{makePSOCKcluster}} (on this machine or several
    hosts) or \code{\link[parallel]{makeCluster}}, or \code{"future"} for
    the workers of the current \code{future::plan()}, where the package
    \pkg{future} is installed. See Cores and clusters.}
  \item{weights}{\code{NULL}, or integer case weights: one whole number of
    at least 0 for each point of the input (the points that
    \code{na.action} leaves out too). The fit is that of the sample with
    each point repeated as often as its weight, bit for bit, so its depths,
    regions, median and estimates are those of the repeated sample; its
    points are the repeats, their row names made unique (\code{"3"},
    \code{"3.1"}, \dots). A weight of 0 leaves its point out.}
  \item{mad}{the MAD of the exact depth (\code{directions = "all"}):
    \code{"median"} (the default), the median of the absolute deviations
    as the four routines take it, or \code{"high_breakdown"}, the
    high-breakdown MAD one rank above, as \pkg{rrcov}'s \code{CovSde}
    takes it (after Tyler 1994 and Gather and Hilker 1997), so that
    \code{\link{stahel_donoho}} is then the estimate that \code{CovSde}
    approximates by its random or all-pairs directions. See Exact depth.}
  \item{keep}{for the exact fit, \code{"table"} (the default) to keep its
    whole table, or \code{"map"} to keep only its depth map (the rows that
    can attain an outlyingness, about \eqn{\sqrt n}{sqrt(n)} of the table's
    \eqn{4n}) and the ratings of the sample: for samples whose table is not
    wanted. Each arc's rows are cut down to those that can still be the
    map's as they are swept, here or on the workers of \code{cl}, so the
    table is never held: the sweep's own storage, about 150 bytes a point
    on each thread, is then most of its memory (at \eqn{n = 10^7}{n = 10^7}
    on 2 threads 4 GB, where the whole fit needs more than 6 GB).
    \code{predict}, \code{depth_region}, \code{depth_median},
    \code{bagplot} and the estimators give the bits
    they give for the whole fit. Where the map can only be found from the
    whole table (samples whose MAD is tiny beside their coordinates, as
    points on a line given in decimals, and samples of a few points), the
    table is made and dropped. The fit has no \code{table}; checking such a
    fit after it was altered fits its sample again.}
  \item{object}{an object of class \code{"tolvane"}.}
  \item{\dots}{unused.}
}
\details{
  The depth of a point is \eqn{1 / (1 + O)}, where the outlyingness \eqn{O}
  is the supremum of the ratio \eqn{|projection - median| / MAD} over all
  directions (\code{directions = "all"}, the default; see Exact depth), or
  its largest value over the critical directions derived from the sample
  (\code{directions = "critical"}, see \link{Tolvane-package}), which can be
  smaller. A sample of one point is allowed: its point gets depth 1.

  The coordinates keep their names (the data frame's or matrix's column
  names, or the formula's terms), and further points given with names are
  matched to them. Row names travel too: \code{\link{deepest}},
  \code{\link{outliers}} and \code{\link[=as.data.frame.tolvane]{as.data.frame}}
  name the original rows, also after \code{na.omit}.

  The input is checked before the library is called, with an error naming
  the argument: it must be numeric, finite (no \code{NA}, \code{NaN} or
  \code{Inf}, unless \code{na.action} leaves the missing ones out) and at
  most \eqn{10^{150}} in absolute value (the library squares the
  coordinates), have exactly two plain columns of equal length (a data
  frame with a matrix column is refused, not recycled), at least one
  point, and fit in memory. Over the critical directions at most 11585
  points are supported (the critical direction table has \eqn{2 n^2} rows);
  an exact fit takes any sample whose table and working storage fit in
  memory (see Exact depth). Over the critical directions, fitting n points needs the critical
  direction table of
  \eqn{6 n^2} doubles (\eqn{48 n^2} bytes; 3.55 MB for n = 272, 6.4 GB for
  n = 11585), a second copy of it while the result is handed back from the
  library, and work arrays of about \eqn{16 n^2} bytes (among them the
  \eqn{n(n-1)/2} pair normals): about \eqn{112 n^2} bytes at the peak. The
  memory available is what Linux reports as available (bounded by the
  control group's limit), or the value of the option
  \code{Tolvane.memory_limit} in bytes when set; where neither is known, no
  memory check is made. Under an address-space limit (\code{ulimit -v}) the
  call must also fit in what is left of it, and is refused otherwise with
  an error that gives the figures, before any work. A call that still
  cannot obtain its working storage gives back what it had obtained and
  stops with an error that says how many bytes it could not have; the R
  session goes on.

  Over the critical directions the time grows with \eqn{n^3}: about 0.08 s for n = 272 and 3 s for
  n = 1000. The caller's objects are never modified. For long fits, see the
  section Long fits.
}
\section{Exact depth}{
  With \code{directions = "all"} (the default) the outlyingness is the
  supremum of the ratio over all directions, with the median rule of the
  four routines (the middle projection, or the mean of the two middle ones)
  and the raw MAD: with the absolute deviations from the median sorted,
  \eqn{d_{(1)} \le \dots \le d_{(n)}}{d(1) <= ... <= d(n)}, their median
  (\eqn{d_{((n+1)/2)}}{d((n+1)/2)} for odd n, the mean of
  \eqn{d_{(n/2)}}{d(n/2)} and \eqn{d_{(n/2+1)}}{d(n/2+1)} for even n), or
  with \code{mad = "high_breakdown"} the order statistics one rank above
  (\eqn{d_{((n+3)/2)}}{d((n+3)/2)}, or the mean of \eqn{d_{(n/2+1)}}{d(n/2+1)}
  and \eqn{d_{(n/2+2)}}{d(n/2+2)}; n at least 3). That is the rank
  \code{CovSde} takes: its outlyingness over every pair's normal
  (\code{nsamp = 0}) is this one's at those directions times a constant of n.
  The high-breakdown MAD vanishes only where a line holds one point more
  than half of the sample needs (n/2 + 2 points, (n + 3)/2 for odd n).
  Where the MAD is 0 along a direction, a point whose projection is off the
  median is infinitely outlying (depth 0), so that points off a line that
  holds more than half of the sample get depth 0, decided exactly rather
  than by rounding (see Degenerate samples). An angular sweep finds the
  directions where the median's or the MAD's defining points change, the
  only candidates for the supremum, with exact geometric decisions; they form
  the exact table, of about 3.9 n to 4.6 n rows, from the package's second
  shared object \code{TolvaneExact}. The time grows about as \eqn{n \log n}
  (0.01 to 0.02 s for n = 272, 0.03 s for n = 1000, 0.4 s for \eqn{10^4}
  and 6 s for \eqn{10^5} points on one thread, measured from R) and the
  memory with n. In exact arithmetic the exact depth is never larger than the depth
  over the critical directions, and often smaller. As computed, it can
  exceed it by the critical path's rounding, which grows with the
  coordinates' size against their spread: that path projects the
  coordinates themselves, with an error of a few \eqn{u |z|}
  (\eqn{u = 2^{-53}}), and divides by a MAD. The relative excess stays below
  \eqn{8 u G / m}, with \eqn{G} the largest \eqn{|x| + |y|} of the sample
  and \eqn{m} the smallest MAD over all directions
  (\code{min(table[, "mad"])} of the exact fit): measured up to
  \eqn{1.7 u G / m}, that is \eqn{2 \times 10^{-14}}{2e-14} on
  \code{faithful} and \eqn{7 \times 10^{-10}}{7e-10} on \code{faithful +
  1e6}. Where a MAD is 0 in exact arithmetic (see Degenerate samples)
  rounding decides the critical depth and no bound holds. The input is
  checked in the same way, with the memory estimate of the exact fit: its
  table of at most about \eqn{8 n} rows of 14 doubles (\eqn{896 n} bytes),
  held once where one call makes the fit (the library writes R's own
  matrix of the exact size) and twice where arcs are joined, and the
  sweep's working storage of about \eqn{200 n} bytes per thread: about
  1.1 to 2 GB for \eqn{n = 10^6} on one thread. No other bound applies up to 19 million points, where the
  table's room would no longer fit in one array that R hands to the
  library.
  Fits made before the default changed, over the critical directions, keep
  working: a fit without a \code{directions} field is taken as one over the
  critical directions.
}
\section{Long fits}{
  A fit over the critical directions is one call of the library, which R cannot interrupt. Where the
  platform forks (not on Windows), a fit estimated to take more than about
  2 seconds (from about 850 points) runs in a forked child process while R
  waits in a loop that Ctrl-C interrupts within a fraction of a second; on
  an interrupt, an error or any other exit the child is killed and
  collected, so nothing is left running. While it waits, R shows a text
  progress bar (\code{\link[utils]{txtProgressBar}}, on standard error) that
  advances with the time elapsed against the estimate: in an interactive
  session, unless \code{options(Tolvane.progress = FALSE)}; set it to
  \code{TRUE} to show the bar in any session. The result is the same bit for
  bit as that of the direct call. The child obtains the work arrays and
  serializes the critical direction table back to this process, which
  receives it and reads it back, so such a fit is checked against the memory
  available for about \eqn{256 n^2} bytes (\eqn{112 n^2} in the child and
  three more copies of the table), and against the address space left for
  the child's share, and refused with an error giving the figures otherwise.
  On Windows, and for shorter fits, the library is called directly. A long
  exact fit needs no child: it is made in arcs, in library calls of about
  half a second (see Cores and clusters).
}
\section{Cores and clusters}{
  \code{cores} counts different things in different places, and every
  count gives the same bits:
  \tabular{ll}{
    \code{tolvane()}, exact fit \tab threads of the sweep and the rating, in this process \cr
    \code{projection_depth()} \tab the fit's threads, then what \code{predict()} takes \cr
    \code{predict()}, exact fit \tab threads of the rating, in this process \cr
    \code{predict()}, critical directions \tab worker processes (forked, or a socket cluster) \cr
    with \code{cl} \tab threads in each worker of the cluster, 1 unless given \cr
  }
  Its default is \code{getOption("Tolvane.cores", 1)}, so that
  \code{options(Tolvane.cores = 8)} puts eight cores to work everywhere.

  An exact fit estimated at more than about half a second is made in arcs:
  the library splits the half-turn into arcs of about equal work (as many as
  there are threads, times the calls of about half a second each needs),
  the arcs are swept a few at a time, one per thread, in calls of about
  half a second, and their rows, joined in order, are the table of the one
  call bit for bit, checked by the library as it rates the sample points.
  Between calls R takes Ctrl-C and \code{\link{setTimeLimit}}, which stop
  the fit within about half a second and leave R usable, and moves a
  progress bar over the arcs (in an interactive session, or with
  \code{options(Tolvane.progress = TRUE)}, for fits estimated at more than
  about 2 seconds). Splitting is one call before the sweep, of about
  \eqn{2.6 \times 10^{-7} n}{2.6e-7 n} seconds a split: so that it stays
  within a twentieth of the sweep's time, an arc's call is at least twenty
  times that per thread at work (workers times \code{cores}) long, which
  lengthens the calls beyond half a second for samples of more than about
  \eqn{10^5} points divided by the threads at work.
  \file{docs/exact-fit-at-scale.md} in the
  sources says what a sample of \eqn{10^6} points needs.

  \code{cl} of \code{tolvane()} spreads the exact fit's arcs, and
  \code{cl} of \code{\link[=predict.tolvane]{predict}},
  \code{\link{projection_depth}}, \code{\link{depth_grid}} and
  \code{\link{depth_contours}} the further points, over the
  workers of a cluster: one from \code{\link[parallel]{makePSOCKcluster}}
  (with host names, on several machines) or
  \code{\link[parallel]{makeCluster}}, or, with \code{cl = "future"}, the
  workers of the current \code{future::plan()} where the package
  \pkg{future} is installed. Before any work each worker of a
  \pkg{parallel} cluster is asked whether it loads this package, in the same
  version (results are joined bit for bit), and how many cores it has; a
  worker that does not is named in the error, with its host. The work goes
  out in tasks of about half a second, handed to workers as they become
  free; the sample (and the fit's table) goes to each worker once. A
  worker checks its own memory before each task, and an error on a worker
  is an error here that names it. On an interrupt or an error the tasks
  still running are waited for, about half a second, so that the cluster
  is left with no result pending and can be used again at once; an
  interrupt that comes while a result is being read is held back until it
  is read. \code{setTimeLimit()} can strike inside a socket read, which no
  package can prevent: then a warning says that the cluster may be out of
  step, to be stopped and made anew. Futures cannot be stopped: those
  running finish on their own. The option
  \code{Tolvane.call_seconds} (0.5 by default) sets the length of a task
  and of one library call.
}
\section{Degenerate samples}{
  When more than half of the sample lies on one line (ties in one
  coordinate, as in the petal widths of \code{iris} setosa, or any other
  line), the projections of those points onto the line's normal agree, so
  their MAD along that normal is 0 in exact arithmetic. The exact depth
  (\code{directions = "all"}) decides this exactly: every point off the line
  is infinitely outlying along the normal and has depth 0 (21 of the 50
  setosa petals). Over the critical directions rounding decides it: the MAD
  comes out as 0, and the zero-MAD fallback applies, or as about
  \eqn{10^{-16}} of the coordinates, and then every point off the line gets
  an outlyingness of order \eqn{10^{15}}, a depth below \eqn{10^{-8}} that
  measures rounding, while the points on it get ratios of two rounding
  errors (two tied points of the \code{\link{deepest}} example get depth 0.5
  where their exact depth is 1). Any three points not on one line are three
  such lines, one through each pair. When more than half of the sample
  coincides at one point, the MAD is exactly 0 along every direction: the
  exact depth of every other point is 0, and over the critical directions
  every depth comes from the zero-MAD fallback. When the whole sample lies
  on one line, no depth over the critical directions is meaningful.

  \code{tolvane} warns once in each of these cases, naming the cause and
  counting the points it affects: for the exact depth when some depths are
  0, for the depth over the critical directions whenever such a line or
  point exists (then with the number of depths below \eqn{10^{-8}} among
  the points off the line). The pictures of an exact fit say it too:
  \code{\link[=plot.tolvane]{plot}} and \code{\link{bagplot}} draw the line
  dashed, the regions that collapse onto it as stretches of it in their
  bands' colours, the points of depth 0 marked apart, and a note above the
  plot.

  Ties of this kind mostly come from rounding: the setosa petal widths are
  measured to 0.1 cm. Spreading each value over its rounding interval (a
  uniform jitter of half the unit either way) stands for the values before
  rounding; then no point has depth 0, the regions are polygons again, and
  the points of the line keep much the same order of depth (see the
  examples). The jittered depths depend on the draw.
}
\value{
  \code{tolvane} returns an object of class \code{"tolvane"}, a list with
  \item{sample}{the \eqn{n \times 2}{n x 2} matrix of the points fitted, with
    the coordinates' names.}
  \item{depth}{the depth of each sample point.}
  \item{table}{for \code{directions = "critical"}, the critical direction
    table: a data frame of \eqn{2 n^2} rows with columns \code{angle},
    \code{med} and \code{mad}.}
  For \code{directions = "all"}, \code{table} is the exact table: a
  double matrix with one row per direction (\code{angle} in \eqn{[0, \pi]},
  its \code{cos} and \code{sin}, the median \code{med} and the MAD
  \code{mad} along it) and the columns that describe the row exactly
  (\code{scale}, \code{key1} to \code{key4}, \code{median1},
  \code{median2}, \code{mad1}, \code{mad2}: signed point numbers). An
  exact fit also holds
  \item{outlyingness}{the library's exact outlyingness of each sample
    point.}
  \item{argmax}{the row of \code{table} at which each point's outlyingness
    is attained (the first such row).}
  \item{exponent}{the power of two \eqn{e} of the table's frame: its
    \code{med} and \code{mad} are those of the sample times \eqn{2^e} (0
    for coordinates of ordinary size).}
  \item{map}{the depth map: the rows of \code{table} that attain the
    outlyingness of some point of the plane (58 of the 1057 rows for
    \code{faithful}), against which further points are rated, with the
    same bits as against the whole table.}
  \item{map_index}{the row of \code{table} of each row of \code{map}.}
  Exact fits saved before these were kept rate against their whole table.
  A fit with \code{keep = "map"} has no \code{table}, but
  \item{rows}{the number of rows of its exact table, which
    \code{argmax} and \code{map_index} number,}
  \item{keep}{\code{"map"}.}
  \item{n}{the sample size.}
  \item{row.names}{the row names of the points fitted.}
  \item{na.action}{what \code{na.action} left out, or \code{NULL}.}
  \item{variables}{the coordinates' names that further points are matched
    against, or \code{NULL} when the sample had none.}
  \item{terms}{the formula's terms, or \code{NULL}.}
  \item{directions}{\code{"critical"} or \code{"all"}: which depth the fit
    holds.}
  \item{mad}{for an exact fit, \code{"median"} or \code{"high_breakdown"}:
    its MAD, which \code{predict}, the regions, the median, the estimators
    and the check of a saved fit follow (exact fits saved before it was
    kept took the median); \code{NULL} over the critical directions.}

  \code{fitted} returns the depths of the sample points in sample order,
  padded with \code{NA} where \code{na.exclude} left points out.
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
  \code{\link[=predict.tolvane]{predict}} and \code{\link{outlyingness}} for
  further points, \code{\link{deepest}}, \code{\link{outliers}},
  \code{\link[=as.data.frame.tolvane]{as.data.frame}},
  \code{\link[=plot.tolvane]{plot}}, \code{\link{depth_grid}},
  \code{\link{projection_depth}}.
}
\examples{
fit <- tolvane(faithful[1:40, ])   # the exact depth over all directions
fit
head(fitted(fit))

tolvane(~ eruptions + waiting, data = faithful[1:40, ])

air <- tolvane(~ Ozone + Temp, data = airquality[1:60, ], na.action = na.exclude)
deepest(air)   # named by its row in airquality

# the exact depth (the default) is no deeper than over the critical
# directions, up to their rounding (see Exact depth)
critical <- tolvane(faithful[1:40, ], directions = "critical")
G <- max(abs(faithful[1:40, 1]) + abs(faithful[1:40, 2]))
all(fitted(fit) <= fitted(critical) * (1 + 8 * 2^-53 * G / min(fit$table[, "mad"])))

# Rounded data: 29 of the 50 setosa petal widths are 0.2 (measured to
# 0.1 cm), so the exact depth of the 21 points off that line is 0
petals <- iris[iris$Species == "setosa", c("Petal.Length", "Petal.Width")]
rounded <- tolvane(petals)          # warns, naming the line
sum(fitted(rounded) == 0)
plot(rounded)                       # the line, the points of depth 0, a note
# each value spread over its rounding interval, +-0.05
set.seed(1)
jittered <- tolvane(petals + runif(2 * nrow(petals), -0.05, 0.05))
sum(fitted(jittered) == 0)          # none
on_line <- fitted(rounded) > 0      # much the same order on the line
cor(fitted(rounded)[on_line], fitted(jittered)[on_line], method = "spearman")
plot(jittered)
}
\keyword{multivariate}
\keyword{nonparametric}
