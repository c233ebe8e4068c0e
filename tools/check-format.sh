#!/usr/bin/env bash
# Names every C++ file that clang-format, with the project's .clang-format, would change, and
# fails when there is one:
#   tools/check-format.sh            every tracked C and C++ file
#   tools/check-format.sh FILE...    the given files
# CLANG_FORMAT names the clang-format to use (default: the one on PATH; Debian 12's is version
# 14, and another version may wrap a few lines differently).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
clang_format=${CLANG_FORMAT:-clang-format}
if ! command -v "$clang_format" >/dev/null 2>&1; then
  echo "check-format: $clang_format not found (Debian: apt-get install clang-format)" >&2
  exit 2
fi

cd "$root"
if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files -- '*.cpp' '*.h' '*.c')
fi

differ=0
for file in "${files[@]}"; do
  if ! "$clang_format" --style=file --dry-run -Werror "$file" >/dev/null 2>&1; then
    echo "$file"
    differ=$((differ + 1))
  fi
done
if [ "$differ" -gt 0 ]; then
  echo "check-format: $differ of ${#files[@]} files differ from .clang-format" \
    "(clang-format -i FILE shows how it wants them)" >&2
  exit 1
fi
