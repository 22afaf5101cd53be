#!/usr/bin/env bash
# The Python package's checks: installs it offline, as the README says, into
# a fresh virtual environment of Debian's python3 (build/python-venv), the R
# package into a temporary library, and runs the pytest suite, whose
# comparison with the R package must run here, not be skipped.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
venv=build/python-venv

echo "== the Python package, into $venv"
rm -rf "$venv"
/usr/bin/python3 -m venv --system-site-packages "$venv"
"$venv/bin/pip" install --quiet --no-index --no-build-isolation ./python

echo "== the R package, into a temporary library"
(cd "$work" && R CMD build --no-build-vignettes --no-manual "$OLDPWD" >build.log 2>&1) ||
  { cat "$work/build.log"; exit 1; }
mkdir "$work/lib"
MAKEFLAGS="-j$(nproc 2>/dev/null || echo 2)" R CMD INSTALL --library="$work/lib" \
  "$work"/Tolvane_*.tar.gz >"$work/install.log" 2>&1 || { cat "$work/install.log"; exit 1; }

echo "== pytest"
# -P: the tests import the installed package, not python/tolvane.
R_LIBS="$work/lib" TOLVANE_REQUIRE_R=1 "$venv/bin/python" -P -m pytest -q python/tests
