#!/usr/bin/env bash
# Prints the release's version, which the CMake project version alone sets, after checking that
# every file that repeats it for its readers agrees: debian/changelog (before its Debian
# revision), NEWS (its newest entry) and the AppStream data (its newest release).
#   tools/release-version.sh [TREE]   (TREE: a source tree, this one by default)
set -euo pipefail
tree=${1:-$(dirname "$0")/..}

version=$(sed -n 's/^project(Vesperon VERSION \([0-9][0-9.]*\)[ )].*/\1/p' "$tree/CMakeLists.txt")
[ -n "$version" ] || { echo "no project version in $tree/CMakeLists.txt" >&2; exit 1; }

bad=0
differs() { echo "$1 says $2, the CMake project version is $version" >&2; bad=1; }
debian=$(sed -n '1s/^vesperon (\([^)]*\)).*/\1/p' "$tree/debian/changelog")
[ "${debian%-*}" = "$version" ] || differs debian/changelog "$debian"
news=$(sed -n 's/^Vesperon \([0-9][0-9.]*\)$/\1/p' "$tree/NEWS" | head -n1)
[ "$news" = "$version" ] || differs NEWS "${news:-nothing}"
metainfo=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$tree/dist/linux/vesperon.metainfo.xml.in" | head -n1)
[ "$metainfo" = "$version" ] || differs "the AppStream data" "${metainfo:-nothing}"
[ "$bad" -eq 0 ] || exit 1
echo "$version"
