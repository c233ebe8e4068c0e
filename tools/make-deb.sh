#!/usr/bin/env bash
# `make deb`: the Debian source package and its binary packages built as a distribution builds
# them, then checked.
#  1. the release tarball (`make dist`) becomes the .orig.tar.gz, debian/ comes from the same
#     commit;
#  2. a clean Debian 12 chroot (mmdebstrap, buildd variant) gets the build dependencies from
#     the archive this machine's apt uses; then dpkg-buildpackage builds the source package and
#     the binaries as an ordinary user, without network (a network namespace of its own with
#     only loopback), tests included;
#  3. the same sources are built again in another folder, later, in another time zone and
#     locale and with another umask: the packages must be identical (diffoscope says where not);
#  4. lintian --pedantic on the result: no error and no warning;
#  5. piuparts in a fresh minimal chroot: install, upgrade from the previous release's package
#     (when an earlier release tag exists), purge; nothing may be left behind.
# Options (environment): REPRODUCE=0 skips step 3, INSTALL_CHECK=0 step 5; REF names the commit
# (by default the release tag, else HEAD, as `make dist` chooses).
#   tools/make-deb.sh OUT-DIR [JOBS]
# Exit status 77 when no chroot can be made here (no mmdebstrap, no archive reachable).
set -euo pipefail
out=${1:?usage: $0 OUT-DIR [JOBS]}
jobs=${2:-$(nproc)}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$out"
out=$(cd "$out" && pwd)
suite=bookworm
say() { echo "make deb: $*" >&2; }
skip() { say "SKIP: $*"; exit 77; }

[ "$(id -u)" -eq 0 ] || skip "the chroots are made as root (mmdebstrap's root mode)"
command -v mmdebstrap >/dev/null || skip "mmdebstrap is not installed (tools/install-deps.sh --deb)"

# The archive this machine's apt already uses, for the suite we build on: its main archive and
# its security archive, named as apt knows them, never written down here.
sources() {
  apt-get indextargets --format '$(REPO_URI) $(CODENAME) $(ORIGIN)' 'Identifier: Packages' 2>/dev/null \
    | awk -v s="$suite" '$3 == "Debian" {
        split($2, c, "-"); if (c[2] == "security") sec = $1; else if (c[2] == "") main = $1
      }
      END {
        if (main == "") exit 1
        print "deb " main " " s " main"; print "deb " main " " s "-updates main"
        if (sec != "") print "deb " sec " " s "-security main"
      }'
}
mirrors=$(sources) || skip "this machine's apt names no Debian archive to make a $suite chroot from"

