# Long work: a fit run in a forked child (forced here with a threshold of 0
# seconds), the child's end on every exit of the wait, and progress bars that
# leave the results alone.

with_long_work <- function(code, progress = FALSE) {
  old <- options(Tolvane.long_seconds = 0, Tolvane.progress = progress)
  on.exit(options(old))
  code
}

# Whether a process still exists (a zombie does too, until it is collected).
process_exists <- function(pid) tools::pskill(pid, 0L)

# Whether a killed child is gone: R collects it on its SIGCHLD, which may
# come a moment after the wait for its pipe has ended, so this looks again
# until it is gone (the bound only ends a wait for a child never collected).
process_gone <- function(pid) {
  for (look in 1:1000) {
    if (!process_exists(pid)) return(TRUE)
    Sys.sleep(0.01)
  }
  FALSE
}

test_that("a fit in a forked child gives the direct call's fit bit for bit", {
  skip_on_os("windows")
  sample <- faithful[1:60, ]
  direct <- tolvane(sample, directions = "critical")
  expect_identical(with_long_work(tolvane(sample, directions = "critical")), direct)
  shown <- capture.output(type = "message",
                         expect_identical(with_long_work(tolvane(sample, directions = "critical"), progress = TRUE),
                                          direct))
  expect_match(paste(shown, collapse = ""), "100%")
  # the direct call where forking is unavailable, whatever the estimate
  points <- as.matrix(sample)
  expect_identical(with_long_work(Tolvane:::sample_call(points[, 1], points[, 2], 60L,
                                                        "data", fork = FALSE)),
                   Tolvane:::sample_call(points[, 1], points[, 2], 60L, "data"))
  expect_length(parallel:::children(), 0)
})

test_that("the child is killed and collected when the wait ends early", {
  skip_on_os("windows")
  asleep <- function() { Sys.sleep(60); 1 }
  interrupt <- structure(class = c("interrupt", "condition"), list())
  exits <- list(
    interrupt = function(job) signalCondition(interrupt),
    error = function(job) stop("the caller gave up"))
  for (how in names(exits)) {
    pid <- NULL
    waiting <- function(job) { pid <<- job$pid; exits[[how]](job) }
    outcome <- tryCatch(Tolvane:::forked_value(asleep, 60, "sleeping", waiting),
                        interrupt = function(e) "interrupted",
                        error = conditionMessage)
    expect_identical(outcome, c(interrupt = "interrupted", error = "the caller gave up")[[how]])
    expect_false(is.null(pid), label = how)
    expect_true(process_gone(pid), label = paste("the child after", how))
  }
  expect_length(parallel:::children(), 0)
})

test_that("what goes wrong in the child is an error in this process", {
  skip_on_os("windows")
  cases <- list(
    list(work = function() stop("no room for the table"), error = "^no room for the table$"),
    list(work = function() tools::pskill(Sys.getpid(), tools::SIGKILL),
         error = "the forked process fitting the sample ended without its result"))
  for (case in cases) {
    expect_error(Tolvane:::forked_value(case$work, 1, "fitting the sample"), case$error)
  }
  expect_length(parallel:::children(), 0)
})

test_that("Ctrl-C during a long fit returns at once and leaves no process behind", {
  skip_on_os(c("windows", "mac", "solaris"))
  skip_on_cran()
  # every fit in a forked child, however short its estimate on this machine
  code <- c("library(Tolvane)",
            child_functions(lasting_work = lasting_work, stop_work = stop_work),
            "options(Tolvane.progress = FALSE, Tolvane.long_seconds = 0)",
            "fitting <- lasting_work(function(n) {",
            "  x <- cbind(sin(1:n), cos(1:n / 7))",
            "  function() tolvane(x, directions = 'critical')",
            "}, 200)",
            "stop_work('interrupt', fitting)",
            "ppid <- function(s) sub('^PPid:\\\\s*', '', grep('^PPid:', readLines(s), value = TRUE))",
            "status <- Sys.glob('/proc/[0-9]*/status')",
            "kids <- status[vapply(status, function(s) identical(tryCatch(ppid(s), ",
            "  error = function(e) ''), as.character(Sys.getpid())), logical(1))]",
            "cat('children left:', length(kids), '\\n')")
  # the timeout only ends a child that hangs
  child <- run_child_r(code, timeout = 900)
  expect_identical(child$status, 0L)
  expect_identical(child$stdout, c("interrupted cut short ", "children left: 0 "))
})

test_that("a forked fit is refused when its result would not fit in this process", {
  skip_on_os("windows")
  n <- 400
  x <- cbind(sin(seq_len(n)), cos(seq_len(n) / 7))
  direct <- Tolvane:::sample_call_bytes(n)
  old <- options(Tolvane.memory_limit = direct + Tolvane:::table_bytes(n))
  on.exit(options(old))
  expect_error(with_long_work(tolvane(x, directions = "critical")),
               paste0("'data' has 400 points: its critical direction table alone takes ",
                      "7\\.68 MB \\(6n\\^2 doubles\\) and fitting it in a forked process ",
                      "needs about 42\\.8 MB, more than the 27\\.4 MB available"))
})

