#!/bin/sh
# Writes the export list of the library from exports.txt, the one list of the
# four routine names: "map" gives the GNU linker's version script (those
# names global, everything else local), "def" the Windows module-definition
# file (the names in the list's order, which is alphabetical, with ordinals
# from 1).
#   sh write_exports.sh map|def exports.txt > output
set -eu
format=$1
list=$2
case $format in
  map)
    printf '{\n  global:\n'
    tr -d '\r' < "$list" | while read -r name; do printf '    %s;\n' "$name"; done
    printf '  local:\n    *;\n};\n'
    ;;
  def)
    printf 'LIBRARY Tolvane\nEXPORTS\n'
    tr -d '\r' < "$list" | {
      ordinal=0
      while read -r name; do
        ordinal=$((ordinal + 1))
        printf '  %s @%d\n' "$name" "$ordinal"
      done
    }
    ;;
  *)
    echo "usage: $0 map|def exports.txt" >&2
    exit 2
    ;;
esac
