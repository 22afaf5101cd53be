#!/usr/bin/env bash
# The R package's checks, in a temporary directory: R CMD build, then
# R CMD check --no-manual on the tarball (failing on any ERROR or WARNING but
# the one the library's design causes, see below), which runs the testthat
# tests once, every test enabled; a soak of predict() calls, the symbols of
# the installed shared objects, and the same results bit for bit as the
# CMake build.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
scripts/setup.sh

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export NOT_CRAN=true  # the tests skipped on CRAN run here
export MAKEFLAGS="-j$(nproc 2>/dev/null || echo 2)"

echo "== R CMD build"
(cd "$work" && R CMD build --no-manual "$root")
tarball=$(ls "$work"/Tolvane_*.tar.gz)

echo "== R CMD check --no-manual"
# An empty local repository: the check would otherwise read CRAN's package
# index over the network to look for dependency cycles.
mkdir -p "$work/repo/src/contrib"
: > "$work/repo/src/contrib/PACKAGES"
echo "options(repos = c(CRAN = 'file://$work/repo'))" > "$work/Rprofile"
status=0
(cd "$work" && R_PROFILE="$work/Rprofile" R CMD check --no-manual "$tarball") || status=$?
log="$work/Tolvane.Rcheck/00check.log"
tests_out="$work/Tolvane.Rcheck/tests/testthat.Rout"
if [ -f "$tests_out.fail" ]; then
  echo "The testthat tests failed; their output:" >&2
  cat "$tests_out.fail" >&2
fi
if [ "$status" -ne 0 ] || grep -q '^\* checking .* ERROR$' "$log"; then
  echo "R CMD check failed with an ERROR." >&2
  exit 1
fi
echo "testthat, in R CMD check: $(grep -h '^\[ FAIL' "$tests_out" | tail -n 1)"

# The library ends the process, with a message on standard error, when it
# cannot obtain memory; R CMD check reports those calls of exit and stderr in
# base/work_array.o as a WARNING.  That one is accepted as long as it names
# nothing else; any other WARNING fails.
Rscript - "$log" <<'EOF_R'
lines <- readLines(commandArgs(trailingOnly = TRUE)[1], warn = FALSE)
starts <- grep("^\\* ", lines)
ends <- c(starts[-1] - 1, length(lines))
unquote <- function(text) gsub("[\u2018\u2019]", "'", text)
by_design_findings <- c("  Found 'exit', possibly from 'exit' (C)",
                        "  Found 'stderr', possibly from 'stderr' (C)")
unexpected <- 0
for (k in which(grepl(" WARNING$", lines[starts]))) {
  block <- unquote(lines[starts[k]:ends[k]])
  found <- sort(unique(grep("^  Found ", block, value = TRUE)))
  objects <- unique(grep("^    Object: ", block, value = TRUE))
  by_design <- startsWith(block[1], "* checking compiled code") &&
    identical(found, by_design_findings) &&
    identical(objects, "    Object: 'base/work_array.o'")
  if (by_design) {
    cat("Accepted by design: the compiled code calls exit and writes to stderr\n",
        "(the library's stop when it cannot obtain memory).\n", sep = "")
  } else {
    writeLines(block, stderr())
    unexpected <- unexpected + 1
  }
}
if (unexpected) {
  message("R CMD check gave ", unexpected, " WARNING(s).")
  quit(status = 1)
}
EOF_R

installed="$work/Tolvane.Rcheck"
echo "== soak: 10,000 predict() calls, resident memory at the start and end"
R_LIBS="$installed" Rscript scripts/r_soak.R

echo "== symbols of the installed shared object"
so="$installed/Tolvane/libs/Tolvane.so"
exported=$(nm -D --defined-only "$so" | awk '{print $3}' | sort | tr '\n' ' ')
if [ "$exported" != "pdpoint_ pdsample_ quicksort_ select_ " ]; then
  echo "Tolvane.so exports: $exported" >&2
  exit 1
fi
if nm -D --undefined-only "$so" | awk '{print $2}' | grep -E '^(R_|Rf_|Rprintf|REprintf|Rvprintf|SET|INTEGER|REAL)'; then
  echo "Tolvane.so calls into R." >&2
  exit 1
fi
if readelf -d "$so" | grep -q 'NEEDED.*libR\.so'; then
  echo "note: Tolvane.so lists libR.so as needed (the linker could not drop it)"
fi
echo "exports exactly pdpoint_ pdsample_ quicksort_ select_; calls nothing of R"
exact_so="$installed/Tolvane/libs/TolvaneExact.so"
exact_exported=$(nm -D --defined-only "$exact_so" | awk '{print $3}' | sort | tr '\n' ' ')
exact_expected=$(sort src/exact_boundary/exports.txt | tr '\n' ' ')
if [ "$exact_exported" != "$exact_expected" ]; then
  echo "TolvaneExact.so exports: $exact_exported" >&2
  echo "expected:                $exact_expected" >&2
  exit 1
fi
echo "TolvaneExact.so exports exactly $exact_expected"

echo "== the same results as the CMake build"
cmake -S . -B build/r-check -DCMAKE_BUILD_TYPE=Release -DTOLVANE_BENCHMARKS=OFF >/dev/null
cmake --build build/r-check --target Tolvane tolvane_digest >/dev/null
digest=build/r-check/tests/digest/tolvane_digest
cmake_hash=$("$digest" build/r-check/libTolvane.so)
r_hash=$("$digest" "$so")
echo "  CMake libTolvane.so  $cmake_hash"
echo "  R package Tolvane.so $r_hash"
if [ "$cmake_hash" != "$r_hash" ]; then
  echo "The R package's library gives other results than the CMake build." >&2
  exit 1
fi
echo "R package checks passed."
