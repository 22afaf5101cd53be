#!/bin/sh
# The peak memory of one exact fit, the room guessed against the room asked
# for, side by side: each line a process of its own (bench/fit_peak.cpp).
#
#   bench/fit_peak.sh BUILD [EARLIER_LIBRARY] [THREADS] [N ...]
#
# BUILD is a CMake build directory with bench/fit_peak; EARLIER_LIBRARY a
# libTolvaneExact.so of an earlier revision, measured in "guess" first.
# Defaults: 8 threads, n = 100000 and 1000000.  One run at a time: n = 10^6
# takes about 1.5 GB.
set -e
build=$1
earlier=${2:-}
threads=${3:-8}
shift $(( $# < 3 ? $# : 3 ))
sizes=${*:-100000 1000000}
library=$(cd "$build" && pwd)/libTolvaneExact.so
for n in $sizes; do
  if [ -n "$earlier" ]; then
    printf 'earlier '; "$build/bench/fit_peak" "$earlier" guess "$n" "$threads"
  fi
  printf 'this    '; "$build/bench/fit_peak" "$library" guess "$n" "$threads"
  printf 'this    '; "$build/bench/fit_peak" "$library" room "$n" "$threads"
done
