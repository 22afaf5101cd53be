#!/bin/sh
# Runs a Windows program under Wine: headless, quiet, bounded in time, 32-bit
# for an i686 program, in the Wine prefix TOLVANE_WINEPREFIX (made on first
# use; by default one per architecture in the user's cache).  A prefix never
# lies inside the source tree: its drive Z: links to /, which a recursive
# copy of the tree (R CMD build makes one) would follow.
#   wine.sh program.exe [arguments]
set -eu
program=$1
# The machine field of the PE header: 0x014c is i386.
header=$(od -An -tu4 -j60 -N4 "$program" | tr -d ' ')
case $(od -An -tx1 -j$((header + 4)) -N2 "$program" | tr -d ' ') in
  4c01) export WINEARCH=win32 ;;
  *) export WINEARCH=win64 ;;
esac
export WINEPREFIX="${TOLVANE_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/tolvane-wine/$WINEARCH}"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="
unset DISPLAY WAYLAND_DISPLAY
# Tests run in parallel: one of them makes the prefix, the others wait.
mkdir -p "$(dirname "$WINEPREFIX")"
flock "$WINEPREFIX.lock" sh -c \
  '[ -d "$WINEPREFIX" ] || timeout 300 wineboot --init >/dev/null 2>&1 || true'
exec timeout -k 10 "${TOLVANE_WINE_TIMEOUT:-300}" wine "$@"
