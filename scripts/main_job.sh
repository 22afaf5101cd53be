#!/usr/bin/env bash
# The main job: installs the R package into .Rlib/ and computes the depths of
# R's 'faithful' sample with it, over the critical directions and exactly,
# with the exact regions, the median and the bagplot in its picture.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

jobs=$(nproc 2>/dev/null || echo 2)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p .Rlib
echo "== installing the R package Tolvane into .Rlib/"
start=$(date +%s)
(cd "$work" && R CMD build --no-build-vignettes --no-manual "$OLDPWD" >build.log 2>&1) ||
  { cat "$work/build.log"; exit 1; }
MAKEFLAGS="-j$jobs" R CMD INSTALL --library=.Rlib "$work"/Tolvane_*.tar.gz >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; exit 1; }
echo "   done in $(( $(date +%s) - start )) s"
R_LIBS=.Rlib Rscript scripts/main_job.R
