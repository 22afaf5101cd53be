#!/usr/bin/env bash
# Runs the C++ test binaries of one build (default build/release) under
# valgrind's memcheck, a few at once.  It reports what the sanitizer build
# cannot: reads of storage that was never written.  Left out: the load and
# unload hooks and the storage starvation (valgrind emulates floating point
# without traps, flushes streams itself and replaces every malloc, the test's
# own included), the eight threads (memcheck runs them one at a time; the
# same calls run in the other suites and under ThreadSanitizer), and the
# differential tests of the two evaluation paths on samples of up to 200
# points (the other suites take both paths at small sizes), and the depth
# regions' properties, whose oracle clips polygons in long double, which
# valgrind computes in double precision (the regions' other tests run).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
cores=$(nproc 2>/dev/null || echo 2)
mkdir -p "$build/memcheck"

memcheck() {
  local test=$1 log="$build/memcheck/$(basename "$1").log" start=$SECONDS
  if valgrind --tool=memcheck --error-exitcode=1 --leak-check=full \
       --errors-for-leak-kinds=definite --child-silent-after-fork=yes \
       "$test" --gtest_filter='-Lifecycle.*:StorageStarvation.*:Concurrency.*:FastPath.SameBitsOnEveryFamilyUpToFortyPoints:FastPath.SameBitsOnLargerSamples:DepthRegions.PropertiesOnSamples' >"$log" 2>&1; then
    echo "  $(basename "$test"): $(grep -o '[0-9]* errors from' "$log" | tail -1 | cut -d' ' -f1) errors, $((SECONDS - start)) s"
  else
    echo "  $(basename "$test") FAILED under memcheck; its log ($log):"
    tail -n 60 "$log"
    return 1
  fi
}
export -f memcheck
export build
find "$build/tests/cpp" -maxdepth 1 -name 'test_*' -type f -executable | sort |
  xargs -P "$cores" -I{} bash -c 'memcheck "$@"' _ {}
