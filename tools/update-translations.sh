#!/usr/bin/env bash
# Brings the translation catalogues up to date with the texts in the program's sources:
#   tools/update-translations.sh             updates resources/translations/*.ts in place
#   tools/update-translations.sh FILE.ts...  updates the given catalogues instead
# New texts arrive marked unfinished; texts no longer in the sources are dropped. The English
# catalogue (vesperon_en.ts) holds only the texts with plural forms. LUPDATE names
# the lupdate to use (default: the one on PATH, else Qt 6's in /usr/lib/qt6/bin).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
lupdate=${LUPDATE:-$(command -v lupdate || echo /usr/lib/qt6/bin/lupdate)}

if [ $# -gt 0 ]; then
  files=()
  for f in "$@"; do files+=("$(cd "$(dirname "$f")" && pwd)/$(basename "$f")"); done
else
  files=("$root"/resources/translations/*.ts)
fi

# Every top-level folder of program code; tests, tools, resources and build folders hold none.
dirs=()
for d in "$root"/*/; do
  name=$(basename "$d")
  case "$name" in tests | tools | resources | build*) continue ;; esac
  [ -e "$d/CMakeCache.txt" ] && continue
  dirs+=("$name")
done

cd "$root"
# English is the source language: its catalogue holds only the texts with plural forms.
translated=()
english=()
for f in "${files[@]}"; do
  case "$(basename "$f")" in *_en.ts) english+=("$f") ;; *) translated+=("$f") ;; esac
done
# No source locations: they would change with every edit of the code and make merges noisy.
options=(-silent -locations none -no-obsolete -no-ui-lines -I .)
if [ ${#translated[@]} -gt 0 ]; then
  "$lupdate" "${options[@]}" "${dirs[@]}" -ts "${translated[@]}"
fi
if [ ${#english[@]} -gt 0 ]; then
  "$lupdate" "${options[@]}" -pluralonly "${dirs[@]}" -ts "${english[@]}"
fi
