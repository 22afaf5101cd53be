#!/usr/bin/env bash
# Installs what the build, the tests, the R package and the Python package
# need, when missing (ddalpha: the benchmarks' approximate peer).
set -euo pipefail

packages=(cmake g++ make binutils libgtest-dev libbenchmark-dev valgrind clang libclang-rt-dev
          r-base-core r-base-dev r-cran-testthat r-cran-ggplot2 r-cran-cli
          r-cran-knitr r-cran-rmarkdown r-cran-future r-cran-ddalpha r-cran-rrcov pandoc
          python3-venv python3-dev python3-setuptools python3-wheel python3-build
          python3-numpy pybind11-dev
          python3-pytest python3-matplotlib python3-pandas python3-sklearn python3-shapely
          python3-distributed python3-tqdm devscripts qpdf)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
