#!/usr/bin/env bash
# The test build of the program, started from a portable folder with "auto_update" on, asks the
# test's own update server on the loopback address at start-up, offers the newer version it
# announces, stores the day when the user answers "Maybe later..", and does not ask again on a
# second start the same day.
set -euo pipefail
: "${VESPERON_LOOPBACK_BINARY:?}" "${VESPERON_TEST_TMP:?}" "${DISPLAY:?}"

here="$(dirname "$0")"
source "$here/e2e_common.sh"
source "$here/e2e_update_common.sh"
VESPERON_BINARY="$VESPERON_LOOPBACK_BINARY"
app=$(portable_app 5)
sed -i 's/^auto_update=false$/auto_update=true/' "$app/Vesperon.ini"
echo "last_update_check=01.01.2009" >>"$app/Vesperon.ini"

server="$VESPERON_TEST_TMP/update-server"
pid=""
update_server_pid=""
log="$VESPERON_TEST_TMP/vesperon.log"
fail() {
  echo "$*"
  cat "$log" 2>/dev/null || true
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  [ -n "$update_server_pid" ] && kill "$update_server_pid" 2>/dev/null || true
  exit 1
}
start_update_server "$server" \
  "version|$NEWER_VERSION#"$'\nchanges|Faster start#\nprevious|Smaller window#\nurl|https://vesperon.example.org/download#\n' \
  || fail "the update server did not start"

close_main_window() {
  local win
  win=$(wait_window "$TITLE") || fail "no main window"
  close_by_close_box "$win" "$pid" || fail "$close_failure"
  pid=""
}

# First start: one request, the offer, "Maybe later.." by the Escape key.
"$app/vesperon" >"$log" 2>&1 &
pid=$!
box=$(wait_window 'Good News!') \
  || fail "no offer of the newer version; requests: $(cat "$server/requests" 2>/dev/null)"
[ "$(update_requests "$server")" -eq 1 ] || fail "expected one request: $(cat "$server/requests")"
grep -q -E "^POST /latest\\.php\\?id=vesperon&version=$VERSION_NUMBER&lang=[0-9]+ HTTP/1\\.1\$" "$server/requests" \
  || fail "unexpected request: $(cat "$server/requests")"
xdotool windowactivate --sync "$box" key Escape
wait_window_gone 'Good News!' || fail "the offer did not close"
close_main_window
today=$(date +%d.%m.%Y)
grep -q "^last_update_check=$today\$" "$app/Vesperon.ini" || fail "day not stored: $(cat "$app/Vesperon.ini")"

# Second start the same day: no request at all.
"$app/vesperon" >"$log" 2>&1 &
pid=$!
wait_window "$TITLE" >/dev/null || fail "no main window"
asked_once() { [ "$(update_requests "$server")" -eq 1 ]; }
holds_for 1 asked_once || fail "asked again the same day: $(cat "$server/requests")"
close_main_window

kill "$update_server_pid" 2>/dev/null || true
wait "$update_server_pid" 2>/dev/null || true
echo "1 passed, 0 failed"
