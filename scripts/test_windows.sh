#!/usr/bin/env bash
# The Windows build: Tolvane.dll and TolvaneExact.dll cross-compiled with
# mingw-w64 for x86_64 and i686, each read back (export table, imports,
# version resource), the shared test fixtures run under Wine against
# Tolvane.dll, the R package's Makevars.win build checked, and the results
# compared with the Linux build's: selection and sorting bit for bit, the
# depth routines within BOUND (Windows' C runtime rounds atan, tan and cos
# differently from glibc), the exact library bit for bit but its angle
# column (atan2, its only call of the C runtime's mathematics) within
# ANGLE_BOUND.
#   scripts/test_windows.sh [LINUX_BUILD]   (default build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup_windows.sh

# The largest relative difference measured over the fixtures is 2.6e-14
# (x86_64) and 1.0e-14 (i686); the README states both and this bound.
bound=1e-13
# The exact library's angles: 2 of 2951 differ, by 2.2e-16 relative (one
# unit in the last place), on both architectures; the README states it.
angle_bound=1e-15
linux=${1:-build/release}
jobs=$(nproc 2>/dev/null || echo 2)
# Built (or brought up to date) every time: values from a stale build
# would be compared with Windows builds of today's sources.
[ -f "$linux/CMakeCache.txt" ] || cmake -S . -B "$linux" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$linux" -j "$jobs" --target Tolvane TolvaneExact tolvane_digest tolvane_compare \
  tolvane_exact_values >/dev/null
"$linux/tests/digest/tolvane_digest" --values "$linux/libTolvane.so" > "$linux/values.txt"
"$linux/tests/digest/tolvane_exact_values" "$linux/libTolvaneExact.so" > "$linux/exact_values.txt"
# A fresh Wine prefix for each architecture, outside the source tree.
prefixes=$(mktemp -d)
trap 'rm -rf "$prefixes"' EXIT

# The values a Windows program prints, into OUT.  Wine under load now and
# then fails to start a program at all ("ShellExecuteEx failed: Internal
# error"), which says nothing of the library: such a run is tried once more.
#   wine_values OUT PROGRAM [ARGUMENTS]
wine_values() {
  local out=$1 attempt
  shift
  for attempt in 1 2; do
    if tests/windows/wine.sh "$@" > "$out.raw"; then
      tr -d '\r' < "$out.raw" > "$out"
      return 0
    fi
    echo "note: Wine did not run $1 to its end (attempt $attempt): $(head -c 200 "$out.raw")"
  done
  return 1
}

for arch in x86_64 i686; do
  build=build/mingw-$arch
  export TOLVANE_WINEPREFIX=$prefixes/$arch
  echo "== Windows $arch build (mingw-w64, tests under Wine)"
  cmake -S . -B "$build" --toolchain cmake/mingw-w64-$arch.cmake -DCMAKE_BUILD_TYPE=Release \
    -DTOLVANE_BENCHMARKS=OFF >/dev/null
  cmake --build "$build" -j "$jobs"
  if [ $arch = i686 ] && ! dpkg-query -W -f='${Status}' wine32:i386 2>/dev/null | grep -q "ok installed"; then
    echo "NOTE: no wine32: the i686 DLL is read back but its tests under Wine do not run."
    ctest --test-dir "$build" --output-on-failure -j "$jobs" -E '^wine_|^r_package'
    continue
  fi
  ctest --test-dir "$build" --output-on-failure -j "$jobs"
  echo "== Windows $arch against Linux: exact values bit for bit, the rest within $bound"
  wine_values "$build/values.txt" "$build/tolvane_digest.exe" --values Tolvane.dll
  "$linux/tests/digest/tolvane_compare" "$linux/values.txt" "$build/values.txt" "$bound"
  echo "== Windows $arch exact library against Linux: bit for bit but the angles, within $angle_bound"
  wine_values "$build/exact_values.txt" "$build/tolvane_exact_values.exe" TolvaneExact.dll
  "$linux/tests/digest/tolvane_compare" "$linux/exact_values.txt" "$build/exact_values.txt" \
    "$angle_bound"
  # The prefix's wineserver ends by itself shortly after its last program.
  WINEPREFIX=$TOLVANE_WINEPREFIX timeout 60 wineserver -w || true
done
echo "Windows tests passed."
