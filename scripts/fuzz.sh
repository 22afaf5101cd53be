#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer + UndefinedBehavior-
# Sanitizer) and fuzzes each of the four routines, the exact library's
# entries, its geometry's invariances and its rank-following sweep against
# the kinetic list for SECONDS (default 60), a few targets at once.  Every
# committed input (tests/fuzz/corpus and tests/fuzz/regressions) runs
# first; new inputs go to build/fuzz/corpus/<target>, failing ones to
# build/fuzz/crashes/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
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
  if "$build/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -max_len=2048 -timeout=20 \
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
