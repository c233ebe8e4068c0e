#!/usr/bin/env bash
# The Debian package as `make package` builds it: without an update server, its control fields, its
# files with their owners and modes, the polkit action's helper path, the licence, and lintian.
set -euo pipefail
source "$(dirname "$0")/install_common.sh"
: "${VESPERON_VERSION:?}"

# Built as `make package` builds it, in a fresh folder.
: "${VESPERON_SOURCE_DIR:?}"
build="$VESPERON_TEST_TMP/build"
out="$build-package"
make -C "$VESPERON_SOURCE_DIR" package BUILD="$build" JOBS="$(nproc)" >"$VESPERON_TEST_TMP/make.log" 2>&1 \
  || { tail -40 "$VESPERON_TEST_TMP/make.log"; fail "make package"; }
deb="$out/vesperon_${VESPERON_VERSION}_amd64.deb"
# Without an update server: a distribution delivers the updates.
grep -qx 'VESPERON_UPDATE_URL:STRING=' "$out/CMakeCache.txt" \
  || fail "the package is built with an update server: $(grep VESPERON_UPDATE_URL "$out/CMakeCache.txt")"
[ -f "$deb" ] || { ls -l "$out"; fail "no $deb"; }

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = vesperon ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$VESPERON_VERSION" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = amd64 ] || fail "Architecture: $(field Architecture)"
[ "$(field Section)" = utils ] || fail "Section: $(field Section)"
[ "$(field Priority)" = optional ] || fail "Priority: $(field Priority)"
grep -q '@' <<<"$(field Maintainer)" || fail "Maintainer: $(field Maintainer)"
[ -n "$(field Description)" ] || fail "no Description"
# Dependencies come from the binaries, with versions.
depends=$(field Depends)
for lib in libc6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6dbus6; do
  grep -Eq "(^|, )$lib \(>= [0-9]" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
if [ -n "${VESPERON_INSTALL_PLUGINDIR:-}" ]; then
  grep -Eq "(^|, )libsdl2-mixer" <<<"$depends" || fail "Depends lacks the sound library's: $depends"
fi
# Not linked but needed for any window: Qt's platform plugins.
grep -Eq "(^|, )qt6-qpa-plugins($|,| )" <<<"$depends" || fail "Depends lacks qt6-qpa-plugins: $depends"
grep -q pkexec <<<"$(field Recommends)" || fail "Recommends: $(field Recommends)"
info=$(dpkg-deb -I "$deb")
grep -q ' md5sums' <<<"$info" || fail "no md5sums"

# Every file under /usr, owned by root, nothing set-uid.
listing=$(dpkg-deb -c "$deb")
files=$(echo "$listing" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./|/|' | sort)
diff -u <(expected_files /usr) <(echo "$files") || fail "package files differ"
awk '$2 != "root/root" {bad=1} END {exit bad}' <<<"$listing" || fail "files not owned by root"
awk '$1 ~ /s/ {bad=1} END {exit bad}' <<<"$listing" || fail "a set-uid or set-gid file"
grep -q "^-rwxr-xr-x .* \./usr/$VESPERON_INSTALL_LIBEXECDIR/vesperon-wakealarm\$" <<<"$listing" \
  || fail "helper mode: $(echo "$listing" | grep wakealarm)"

policy=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO "./usr/share/polkit-1/actions/$VESPERON_POLKIT_ACTION.policy")
grep -q ">/usr/$VESPERON_INSTALL_LIBEXECDIR/vesperon-wakealarm</annotate>" <<<"$policy" \
  || fail "polkit action names another helper: $policy"

# The licence, in Debian's machine-readable form, pointing at the GPL-3 text Debian ships.
copyright=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/vesperon/copyright)
grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' <<<"$copyright" \
  || fail "copyright file not machine-readable: $copyright"
grep -qx 'License: GPL-3+' <<<"$copyright" || fail "copyright file without GPL-3+: $copyright"
grep -q '/usr/share/common-licenses/GPL-3' <<<"$copyright" || fail "copyright file: no licence text named"

# No errors, and with the informational tags shown, none about hardening or the licence.
lintian --fail-on error --info --display-info "$deb" >"$out/lintian.log" 2>&1 \
  || { cat "$out/lintian.log"; fail "lintian errors"; }
if grep -E 'hardening-|copyright' "$out/lintian.log"; then
  fail "lintian names hardening or copyright tags"
fi
echo "1 passed, 0 failed"
