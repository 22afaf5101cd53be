# Work spread over the workers of a cluster from the parallel package
# (makePSOCKcluster, on this machine or several), or of the current plan of
# the future package.  The work comes in tasks of about half a second each,
# handed out as workers become free; each task's result is placed by its
# number, so the results do not depend on which worker ran which task.

# The cluster argument: NULL (this process), a cluster from parallel, or
# "future" for the workers of future::plan().
check_cluster <- function(cl) {
  if (is.null(cl)) return(NULL)
  if (identical(cl, "future")) {
    if (!requireNamespace("future", quietly = TRUE))
      fail("'cl = \"future\"' spreads the work over the workers of the current ",
           "future::plan(), but the package future is not installed")
    return(cl)
  }
  if (!inherits(cl, "cluster") || length(cl) < 1)
    fail("'cl' must be a cluster from parallel::makePSOCKcluster() or makeCluster(), ",
         "or \"future\" for the workers of the current future::plan(), not ",
         deparse1(cl, nlines = 1L, width.cutoff = 40L))
  # the waits between tasks watch the workers' sockets
  if (!all(vapply(cl, function(node) inherits(node$con, "sockconn"), logical(1))))
    fail("'cl' must be a cluster of socket workers, as makePSOCKcluster() and ",
         "makeCluster() of type \"PSOCK\" or \"FORK\" make")
  cl
}

# Threads per worker of a cluster: a whole number from 1; the workers' own
# core counts bound it once they are known.
check_threads <- function(cores) {
  if (!is.numeric(cores) || length(cores) != 1 || !is.finite(cores) || cores < 1 ||
      cores != round(cores) || cores > .Machine$integer.max)
    fail("'cores' must be a single whole number of at least 1 (threads in each ",
         "worker of 'cl'), not ", deparse1(cores, nlines = 1L))
  as.integer(cores)
}

# The cores and cl arguments of a fit or a rating.  Without a cluster, cores
# is checked against this machine; with one, it counts threads in each
# worker, 1 unless given, and every worker is checked before any work.
check_work <- function(cores, cl, cores_given = TRUE) {
  cl <- check_cluster(cl)
  if (is.null(cl)) return(local_work(check_cores(cores)))
  threads <- if (cores_given) check_threads(cores) else 1L
  list(cores = threads, cl = cl, hosts = check_workers(cl, threads))
}

local_work <- function(cores = 1L) list(cores = cores, cl = NULL, hosts = NULL)

cluster_workers <- function(cl) {
  if (identical(cl, "future")) future::nbrOfWorkers() else length(cl)
}

# What a worker can say about itself before it has loaded this package: it
# is evaluated in the base environment, so that sending it needs nothing of
# Tolvane on the worker.
worker_probe <- function() {
  loaded <- requireNamespace("Tolvane", quietly = TRUE)
  list(host = Sys.info()[["nodename"]], loaded = loaded,
       version = if (loaded) as.character(utils::packageVersion("Tolvane")) else NA_character_,
       cores = parallel::detectCores())
}
environment(worker_probe) <- baseenv()

# Refuses a cluster with a worker that cannot load this package, or loads
# another version of it (its library could give other bits), or has fewer
# cores than the threads asked of it.  Returns the workers' host names.
check_workers <- function(cl, threads) {
  if (identical(cl, "future")) return(NULL)
  # one at a time, so that one that cannot be reached is named
  probes <- lapply(seq_along(cl), function(k) {
    tryCatch(parallel::clusterCall(cl[k], worker_probe)[[1]], error = function(e) {
      fail("worker ", k, " of ", length(cl), " of 'cl' cannot be reached (",
           conditionMessage(e), "): ", if (connection_closed(e)) gone_worker else new_cluster)
    })
  })
  version <- as.character(utils::packageVersion("Tolvane"))
  hosts <- vapply(probes, function(probe) probe$host, "")
  for (k in seq_along(probes)) {
    where <- worker_name(k, hosts)
    fail_worker(probes[[k]], where, version)
    if (!is.na(probes[[k]]$cores) && threads > probes[[k]]$cores)
      fail("'cores' = ", threads, " threads in each worker of 'cl', but its ", where,
           " has ", probes[[k]]$cores, " cores")
  }
  hosts
}

worker_name <- function(k, hosts) {
  paste0("worker ", k, " of ", length(hosts), " (host '", hosts[k], "')")
}

