#!/bin/sh
# Usage: check_exports.sh LIBRARY NAME...
# Passes when the shared object defines exactly the given dynamic symbols.
library=$1
shift
expected=$(printf '%s\n' "$@" | sort | tr '\n' ' ')
exported=$(nm -D --defined-only "$library" | awk '{print $3}' | sort | tr '\n' ' ')
if [ "$exported" != "$expected" ]; then
  echo "$library exports: $exported" >&2
  echo "expected:        $expected" >&2
  exit 1
fi
echo "$library exports exactly: $expected"
