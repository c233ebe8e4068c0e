#!/usr/bin/env bash
# The installed program, started from a DESTDIR installation whose bin folder the user cannot
# write (as /usr/bin): it loads the sound library from the installed plugin folder and keeps
# its settings in ~/.config/Vesperon/ (the opacity 9 there is saved as 4).
set -euo pipefail
source "$(dirname "$0")/install_common.sh"
source "$(dirname "$0")/e2e_common.sh"
: "${DISPLAY:?}" "${HOME:?}"

stage="$VESPERON_TEST_TMP/stage"
prefix=/opt/vesperon-test
install_to "$stage" "$prefix"
bin="$stage$prefix/$VESPERON_INSTALL_BINDIR"
chmod a-w "$bin"
trap 'chmod u+w "$bin"' EXIT

config="$HOME/.config/Vesperon"
mkdir -p "$config"
cat >"$config/Vesperon.ini" <<INI
[Settings]
first_start=false
auto_update=false
show_splashscreen=false
task_mode=5
opacity=9
INI

log="$VESPERON_TEST_TMP/vesperon.log"
"$bin/vesperon" >"$log" 2>&1 &
pid=$!
stop() { echo "FAIL: $*"; cat "$log"; kill "$pid" 2>/dev/null || true; exit 1; }

win=$(window_titled "$TITLE" 20) || stop "no main window"
[ -n "$win" ] || stop "no main window"

if [ -n "${VESPERON_INSTALL_PLUGINDIR:-}" ]; then
  want=$(readlink -f "$stage$prefix/$VESPERON_INSTALL_PLUGINDIR/libvesperon-sound.so")
  grep -q " $want\$" "/proc/$pid/maps" || stop "sound library not loaded from $want: $(grep -i sound "/proc/$pid/maps" || true)"
fi

# A task bar on X11 finds the menu entry (and its icon) for the window by its class.
entry="$stage$prefix/$VESPERON_INSTALL_DATADIR/applications/$VESPERON_APP_ID.desktop"
wmclass=$(sed -n 's/^StartupWMClass=//p' "$entry")
xprop -id "$win" WM_CLASS | grep -q "\"$wmclass\"\$" || stop "window class $(xprop -id "$win" WM_CLASS), menu entry $wmclass"

# Close it as a user does: the close box at the window's top right.
close_by_close_box "$win" "$pid" || stop "$close_failure"

[ ! -e "$bin/Vesperon.ini" ] || stop "settings written beside the installed program"
keys=$(settings_key_count "$config/Vesperon.ini")
[ "$keys" -eq "$SETTINGS_KEYS" ] || stop "settings not saved in $config: $(cat "$config/Vesperon.ini")"
grep -q '^task_mode=5$' "$config/Vesperon.ini" || stop "the stored task was not kept"
grep -q '^opacity=4$' "$config/Vesperon.ini" || stop "the change was not saved"

# Run by root, for whom every folder is writable: an installed copy still never writes beside
# itself, where every later user would read root's choices and could never save their own.
if [ "$(id -u)" -eq 0 ]; then
  chmod u+w "$bin"
  sed -i 's/^task_mode=5$/task_mode=4/; s/^opacity=4$/opacity=9/' "$config/Vesperon.ini"
  "$bin/vesperon" >"$log" 2>&1 &
  pid=$!
  win=$(timeout 20 xdotool search --sync --onlyvisible --name "^$TITLE\$" | head -n1) \
    || stop "root run: no main window"
  close_by_close_box "$win" "$pid" || stop "root run: $close_failure"
  [ ! -e "$bin/Vesperon.ini" ] || stop "root run: settings written beside the installed program"
  grep -q '^task_mode=4$' "$config/Vesperon.ini" && grep -q '^opacity=4$' "$config/Vesperon.ini" \
    || stop "root run: settings not kept per user"
  echo "2 passed, 0 failed"
else
  echo "1 passed, 0 failed"
fi
