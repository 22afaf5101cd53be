# Work spread over threads (cores) and over the workers of a cluster gives
# the bits of one thread in this process.

test_that("every count of cores gives the same fit and depths", {
  points <- rbind(c(0.3, 0.2), c(2, -1), c(10, 10), c(1, 2))
  for (name in names(split_samples())) {
    sample <- split_samples()[[name]]
    # degenerate samples warn (the same each time), which is not at issue here
    one <- suppressWarnings(tolvane(sample, directions = "all", cores = 1))
    for (cores in 2:min(3, test_cores())) {
      expect_identical(suppressWarnings(tolvane(sample, directions = "all", cores = cores)),
                       one, label = name)
      expect_identical(predict(one, points, cores = cores), predict(one, points), label = name)
    }
  }
  old <- options(Tolvane.cores = 2)
  on.exit(options(old))
  expect_identical(tolvane(split_samples()$spread), tolvane(split_samples()$spread, cores = 1))
})

test_that("the table and depths joined from 1, 2, 3 or 7 arcs are the one call's, bit for bit", {
  for (name in names(split_samples())) {
    sample <- split_samples()[[name]]
    x <- sample[, 1]
    y <- sample[, 2]
    n <- length(x)
    whole <- Tolvane:::exact_sample_call(x, y, n, "data")
    for (arcs in c(1, 2, 3, 7)) {
      for (threads in unique(c(1, if (arcs > 1 && arcs <= test_cores()) arcs))) {
        joined <- Tolvane:::exact_arcs_fit(x, y, n, "data", arcs, threads, NULL, NULL, 0)
        expect_identical(joined[names(whole)], whole,
                         label = paste(name, "in", arcs, "arcs on", threads, "threads"))
      }
    }
  }
})

test_that("a two-worker socket cluster fits with the bits of one process", {
  skip_on_cran()
  cl <- test_cluster(2)
  on.exit(parallel::stopCluster(cl))
  for (name in names(split_samples())) {
    sample <- split_samples()[[name]]
    here <- suppressWarnings(tolvane(sample))
    expect_identical(suppressWarnings(tolvane(sample, cl = cl)), here, label = name)
    expect_identical(suppressWarnings(tolvane(sample, cl = cl, cores = 2)), here, label = name)
  }
  expect_identical(projection_depth(c(0.5, 0.5), split_samples()$spread, cl = cl),
                   projection_depth(c(0.5, 0.5), split_samples()$spread))
  expect_error(tolvane(faithful, directions = "critical", cl = cl),
               "'cl' spreads the exact fit \\(directions = \"all\"\\) over a cluster")
})

test_that("a two-worker socket cluster rates further points with the same bits", {
  skip_on_cran()
  cl <- test_cluster(2)
  on.exit(parallel::stopCluster(cl))
  sample <- split_samples()$spread
  points <- rbind(as.matrix(sample[1:7, ]) + 0.01, c(100, 100), c(1, 0))
  exact <- tolvane(sample)
  critical <- tolvane(sample[1:20, ], directions = "critical")
  # one point a task: more tasks than workers, handed out as they come back
  old <- options(Tolvane.call_seconds = 1e-9)
  on.exit(options(old), add = TRUE)
  for (fit in list(exact, critical)) {
    expect_identical(predict(fit, points, cl = cl), predict(fit, points))
    expect_identical(predict(fit, points[0, ], cl = cl), numeric(0))
    expect_identical(outlyingness(fit, points, cl = cl), outlyingness(fit, points))
    expect_identical(depth_grid(fit, n = 4, cl = cl), depth_grid(fit, n = 4))
  }
  expect_identical(projection_depth(points, sample, cl = cl, cores = 2),
                   projection_depth(points, sample))
  expect_identical(depth_contours(critical, n = 5, cl = cl), depth_contours(critical, n = 5))
})

test_that("a failure on a worker is an error naming it, and the cluster stays usable", {
  skip_on_cran()
  cl <- test_cluster(2)
  on.exit(parallel::stopCluster(cl))
  fit <- tolvane(split_samples()$spread)
  points <- as.matrix(split_samples()$spread[1:9, ])
  old <- options(Tolvane.call_seconds = 1e-9)
  on.exit(options(old), add = TRUE)
  # the second worker has no memory to spare: its first task fails while the
  # first worker's is still out
  parallel::clusterCall(cl[2], options, Tolvane.memory_limit = 1)
  expect_error(predict(fit, points, cl = cl),
               "^on worker 2 of 2 \\(host '[^']+'\\): 'object' has 60 points: rating further")
  parallel::clusterCall(cl[2], options, Tolvane.memory_limit = NULL)
  expect_identical(predict(fit, points, cl = cl), predict(fit, points))
  # and nothing of that work is held on the workers
  held <- parallel::clusterCall(cl, function() ls(Tolvane:::held))
  expect_identical(held, list(character(), character()))
})

