#!/usr/bin/env bash
# Every test, each suite once, in parts that also run alone:
#   scripts/test_all.sh              every part, in the order of --help
#   scripts/test_all.sh PART...      those parts, in the order given
#   scripts/test_all.sh --help       the parts and what each runs
# A part builds what it needs when it is missing, so any one can come first.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
  cat <<'EOF_HELP'
usage: scripts/test_all.sh [PART...]   (no part: every part, in this order)
  debug     the debug build: CTest's suites (C++, R through dyn.load, the
            golden records), but those labelled slow
  release   the release build: every CTest suite, the slow ones too
  sanitize  the AddressSanitizer + UndefinedBehaviorSanitizer build: CTest's
            suites, but those labelled slow
  agree     the results of the debug, release and sanitizer builds as one
            hash each: all must be equal
  memcheck  the release build's C++ tests under valgrind's memcheck
  threads   eight threads calling all four routines at once, and the exact
            fit's arcs on its own threads, under ThreadSanitizer
  fuzz      libFuzzer for each routine, a fixed number of inputs from a fixed
            seed, about a minute each on two cores (scripts/fuzz.sh SECONDS
            fuzzes longer, from a new seed)
  windows   the Windows DLL cross-built for x86_64 and i686 and tested under
            Wine, and the R package's Makevars.win build
  r         the R package: R CMD check with its testthat tests, a soak of
            predict() calls, the installed objects' symbols, the same results
            as the CMake build
  python    the Python package: its sdist and, from it, its wheel built
            offline, the wheel installed into a fresh virtual environment,
            its pytest suite against it with the comparison with R
EOF_HELP
}
every_part=(debug release sanitize agree memcheck threads fuzz windows r python)

jobs=$(nproc 2>/dev/null || echo 2)

configure() {
  local build=$1
  local flags
  case $build in
    debug)    flags=(-DCMAKE_BUILD_TYPE=Debug) ;;
    release)  flags=(-DCMAKE_BUILD_TYPE=Release) ;;
    sanitize) flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLVANE_SANITIZE=ON) ;;
  esac
  cmake -S . -B "build/$build" "${flags[@]}" >/dev/null
}

# The tests labelled slow (samples of 300 to 600 points) run in the release
# build only.
suites() {
  local build=$1
  local labels=(-LE slow)
  [ "$build" = release ] && labels=()
  echo "== $build build"
  configure "$build"
  cmake --build "build/$build" -j "$jobs"
  ctest --test-dir "build/$build" --output-on-failure -j "$jobs" "${labels[@]}"
}

agree() {
  echo "== results of every build, as one hash"
  local digests=() build
  for build in debug release sanitize; do
    configure "$build"
    cmake --build "build/$build" -j "$jobs" --target Tolvane tolvane_digest >/dev/null
    digests+=("$build $(build/$build/tests/digest/tolvane_digest "build/$build/libTolvane.so")")
  done
  printf '  %s\n' "${digests[@]}"
  if [ "$(printf '%s\n' "${digests[@]}" | awk '{print $2}' | sort -u | wc -l)" -ne 1 ]; then
    echo "The builds disagree." >&2
    exit 1
  fi
}

memcheck() {
  echo "== memcheck over the C++ tests of the release build"
  configure release
  cmake --build build/release -j "$jobs" >/dev/null
  scripts/memcheck.sh build/release
}

threads() {
  echo "== eight threads at once under ThreadSanitizer, and the exact fit's own threads"
  cmake -S . -B build/tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLVANE_THREAD_SANITIZE=ON \
    -DTOLVANE_BENCHMARKS=OFF >/dev/null
  cmake --build build/tsan -j "$jobs" --target test_concurrency test_arcs
  build/tsan/tests/cpp/test_concurrency
  build/tsan/tests/cpp/test_arcs
}

run_part() {
  case $1 in
    debug | release | sanitize) suites "$1" ;;
    agree) agree ;;
    memcheck) memcheck ;;
    threads) threads ;;
    fuzz)
      echo "== fuzzing each routine (scripts/fuzz.sh SECONDS runs longer)"
      scripts/fuzz.sh --fixed
      ;;
    windows) scripts/test_windows.sh build/release ;;
    r) scripts/r_check.sh ;;
    python) scripts/python_check.sh ;;
  esac
}

for part in "$@"; do
  case $part in
    --help | -h) usage; exit 0 ;;
  esac
  case " ${every_part[*]} " in
    *" $part "*) ;;
    *) echo "unknown part: $part" >&2; usage >&2; exit 2 ;;
  esac
done
parts=("${every_part[@]}")
if [ $# -gt 0 ]; then parts=("$@"); fi

scripts/setup.sh
# Each part's time, for the budget of the whole (30 minutes on 2 cores).
times=()
for part in "${parts[@]}"; do
  start=$SECONDS
  run_part "$part"
  times+=("$part $((SECONDS - start)) s")
done
echo "== time of each part"
printf '  %s\n' "${times[@]}"
if [ "${parts[*]}" = "${every_part[*]}" ]; then
  echo "All tests passed."
else
  echo "Tests passed: ${parts[*]}."
fi