# --- 1. the sources -------------------------------------------------------------------------
cd "$source_dir"
tarball=$(bash tools/make-dist.sh "$out" ${REF:+"$REF"} | tail -n1)
version=$(basename "$tarball" .tar.gz)
version=${version#vesperon-}
ref=${REF:-$(git rev-parse -q --verify "refs/tags/v$version^{commit}" >/dev/null && echo "v$version" || echo HEAD)}
debian_version=$(git show "$ref:debian/changelog" | sed -n '1s/^vesperon (\([^)]*\)).*/\1/p')
work=$(mktemp -d "${TMPDIR:-/tmp}/vesperon-deb.XXXXXX")
trap 'rm -rf "$work"' EXIT
ln -f "$tarball" "$work/vesperon_$version.orig.tar.gz" 2>/dev/null \
  || cp "$tarball" "$work/vesperon_$version.orig.tar.gz"
# debian/ as the commit holds it (the release tarball leaves it out, git archive too).
debian_tar() { # ref tarball
  local dir
  dir=$(mktemp -d "$work/debian.XXXXXX")
  git ls-tree -r "$1" debian | while read -r mode _ object path; do
    mkdir -p "$dir/$(dirname "$path")"
    git cat-file blob "$object" >"$dir/$path"
    [ "$mode" != 100755 ] || chmod +x "$dir/$path"
  done
  tar -C "$dir" --sort=name --owner=0 --group=0 -cf "$2" debian
  rm -rf "$dir"
}
debian_tar "$ref" "$work/debian.tar"

# The previous release: the newest tag before this one. Its package is built beside this one
# so that the upgrade from it can be tried; without such a tag there is nothing to upgrade from.
previous=$(git describe --tags --abbrev=0 --match 'v[0-9]*' "$ref^" 2>/dev/null || true)
previous_version=
if [ -n "$previous" ]; then
  if git cat-file -e "$previous:debian/changelog" 2>/dev/null; then
    previous_version=$(git show "$previous:debian/changelog" | sed -n '1s/^vesperon (\([^)]*\)).*/\1/p')
    bash tools/make-dist.sh "$work/previous" "$previous" >/dev/null
    mv "$work"/previous/vesperon-*.tar.gz "$work/vesperon_${previous_version%-*}.orig.tar.gz"
    debian_tar "$previous" "$work/previous-debian.tar"
  else
    say "the previous release $previous has no debian/: the upgrade from it is not tried"
  fi
else
  say "no release tag before $ref: the upgrade from a previous version is not tried"
fi

# --- 2. and 3. the builds -------------------------------------------------------------------
# Run inside the chroot: unpack, build as the user builder, collect the results in /out/NAME.
# VARY=1: another time zone, locale and umask than the first build's.
cat >"$work/build-in-chroot.sh" <<'BUILD'
#!/bin/sh
# build-in-chroot.sh NAME FOLDER ORIG DEBIAN-TAR [DEB_BUILD_OPTIONS]
set -e
name=$1 folder=$2 orig=$3 debian=$4 options=${5:-}
mkdir -p "$folder" "/out/$name"
cd "$folder"
cp "/in/$orig" .
tar -xzf "$orig"
tree=$(ls -d vesperon-*/)
tar -C "$tree" -xf "/in/$debian"
chown -R builder: "$folder"
cd "$tree"
vary=
[ "${VARY:-0}" = 1 ] && vary="TZ=Pacific/Kiritimati LC_ALL=C.UTF-8 LANG=C.UTF-8"
mask=022
[ "${VARY:-0}" = 1 ] && mask=002
# A failure is told by the file FAILED, so that the logs still come out of the chroot.
if ! runuser -u builder -- env HOME=/home/builder USER=builder LOGNAME=builder $vary \
  DEB_BUILD_OPTIONS="$options" sh -c "umask $mask; exec dpkg-buildpackage -us -uc" \
  >"/out/$name/build.log" 2>&1; then
  touch "/out/$name/FAILED"
  exit 0
fi
cd ..
cp ./*.dsc ./*.orig.tar.* ./*.debian.tar.* ./*.deb ./*.buildinfo ./*.changes "/out/$name/"
BUILD
# Run on this machine: a command in the chroot, in a network namespace with loopback alone.
cat >"$work/offline.sh" <<'OFFLINE'
#!/bin/sh
# offline.sh CHROOT COMMAND...
root=$1
shift
exec unshare --net sh -c 'ip link set dev lo up && exec chroot "$0" "$@"' "$root" "$@"
OFFLINE

# The build dependencies, as the source package states them (the test ones included).
build_deps=$(git show "$ref:debian/control" | awk '
  /^Build-Depends:/ {on=1; sub(/^Build-Depends:/, ""); print; next}
  on && /^[^ ]/ {on=0}
  on {print}' | tr ',' '\n' | sed 's/<[^>]*>//g; s/([^)]*)//g; s/ //g' | grep . | paste -sd, -)

offline="sh '$work/offline.sh' \"\$1\""
builds=(--customize-hook="$offline sh /in/build-in-chroot.sh first /build/vesperon vesperon_$version.orig.tar.gz debian.tar parallel=$jobs")
if [ -n "$previous_version" ]; then
  builds+=(--customize-hook="$offline sh /in/build-in-chroot.sh previous /build/previous vesperon_${previous_version%-*}.orig.tar.gz previous-debian.tar 'nocheck parallel=$jobs'")
fi
if [ "${REPRODUCE:-1}" != 0 ]; then
  # Another folder, deeper, at least a minute later.
  builds+=(--customize-hook="sleep 60; $offline env VARY=1 sh /in/build-in-chroot.sh second /srv/elsewhere/deeper/folder vesperon_$version.orig.tar.gz debian.tar 'nocheck parallel=$jobs'")
fi

say "building $debian_version from $ref in a clean $suite chroot"
rm -rf "$out/first" "$out/second" "$out/previous"
start=$(date +%s)
# Downloads are kept between runs; the builds themselves see no network.
cache="${XDG_CACHE_HOME:-$HOME/.cache}/vesperon/deb-archives"
mkdir -p "$cache"
printf '%s\n' "$mirrors" | mmdebstrap --variant=buildd --skip=essential/unlink \
  --include="$build_deps" \
  --setup-hook='mkdir -p "$1/var/cache/apt/archives"' \
  --setup-hook="sync-in '$cache' /var/cache/apt/archives" \
  --customize-hook="sync-out /var/cache/apt/archives '$cache'" \
  --customize-hook="touch '$work/chroot-made'" \
  --customize-hook='chroot "$1" useradd --create-home --user-group builder' \
  --customize-hook="mkdir -p \"\$1/in\" \"\$1/out\" && cp -a '$work'/. \"\$1/in/\"" \
  "${builds[@]}" \
  --customize-hook="cp -a \"\$1/out/.\" '$out/'" \
  "$suite" /dev/null - >"$work/mmdebstrap.log" 2>&1 \
  || { tail -n 80 "$work/mmdebstrap.log" >&2
       [ -f "$work/chroot-made" ] || skip "no $suite chroot with the build dependencies could be made"
       say "the build in the chroot failed"; exit 1; }
cp "$work/mmdebstrap.log" "$out/"
for failed in "$out"/*/FAILED; do
  [ -e "$failed" ] || continue
  log="$(dirname "$failed")/build.log"
  grep -E '^(FAIL!|   Loc:|   Actual|   Expected)|\*\*\*Failed|^FAIL' "$log" | head -n 80 >&2 || true
  tail -n 40 "$log" >&2
  say "the $(basename "$(dirname "$failed")") build failed: $log"
  exit 1
done
say "built in $(( $(date +%s) - start )) s"

# --- 3. identical? ----------------------------------------------------------------------------
if [ "${REPRODUCE:-1}" != 0 ]; then
  differ=0
  for deb in "$out"/first/*.deb; do
    other="$out/second/$(basename "$deb")"
    if ! cmp -s "$deb" "$other"; then
      differ=1
      say "$(basename "$deb") differs between the two builds"
      if command -v diffoscope >/dev/null; then
        diffoscope --text "$out/$(basename "$deb" .deb).diffoscope.txt" "$deb" "$other" >/dev/null || true
        head -n 60 "$out/$(basename "$deb" .deb).diffoscope.txt" >&2
      fi
    fi
  done
  [ "$differ" -eq 0 ] || { say "the packages are not reproducible"; exit 1; }
  say "reproducible: $(cd "$out/first" && ls ./*.deb | xargs -n1 basename | paste -sd' ' -) identical in both builds"
fi

# --- 4. lintian -------------------------------------------------------------------------------
changes=$(ls "$out"/first/*.changes)
lintian --pedantic --info --display-info --fail-on error,warning "$changes" >"$out/lintian.log" 2>&1 \
  || { cat "$out/lintian.log" >&2; say "lintian reports errors or warnings"; exit 1; }
say "lintian --pedantic: no error, no warning ($(grep -c '^[IPX]: ' "$out/lintian.log" || true) notes in $out/lintian.log)"

# --- 5. install, upgrade, purge ---------------------------------------------------------------
# piuparts in a fresh minimal chroot: install with the dependencies from the archive, purge,
# and nothing may be left behind; with a previous release, also its package installed first and
# upgraded to this one (it is offered to apt from a folder of its own).
if [ "${INSTALL_CHECK:-1}" != 0 ]; then
  command -v piuparts >/dev/null || skip "piuparts is not installed (tools/install-deps.sh --deb)"
  main=$(awk '{print $2; exit}' <<<"$mirrors")
  printf '%s\n' "$mirrors" | mmdebstrap --variant=minbase "$suite" "$work/base.tar.gz" - \
    >"$work/base.log" 2>&1 || { tail -n 40 "$work/base.log" >&2; skip "no minimal chroot for piuparts could be made"; }
  upgrade=(--no-upgrade-test)
  if [ -n "$previous_version" ]; then
    repo="$work/previous-repo"
    mkdir -p "$repo"
    cp "$out"/previous/vesperon_*.deb "$repo/"
    (cd "$repo" && dpkg-scanpackages . >Packages)
    upgrade=(--bindmount="$repo" --extra-repo="deb [trusted=yes] file://$repo ./")
    say "piuparts: install, upgrade from $previous_version, purge"
  else
    say "piuparts: install and purge (no previous release to upgrade from)"
  fi
  piuparts --distribution="$suite" --mirror="$main main" --basetgz="$work/base.tar.gz" \
    "${upgrade[@]}" "$(ls "$out"/first/vesperon_*.deb)" >"$out/piuparts.log" 2>&1 \
    || { grep -E 'ERROR|FAIL' "$out/piuparts.log" | head -n 40 >&2; tail -n 30 "$out/piuparts.log" >&2;
         say "piuparts failed ($out/piuparts.log)"; exit 1; }
  grep -E 'PASS' "$out/piuparts.log" | sed 's/^[0-9hms.]* INFO: /make deb: piuparts /' >&2
fi
say "done: $out/first"
