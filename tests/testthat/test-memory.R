# The memory estimate and the library's own list of work arrays, and the two
# ways the library's storage stop used to be reached from R: a fit in a
# process under an address-space limit, and a forked worker that inherited
# the parent's size under that limit.

# Every struct of WorkArray members in the library's sources: its members in
# declaration order (the order of acquisition) with their element types, and
# the count each gets in the constructor's initialiser list.
read_work_structs <- function(files) {
  structs <- list()
  for (file in files) {
    text <- paste(sub("//.*$", "", readLines(file, warn = FALSE)), collapse = "\n")
    blocks <- regmatches(text, gregexpr("(?s)struct\\s+\\w+\\s*\\{.*?\\n\\};", text,
                                         perl = TRUE))[[1]]
    for (block in blocks) {
      if (!grepl("WorkArray<", block, fixed = TRUE)) next
      name <- sub("(?s)^struct\\s+(\\w+).*", "\\1", block, perl = TRUE)
      members <- regmatches(block, gregexpr("WorkArray<[^>]+>\\s+\\w+\\s*;", block))[[1]]
      types <- sub("WorkArray<([^>]+)>.*", "\\1", members)
      arrays <- sub(".*>\\s+(\\w+)\\s*;", "\\1", members)
      init <- sub("(?s).*?\\)\\s*:\\s*(.*?)\\s*\\{\\s*\\}.*", "\\1", block, perl = TRUE)
      # split the initialiser list at the commas outside parentheses
      chars <- strsplit(init, "")[[1]]
      depth <- cumsum((chars == "(") - (chars == ")"))
      cuts <- which(chars == "," & depth == 0)
      entries <- trimws(substring(init, c(1, cuts + 1), c(cuts - 1, nchar(init))))
      counts <- setNames(sub("^\\w+\\((.*)\\)$", "\\1", entries), sub("\\(.*", "", entries))
      structs[[name]] <- data.frame(
        struct = name, file = basename(file), array = arrays, type = types,
        count = gsub("\\s+", " ", unname(counts[arrays])), stringsAsFactors = FALSE)
    }
  }
  structs
}

test_that("the estimate's list of work arrays is the one the library's sources declare", {
  src <- package_source("src")
  skip_if(is.null(src), "the package's sources are not at hand")
  files <- list.files(src, pattern = "\\.(cpp|h)$", recursive = TRUE, full.names = TRUE)
  structs <- read_work_structs(files)
  listed <- Tolvane:::work_arrays
  sync <- paste("(the work arrays of a depth routine changed: make the list in",
                "R/work_arrays.R say what the struct in src/critical/depth/ declares)")
  expect_setequal(names(structs), unique(listed$struct))
  for (name in names(structs)) {
    code <- structs[[name]]
    ours <- listed[listed$struct == name, ]
    expect_identical(ours$array, code$array, label = paste(name, "arrays in order", sync))
    expect_identical(ours$type, code$type, label = paste(name, "element types", sync))
    expect_false(anyNA(code$count), label = paste(name, "has an array without a count"))
    for (n in c(0, 1, 2, 3, 7, 50, 11585)) {
      expect_identical(vapply(ours$count, Tolvane:::work_count, double(1), n = n),
                       vapply(code$count, Tolvane:::work_count, double(1), n = n),
                       label = paste(name, "counts at n =", n, sync), ignore_attr = TRUE)
    }
  }
  expect_setequal(unique(listed$routine), c("pdsample_", "pdpoint_"))
  # the functions of n that counts call
  text <- paste(unlist(lapply(files, readLines, warn = FALSE)), collapse = "\n")
  for (helper in names(Tolvane:::count_helpers)) {
    pattern <- paste0(helper, "\\(std::ptrdiff_t n\\)\\s*\\{\\s*return ([^;]+);")
    found <- regmatches(text, regexec(pattern, text))[[1]]
    expect_length(found, 2)
    for (n in c(0, 1, 2, 9, 50, 11585))
      expect_identical(Tolvane:::work_count(paste0("fast::", helper, "(n)"), n),
                       Tolvane:::work_count(found[2], n), label = paste(helper, n, sync))
  }
})

