#!/usr/bin/env bash
# The main job: builds the library and computes depths from R.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "$(nproc 2>/dev/null || echo 2)" --target Tolvane
Rscript scripts/main_job.R build/release/libTolvane.so
