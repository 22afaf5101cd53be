#!/usr/bin/env bash
# The R package's Windows build, as R CMD INSTALL runs it with Rtools, here
# with the mingw-w64 cross compiler: configure.win, then make with
# src/Makevars.win, the Windows part of R's Makeconf (makeconf.mk) and R's
# own winshlib.mk, as R's shlib step calls them.  Both DLLs (Tolvane.dll
# and TolvaneExact.dll) must have the export tables, imports and version
# resource of the CMake build, every source must be compiled with
# -ffp-contract=off, and under Wine they must give the same results as the
# CMake build's DLLs, bit for bit.
#   check_makevars_win.sh TARGET CMAKE_DLL DIGEST_EXE CMAKE_EXACT_DLL EXACT_VALUES_EXE
set -euo pipefail
target=$1 cmake_dll=$2 digest=$3 cmake_exact_dll=$4 exact_values=$5
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# What R CMD build puts in the source package, as far as the library goes.
mkdir -p "$work/Tolvane"
cp -RL "$root/DESCRIPTION" "$root/configure.win" "$root/inst" "$root/src" "$work/Tolvane/"
rm -f "$work/Tolvane/src/Makevars" "$work/Tolvane/src/critical/boundary/exports.map"
find "$work/Tolvane/src" -name '*.o' -delete
# R.dll's stand-in: built here, linked against (its import library named as
# a static one, which the link's -static looks for), and beside the DLLs
# under Wine.
mkdir -p "$work/R"
"$target-gcc" -shared -o "$work/R/R.dll" "$here/r_stand_in.c" -Wl,--out-implib,"$work/R/libR.a"
cd "$work/Tolvane"
sh ./configure.win
cd src
make_log="$work/make.log"
make -f Makevars.win -f "$here/makeconf.mk" -f "$(Rscript -e 'cat(R.home("share"))')/make/winshlib.mk" \
  BINPREF="$target-" CXX='$(CXX17) $(CXX17STD)' CXXFLAGS='$(CXX17FLAGS)' \
  CXXPICFLAGS='$(CXX17PICFLAGS)' SHLIB_LDFLAGS='$(SHLIB_CXX17LDFLAGS)' \
  SHLIB_LD='$(SHLIB_CXX17LD)' SHLIB=Tolvane.dll R_DLL_DIR="$work/R" \
  R_INCLUDE_DIR="$(Rscript -e 'cat(R.home("include"))')" >"$make_log" 2>&1 ||
  { cat "$make_log"; exit 1; }

compiles=$(grep -c -- ' -c ' "$make_log" || true)
without=$(grep -- ' -c ' "$make_log" | grep -vc -- '-ffp-contract=off' || true)
echo "compiled $compiles sources, $without without -ffp-contract=off"
[ "$compiles" -ge 10 ] && [ "$without" -eq 0 ] || { cat "$make_log"; exit 1; }
grep -q -- '-o Tolvane.dll Tolvane-win.def' "$make_log" ||
  { echo "the link did not use Tolvane-win.def" >&2; cat "$make_log"; exit 1; }

# Its link line is continued on a second line.
tr '\n' ' ' < "$make_log" | grep -q -- '-o TolvaneExact.dll [^;]*TolvaneExact-win.def' ||
  { echo "the exact library's link did not use TolvaneExact-win.def" >&2; cat "$make_log"; exit 1; }

bash "$here/check_dll.sh" Tolvane.dll "$target-objdump" "$target-windres" \
  "$root/src/critical/boundary/exports.txt" R_init_Tolvane
bash "$here/check_dll.sh" TolvaneExact.dll "$target-objdump" "$target-windres" \
  "$root/src/exact/entries/exports.txt" R_init_TolvaneExact

mkdir -p "$work/run"
cp "$work/R/R.dll" "$work/run/"
cp "$digest" "$work/run/"
cp Tolvane.dll "$work/run/Tolvane.dll"
package_hash=$("$here/wine.sh" "$work/run/$(basename "$digest")" Tolvane.dll | tr -d '\r')
cp "$cmake_dll" "$work/run/Tolvane.dll"
cmake_hash=$("$here/wine.sh" "$work/run/$(basename "$digest")" Tolvane.dll | tr -d '\r')
echo "  CMake Tolvane.dll      $cmake_hash"
echo "  Makevars.win build     $package_hash"
[ -n "$cmake_hash" ] && [ "$cmake_hash" == "$package_hash" ] ||
  { echo "the package's DLL gives other results than the CMake build's" >&2; exit 1; }
cp "$exact_values" "$work/run/"
cp TolvaneExact.dll "$work/run/TolvaneExact.dll"
"$here/wine.sh" "$work/run/$(basename "$exact_values")" TolvaneExact.dll > "$work/package.txt"
cp "$cmake_exact_dll" "$work/run/TolvaneExact.dll"
"$here/wine.sh" "$work/run/$(basename "$exact_values")" TolvaneExact.dll > "$work/cmake.txt"
cmp -s "$work/package.txt" "$work/cmake.txt" && [ -s "$work/cmake.txt" ] ||
  { echo "the package's TolvaneExact.dll gives other results than the CMake build's" >&2; exit 1; }
echo "  TolvaneExact.dll: $(wc -l < "$work/cmake.txt") values, the same from both builds"
echo "R package Windows build: compiled, linked and checked"
