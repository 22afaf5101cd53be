#!/bin/sh
# Writes the export list of a library from its one list of names
# (src/boundary/exports.txt for the four routines, src/exact_boundary/exports.txt for
# the exact library): "map" gives the GNU linker's version script (those
# names global, everything else local), "def" the Windows module-definition
# file of the named library (the names in the list's order, which is
# alphabetical, with ordinals from 1).
#   sh write_exports.sh map exports.txt > output
#   sh write_exports.sh def exports.txt LIBRARY > output
set -eu
format=$1
list=$2
library=${3:-}
case $format in
  map)
    printf '{\n  global:\n'
    tr -d '\r' < "$list" | while read -r name; do printf '    %s;\n' "$name"; done
    printf '  local:\n    *;\n};\n'
    ;;
  def)
    [ -n "$library" ] || { echo "usage: $0 def exports.txt LIBRARY" >&2; exit 2; }
    printf 'LIBRARY %s\nEXPORTS\n' "$library"
    tr -d '\r' < "$list" | {
      ordinal=0
      while read -r name; do
        ordinal=$((ordinal + 1))
        printf '  %s @%d\n' "$name" "$ordinal"
      done
    }
    ;;
  *)
    echo "usage: $0 map exports.txt | def exports.txt LIBRARY" >&2
    exit 2
    ;;
esac