test_that("progress bars leave the depths as they were", {
  fit <- tolvane(faithful[1:30, ], directions = "critical")
  points <- as.matrix(faithful[31:40, ])
  quiet <- predict(fit, points)
  shown <- capture.output(type = "message",
                         expect_identical(with_long_work(predict(fit, points), progress = TRUE),
                                          quiet))
  expect_match(paste(shown, collapse = ""), "100%")
  expect_identical(with_long_work(predict(fit, points, cores = 2), progress = TRUE), quiet)
  # off by option and, by default, outside an interactive session
  expect_false(with_long_work(Tolvane:::shows_progress(10), progress = FALSE))
  old <- options(Tolvane.progress = NULL)
  on.exit(options(old))
  expect_identical(Tolvane:::shows_progress(10), interactive())
  expect_false(Tolvane:::shows_progress(1))
})

test_that("an exact fit in arcs shows its progress and gives the one call's bits", {
  # in calls of a quarter of the library's estimate of the fit: in arcs
  # whatever the estimate's constants, as long as the fit's estimate is
  # above twenty splits (0.036 s at 3000 points)
  k <- 1:3000
  sample <- cbind(sin(k) * k, cos(k / 7))
  whole <- Tolvane:::exact_sample_call(sample[, 1], sample[, 2], 3000L, "data")
  old <- options(Tolvane.call_seconds = Tolvane:::exact_fit_seconds(3000, 3000) / 4)
  on.exit(options(old))
  shown <- capture.output(type = "message",
                          fit <- with_long_work(tolvane(sample), progress = TRUE))
  expect_match(paste(shown, collapse = ""), "100%")
  expect_identical(fit$depth, whole$dep)
  expect_identical(fit$table, whole$table)
  expect_identical(fit[c("outlyingness", "argmax", "exponent")],
                   whole[c("outlyingness", "argmax", "exponent")])
})

test_that("Ctrl-C and setTimeLimit() stop long exact work and leave R and the cluster usable", {
  skip_on_os(c("windows", "mac", "solaris"))
  skip_on_cran()
  # Further points of an exact fit saved without its map (rated against its
  # whole table), and an exact fit, each measured to last a second or more,
  # in native calls or tasks of a twentieth of a second by the estimates
  # (a dozen or more of them for each piece of work).  Each stop comes
  # within a call or a task, here and over a cluster (where setTimeLimit()
  # can strike inside a socket read and leave the workers out of step, so
  # only Ctrl-C is tried).
  code <- c("library(Tolvane)",
            child_functions(lasting_work = lasting_work, stop_work = stop_work),
            "options(Tolvane.progress = FALSE, Tolvane.call_seconds = 0.05)",
            "k <- 1:2000",
            "fit <- tolvane(cbind(sin(k), cos(k / 7)))",
            "fit[c('map', 'map_index')] <- list(NULL)",
            "points <- function(m) cbind(sin(seq_len(m)), cos(seq_len(m) / 3))",
            "sample <- function(n) { k <- seq_len(n); cbind(sin(k) * k, cos(k / 7)) }",
            "rating <- function(cl = NULL) function(m) {",
            "  p <- points(m)",
            "  function() predict(fit, p, cl = cl)",
            "}",
            "fitting <- function(cl = NULL) function(n) {",
            "  s <- sample(n)",
            "  function() tolvane(s, cl = cl)",
            "}",
            "cl <- parallel::makePSOCKcluster(2)",
            "invisible(parallel::clusterCall(cl, .libPaths, .libPaths()))",
            "here <- list(lasting_work(rating(), 1e5), lasting_work(fitting(), 1e4))",
            "for (how in c('interrupt', 'limit')) for (work in here) stop_work(how, work)",
            "stop_work('interrupt', lasting_work(rating(cl), 1e4))",
            "stop_work('interrupt', lasting_work(fitting(cl), 1e4))",
            "few <- points(5)",
            "cat(identical(predict(fit, few, cl = cl), predict(fit, few)), '\\n')",
            "few <- sample(50)",
            "cat(identical(tolvane(few, cl = cl)$table, tolvane(few)$table), '\\n')")
  # the timeout only ends a child that hangs
  child <- run_child_r(code, timeout = 900)
  expect_identical(child$status, 0L)
  stops <- rep(c("interrupted cut short ", "reached elapsed time limit cut short ",
                 "interrupted cut short "), each = 2)
  expect_identical(child$stdout, c(stops, "TRUE ", "TRUE "))
})

test_that("the step after a native call takes a time limit that passed during the call", {
  # R looks at its time limits on every fifth processing of events: one
  # look after the call would miss the limit four times in five.  The call
  # is measured to last well beyond the limit.
  sample <- function(n) { k <- seq_len(n); cbind(sin(1.3 * k) * k, cos(k / 7)) }
  n <- 250L
  repeat {
    s <- sample(n)
    work <- function() Tolvane:::exact_sample_call(s[, 1], s[, 2], n, "x")
    seconds <- system.time(work())[["elapsed"]]
    if (seconds >= 0.25) break
    n <- 2L * n
  }
  step <- Tolvane:::progress_counter(NULL, 1)
  for (attempt in 1:3) {
    reached <- "before the call"
    expect_error({
      setTimeLimit(elapsed = seconds / 4, transient = TRUE)
      work()
      reached <- "after the call"
      step()
      reached <- "after the step"
    }, "reached elapsed time limit")
    setTimeLimit()
    expect_false(identical(reached, "after the step"), label = paste("attempt", attempt))
  }
})
