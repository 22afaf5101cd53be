#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer + UndefinedBehavior-
# Sanitizer) and fuzzes each of the four routines, the exact library's
# entries, its geometry's invariances and its rank-following sweep against
# the kinetic list for SECONDS (default 60), a few targets at once; or,
# with --fixed, for a fixed number of inputs each from a fixed seed, about
# a minute a target on two cores, so that what the test command's bounded
# run tries does not depend on the machine's speed, and little on chance
# (libFuzzer's own choices still move its coverage by about 1%).  Every
# committed input (tests/fuzz/corpus and tests/fuzz/regressions) runs
# first; new inputs go to build/fuzz/corpus/<target>, failing ones to
# build/fuzz/crashes/.
#   scripts/fuzz.sh [SECONDS | --fixed]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
# Inputs of each target in the fixed run: four fifths of what a minute
# gave each on two cores.
declare -A fixed_runs=([select]=800000 [quicksort]=2000000 [sample_depth]=25000
                       [point_depth]=25000 [exact]=24000 [sweep]=30000 [geometry]=18000
                       [tables]=80000)
build=build/fuzz
targets=(select quicksort sample_depth point_depth exact sweep geometry tables)
cores=$(nproc 2>/dev/null || echo 2)
parallel=$((cores < 4 ? cores : 4))

cmake -S . -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLVANE_FUZZ=ON -DTOLVANE_SANITIZE=ON \
  -DTOLVANE_TESTS=OFF -DTOLVANE_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j "$parallel" >/dev/null

fuzz_target() {
  local target=$1
  local inputs=("$build/corpus/$target")
  for committed in tests/fuzz/corpus/$target tests/fuzz/regressions/$target; do
    [ -d "$committed" ] && inputs+=("$committed")
  done
  mkdir -p "$build/corpus/$target" "$build/crashes"
  local budget=(-max_total_time="$seconds")
  # The time bound of the fixed run only ends one that hangs.
  [ "$seconds" = --fixed ] && budget=(-runs="${fixed_runs[$target]}" -seed=1 -max_total_time=900)
  if "$build/tests/fuzz/fuzz_$target" "${budget[@]}" -max_len=2048 -timeout=20 \
       -print_final_stats=1 -artifact_prefix="$build/crashes/$target-" "${inputs[@]}" \
       >"$build/$target.log" 2>&1; then
    echo "  $target: $(grep -o 'Done [0-9]* runs in [0-9]* second(s)' "$build/$target.log"), $(grep -o 'cov: [0-9]*' "$build/$target.log" | tail -1)"
  else
    echo "  $target FAILED; the end of its log ($build/$target.log):"
    tail -n 40 "$build/$target.log"
    return 1
  fi
}

status=0
for ((first = 0; first < ${#targets[@]}; first += parallel)); do
  pids=()
  for target in "${targets[@]:first:parallel}"; do
    fuzz_target "$target" &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid" || status=1; done
done
exit $status
