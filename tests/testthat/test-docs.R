# The README's R code, as printed: every block runs, in a fresh environment
# and an empty working directory.

test_that("every R block of the README runs as printed", {
  skip_on_cran()
  readme <- package_source("README.md")
  skip_if(is.null(readme), "the package's sources are not at hand")
  lines <- readLines(readme, warn = FALSE)
  fences <- grep("^```", lines)
  opening <- fences[seq(1, length(fences), by = 2)]
  closing <- fences[seq(2, length(fences), by = 2)]
  blocks <- Map(function(from, to) lines[seq_len(to - from - 1) + from],
                opening[lines[opening] == "```r"], closing[lines[opening] == "```r"])
  expect_gte(length(blocks), 2)
  work <- tempfile()
  dir.create(work)
  old <- setwd(work)
  on.exit({ setwd(old); unlink(work, recursive = TRUE) }, add = TRUE)
  pdf(NULL)
  on.exit(dev.off(), add = TRUE)
  for (k in seq_along(blocks)) {
    code <- blocks[[k]]
    outcome <- tryCatch({
      utils::capture.output(eval(parse(text = code), new.env()))
      "ran"
    }, error = conditionMessage)
    expect_identical(outcome, "ran", label = paste("README block", k))
  }
})
