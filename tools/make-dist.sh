#!/usr/bin/env bash
# `make dist`: the release tarball, vesperon-VERSION.tar.gz, and its SHA-256 checksum file, made
# with git archive from the release's tag vVERSION. Without that tag (before a release is
# tagged) it is made from HEAD, and says so. Only committed files go in; debian/ stays out, as a
# distribution brings its own.
#   tools/make-dist.sh OUT-DIR [REF]
# Prints the tarball's path last.
set -euo pipefail
out=${1:?usage: $0 OUT-DIR [REF]}
ref=${2:-}
cd "$(dirname "$0")/.."

tree_version() { # ref: the version its own tree gives, checked against its other files
  local scratch
  scratch=$(mktemp -d)
  local file
  for file in CMakeLists.txt NEWS debian/changelog dist/linux/vesperon.metainfo.xml.in; do
    mkdir -p "$scratch/$(dirname "$file")"
    git show "$1:$file" >"$scratch/$file" 2>/dev/null || true
  done
  bash tools/release-version.sh "$scratch" || { rm -rf "$scratch"; return 1; }
  rm -rf "$scratch"
}

if [ -z "$ref" ]; then
  version=$(tree_version HEAD)
  if git rev-parse -q --verify "refs/tags/v$version^{commit}" >/dev/null; then
    ref="v$version"
  else
    ref=HEAD
    echo "make dist: no tag v$version yet; the tarball is made from HEAD ($(git describe --always --tags HEAD))" >&2
  fi
fi
version=$(tree_version "$ref")
if [ "$ref" = HEAD ] && [ -n "$(git status --porcelain --untracked-files=no)" ]; then
  echo "make dist: the working tree has uncommitted changes, which the tarball leaves out" >&2
fi

mkdir -p "$out"
name="vesperon-$version"
# git archive gives every file the commit's time and the same order each time; gzip -n leaves
# out the name and time of its own, so the same commit always gives the same bytes.
git -c tar.tar.gz.command='gzip -9 -n' archive --format=tar.gz --prefix="$name/" \
  -o "$out/$name.tar.gz" "$ref"
(cd "$out" && sha256sum "$name.tar.gz" >"$name.tar.gz.sha256")
echo "$out/$name.tar.gz"
