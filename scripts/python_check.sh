#!/usr/bin/env bash
# The Python package's checks: builds its sdist and, from the sdist alone, its
# wheel (python3 -m build, offline), installs the wheel into a fresh virtual
# environment of Debian's python3 (build/python-venv), the R package into a
# temporary library, and runs the pytest suite against the installed wheel;
# its comparison with the R package must run here, not be skipped.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
venv=build/python-venv

echo "== the Python package's sdist and wheel"
/usr/bin/python3 -m build --no-isolation --outdir "$work/dist" python >"$work/dist.log" 2>&1 ||
  { cat "$work/dist.log"; exit 1; }
ls "$work/dist"

echo "== the wheel, into $venv"
rm -rf "$venv"
/usr/bin/python3 -m venv --system-site-packages "$venv"
"$venv/bin/pip" install --quiet --no-index "$work"/dist/tolvane-*.whl
installed=$("$venv/bin/python" -P -c 'import tolvane; print(tolvane.__file__)')
case $installed in
  "$PWD/$venv"/*) ;;
  *) echo "tolvane comes from $installed, not from the wheel in $venv" >&2; exit 1 ;;
esac

echo "== the R package, into a temporary library"
(cd "$work" && R CMD build --no-build-vignettes --no-manual "$OLDPWD" >build.log 2>&1) ||
  { cat "$work/build.log"; exit 1; }
mkdir "$work/lib"
MAKEFLAGS="-j$(nproc 2>/dev/null || echo 2)" R CMD INSTALL --library="$work/lib" \
  "$work"/Tolvane_*.tar.gz >"$work/install.log" 2>&1 || { cat "$work/install.log"; exit 1; }

echo "== pytest"
# -P: the tests import the installed package, not python/tolvane.
R_LIBS="$work/lib" TOLVANE_REQUIRE_R=1 "$venv/bin/python" -P -m pytest -q python/tests
