#!/usr/bin/env bash
# The installer as a user runs it, in a Wine prefix of its own: a silent installation for this
# user alone (with the start with Windows chosen), a start from the Start-menu entry, and a silent
# uninstallation that leaves no file, no folder and no registry key of its own behind.
#   VESPERON_WINE_RUN   tools/windows/wine-run.sh
#   VESPERON_SOURCE_DIR the checkout (for tools/windows/package.sh)
#   BUILD_WINDOWS       the Windows build folder whose copied folder is packed
set -euo pipefail
: "${VESPERON_WINE_RUN:?}" "${VESPERON_SOURCE_DIR:?}" "${BUILD_WINDOWS:?}"

work=$(mktemp -d "${TMPDIR:-/tmp}/vesperon-installer.XXXXXX")
export VESPERON_WINEPREFIX=$work/prefix
export WINEPREFIX=$VESPERON_WINEPREFIX
cleanup() {
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
wine_run() { "$VESPERON_WINE_RUN" "$@" 2>/dev/null | tr -d '\r'; }
# A registry key or value of the user's, as reg.exe finds it.
has_key() { "$VESPERON_WINE_RUN" reg query "$@" >/dev/null 2>&1; }

bash "$VESPERON_SOURCE_DIR/tools/windows/package.sh" "$work" >"$work/package.log" \
  || { cat "$work/package.log"; fail "the installer was not built"; }
setup=$(ls "$work"/Vesperon-*-setup.exe)

# The user's folders, as this prefix names them.
folder() { winepath -u "$(wine_run cmd /c echo "%$1%")" 2>/dev/null; }
wine_run cmd /c exit >/dev/null
local_app_data=$(folder LOCALAPPDATA)
app_data=$(folder APPDATA)
installed="$local_app_data/Programs/Vesperon"
entry="$app_data/Microsoft/Windows/Start Menu/Programs/Vesperon.lnk"
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vesperon'
run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'

"$VESPERON_WINE_RUN" "$setup" /S /AUTOSTART >"$work/setup.log" 2>&1 || fail "the installer failed"
wineserver -w
[ -f "$installed/vesperon.exe" ] && [ -f "$installed/uninstall.exe" ] \
  || fail "nothing installed in $installed: $(ls "$local_app_data/Programs" 2>&1)"
[ -f "$installed/plugins/sound.dll" ] && [ -f "$installed/platforms/qwindows.dll" ] \
  || fail "the installation lacks the program's libraries"
[ -f "$entry" ] || fail "no Start-menu entry"
has_key "$uninstall_key" /v UninstallString || fail "no entry among the installed programs"
autostart=$(wine_run reg query "$run_key" /v Vesperon) || fail "no start with Windows"
grep -q 'vesperon.exe" --hidden' <<<"$autostart" || fail "the start with Windows is: $autostart"
echo "ok: installed for this user, with a Start-menu entry and the start with Windows"

# Started from the entry, with the settings of a user who has been here before.
mkdir -p "$app_data/Vesperon"
printf '[Settings]\r\nfirst_start=false\r\nauto_update=false\r\nshow_splashscreen=false\r\n' \
  >"$app_data/Vesperon/Vesperon.ini"
"$VESPERON_WINE_RUN" start "$(winepath -w "$entry")" >"$work/start.log" 2>&1 &
# A process of this prefix only: other tests may run the program beside this one.
ours() {
  local pid
  for pid in $(pgrep -f 'Programs.Vesperon.vesperon\.exe'); do
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" && return 0
  done
  return 1
}
started=
for _ in $(seq 1 300); do
  if ours; then started=yes; break; fi
  sleep 0.1
done
[ -n "$started" ] || { cat "$work/start.log"; fail "the Start-menu entry started nothing"; }
echo "ok: the Start-menu entry starts the installed program"
wineserver -k
wineserver -w

"$VESPERON_WINE_RUN" "$installed/uninstall.exe" /S >"$work/uninstall.log" 2>&1 || fail "the uninstaller failed"
# The uninstaller goes on from a copy of itself; the prefix is idle once it is done.
wineserver -w
[ ! -e "$installed" ] || fail "left behind: $(cd "$installed" && find . | head)"
[ ! -e "$entry" ] || fail "the Start-menu entry is left"
[ ! -e "$app_data/Vesperon" ] || fail "the settings folder is left"
! has_key "$uninstall_key" || fail "the entry among the installed programs is left"
! has_key "$run_key" /v Vesperon || fail "the start with Windows is left"
echo "ok: the silent uninstallation left no file, folder or key"
