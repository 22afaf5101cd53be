#!/bin/sh
# The exact fit whole and keeping only its depth map, side by side: seconds,
# peak resident memory (/usr/bin/time -v) and the rows kept, one fit a
# process, one at a time, each under an address-space limit.
#
#   bench/map_only.sh BUILD_DIR [THREADS [LIMIT_KB [N ...]]]
#
# Defaults: 8 threads, 6000000 kB (6 GB), n = 1000000 10000000.  A fit
# that the limit cannot hold says so (the library's NO_MEMORY).
set -u
build=${1:?usage: bench/map_only.sh BUILD_DIR [THREADS [LIMIT_KB [N ...]]]}
threads=${2:-8}
limit=${3:-6000000}
[ $# -gt 3 ] && shift 3 || set -- 1000000 10000000
fit="$build/bench/map_only_fit"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
printf '%-9s %-5s %9s %10s %11s %9s %7s  %s\n' n fit seconds "peak MB" "table rows" kept map digest
for n in "$@"; do
  for mode in full map; do
    (ulimit -v "$limit"; /usr/bin/time -v nice "$fit" "$mode" "$n" "$threads") >"$log" 2>&1
    peak=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$log")
    line=$(grep -E "^$mode n=" "$log")
    case $line in
      *status=*) printf '%-9s %-5s %s (peak %d MB)\n' "$n" "$mode" "${line#*threads=$threads }" \
                   $((peak / 1000)) ;;
      *) set -- $line
         printf '%-9s %-5s %9s %10d %11s %9s %7s  %s\n' "$n" "$mode" "${4#seconds=}" \
           $((peak / 1000)) "${5#rows=}" "${6#kept=}" "${7#map=}" "${8#digest=}" ;;
    esac
  done
done
