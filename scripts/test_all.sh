#!/usr/bin/env bash
# Every test: the library in its debug, release and sanitizer builds with
# CTest (C++ and R through dyn.load).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

jobs=$(nproc 2>/dev/null || echo 2)
for build in debug release sanitize; do
  case $build in
    debug)    flags=(-DCMAKE_BUILD_TYPE=Debug) ;;
    release)  flags=(-DCMAKE_BUILD_TYPE=Release) ;;
    sanitize) flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLVANE_SANITIZE=ON) ;;
  esac
  echo "== $build build"
  cmake -S . -B "build/$build" "${flags[@]}" >/dev/null
  cmake --build "build/$build" -j "$jobs"
  ctest --test-dir "build/$build" --output-on-failure -j "$jobs"
done
echo "All tests passed."
