#!/usr/bin/env bash
# With a system bus that takes the connection and never answers, and a session bus that works as
# on every desktop, the built program still shows its window at once (within 2 s, or within 1 s
# of a start without any system bus when the machine is busy), takes the silent bus for "no
# logind", starts no "-auto" run of a task it then cannot offer, and ends as soon as the user
# closes it. The live session bus matters: libraries that find one go on to the system bus.
set -euo pipefail
: "${VESPERON_BINARY:?}" "${VESPERON_TEST_TMP:?}" "${DISPLAY:?}" "${DBUS_SYSTEM_BUS_ADDRESS:?}"

source "$(dirname "$0")/e2e_common.sh"
silent_bus=$DBUS_SYSTEM_BUS_ADDRESS

session_socket="$VESPERON_TEST_TMP/session-bus"
dbus-daemon --config-file="$VESPERON_TEST_BUS_CONFIG" --nofork --nopidfile \
  --address="unix:path=$session_socket" \
  >"$VESPERON_TEST_TMP/session-bus.log" 2>&1 &
session_bus=$!
trap 'kill "$session_bus" 2>/dev/null || true' EXIT
export DBUS_SESSION_BUS_ADDRESS="unix:path=$session_socket"
# The socket's file is there a moment before the daemon listens on it: asked until it answers.
session_up=0
for _ in $(seq 1 200); do
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.GetId >/dev/null 2>&1 && { session_up=1; break; }
  sleep 0.05
done
[ "$session_up" -eq 1 ] || { echo "the session bus did not start"; exit 1; }

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# start_and_time LOG: starts the program with "-auto"; sets pid, and shown to the milliseconds
# until its window showed.
start_and_time() {
  local started
  started=$(now_ms)
  "$app/vesperon" -auto >"$1" 2>&1 &
  pid=$!
  for _ in $(seq 1 600); do
    xdotool search --onlyvisible --name "^$TITLE\$" >/dev/null 2>&1 && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  shown=$(( $(now_ms) - started ))
}

close_by_the_box() {
  local win
  win=$(xdotool search --onlyvisible --name "^$TITLE\$" | head -n1)
  eval "$(xdotool getwindowgeometry --shell "$win")"
  xdotool mousemove $((X + WIDTH - 18)) $((Y + 14)) click 1
}

app=$(portable_app 1)

# The same start with no system bus at all, for comparison on a busy machine.
export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$VESPERON_TEST_TMP/no-system-bus-here"
start_and_time "$VESPERON_TEST_TMP/reference.log"
reference=$shown
close_by_the_box
wait_exit "$pid" 10 || { echo "the reference run did not end"; exit 1; }

export DBUS_SYSTEM_BUS_ADDRESS=$silent_bus
log="$VESPERON_TEST_TMP/vesperon.log"
start_and_time "$log"
fail() { echo "$*"; cat "$log"; kill "$pid" 2>/dev/null || true; exit 1; }
echo "window after ${shown} ms with a silent system bus (${reference} ms without any)"
kill -0 "$pid" 2>/dev/null || fail "the program ended"
xdotool search --onlyvisible --name "^$TITLE\$" >/dev/null || fail "no window"
[ "$shown" -lt 2000 ] || [ "$shown" -lt $((reference + 1000)) ] || fail "the window came late"

# Without logind there is no Shutdown to run: the two-second run must not have started.
holds_for 3 kill -0 "$pid" 2>/dev/null || fail "the program ended by itself"

started=$(now_ms)
close_by_the_box
wait_exit "$pid" 10 || fail "closing did not end the program"
echo "ended $(( $(now_ms) - started )) ms after the close box"
grep -q '^task_mode=1$' "$app/Vesperon.ini" || fail "stored task replaced: $(cat "$app/Vesperon.ini")"
echo "1 passed, 0 failed"
