#!/usr/bin/env bash
# `make package`: the Debian package from debian/, built quickly on this machine rather than in a
# clean chroot (that is `make deb`), from the working tree as it is, without running the tests.
#   tools/make-package.sh OUT-DIR [JOBS]
# The package and its companions land in OUT-DIR; the build happens in OUT-DIR/vesperon-VERSION.
set -euo pipefail
out=${1:?usage: $0 OUT-DIR [JOBS]}
jobs=${2:-$(nproc)}
source_dir=$(cd "$(dirname "$0")/.." && pwd)

version=$(cd "$source_dir" && dpkg-parsechangelog -S Version)
upstream=${version%-*}
tree="$out/vesperon-$upstream"
rm -rf "$tree"
mkdir -p "$tree"
out=$(cd "$out" && pwd)
# The files git knows and the new ones it would take, as they are now: no build folders.
(cd "$source_dir" && git ls-files -z --cached --others --exclude-standard \
  | xargs -0 -r sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh \
  | tar --null -T - -cf -) | tar -C "$tree" -xf -

launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(CMAKE_CXX_COMPILER_LAUNCHER=ccache)
rm -f "$out"/vesperon_"$version"_*.deb "$out"/vesperon-dbgsym_"$version"_*.deb
(cd "$tree" && env "${launcher[@]}" DEB_BUILD_OPTIONS="nocheck parallel=$jobs" \
  dpkg-buildpackage -b -us -uc -Pnocheck)
ls "$out"/vesperon_"$version"_*.deb