# The error for a worker without this package, or with another version.
fail_worker <- function(probe, where, version) {
  if (!isTRUE(probe$loaded))
    fail("the package Tolvane cannot be loaded on ", where, ": install Tolvane ",
         version, " where that worker's R finds its packages (.libPaths() there)")
  if (!identical(probe$version, version))
    fail(where, " has Tolvane ", probe$version, " and this R session ", version,
         ": every worker needs the same version, since their results are joined ",
         "bit for bit")
}

# What the workers hold between the tasks of one piece of work, by key.
held <- new.env(parent = emptyenv())

hold <- function(key, value) {
  assign(key, value, envir = held)
  NULL
}

release <- function(key) {
  if (exists(key, envir = held, inherits = FALSE)) rm(list = key, envir = held)
  NULL
}

# A task on a cluster worker, against what it holds under `key`; `task`
# names a function of this package.
run_held <- function(key, task, args) {
  get(task, mode = "function")(get(key, envir = held, inherits = FALSE), args)
}

# A task of a future, run where Tolvane may not be installed: the reason is
# returned rather than an error, so that this process can name the host.
run_future <- function(task, shared, args, version) {
  if (!requireNamespace("Tolvane", quietly = TRUE) ||
      !identical(as.character(utils::packageVersion("Tolvane")), version))
    return(structure(list(host = Sys.info()[["nodename"]],
                          loaded = requireNamespace("Tolvane", quietly = TRUE),
                          version = tryCatch(as.character(utils::packageVersion("Tolvane")),
                                             error = function(e) NA_character_)),
                     class = "tolvane_worker_probe"))
  get(task, envir = asNamespace("Tolvane"))(shared, args)
}
environment(run_future) <- baseenv()

# Keys of held work: this process and a count, so that two sessions sharing
# workers do not meet.
next_key <- function() {
  machine$keys <- if (is.null(machine$keys)) 1 else machine$keys + 1
  paste0("tolvane-", Sys.getpid(), "-", machine$keys)
}

# Runs here(shared, args[[k]]) for every k in this process, or with `cl`
# the package's function `task` on its workers (cluster_run), calling
# step(k) after each.
run_tasks <- function(cl, task, here, shared, args, hosts, step) {
  if (!is.null(cl)) return(cluster_run(cl, task, shared, args, hosts, step))
  lapply(seq_along(args), function(k) {
    out <- here(shared, args[[k]])
    step(k)
    out
  })
}

# Runs task(shared, args[[k]]) for every k over the workers and returns the
# results in task order; `task` names a function of this package.  `step(k)`
# is called as each task's result arrives (the progress bar).  `shared` goes
# to each worker once.  `hosts` names the workers in errors.
#
# A message read or written halfway would leave a worker's socket out of
# step, and the cluster unusable: every exchange, with the record of which
# workers are busy, runs to its end (see exchange), and Ctrl-C and
# setTimeLimit() take effect in the waits between them.
cluster_run <- function(cl, task, shared, args, hosts, step = function(k) NULL) {
  if (identical(cl, "future")) return(future_run(task, shared, args, step))
  key <- next_key()
  busy <- logical(length(cl))
  task_of <- integer(length(cl))
  cut <- TRUE
  lost <- FALSE
  # On every exit the tasks still running are waited for, each about half a
  # second, so that the cluster is left with no result pending and can be
  # used again at once, and the workers forget what they held.  Only an
  # error can cut an exchange short (setTimeLimit() strikes inside socket
  # reads too), and then nothing more can be read; nor from a worker that
  # has gone, whose error says what to do.
  on.exit(if (lost) NULL else if (cut) {
    warning("an error came while a result was read from the workers of 'cl', which may ",
            "now be out of step: ", new_cluster, call. = FALSE)
  } else {
    for (node in which(busy)) {
      wait_for(cl[node])
      exchange({
        parallel_internal("recvResult")(cl[[node]])
        busy[node] <- FALSE
      })
    }
    exchange(parallel::clusterCall(cl, release, key))
  })
  exchange({
    parallel::clusterCall(cl, hold, key, shared)
    cut <- FALSE
  })
  sent <- 0
  send <- function(node) {
    sent <<- sent + 1
    cut <<- TRUE
    exchange({
      on_lost_worker(parallel_internal("sendCall")(cl[[node]], run_held,
                                                   list(key, task, args[[sent]]), tag = sent),
                     node)
      busy[node] <<- TRUE
      task_of[node] <<- sent
      cut <<- FALSE
    })
  }
  # a worker whose connection is closed (killed, or out of memory) is named
  on_lost_worker <- function(expr, node) {
    withCallingHandlers(expr, error = function(e) {
      if (!connection_closed(e)) return()
      lost <<- TRUE
      fail(worker_name(node, hosts), " of 'cl' has gone (", conditionMessage(e), "): ",
           gone_worker)
    })
  }
  for (node in seq_len(min(length(cl), length(args)))) send(node)
  results <- vector("list", length(args))
  for (done in seq_along(args)) {
    node <- which(busy)[wait_for(cl[busy])]
    cut <- TRUE
    exchange({
      value <- on_lost_worker(parallel_internal("recvResult")(cl[[node]]), node)
      busy[node] <- FALSE
      cut <- FALSE
    })
    if (inherits(value, "try-error"))
      fail("on ", worker_name(node, hosts), ": ", error_text(value))
    results[task_of[node]] <- list(value)
    step(task_of[node])
    if (sent < length(args)) send(node)
  }
  results
}

