#!/usr/bin/env bash
# Installs, when missing, what the Windows build and its tests need: Debian's
# mingw-w64 cross compilers (POSIX thread model) for x86_64 and i686, and Wine
# for both (wine32 comes from the i386 architecture, which this enables).
# Wine for 32-bit programs is the one part allowed to fail: the script then
# says so, and the i686 DLL is built and read back but not run.
set -euo pipefail

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
install() {
  DEBIAN_FRONTEND=noninteractive timeout 600 $sudo apt-get install -y -q --no-install-recommends \
    "$@" >/dev/null
}

packages=(g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix wine wine64)
missing=()
for p in "${packages[@]}"; do installed "$p" || missing+=("$p"); done
updated=no
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -q >/dev/null
  updated=yes
  install "${missing[@]}"
fi

if ! installed wine32:i386; then
  echo "Installing: wine32:i386"
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $sudo dpkg --add-architecture i386
    updated=no
  fi
  [ "$updated" = yes ] || $sudo apt-get update -q >/dev/null || true
  install wine32:i386 || echo "NOTE: wine32:i386 could not be installed; 32-bit programs will not run."
fi
