#!/usr/bin/env bash
# The Debian package, built by CPack from the build folder: its control fields, its files with
# their owners and modes, the polkit action's helper path, and no lintian errors.
set -euo pipefail
source "$(dirname "$0")/install_common.sh"
: "${VESPERON_VERSION:?}"

out="$VESPERON_TEST_TMP/package"
cpack -G DEB --config "$VESPERON_BUILD_DIR/CPackConfig.cmake" -B "$out" >"$out.log" 2>&1 \
  || { cat "$out.log"; fail "cpack"; }
deb="$out/vesperon_${VESPERON_VERSION}_amd64.deb"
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

policy=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/polkit-1/actions/example.vesperon.wakealarm.policy)
grep -q ">/usr/$VESPERON_INSTALL_LIBEXECDIR/vesperon-wakealarm</annotate>" <<<"$policy" \
  || fail "polkit action names another helper: $policy"

lintian --fail-on error "$deb" >"$out/lintian.log" 2>&1 \
  || { cat "$out/lintian.log"; fail "lintian errors"; }
echo "1 passed, 0 failed"
