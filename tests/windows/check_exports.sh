#!/usr/bin/env bash
# The Windows sound library exports exactly the table's entries, each under its decorated name
# ("_FSOUND_Init@12"), and nothing else.
#   check_exports.sh <sound.dll> <soundentries.h>
set -euo pipefail
dll=$1 table=$2

expected=$(grep -oE 'X\(([A-Za-z0-9_]+), ([0-9]+),' "$table" \
  | sed -E 's/X\(([A-Za-z0-9_]+), ([0-9]+),/_\1@\2/' | sort)
# The export name table of the PE file, as objdump prints it: "[ordinal] name".
actual=$(x86_64-w64-mingw32-objdump -p "$dll" \
  | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' | grep -oE '^\s+\[ *[0-9]+\] .+$' | sed -E 's/^\s+\[ *[0-9]+\] //' | sort)

count=$(printf '%s\n' "$expected" | grep -c .)
if [ "$expected" != "$actual" ]; then
  echo "FAIL: the exports differ from the table of $count entries:" >&2
  diff <(printf '%s\n' "$expected") <(printf '%s\n' "$actual") >&2 || true
  exit 1
fi
echo "ok: $count decorated exports, as the table lists them"
