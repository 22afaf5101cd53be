#!/usr/bin/env bash
# Reads back from a built DLL (Tolvane.dll or TolvaneExact.dll) what its host
# sees: the export table (its name, the names of its one list, exports.txt,
# with ordinals from 1 in alphabetical order, each pointing into the code,
# nothing else), the DLLs it imports (KERNEL32 and the C runtime, nothing of
# GCC's, C++'s or the thread runtimes), and every field of the version
# resource.  With R_INIT, the R package's build: that entry too, after the
# list's, and R.dll among the imports.
#   check_dll.sh DLL OBJDUMP WINDRES EXPORTS_TXT [R_INIT]
set -euo pipefail
dll=$1 objdump=$2 windres=$3 list=$4 r_init=${5:-}
root=$(cd "$(dirname "$0")/../.." && pwd)
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
expect() {  # what, found, wanted
  if [ "$2" == "$3" ]; then echo "ok: $1: $2"; else fail "$1: found '$2', wanted '$3'"; fi
}

headers=$("$objdump" -p "$dll")
sections=$("$objdump" -h "$dll")

# The export table.
exports=$(sed -n '/^The Export Tables/,/^Table Addresses/p' <<<"$headers")
expect "export table name" "$(awk '$1 == "Name" {print $3}' <<<"$exports")" "$(basename "$dll")"
expect "ordinal base" "$(awk '/^Ordinal Base/ {print $3}' <<<"$exports")" "1"
names=$(tr -d '\r' < "$list"; [ -z "$r_init" ] || echo "$r_init")
# objdump writes the count in hexadecimal.
entries=$(awk '/Export Address Table/ {print $4; exit}' <<<"$exports")
expect "entries in the export address table" "$((16#${entries:-0}))" "$(wc -l <<<"$names")"
# (the name table is in the order of the names, whatever their ordinals)
wanted=$(awk '{printf "%d %s\n", NR, $1}' <<<"$names" | LC_ALL=C sort -k2)
named=$(sed -n 's/^\t\[ *\([0-9]*\)\] \(.*\)$/\1 \2/p' \
  <<<"$(sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$headers")" |
  awk '{printf "%d %s\n", $1 + 1, $2}')
expect "ordinals and names" "$(tr '\n' ' ' <<<"$named")" "$(tr '\n' ' ' <<<"$wanted")"
expect "names in alphabetical order" "$(cut -d' ' -f2 <<<"$named" | LC_ALL=C sort | tr '\n' ' ')" \
  "$(cut -d' ' -f2 <<<"$named" | tr '\n' ' ')"
# Each exported address lies in the code section: no data is exported.
image_base=$(awk '$1 == "ImageBase" {print $2}' <<<"$headers")
read -r text_size text_vma < <(awk '$2 == ".text" {print $3, $4}' <<<"$sections")
while read -r ordinal rva; do
  address=$(( 0x$image_base + 0x$rva ))
  if (( address < 0x$text_vma || address >= 0x$text_vma + 0x$text_size )); then
    fail "ordinal $ordinal (RVA $rva) is not in .text"
  fi
done < <(sed -n 's/^\t\[ *[0-9]*\] +base\[ *\([0-9]*\)\] \([0-9a-f]*\) Export RVA$/\1 \2/p' <<<"$headers")
expect "forwarded exports" "$(grep -c 'Forwarder RVA' <<<"$headers" || true)" "0"

# The imports: the system's DLLs only.
imports=$(awk '/DLL Name:/ {print tolower($3)}' <<<"$headers" | sort | tr '\n' ' ')
expect "imported DLLs" "$imports" "kernel32.dll msvcrt.dll ${r_init:+r.dll }"

# The version resource, as windres decompiles it.
version=$(sed -n 's/^Version:[[:space:]]*//p' "$root/DESCRIPTION")
resource=$("$windres" -i "$dll" -O rc)
value() { sed -n "s/^ *VALUE \"$1\", \"\(.*\)\"$/\1/p" <<<"$resource"; }
expect "FileDescription" "$(value FileDescription)" "DLL for the R package Tolvane"
expect "FileVersion" "$(value FileVersion)" "$version"
expect "Compiled under R Version" "$(value 'Compiled under R Version')" "2.8.1 (2008-12-22)"
expect "string values" "$(grep -c '^ *VALUE "[^"]*", "' <<<"$resource")" "3"
expect "FILEVERSION" "$(awk '$1 == "FILEVERSION" {$1 = ""; print}' <<<"$resource" | tr -d ' ')" \
  "${version//./,},0"
expect "PRODUCTVERSION" "$(awk '$1 == "PRODUCTVERSION" {$1 = ""; print}' <<<"$resource" | tr -d ' ')" \
  "${version//./,},0"
expect "FILETYPE" "$(awk '$1 == "FILETYPE" {print $2}' <<<"$resource")" "0x2"
expect "translation" "$(sed -n 's/^ *VALUE "Translation", //p' <<<"$resource")" "0x409, 1252"

if [ "$failures" -ne 0 ]; then
  echo "$dll: $failures check(s) failed" >&2
  exit 1
fi
echo "$dll: export table, imports and version resource as they should be"
