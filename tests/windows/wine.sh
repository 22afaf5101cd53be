#!/bin/sh
# Runs a Windows program under Wine: headless, quiet, bounded in time, in a
# Wine prefix of the build's own (made on first use), 32-bit for an i686
# program.
#   wine.sh program.exe [arguments]
set -eu
program=$1
build=$(cd "$(dirname "$program")" && pwd)
case $(od -An -tx1 -j"$(( $(od -An -tu4 -j60 -N4 "$program") + 4 ))" -N2 "$program" | tr -d ' ') in
  4c01) arch=win32 ;;
  *) arch=win64 ;;
esac
export WINEARCH=$arch
export WINEPREFIX="${TOLVANE_WINEPREFIX:-$build/wineprefix}"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="
unset DISPLAY WAYLAND_DISPLAY
if [ ! -d "$WINEPREFIX" ]; then
  timeout 300 wineboot --init >/dev/null 2>&1 || true
fi
exec timeout -k 10 "${TOLVANE_WINE_TIMEOUT:-600}" wine "$@"
