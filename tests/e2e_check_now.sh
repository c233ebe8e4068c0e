#!/usr/bin/env bash
# In the test build of the program, with the start-up check off, Options and then "Check now"
# (pressed through the accessibility bus) ask the test's own update server on the loopback
# address, answer "Update-Check" while the options dialog stays open, and store the day of the
# check when the program ends.
set -euo pipefail
: "${VESPERON_LOOPBACK_BINARY:?}" "${VESPERON_TEST_TMP:?}" "${DISPLAY:?}" "${DBUS_SESSION_BUS_ADDRESS:?}"

here="$(dirname "$0")"
source "$here/e2e_common.sh"
source "$here/e2e_update_common.sh"
VESPERON_BINARY="$VESPERON_LOOPBACK_BINARY"
app=$(portable_app 5)
yesterday=$(date -d yesterday +%d.%m.%Y)
today=$(date +%d.%m.%Y)
echo "last_update_check=$yesterday" >>"$app/Vesperon.ini"

server="$VESPERON_TEST_TMP/update-server"
pid=""
update_server_pid=""
a11y_pid=""
log="$VESPERON_TEST_TMP/vesperon.log"
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  [ -n "$update_server_pid" ] && kill "$update_server_pid" 2>/dev/null || true
  # The accessibility bus launcher and the bus it started share their own process group.
  [ -n "$a11y_pid" ] && kill -- -"$a11y_pid" 2>/dev/null || true
}
trap cleanup EXIT
fail() {
  echo "$*"
  cat "$log" 2>/dev/null || true
  exit 1
}
start_update_server "$server" "version|$SAME_VERSION#"$'\n' || fail "the update server did not start"

# The accessibility bus, on the test's private session bus.
setsid /usr/libexec/at-spi-bus-launcher --launch-immediately >"$VESPERON_TEST_TMP/a11y.log" 2>&1 &
a11y_pid=$!
for _ in $(seq 1 100); do
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
    >/dev/null 2>&1 && break
  sleep 0.05
done

QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$app/vesperon" >"$log" 2>&1 &
pid=$!
wait_window "$TITLE" >/dev/null || fail "no main window"
never_asked() { [ "$(update_requests "$server")" -eq 0 ]; }
holds_for 0.5 never_asked || fail "asked at start-up with the check off"

/usr/bin/python3 "$here/support/press_button.py" Options || fail "no Options button"
/usr/bin/python3 "$here/support/press_button.py" "Check now" || fail "no Check now button"
box=$(wait_window 'Update-Check') \
  || fail "no answer to Check now; requests: $(cat "$server/requests" 2>/dev/null)"
[ "$(update_requests "$server")" -eq 1 ] || fail "expected one request: $(cat "$server/requests")"
grep -q -E "^POST /latest\\.php\\?id=vesperon&version=$VERSION_NUMBER&lang=[0-9]+ HTTP/1\\.1\$" "$server/requests" \
  || fail "unexpected request: $(cat "$server/requests")"
xdotool windowactivate --sync "$box" key Return
wait_window_gone 'Update-Check' || fail "the answer did not close"

# The options dialog is still open; close it, then the program.
opts=$(wait_window 'Options' 5) || fail "the options dialog did not stay open"
xdotool windowactivate --sync "$opts" key Escape
wait_window_gone 'Options' || fail "the options dialog did not close"
win=$(wait_window "$TITLE") || fail "no main window"
close_by_close_box "$win" "$pid" || fail "$close_failure"
pid=""
grep -q "^last_update_check=$today\$" "$app/Vesperon.ini" || fail "day not stored: $(cat "$app/Vesperon.ini")"
echo "1 passed, 0 failed"
