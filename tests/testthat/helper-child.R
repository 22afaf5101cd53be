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
