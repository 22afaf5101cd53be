#!/usr/bin/env bash
# Every test: the library in its debug, release and sanitizer builds with
# CTest (C++, and R through dyn.load), a check that all builds give the same
# results bit for bit, then the R package: R CMD check and its testthat tests.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

jobs=$(nproc 2>/dev/null || echo 2)
digests=()
for build in debug release sanitize; do
  case $build in
    debug)    flags=(-DCMAKE_BUILD_TYPE=Debug) ;;
    release)  flags=(-DCMAKE_BUILD_TYPE=Release) ;;
    sanitize) flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLVANE_SANITIZE=ON) ;;
  esac
  # The tests labelled slow (samples of 300 to 600 points) run in the
  # release build only.
  labels=(-LE slow)
  [ "$build" = release ] && labels=()
  echo "== $build build"
  cmake -S . -B "build/$build" "${flags[@]}" >/dev/null
  cmake --build "build/$build" -j "$jobs"
  ctest --test-dir "build/$build" --output-on-failure -j "$jobs" "${labels[@]}"
  digests+=("$build $(build/$build/tests/digest/tolvane_digest "build/$build/libTolvane.so")")
done

echo "== results of every build, as one hash"
printf '  %s\n' "${digests[@]}"
if [ "$(printf '%s\n' "${digests[@]}" | awk '{print $2}' | sort -u | wc -l)" -ne 1 ]; then
  echo "The builds disagree." >&2
  exit 1
fi
scripts/r_check.sh
echo "All tests passed."
