# Runs an R script in a child Rscript that loads this package from the same
# library, optionally under an address-space limit (ulimit -v, in kB), and
# returns its exit status with what it printed on standard output and error.
run_child_r <- function(code, address_space_kb = NULL, timeout = 120) {
  script <- tempfile(fileext = ".R")
  out <- tempfile()
  err <- tempfile()
  on.exit(unlink(c(script, out, err)))
  writeLines(code, script)
  rscript <- shQuote(file.path(R.home("bin"), "Rscript"))
  limit <- if (is.null(address_space_kb)) "" else
    sprintf("ulimit -v %d && ", as.integer(address_space_kb))
  libs <- paste(.libPaths(), collapse = .Platform$path.sep)
  command <- sprintf("%sR_LIBS=%s exec %s --vanilla %s", limit, shQuote(libs), rscript,
                     shQuote(script))
  status <- system2("sh", c("-c", shQuote(command)), stdout = out, stderr = err,
                    timeout = timeout)
  list(status = status, stdout = readLines(out, warn = FALSE),
       stderr = readLines(err, warn = FALSE))
}

# The package's sources: beside the tests in the source tree, or where
# R CMD check unpacked them.
package_source <- function(...) {
  candidates <- c(test_path("..", ".."), test_path("..", "..", "00_pkg_src", "Tolvane"),
                  test_path("..", "..", "..", "00_pkg_src", "Tolvane"))
  for (root in candidates) {
    if (file.exists(file.path(root, "src", "depth"))) return(file.path(root, ...))
  }
  NULL
}

# Work to be stopped partway, in a child R session (these functions go to it
# by their text, see child_functions): sized there from a measurement, so
# that it lasts long enough whatever the machine's speed or load, and
# stopped a quarter of the way through its measured time.

# The work make(size) gives, its size doubled until one run, measured, lasts
# at least `seconds`; with its size, that run's time and the pieces of work
# (progress steps) that run ended.
lasting_work <- function(make, size, seconds = 1) {
  seen <- new.env()
  suppressMessages(trace("progress_step", where = asNamespace("Tolvane"), print = FALSE,
    tracer = bquote(assign("pieces", get("pieces", envir = .(seen)) + 1, envir = .(seen)))))
  on.exit(suppressMessages(untrace("progress_step", where = asNamespace("Tolvane"))))
  repeat {
    work <- make(size)
    seen$pieces <- 0
    took <- system.time(work())[["elapsed"]]
    if (took >= seconds)
      return(list(work = work, size = size, seconds = took, pieces = seen$pieces))
    size <- 2 * size
  }
}

# Stops `lasting` work by Ctrl-C (how = "interrupt": SIGINT from a
# background shell) or by setTimeLimit() ("limit") at a quarter of its
# measured time, and prints how it ended and whether it was cut short:
# fewer pieces of the work (native calls, tasks, looks at a forked child)
# ended than in the whole work, at most `late` of them after the stop,
# however long each piece took on this machine under its load (a stop that
# a loaded machine delivers within the first piece ends none); or, where the
# pieces are few, it ended before three quarters of the work's measured time.
stop_work <- function(how, lasting, late = 3) {
  at <- lasting$seconds / 4
  seen <- new.env()
  seen$ends <- numeric()
  suppressMessages(trace("progress_step", where = asNamespace("Tolvane"), print = FALSE,
    tracer = bquote(assign("ends", c(get("ends", envir = .(seen)), as.numeric(Sys.time())),
                           envir = .(seen)))))
  on.exit(suppressMessages(untrace("progress_step", where = asNamespace("Tolvane"))))
  started <- proc.time()[["elapsed"]]
  if (how == "interrupt") {
    sent <- tempfile()
    system(sprintf("(sleep %.3f; date +%%s.%%N > %s; kill -INT %d) >/dev/null 2>&1 &",
                   at, sent, Sys.getpid()))
    outcome <- tryCatch({ lasting$work(); "done" }, interrupt = function(e) "interrupted")
    stop_time <- if (file.exists(sent)) as.numeric(readLines(sent)) else Inf
  } else {
    stop_time <- as.numeric(Sys.time()) + at
    setTimeLimit(elapsed = at, transient = TRUE)
    outcome <- tryCatch({ lasting$work(); "done" }, error = conditionMessage)
  }
  elapsed <- proc.time()[["elapsed"]] - started
  before <- sum(seen$ends <= stop_time)
  after <- sum(seen$ends > stop_time)
  cut_short <- (after <= late && before + after < lasting$pieces) || elapsed < 3 * at
  cat(outcome, if (cut_short) "cut short" else
    sprintf("after %.2f s of work measured at %.2f s, %d pieces after the stop", elapsed,
            lasting$seconds, after), "\n")
}

# Lines of R that define the named functions in a child session.
child_functions <- function(...) {
  functions <- list(...)
  unlist(lapply(names(functions), function(name) {
    c(paste(name, "<-"), deparse(functions[[name]]))
  }))
}