# What to do with a cluster that cannot be used, and with one whose worker
# has gone.
new_cluster <- "stop the cluster (parallel::stopCluster) and make a new one"
gone_worker <- paste0("it was stopped or ran out of memory; ", new_cluster)

# Whether an error is that of a connection closed at its other end, as R
# words it in this session's language.
connection_closed <- function(e) {
  conditionMessage(e) %in% gettext(c("error reading from connection",
                                     "error writing to connection"), domain = "R")
}

# Runs an exchange with the workers to its end.  Interrupts are held off,
# but R takes them even so while a socket waits for more of a message; one
# that comes meanwhile is resumed from and raised again once the exchange
# is over, as R raises one: the interrupt condition for the handlers, then
# back to the top level.
exchange <- function(expr) {
  interrupted <- FALSE
  value <- withCallingHandlers(suspendInterrupts(expr), interrupt = function(e) {
    interrupted <<- TRUE
    invokeRestart("resume")
  })
  if (interrupted) {
    signalCondition(structure(class = c("interrupt", "condition"), list()))
    invokeRestart("abort")
  }
  value
}

# Waits until one of the workers has a result to read, in short waits
# that Ctrl-C and setTimeLimit() interrupt; returns its place in `nodes`.
wait_for <- function(nodes) {
  sockets <- lapply(nodes, function(node) node$con)
  repeat {
    ready <- socketSelect(sockets, timeout = poll_seconds)
    if (any(ready)) return(which.max(ready))
    take_interrupts()
  }
}

# parallel exports no way to hand out a task without waiting for its result;
# clusterApplyLB does it with these, which are reached in its namespace.
parallel_internal <- function(name) get(name, envir = asNamespace("parallel"), inherits = FALSE)

# The message of an error caught on a worker, without the "Error in ...:"
# that try() puts before it.
error_text <- function(value) {
  sub("^Error[^:]*: ", "", sub("\\n$", "", as.character(value)))
}

# The same over futures: at most as many running as the plan has workers,
# polled in short sleeps that Ctrl-C and setTimeLimit() interrupt.  Futures
# cannot be stopped: on an early exit those running finish on their own
# (each about half a second) and the plan collects them.
future_run <- function(task, shared, args, step = function(k) NULL) {
  version <- as.character(utils::packageVersion("Tolvane"))
  workers <- max(1, future::nbrOfWorkers())
  results <- vector("list", length(args))
  running <- list()
  sent <- 0
  done <- 0
  while (done < length(args)) {
    while (length(running) < workers && sent < length(args)) {
      sent <- sent + 1
      running[[as.character(sent)]] <- future::future(
        quote(run_future(task, shared, args, version)), substitute = FALSE,
        globals = list(run_future = run_future, task = task, shared = shared,
                       args = args[[sent]], version = version),
        packages = character(0), seed = FALSE)
    }
    ready <- names(running)[vapply(running, future::resolved, logical(1))]
    for (name in ready) {
      k <- as.integer(name)
      value <- tryCatch(future::value(running[[name]]),
                        error = function(e) fail("on a worker of the future plan: ",
                                                 conditionMessage(e)))
      running[[name]] <- NULL
      if (inherits(value, "tolvane_worker_probe"))
        fail_worker(value, paste0("a worker of the future plan (host '", value$host, "')"),
                    version)
      results[k] <- list(value)
      done <- done + 1
      step(k)
    }
    if (!length(ready)) {
      Sys.sleep(poll_seconds)
      take_interrupts()
    }
  }
  results
}
