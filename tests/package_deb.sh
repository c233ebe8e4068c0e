#!/usr/bin/env bash
# The Debian package as `make package` builds it from debian/: without an update server, its
# relations, its files with their owners, modes and dates, stripped binaries, the polkit
# action's helper path, the licences, and lintian (pedantic) without an error or a warning.
set -euo pipefail
source "$(dirname "$0")/install_common.sh"
: "${VESPERON_VERSION:?}" "${VESPERON_SOURCE_DIR:?}"

# What `make package` does after its install step: a test installs nothing, and without the
# package tools it has nothing to check.
lacking=
for tool in dpkg-buildpackage dh lintian; do
  command -v "$tool" >/dev/null 2>&1 || lacking="$lacking $tool"
done
[ -z "$lacking" ] || { echo "SKIP: no package tools here (lacking:$lacking)"; exit 77; }
build="$VESPERON_TEST_TMP/build"
out="$build-package"
bash "$VESPERON_SOURCE_DIR/tools/make-package.sh" "$out" "${VESPERON_TEST_JOBS:-2}" \
  >"$VESPERON_TEST_TMP/make.log" 2>&1 \
  || { tail -40 "$VESPERON_TEST_TMP/make.log"; fail "make package"; }
version=$(cd "$VESPERON_SOURCE_DIR" && dpkg-parsechangelog -S Version)
[ "${version%-*}" = "$VESPERON_VERSION" ] || fail "debian/changelog is at $version, the build at $VESPERON_VERSION"
deb="$out/vesperon_${version}_amd64.deb"
[ -f "$deb" ] || { ls -l "$out"; fail "no $deb"; }
# Without an update server: a distribution delivers the updates.
grep -qx 'VESPERON_UPDATE_URL:STRING=' "$out"/vesperon-*/obj-*/CMakeCache.txt \
  || fail "the package is built with an update server"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = vesperon ] || fail "Package: $(field Package)"
[ "$(field Architecture)" = amd64 ] || fail "Architecture: $(field Architecture)"
[ "$(field Section)" = utils ] || fail "Section: $(field Section)"
grep -q '@' <<<"$(field Maintainer)" || fail "Maintainer: $(field Maintainer)"
# Dependencies come from the binaries, with versions.
depends=$(field Depends)
for lib in libc6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6dbus6 libsdl2-mixer-2.0-0; do
  grep -Eq "(^|, )$lib \(>= [0-9]" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
# SDL_mixer is not linked either: the sound library opens it when it first plays a sound, so
# debian/control names it.
# Not linked but needed for any window: Qt's platform plugins.
grep -Eq "(^|, )qt6-qpa-plugins($|,)" <<<"$depends" || fail "Depends lacks qt6-qpa-plugins: $depends"
# Started, not linked: the helper through pkexec, links and pages through xdg-open. Read: Qt's
# own translations. A native Wayland window and the portal's screenshot, where a desktop has them.
relation() { # field packages...
  local f=$1 p; shift
  for p in "$@"; do
    grep -Eq "(^|, )$p($|,)" <<<"$(field "$f")" || fail "$f lacks $p: $(field "$f")"
  done
}
relation Recommends pkexec xdg-utils qt6-translations-l10n
relation Suggests qt6-wayland xdg-desktop-portal

# Every file under /usr (the documents as Debian keeps them), owned by root, nothing set-uid,
# the sound library not executable, every date the changelog's (SOURCE_DATE_EPOCH).
listing=$(dpkg-deb -c "$deb")
files=$(echo "$listing" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./|/|' | sort)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
expected=$( {
  VESPERON_INSTALL_PLUGINDIR="lib/$multiarch/vesperon/plugins" expected_files /usr
  printf '%s\n' /usr/share/doc/vesperon/copyright /usr/share/doc/vesperon/changelog.Debian.gz \
    /usr/share/doc/vesperon/NEWS.gz /usr/share/lintian/overrides/vesperon
} | sort)
diff -u <(echo "$expected") <(echo "$files") || fail "package files differ"
awk '$2 != "root/root" {bad=1} END {exit bad}' <<<"$listing" || fail "files not owned by root"
awk '$1 ~ /s/ {bad=1} END {exit bad}' <<<"$listing" || fail "a set-uid or set-gid file"
grep -q "^-rwxr-xr-x .* \./usr/$VESPERON_INSTALL_LIBEXECDIR/vesperon-wakealarm\$" <<<"$listing" \
  || fail "helper mode: $(echo "$listing" | grep wakealarm)"
grep -q '^-rw-r--r-- .*/libvesperon-sound\.so$' <<<"$listing" \
  || fail "sound library mode: $(echo "$listing" | grep sound)"
date=$(date -u -d "@$(cd "$VESPERON_SOURCE_DIR" && dpkg-parsechangelog -S Timestamp)" '+%Y-%m-%d %H:%M')
other_dates=$(awk -v d="$date" '$4 " " $5 != d' <<<"$listing")
[ -z "$other_dates" ] || fail "dates other than the changelog's ($date): $other_dates"

unpacked="$VESPERON_TEST_TMP/unpacked"
dpkg-deb -x "$deb" "$unpacked"
for elf in usr/bin/vesperon "usr/$VESPERON_INSTALL_LIBEXECDIR/vesperon-wakealarm" \
    "usr/lib/$multiarch/vesperon/plugins/libvesperon-sound.so"; do
  sections=$(readelf -S -W "$unpacked/$elf")
  if grep -qE '\.comment|\.debug_' <<<"$sections"; then fail "$elf keeps .comment or debug sections"; fi
done

policy="$unpacked/usr/share/polkit-1/actions/$VESPERON_POLKIT_ACTION.policy"
grep -q ">/usr/$VESPERON_INSTALL_LIBEXECDIR/vesperon-wakealarm</annotate>" "$policy" \
  || fail "polkit action names another helper: $(cat "$policy")"

# The licences, in Debian's machine-readable form: the program's GPL-3+ and the AppStream
# file's CC0-1.0, each pointing at the text Debian ships.
copyright="$unpacked/usr/share/doc/vesperon/copyright"
grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$copyright" \
  || fail "copyright file not machine-readable"
for licence in GPL-3+ CC0-1.0; do
  grep -qx "License: $licence" "$copyright" || fail "copyright file without $licence"
done
metainfo_source=$(awk '/^Files:/ {f=$2} /^License: CC0-1.0/ && f {print f; exit}' "$copyright")
[ -f "$VESPERON_SOURCE_DIR/$metainfo_source" ] && grep -q '<metadata_license>CC0-1.0<' "$VESPERON_SOURCE_DIR/$metainfo_source" \
  || fail "the CC0-1.0 section names $metainfo_source, not the AppStream file"
for text in GPL-3 CC0-1.0; do
  grep -q "/usr/share/common-licenses/$text" "$copyright" || fail "copyright file: no $text text named"
done

# Pedantic, and nothing above an informational or pedantic note.
lintian --pedantic --info --display-info --fail-on error,warning "$deb" >"$out/lintian.log" 2>&1 \
  || { cat "$out/lintian.log"; fail "lintian errors or warnings"; }
if grep -E 'hardening-|copyright' "$out/lintian.log"; then
  fail "lintian names hardening or copyright tags"
fi
echo "1 passed, 0 failed"
