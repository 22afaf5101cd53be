#!/bin/sh
# Prints a make rule for each object given, which compiles its C++ source
# as R's own rule does and then at the release build's -O3: R's rule puts
# its CXXFLAGS (with -O2) last, and only a level after them holds.  An
# explicit rule takes the place of R's for that object.
#   sh write_rules.sh r_interface.o critical/base/work_array.o ...
set -eu
for object in "$@"; do
  source=${object%.o}.cpp
  printf '\n%s: %s\n\t$(CXX) $(ALL_CPPFLAGS) $(ALL_CXXFLAGS) -O3 -c %s -o %s\n' \
    "$object" "$source" "$source" "$object"
done
