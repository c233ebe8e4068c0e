#!/usr/bin/env bash
# The built program on its first start: closing it with the title bar's close box shows the
# donation notice while the program and its window are still up, opens the donation page only once the
# notice is acknowledged, and then ends with "first_start" false in the settings file.
set -euo pipefail
: "${VESPERON_LOOPBACK_BINARY:?}" "${VESPERON_TEST_TMP:?}" "${DISPLAY:?}"

source "$(dirname "$0")/e2e_common.sh"
# The first-start dialog leaves the update check on, as a user who just presses Next does: it
# goes to a closed port on this machine instead of the vendor's server.
VESPERON_BINARY="$VESPERON_LOOPBACK_BINARY"
export VESPERON_TEST_UPDATE_URL="http://127.0.0.1:9"
app=$(portable_app 5)
sed -i 's/^first_start=false$/first_start=true/' "$app/Vesperon.ini"

# The desktop's opener is ours: it notes what it was asked to open, and nothing reaches the net.
opened="$VESPERON_TEST_TMP/opened.log"
fake_opener "$opened"

log="$VESPERON_TEST_TMP/vesperon.log"
"$app/vesperon" >"$log" 2>&1 &
pid=$!
fail() { echo "$*"; cat "$log"; kill "$pid" 2>/dev/null || true; exit 1; }

pass_first_start_dialog || fail "the first-start dialog did not come or go"

win=$(window_titled "$TITLE" 20) || fail "no main window"
box=
# A click that a busy machine lost is given again; a second one while the notice is up is
# refused like any click on a window behind a box.
for click in 1 2 3; do
  eval "$(xdotool getwindowgeometry --shell "$win")"
  xdotool mousemove $((X + WIDTH - 18)) $((Y + 14)) click 1
  box=$(window_titled 'First start notice!' 5) && break
  kill -0 "$pid" 2>/dev/null || fail "the program ended without showing the notice"
done
[ -n "$box" ] || fail "no notice after the close box"
# Shown while the window being closed is still there, not after the program has torn it down.
window_titled "$TITLE" 1 >/dev/null || fail "the notice came after the window was gone"
holds_for 0.5 kill -0 "$pid" 2>/dev/null || fail "the program did not wait for the notice"
[ ! -s "$opened" ] || fail "the page was opened before the notice was acknowledged"

press_until_gone "$box" Return || fail "the notice did not take its Return"
for _ in $(seq 1 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "acknowledging the notice did not end the program"
wait "$pid" || fail "vesperon exited with an error"

grep -qxF "${VESPERON_DONATION_URL:?}" "$opened" || fail "donation page not opened: $(cat "$opened" 2>/dev/null)"
grep -q '^first_start=false$' "$app/Vesperon.ini" || fail "first_start not cleared: $(cat "$app/Vesperon.ini")"
[ "$(settings_key_count "$app/Vesperon.ini")" -eq "$SETTINGS_KEYS" ] || fail "settings incomplete"
echo "1 passed, 0 failed"
