#!/usr/bin/env bash
# Every test: the library in its debug, release and sanitizer builds with
# CTest (C++, and R through dyn.load), a check that all builds give the same
# results bit for bit, the C++ tests under memcheck, eight threads under
# ThreadSanitizer, a minute of fuzzing for each routine, the Windows DLL
# cross-built and tested under Wine, then the R package: R CMD check and its
# testthat tests; then the Python package's pytest suite.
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

echo "== memcheck over the C++ tests of the release build"
scripts/memcheck.sh build/release
echo "== eight threads at once under ThreadSanitizer"
cmake -S . -B build/tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLVANE_THREAD_SANITIZE=ON \
  -DTOLVANE_BENCHMARKS=OFF >/dev/null
cmake --build build/tsan -j "$jobs" --target test_concurrency
build/tsan/tests/cpp/test_concurrency
echo "== fuzzing each routine (scripts/fuzz.sh SECONDS runs longer)"
scripts/fuzz.sh 60
scripts/test_windows.sh build/release
scripts/r_check.sh
scripts/python_check.sh
echo "All tests passed."
