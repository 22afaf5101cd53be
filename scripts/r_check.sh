#!/usr/bin/env bash
# The R package's checks, in a temporary directory: R CMD build, then
# R CMD check --as-cran --no-manual on the tarball, offline and with the
# cores limited to 2 as on CRAN (failing on any ERROR or WARNING, and on a
# NOTE that cran-comments.md does not explain), which runs the testthat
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

echo "== R CMD check --as-cran --no-manual"
# An empty local repository: the check would otherwise read CRAN's package
# index over the network to look for dependency cycles.
mkdir -p "$work/repo/src/contrib"
: > "$work/repo/src/contrib/PACKAGES"
echo "options(repos = c(CRAN = 'file://$work/repo'))" > "$work/Rprofile"
status=0
(cd "$work" && R_PROFILE="$work/Rprofile" _R_CHECK_CRAN_INCOMING_REMOTE_=false \
  _R_CHECK_LIMIT_CORES_=true R CMD check --as-cran --no-manual \
  "$tarball") || status=$?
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

# Every NOTE's check must be one that cran-comments.md explains, under a
# heading that names it.
Rscript - "$log" cran-comments.md <<'EOF_R'
arguments <- commandArgs(trailingOnly = TRUE)
lines <- readLines(arguments[1], warn = FALSE)
explained <- sub("^#+ *", "", grep("^#+ ", readLines(arguments[2], warn = FALSE), value = TRUE))
starts <- grep("^\\* ", lines)
ends <- c(starts[-1] - 1, length(lines))
unquote <- function(text) gsub("[\u2018\u2019]", "'", text)
failed <- 0
for (k in seq_along(starts)) {
  block <- unquote(lines[starts[k]:ends[k]])
  # a check that printed before its verdict has the verdict on a line of its own
  verdict <- sub(".* ", "", grep("^(\\* .* | *)(WARNING|NOTE)$", block, value = TRUE)[1])
  if (is.na(verdict)) next
  check <- sub("^\\* (checking .*?) \\.\\.\\..*$", "\\1", block[1], perl = TRUE)
  if (verdict == "NOTE" && check %in% explained) {
    cat("NOTE explained in cran-comments.md:", check, "\n")
  } else {
    writeLines(block, stderr())
    failed <- failed + 1
  }
}
if (failed) {
  message("R CMD check gave ", failed, " WARNING(s) or unexplained NOTE(s).")
  quit(status = 1)
}
EOF_R
grep '^Status: ' "$log"

installed="$work/Tolvane.Rcheck"
echo "== soak: 10,000 predict() calls, resident memory at the start and end"
R_LIBS="$installed" Rscript scripts/r_soak.R

echo "== symbols of the installed shared objects"
# Each exports its library's names and the entry where R registers its
# routines, and calls of R only what registers them; the exact library's
# registration also holds the .Call entries that give R's own vectors as the
# room of the entries that ask for it, which allocate, protect and fill them.
registration='^(R_registerRoutines|R_useDynamicSymbols|R_forceSymbols)$'
room='^(R_registerRoutines|R_useDynamicSymbols|R_forceSymbols|R_PreserveObject|R_ReleaseObject|R_tryCatchError|Rf_allocMatrix|Rf_allocVector|Rf_length|Rf_nrows|Rf_mkChar|Rf_protect|Rf_unprotect|Rf_setAttrib|SET_STRING_ELT|SET_VECTOR_ELT|INTEGER|REAL|R_NilValue|R_NamesSymbol|R_DimNamesSymbol)$'
for library in Tolvane:src/critical/boundary/exports.txt TolvaneExact:src/exact/entries/exports.txt; do
  name=${library%%:*}
  allowed=$registration
  [ "$name" = TolvaneExact ] && allowed=$room
  object="$installed/Tolvane/libs/$name.so"
  exported=$(nm -D --defined-only "$object" | awk '{print $3}' | sort | tr '\n' ' ')
  expected=$({ cat "${library#*:}"; echo "R_init_$name"; } | sort | tr '\n' ' ')
  if [ "$exported" != "$expected" ]; then
    echo "$name.so exports: $exported" >&2
    echo "expected:         $expected" >&2
    exit 1
  fi
  if nm -D --undefined-only "$object" | awk '{print $2}' |
      grep -E '^(R_|Rf_|Rprintf|REprintf|Rvprintf|SET|INTEGER|REAL)' | grep -Ev "$allowed"; then
    echo "$name.so calls into R beyond the registration of its routines." >&2
    exit 1
  fi
  echo "$name.so exports exactly $expected; calls of R only the registration"
done
so="$installed/Tolvane/libs/Tolvane.so"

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