test_that("the estimate counts every work array, the pair normals among them", {
  # n = 10: pdsample_ holds 295 eight-byte elements (45 of them the pair
  # normals) and 431 four-byte ones (36 of them the sweep's buckets);
  # pdpoint_ 2n^2 + 10n + 1 + 3 n(n-1)/2 doubles and
  # 2 n(n-1)/2 + 2n + (n(n-1)/8 + n + 1) integers
  expect_identical(Tolvane:::work_bytes("pdsample_", 10), 295 * 8 + 431 * 4)
  expect_identical(Tolvane:::work_bytes("pdpoint_", 10), (200 + 101 + 135) * 8 + 142 * 4)
  # at n = 0 the arrays of (n - 1)^2 elements still hold one, and so do the
  # sweep's buckets
  expect_identical(Tolvane:::work_bytes("pdsample_", 0), 8 + 4 + 4)
  expect_identical(Tolvane:::work_bytes("pdpoint_", 0), 4 + 8)
  # the pair normals: 4n(n - 1) bytes of the fit
  n <- 300
  without_normals <- Tolvane:::work_bytes("pdsample_", n) - 4 * n * (n - 1)
  expect_gt(Tolvane:::sample_call_bytes(n), 2 * 48 * n^2 + without_normals)
})

test_that("a malformed memory option is refused with a clear message", {
  for (value in list("1e9", -1, 0, NA, c(1e9, 2e9), list(1e9))) {
    old <- options(Tolvane.memory_limit = value)
    expect_error(tolvane(faithful[1:5, ], directions = "critical"),
                 "the option 'Tolvane.memory_limit' must be a single positive number of bytes",
                 label = deparse(value))
    options(old)
  }
})

address_space_kb <- function(megabytes) megabytes * 1024

test_that("a fit beyond the address-space limit is an R error that states the figures", {
  skip_on_os(c("windows", "mac", "solaris"))
  # n = 3000 under 950 to 1050 MB used to end the R session in the library's
  # storage stop; the refusal comes before any native call, so it is quick
  code <- c("library(Tolvane)",
            "x <- cbind(sin(1:3000), cos(1:3000 / 7))",
            "message(tryCatch({ tolvane(x, directions = 'critical'); 'fitted' }, error = conditionMessage))",
            "cat('R carried on\\n')")
  for (megabytes in c(950, 1000, 1050)) {
    child <- run_child_r(code, address_space_kb(megabytes))
    expect_identical(child$status, 0L, label = paste(megabytes, "MB"))
    expect_identical(child$stdout, "R carried on")
    expect_match(paste(child$stderr, collapse = " "),
                 paste0("'data' has 3000 points: fitting it needs about 1\\.[0-9]+ GB of ",
                        "address space, but only [0-9.]+ MB is left under the limit of ",
                        "[0-9.]+ (MB|GB) \\(ulimit -v\\), of which this R process uses ",
                        "[0-9.]+ MB"), label = paste(megabytes, "MB"))
  }
})

test_that("forked workers are refused before the fork when they would not fit", {
  skip_on_os(c("windows", "mac", "solaris"))
  # a fit of n = 1500 (its table of the right size, its values immaterial:
  # nothing reaches the library) under 340 MB, as in the report where each
  # worker's stop flushed the shared script file and the parent re-ran it
  code <- c("cat('script started\\n')",
            "library(Tolvane)",
            "n <- 1500L; rows <- 2 * n^2",
            "fit <- structure(list(sample = cbind(sin(1:n), cos(1:n)), depth = double(n),",
            "  table = data.frame(angle = double(rows), med = double(rows), mad = double(rows)),",
            "  n = n), class = 'tolvane')",
            "message(tryCatch({ predict(fit, cbind(1:4, 1:4), cores = 2); 'rated' },",
            "                 error = conditionMessage))",
            "cat('script ended\\n')")
  child <- run_child_r(code, 348160)
  expect_identical(child$status, 0L)
  expect_identical(child$stdout, c("script started", "script ended"))
  expect_match(paste(child$stderr, collapse = " "),
               paste0("'object' has 1500 points: rating further points with 2 processes ",
                      "needs about [0-9.]+ MB in each process of address space, but only ",
                      "[0-9.]+ MB is left under the limit of 357 MB \\(ulimit -v\\)"))
})