test_that("a worker that has gone is named, with what to do", {
  skip_on_cran()
  skip_on_os("windows")
  cl <- test_cluster(2)
  # the gone worker's end of the cluster cannot be stopped, only closed
  on.exit({
    parallel::stopCluster(cl[1])
    close(cl[[2]]$con)
  })
  fit <- tolvane(split_samples()$spread)
  points <- as.matrix(split_samples()$spread[1:9, ])
  old <- options(Tolvane.call_seconds = 1e-9)
  on.exit(options(old), add = TRUE)
  # the second worker ends its own process at its first task, as a kill would
  parallel::clusterEvalQ(cl[2], {
    loadNamespace("Tolvane")
    utils::assignInNamespace("rate_exact_points", function(...) tools::pskill(Sys.getpid(), 9L),
                             "Tolvane")
  })
  gone <- paste0("^worker 2 of 2 (\\(host '[^']+'\\) )?of 'cl' %s \\(error %s connection\\): ",
                 "it was stopped or ran out of memory; stop the cluster ",
                 "\\(parallel::stopCluster\\) and make a new one$")
  expect_no_warning(expect_error(predict(fit, points, cl = cl),
                                 sprintf(gone, "has gone", "reading from")))
  # and at the next call, before any work
  expect_no_warning(expect_error(predict(fit, points, cl = cl),
                                 sprintf(gone, "cannot be reached", "(reading from|writing to)")))
})

test_that("a worker without the package, or with another version, is refused by name", {
  skip_on_cran()
  library_path <- dirname(getNamespaceInfo("Tolvane", "path"))
  skip_if(library_path %in% c(.Library, .Library.site), "Tolvane is in a system library")
  cl <- parallel::makePSOCKcluster(1)
  on.exit(parallel::stopCluster(cl))
  # (an expression, not a function of this file: sending one would load the
  # package on the worker with the test's environment)
  parallel::clusterEvalQ(cl, invisible(.libPaths(character())))
  fit <- tolvane(faithful[1:20, ])
  expect_error(predict(fit, c(3, 70), cl = cl),
               paste0("^the package Tolvane cannot be loaded on worker 1 of 1 \\(host '[^']+'\\): ",
                      "install Tolvane [0-9.]+ where"))
  # a worker that finds only a Tolvane of another version, an empty package
  # installed for the test
  source_dir <- file.path(tempfile("old"), "Tolvane")
  dir.create(source_dir, recursive = TRUE)
  writeLines(c("Package: Tolvane", "Version: 0.0.1", "Title: An Old Version",
               "Description: An old version.", "License: GPL (>= 2)",
               "Authors@R: person('A', 'B', role = c('aut', 'cre'), email = 'a@b.org')"),
             file.path(source_dir, "DESCRIPTION"))
  writeLines("", file.path(source_dir, "NAMESPACE"))
  old_library <- tempfile("oldlib")
  dir.create(old_library)
  installed <- system2(file.path(R.home("bin"), "R"),
                       c("CMD", "INSTALL", "--no-test-load", paste0("--library=", shQuote(old_library)),
                         shQuote(source_dir)), stdout = FALSE, stderr = FALSE)
  expect_identical(installed, 0L)
  parallel::clusterCall(cl, eval, bquote(invisible(.libPaths(.(old_library)))),
                        envir = .GlobalEnv)
  expect_error(predict(fit, c(3, 70), cl = cl),
               paste0("^worker 1 of 1 \\(host '[^']+'\\) has Tolvane 0.0.1 and this R session ",
                      packageVersion("Tolvane"), ": every worker needs the same version"))
})

test_that("the workers of a future plan give the same bits", {
  skip_on_cran()
  skip_if_not_installed("future")
  fit <- tolvane(split_samples()$heavy)
  points <- as.matrix(split_samples()$spread[1:6, ])
  old <- options(Tolvane.call_seconds = 1e-9)
  on.exit(options(old))
  plan <- future::plan(future::multisession, workers = 2)
  on.exit(future::plan(plan), add = TRUE)
  expect_identical(predict(fit, points, cl = "future"), predict(fit, points))
  sample <- split_samples()$grid
  expect_identical(tolvane(sample, cl = "future")$table, tolvane(sample)$table)
})

test_that("cores and cl are checked before any work", {
  fit <- tolvane(faithful[1:20, ])
  most <- parallel::detectCores()
  for (bad in list(0, 1.5, NA, "2", c(1, 2), most + 1))
    expect_error(tolvane(faithful[1:20, ], cores = bad),
                 "'cores' must be a single whole number from 1 to", label = deparse(bad))
  for (bad in list("futur", 2, list(1), faithful))
    expect_error(predict(fit, c(3, 70), cl = bad),
                 "'cl' must be a cluster from parallel::makePSOCKcluster\\(\\)",
                 label = deparse(bad))
  old <- options(Tolvane.cores = 0, Tolvane.call_seconds = NULL)
  on.exit(options(old))
  expect_error(projection_depth(c(3, 70), faithful[1:20, ]), "'cores' must be")
  options(Tolvane.cores = NULL, Tolvane.call_seconds = -1)
  expect_error(predict(fit, c(3, 70)), "the option 'Tolvane.call_seconds' must be")
  options(Tolvane.call_seconds = NULL)
  skip_on_cran()
  cl <- test_cluster(1)
  on.exit(parallel::stopCluster(cl), add = TRUE)
  expect_error(predict(fit, c(3, 70), cl = cl, cores = 0.5),
               "'cores' must be a single whole number of at least 1 \\(threads in each worker")
  expect_error(predict(fit, c(3, 70), cl = cl, cores = 1e6),
               "'cores' = 1000000 threads in each worker of 'cl', but its worker 1 of 1")
})
