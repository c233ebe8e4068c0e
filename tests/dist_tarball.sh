#!/usr/bin/env bash
# `make dist`: the tarball holds exactly the committed files but debian/, under vesperon-VERSION/,
# its checksum file verifies it, and making it again gives the same bytes. The version is the
# CMake project's, and a file that repeats another one stops the release.
set -euo pipefail
: "${VESPERON_SOURCE_DIR:?}" "${VESPERON_VERSION:?}" "${VESPERON_TEST_TMP:?}"
fail() { echo "FAIL: $*"; exit 1; }
cd "$VESPERON_SOURCE_DIR"
git rev-parse --git-dir >/dev/null 2>&1 || { echo "SKIP: not a git checkout (a release tarball)"; exit 77; }

name="vesperon-$VESPERON_VERSION"
one="$VESPERON_TEST_TMP/one" two="$VESPERON_TEST_TMP/two"
tarball=$(bash tools/make-dist.sh "$one" HEAD 2>"$VESPERON_TEST_TMP/dist.log" | tail -n1) \
  || { cat "$VESPERON_TEST_TMP/dist.log"; fail "make dist"; }
[ "$tarball" = "$one/$name.tar.gz" ] || fail "make dist made $tarball"
(cd "$one" && sha256sum --quiet -c "$name.tar.gz.sha256") || fail "the checksum does not verify"
bash tools/make-dist.sh "$two" HEAD >/dev/null 2>&1
cmp "$one/$name.tar.gz" "$two/$name.tar.gz" || fail "two tarballs of one commit differ"

listed=$(tar -tzf "$tarball" | grep -v '/$' | sed "s|^$name/||" | sort)
committed=$(git ls-tree -r --name-only HEAD | grep -v '^debian/' | sort)
diff -u <(echo "$committed") <(echo "$listed") || fail "the tarball holds other files than the commit"

# Each file that repeats the version must agree with CMake's.
[ "$(bash tools/release-version.sh)" = "$VESPERON_VERSION" ] || fail "release-version.sh"
for file in NEWS debian/changelog dist/linux/vesperon.metainfo.xml.in; do
  copy="$VESPERON_TEST_TMP/tree-${file//\//-}"
  mkdir -p "$copy/debian" "$copy/dist/linux"
  for f in CMakeLists.txt NEWS debian/changelog dist/linux/vesperon.metainfo.xml.in; do
    cp "$f" "$copy/$f"
  done
  sed -i "s/$VESPERON_VERSION/9.8.7/" "$copy/$file"
  if bash tools/release-version.sh "$copy" >/dev/null 2>&1; then
    fail "a version of 9.8.7 in $file goes unnoticed"
  fi
done
echo "1 passed, 0 failed"
