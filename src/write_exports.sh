#!/bin/sh
# Writes the export list of a library from its one list of names
# (src/critical/boundary/exports.txt for the four routines, src/exact/entries/exports.txt for
# the exact library), with the names given after it (the R package's entry,
# R_init_Tolvane, in its build): "map" gives the GNU linker's version script
# (those names global, everything else local), "def" the Windows
# module-definition file of the named library (the list's names in its
# order, which is alphabetical, with ordinals from 1, then the others), and
# "routines" one TOLVANE_ROUTINE(name) line a name of the list, for the R
# package's registration of the exact library's entries.
#   sh write_exports.sh map exports.txt [NAME...] > output
#   sh write_exports.sh def exports.txt LIBRARY [NAME...] > output
#   sh write_exports.sh routines exports.txt > output
set -eu
usage() {
  echo "usage: $0 map exports.txt [NAME...] | def exports.txt LIBRARY [NAME...] |" \
    "routines exports.txt" >&2
  exit 2
}
[ $# -ge 2 ] || usage
format=$1
list=$2
shift 2
case $format in
  map)
    printf '{\n  global:\n'
    { tr -d '\r' < "$list"; for name in "$@"; do echo "$name"; done; } |
      while read -r name; do printf '    %s;\n' "$name"; done
    printf '  local:\n    *;\n};\n'
    ;;
  def)
    [ $# -ge 1 ] || usage
    printf 'LIBRARY %s\nEXPORTS\n' "$1"
    shift
    { tr -d '\r' < "$list"; for name in "$@"; do echo "$name"; done; } | {
      ordinal=0
      while read -r name; do
        ordinal=$((ordinal + 1))
        printf '  %s @%d\n' "$name" "$ordinal"
      done
    }
    ;;
  routines)
    tr -d '\r' < "$list" | while read -r name; do printf 'TOLVANE_ROUTINE(%s)\n' "$name"; done
    ;;
  *)
    usage
    ;;
esac
