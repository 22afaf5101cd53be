# Long work: a progress bar for work estimated to take more than a couple of
# seconds, and ways for Ctrl-C and setTimeLimit() to reach R while the
# library works (a native call cannot be interrupted): the exact depth's work
# cut into native calls of about half a second, and a fit over the critical
# directions, one call, run in a forked child.

# Seconds that one native call of the exact depth's work may take, or one
# task of a cluster's worker: between calls R takes Ctrl-C and setTimeLimit()
# and moves the bar.  The option 'Tolvane.call_seconds' changes it (longer
# tasks for a cluster on a slow network; the tests shorten it).
call_seconds <- function() {
  seconds <- getOption("Tolvane.call_seconds", 0.5)
  if (!is.numeric(seconds) || length(seconds) != 1 || !is.finite(seconds) || seconds <= 0)
    fail("the option 'Tolvane.call_seconds' must be a single positive number of seconds, not ",
         deparse1(seconds, nlines = 1L))
  seconds
}

# Seconds of estimated work above which progress is shown and a fit runs in a
# forked child; the option 'Tolvane.long_seconds' changes it (the tests set 0).
long_seconds <- function() getOption("Tolvane.long_seconds", 2)

# Whether work estimated at `seconds` shows progress: only when it is long,
# and when the option 'Tolvane.progress' allows it (by default, in an
# interactive session).
shows_progress <- function(seconds) {
  isTRUE(getOption("Tolvane.progress", interactive())) && seconds > long_seconds()
}

# A text progress bar on standard error, so that captured output stays clean;
# NULL when no progress is shown.
progress_bar <- function(seconds) {
  if (!shows_progress(seconds)) return(NULL)
  utils::txtProgressBar(min = 0, max = 1, style = 3, file = stderr())
}

progress_step <- function(bar, fraction) {
  if (!is.null(bar)) utils::setTxtProgressBar(bar, fraction)
}

# A step for work of `total` pieces done in any order, taken after each
# native call or task: it moves the bar by one piece and lets R act on
# Ctrl-C and setTimeLimit() (take_interrupts).
progress_counter <- function(bar, total) {
  done <- 0
  function(...) {
    done <<- done + 1
    progress_step(bar, done / total)
    take_interrupts()
  }
}

# Lets R act now on Ctrl-C and setTimeLimit(), which compiled R code looks
# for only every thousand evaluations or so.  Sys.sleep() takes an interrupt
# at once, but R looks at its time limits only on every fifth processing of
# events (and at most every 50 ms), so one look after each native call of
# half a second could come as many as five calls late.
take_interrupts <- function() {
  Sys.sleep(0)
  for (k in seq_len(looks_per_time_check)) utils::process.events()
}

looks_per_time_check <- 5L

progress_close <- function(bar) {
  if (!is.null(bar)) close(bar)
}

# Whether a fit estimated at `seconds` runs in a forked child.
forks_fit <- function(seconds, fork = .Platform$OS.type == "unix") {
  fork && seconds > long_seconds()
}

# Evaluates `work()` in a forked child and waits for it in a loop of short
# sleeps, which Ctrl-C interrupts within a fraction of a second.  On every
# exit (the value, an error, an interrupt) the child is killed and collected,
# so none is left running.  The bar advances with the time elapsed against
# the estimate `seconds`, held short of its end until the value arrives.
# `waiting` is called on each round with the job (the tests interrupt there).
forked_value <- function(work, seconds, doing, waiting = function(job) NULL) {
  job <- parallel::mcparallel(work(), silent = TRUE)
  collected <- NULL
  on.exit(if (is.null(collected)) end_child(job))
  bar <- progress_bar(seconds)
  on.exit(progress_close(bar), add = TRUE)
  started <- proc.time()[["elapsed"]]
  repeat {
    # a child that ended without a result is reported below, not warned of
    collected <- suppressWarnings(parallel::mccollect(job, wait = FALSE))
    if (!is.null(collected)) break
    waiting(job)
    progress_step(bar, min(0.99, (proc.time()[["elapsed"]] - started) / seconds))
    Sys.sleep(poll_seconds)
    take_interrupts()
  }
  value <- collected[[1]]
  if (inherits(value, "try-error"))
    fail(sub("^Error[^:]*: ", "", sub("\\n$", "", as.character(value))))
  if (is.null(value))
    fail("the forked process ", doing, " ended without its result")
  progress_step(bar, 1)
  value
}

# Seconds between looks at the child: short enough for Ctrl-C to return to
# the prompt at once, long enough to cost nothing.
poll_seconds <- 0.05

# Kills a child that has not delivered and collects it, so that it leaves
# no zombie.
end_child <- function(job) {
  tools::pskill(job$pid, tools::SIGKILL)
  suppressWarnings(parallel::mccollect(job, wait = TRUE))
  invisible(NULL)
}
