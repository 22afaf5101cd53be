#!/bin/sh
# Prints, on one line, the object files of a library's list of sources (one
# path below src/ a line, as CMakeLists.txt reads it), for Makevars' OBJECTS.
#   sh list_objects.sh tolvane_sources.txt
set -eu
tr -d '\r' < "$1" | sed -e '/^[[:space:]]*$/d' -e 's/\.cpp$/.o/' | tr '\n' ' ' | sed -e 's/ $//'