test_that("near the address-space limit every call either runs or is refused by R", {
  skip_on_os(c("windows", "mac", "solaris"))
  fit_file <- tempfile(fileext = ".rds")
  on.exit(unlink(fit_file))
  saveRDS(tolvane(faithful[1:150, ], directions = "critical"), fit_file)
  # each script reports the most address space it had taken before the call,
  # then what became of the call
  code <- function(call) c(
    "peak <- grep('^VmPeak', readLines('/proc/self/status'), value = TRUE)",
    "tryCatch({",
    "  library(Tolvane)",
    sprintf("  fit <- readRDS('%s'); x <- as.matrix(faithful[1:200, ])", fit_file),
    "  peak <- grep('^VmPeak', readLines('/proc/self/status'), value = TRUE)",
    sprintf("  %s", call),
    "  cat('ran\\n')",
    "}, error = function(e) cat('R error:', conditionMessage(e), '\\n'))",
    "cat(gsub('[^0-9]', '', peak), '\\n')")
  calls <- c(fit = "tolvane(x, directions = 'critical')", predict = "predict(fit, x[1:6, ], cores = 2)")
  for (what in names(calls)) {
    # the most address space a child takes before the call, without a limit
    peak <- as.numeric(run_child_r(code("0"))$stdout[2])
    outcomes <- character()
    for (extra in c(0, 4, 8, 12, 16, 24, 40)) {
      child <- run_child_r(code(calls[[what]]), peak + address_space_kb(extra))
      label <- paste(what, "with", extra, "MB to spare")
      expect_identical(child$status, 0L, label = label)
      expect_false(any(grepl("Memory allocation failed", child$stderr)), label = label)
      outcomes <- c(outcomes, child$stdout[1])
    }
    # R may run short of memory itself before the call (an R error too), but
    # near the limit the estimate refuses, and with room the call runs
    expect_true(all(outcomes == "ran" | startsWith(outcomes, "R error:")), label = what)
    expect_true(any(grepl("of address space, but only", outcomes)), label = what)
    expect_identical(outcomes[length(outcomes)], "ran", label = what)
  }
})

test_that("a work array the library cannot obtain is an R error, and the session goes on", {
  skip_on_os(c("windows", "mac", "solaris"))
  # The routine called directly, past the estimate that would refuse it,
  # under an address space with room for the copies that .C makes of R's
  # arrays (48n^2 bytes) and for part of the library's work arrays (about
  # 16n^2 bytes more would do; from 4n^2 to 24n^2, only some of them are
  # obtained).  The fit of 40 points after it gives the bits of an
  # unlimited session, and the address space is back where it was.
  n <- 2000
  small <- cbind(sin(1:40), cos(1:40 / 7))
  expected <- tempfile(fileext = ".rds")
  on.exit(unlink(expected))
  saveRDS(tolvane(small, directions = "critical"), expected)
  code <- function(extra_kb) c(
    "library(Tolvane)",
    "size <- function() as.numeric(gsub('[^0-9]', '', grep('^VmSize', readLines('/proc/self/status'), value = TRUE)))",
    sprintf("n <- %dL; rows <- 2 * n^2; x <- sin(1:n); y <- cos(1:n / 7)", n),
    "med <- double(rows); mad <- double(rows); angle <- double(rows)",
    "invisible(gc()); before <- size()",
    "cat(before, '\\n')",
    if (!is.null(extra_kb)) c(
      "out <- .C(Tolvane:::C_pdsample, x = x, y = y, n = n, dep = double(n), med = med,",
      "          mad = mad, angle = angle, unobtained = double(1))",
      "message(tryCatch(Tolvane:::storage_checked(out, 'data', n, 'fitting it')$n,",
      "                 error = conditionMessage))",
      "rm(out); invisible(gc())",
      "cat(size() - before <= 4096, '\\n')",
      sprintf("cat(identical(tolvane(cbind(sin(1:40), cos(1:40 / 7)), directions = 'critical'), readRDS('%s')), '\\n')",
              expected)))
  before <- as.numeric(run_child_r(code(NULL))$stdout[1])
  room_kb <- (48 + 14) * n^2 / 1024
  child <- run_child_r(code(0), address_space_kb = before + room_kb)
  expect_identical(child$status, 0L)
  expect_identical(child$stdout[-1], c("TRUE ", "TRUE "))
  expect_match(child$stderr, paste0("^'data' has 2000 points: fitting it stopped when the library ",
                                    "could not obtain [0-9.]+ MB \\([0-9,]+ bytes\\) of working memory$"))
})
