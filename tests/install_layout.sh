#!/usr/bin/env bash
# `cmake --install` into a temporary DESTDIR with an unusual prefix: exactly the expected files,
# with the right modes, and menu entry, AppStream data and polkit action that validate.
set -euo pipefail
source "$(dirname "$0")/install_common.sh"

stage="$VESPERON_TEST_TMP/stage"
prefix=/opt/vesperon
install_to "$stage" "$prefix"

actual=$(cd "$stage" && find . ! -type d | sed 's|^\.||' | sort)
diff -u <(expected_files "$prefix") <(echo "$actual") || fail "installed files differ"

# Programs executable, everything else plain data (the sound library too: it is loaded, never
# run); nothing set-uid.
while read -r file; do
  mode=$(stat -c %a "$stage$file")
  case "$file" in
    "$prefix/$VESPERON_INSTALL_BINDIR/vesperon"|*/vesperon-wakealarm) want=755 ;;
    *) want=644 ;;
  esac
  [ "$mode" = "$want" ] || fail "$file has mode $mode, not $want"
done < <(expected_files "$prefix")

data="$stage$prefix/$VESPERON_INSTALL_DATADIR"
id=$VESPERON_APP_ID
desktop-file-validate "$data/applications/$id.desktop" || fail "desktop-file-validate"
appstreamcli validate --pedantic --no-net "$data/metainfo/$id.metainfo.xml" \
  || fail "appstreamcli validate --pedantic"
grep -q "<project_license>GPL-3.0-or-later</project_license>" "$data/metainfo/$id.metainfo.xml" \
  || fail "AppStream data without the project licence"
grep -qx "Icon=$VESPERON_ICON_NAME" "$data/applications/$id.desktop" || fail "the menu entry names another icon"
grep -q "<id>$id</id>" "$data/metainfo/$id.metainfo.xml" || fail "the AppStream data has another id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$data/metainfo/$id.metainfo.xml" \
  || fail "the AppStream data launches another menu entry"
for lang in de fr el; do
  for key in Name GenericName Comment Keywords; do
    [ "$key" = Name ] && continue
    grep -q "^$key\[$lang\]=" "$data/applications/$id.desktop" || fail "no $key[$lang]"
  done
  grep -q "<summary xml:lang=\"$lang\">" "$data/metainfo/$id.metainfo.xml" || fail "no summary in $lang"
  grep -q "<p xml:lang=\"$lang\">" "$data/metainfo/$id.metainfo.xml" || fail "no description in $lang"
done

# Each icon is as large as the folder it lies in says.
for size in 16 22 24 32 48 64 128 256; do
  png="$data/icons/hicolor/${size}x$size/apps/$VESPERON_ICON_NAME.png"
  [ "$(file -b "$png" | grep -oE '[0-9]+ x [0-9]+')" = "$size x $size" ] \
    || fail "$png: $(file -b "$png")"
done

# The menu entry's actions stop the run and show the window of the running Vesperon.
actions=$(sed -n 's/^Actions=//p' "$data/applications/$id.desktop")
[ "$actions" = "stop;show;" ] || fail "menu entry actions: $actions"
group() { awk -v g="[$1]" '$0 == g { on = 1; next } /^\[/ { on = 0 } on' "$data/applications/$id.desktop"; }
group "Desktop Action stop" | grep -qx 'Exec=vesperon --cancel' || fail "the Stop action does not cancel"
group "Desktop Action show" | grep -qx 'Exec=vesperon' || fail "the Show action does not show the window"
for lang in de fr el; do
  for action in stop show; do
    group "Desktop Action $action" | grep -q "^Name\[$lang\]=" || fail "action $action: no Name[$lang]"
  done
done

# polkit lets the helper run by its absolute installed path, and nothing else.
policy="$data/polkit-1/actions/$VESPERON_POLKIT_ACTION.policy"
xmllint --noout --dtdvalid /usr/share/polkit-1/policyconfig-1.dtd "$policy" || fail "polkit action"
path=$(xmllint --xpath 'string(//annotate[@key="org.freedesktop.policykit.exec.path"])' "$policy")
[ "$path" = "$prefix/$VESPERON_INSTALL_LIBEXECDIR/vesperon-wakealarm" ] || fail "helper path $path"
[ "$(xmllint --xpath 'string(//action/@id)' "$policy")" = "$VESPERON_POLKIT_ACTION" ] || fail "action id"
[ "$(xmllint --xpath 'string(//icon_name)' "$policy")" = "$VESPERON_ICON_NAME" ] || fail "polkit icon"
[ "$(xmllint --xpath 'string(//defaults/allow_active)' "$policy")" = yes ] || fail "allow_active"
[ "$(xmllint --xpath 'string(//defaults/allow_any)' "$policy")" = auth_admin ] || fail "allow_any"
[ "$(xmllint --xpath 'string(//defaults/allow_inactive)' "$policy")" = auth_admin ] || fail "allow_inactive"

# The bus interface's description is well-formed and names the interface it is filed under.
interface="$data/dbus-1/interfaces/$VESPERON_BUS_INTERFACE.xml"
[ "$(xmllint --xpath 'string(//interface/@name)' "$interface")" = "$VESPERON_BUS_INTERFACE" ] \
  || fail "bus interface description"

# The manual pages read as such, and name the bus and the polkit action as installed.
zcat "$stage$prefix/$VESPERON_INSTALL_MANDIR/man1/vesperon.1.gz" | grep -qF "$VESPERON_BUS_INTERFACE" \
  || fail "vesperon(1) names another bus interface"
zcat "$stage$prefix/$VESPERON_INSTALL_MANDIR/man8/vesperon-wakealarm.8.gz" | grep -qF "$VESPERON_POLKIT_ACTION" \
  || fail "vesperon-wakealarm(8) names another polkit action"
for man in man1/vesperon.1.gz man8/vesperon-wakealarm.8.gz; do
  page="$stage$prefix/$VESPERON_INSTALL_MANDIR/$man"
  gzip -t "$page" || fail "$man not gzip"
  name=$(lexgrog "$page") || fail "$man has no NAME line"
  grep -q ": \"$(basename "$man" | cut -d. -f1) - " <<<"$name" || fail "$man: $name"
done

echo "1 passed, 0 failed"
