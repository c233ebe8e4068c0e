#!/usr/bin/env bash
# The built program as the session's one Vesperon: a second invocation starts, queries and stops
# its runs without a display; gdbus and busctl reach every method and property; refusals come
# as named errors and exit statuses; nothing is exported on the system bus; a run given on the
# command line is not kept as the window's choices.
set -uo pipefail
: "${VESPERON_BINARY:?}" "${VESPERON_TEST_TMP:?}" "${VESPERON_TEST_LOGIND_LOG:?}" "${DISPLAY:?}"
: "${VESPERON_BUS_NAME:?}" "${VESPERON_BUS_PATH:?}" "${VESPERON_BUS_INTERFACE:?}"

source "$(dirname "$0")/e2e_common.sh"
app=$(portable_app 1)
cd "$VESPERON_TEST_TMP"
: >"$VESPERON_TEST_TMP/chime.ogg"

# Our own session, as logind knows it, for the lock task.
export XDG_SESSION_ID=c7
dbus-send --system --print-reply --dest=org.freedesktop.login1 /org/freedesktop/login1 \
  org.freedesktop.DBus.Mock.AddSession string:c7 string:seat0 "uint32:$(id -u)" \
  "string:$(id -un)" boolean:true >/dev/null

bus_name=$VESPERON_BUS_NAME bus_path=$VESPERON_BUS_PATH
dest=(--dest "$bus_name" --object-path "$bus_path")
iface=$VESPERON_BUS_INTERFACE
failed=0 passed=0 pid=
log="$VESPERON_TEST_TMP/first.log"
fail() { echo "FAIL $*"; failed=$((failed + 1)); }
pass() { echo "PASS $*"; passed=$((passed + 1)); }
finish() {
  [ -z "$pid" ] || kill "$pid" 2>/dev/null
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ] || { echo "--- the first Vesperon said:"; cat "$log"; }
  [ "$failed" -eq 0 ]
  exit
}

# A second vesperon, as a script or cron job runs it: no display.
second() { env -u DISPLAY -u QT_QPA_PLATFORM "$app/vesperon" "$@"; }
# expect NAME STATUS ARGUMENTS...: the second vesperon's exit status.
expect() {
  local name=$1 want=$2 status=0; shift 2
  second "$@" >"$VESPERON_TEST_TMP/out" 2>"$VESPERON_TEST_TMP/err" || status=$?
  if [ "$status" -eq "$want" ]; then pass "$name"; else
    fail "$name: exit status $status, not $want"; cat "$VESPERON_TEST_TMP/out" "$VESPERON_TEST_TMP/err"
  fi
}
field() { sed -n "s/^$1: //p" "$VESPERON_TEST_TMP/out"; }
property() { gdbus call --session "${dest[@]}" --method org.freedesktop.DBus.Properties.Get "$iface" "$1"; }
# error_of METHOD ARGUMENTS...: the error name of a gdbus call, "ok" when it succeeds.
error_of() {
  local out
  if out=$(gdbus call --session "${dest[@]}" --method "$iface.$1" "${@:2}" 2>&1); then echo ok; else
    grep -o "${iface//./\\.}\\.Error\\.[A-Za-z]*\\|org\\.freedesktop\\.DBus\\.Error\\.[A-Za-z]*" <<<"$out" | head -n1
  fi
}

# Nobody runs yet.
expect no-instance-status 4 --status
expect no-instance-cancel 4 --cancel

gdbus monitor --session --dest "$bus_name" >"$VESPERON_TEST_TMP/signals" 2>&1 &
monitor=$!
"$app/vesperon" >"$log" 2>&1 &
pid=$!
for _ in $(seq 1 300); do
  gdbus introspect --session "${dest[@]}" 2>/dev/null | grep -q "interface $iface" && break
  sleep 0.1
done
gdbus introspect --session "${dest[@]}" | grep -q "interface $iface" || { fail "the interface never came up"; finish; }

expect idle-status 1 --status
[ "$(field state)" = idle ] && pass idle-state || fail "idle state: $(cat out)"

# A run handed over by a second vesperon.
expect start 0 --in 1h --lock
expect status-running 0 --status
[ "$(field state)" = running ] && [ "$(field task)" = lock ] && [ "$(field event)" = in ] \
  && pass running-fields || fail "running fields: $(cat out)"
remaining=$(field remaining)
[ "$remaining" -gt 3500 ] && [ "$remaining" -le 3600 ] && pass remaining || fail "remaining $remaining"
deadline=$(field deadline)
due=$(date -d "$deadline" +%s 2>/dev/null || echo 0)
[ $((due - $(date +%s))) -gt 3500 ] && [ $((due - $(date +%s))) -le 3601 ] \
  && [[ "$deadline" =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}([+-][0-9]{2}:[0-9]{2}|Z)$ ]] \
  && pass deadline || fail "deadline $deadline"
expect start-while-running 2 --in 5m --sleep
grep -q . "$VESPERON_TEST_TMP/err" && pass refusal-says-why || fail "no reason on stderr"

# Every method and property over gdbus and busctl.
[ "$(error_of Pause)" = ok ] && [[ "$(property State)" == *paused* ]] && pass pause || fail "pause: $(property State)"
[ "$(property Deadline)" = "(<''>,)" ] && pass "no deadline while paused" || fail "paused deadline $(property Deadline)"
[ "$(error_of Resume)" = ok ] && [[ "$(property State)" == *running* ]] && pass resume || fail resume
[ "$(error_of Resume)" = "$iface".Error.NotRunning ] && pass resume-running || fail "resume twice: $(error_of Resume)"
[[ "$(property Task)" == *lock* ]] && [[ "$(property Event)" == *in* ]] && pass task-event || fail "task/event"
busctl --user get-property "$bus_name" "$bus_path" "$iface" RemainingSeconds \
  | grep -Eq '^x (3[5-6][0-9][0-9])$' && pass busctl-remaining || fail "busctl remaining"
busctl --user call "$bus_name" "$bus_path" "$iface" Pause \
  && busctl --user get-property "$bus_name" "$bus_path" "$iface" State \
  | grep -q '"paused"' && pass busctl-pause || fail busctl-pause
[ "$(error_of ShowWindow)" = ok ] && pass show-window || fail show-window
[ "$(error_of Stop)" = ok ] && [[ "$(property State)" == *idle* ]] && pass stop || fail stop
[ "$(error_of Stop)" = "$iface".Error.NotRunning ] && pass stop-idle || fail "stop idle"
expect cancel-idle 1 --cancel

# Bad values: named errors over the bus, status 2 from the command line.
[ "$(error_of Start "['reboot']" in 5m)" = "$iface".Error.UnavailableTask ] && pass unknown-task || fail unknown-task
[ "$(error_of Start "['lock']" in 0)" = "$iface".Error.BadValue ] && pass zero-length || fail zero-length
[ "$(error_of Start "['lock']" at '2001-01-01 10:00')" = "$iface".Error.BadValue ] && pass past-date || fail past-date
[ "$(error_of Start "['play', 'chime.ogg']" in 5m)" = "$iface".Error.BadValue ] && pass relative-file || fail relative-file
[ "$(error_of Pause)" = "$iface".Error.NotRunning ] && pass pause-idle || fail pause-idle
expect bad-input-second 2 --in 0 --lock

# A clock time cannot be paused; the date form is accepted and counted in days.
tomorrow=$(date -d '+1 day +1 hour' '+%Y-%m-%d %H:%M')
[ "$(error_of Start "['lock']" at "$tomorrow")" = ok ] && pass start-date || fail start-date
seconds=$(property RemainingSeconds | sed -n 's/.*int64 \([0-9]*\).*/\1/p')
[ "$seconds" -gt 86000 ] && pass date-is-tomorrow || fail "date remaining $seconds"
[ "$(error_of Pause)" = "$iface".Error.Refused ] && pass no-pause-at || fail "pause at"
expect cancel 0 --cancel

# A short run to its end: the task reaches logind and the signals tell.
expect short-run 0 --in 2 --lock
for _ in $(seq 1 100); do
  grep -q 'RunStopped' "$VESPERON_TEST_TMP/signals" && grep -q "'performed'" "$VESPERON_TEST_TMP/signals" && break
  sleep 0.1
done
logind_asked 'Lock|LockSession' && pass lock-performed || fail "no lock request"
grep -q "RunStarted ('lock', 'in')" "$VESPERON_TEST_TMP/signals" && pass signal-started || fail "no RunStarted"
grep -q "TaskPerformed ('lock',)" "$VESPERON_TEST_TMP/signals" && pass signal-performed || fail "no TaskPerformed"
grep -q "RunStopped ('performed',)" "$VESPERON_TEST_TMP/signals" && pass signal-stopped-performed || fail "no RunStopped performed"
grep -q "RunStopped ('stopped',)" "$VESPERON_TEST_TMP/signals" && pass signal-stopped || fail "no RunStopped stopped"
grep -q "PropertiesChanged" "$VESPERON_TEST_TMP/signals" && pass properties-changed || fail "no PropertiesChanged"

# A task logind refuses: its own words reach the bus, after the task's name.
dbus-send --system --print-reply --dest=org.freedesktop.login1 /org/freedesktop/login1/session/c7 \
  org.freedesktop.DBus.Mock.AddMethod string:org.freedesktop.login1.Session string:Lock string: \
  string: "string:raise dbus.exceptions.DBusException('Locking is off on this seat', \
name='org.freedesktop.DBus.Error.AccessDenied')" >/dev/null
expect refused-run 0 --in 1 --lock
for _ in $(seq 1 100); do
  grep -q 'TaskRefused' "$VESPERON_TEST_TMP/signals" && break
  sleep 0.1
done
grep -qF "TaskRefused ('lock', 'The system refused the task: Lock Computer (Locking is off on this seat)')" \
  "$VESPERON_TEST_TMP/signals" && pass signal-refused-with-reason \
  || fail "no TaskRefused with logind's words: $(grep TaskRefused "$VESPERON_TEST_TMP/signals")"
kill "$monitor" 2>/dev/null

# Only the session bus knows us: our connection to the system bus exports nothing.
ours=
for name in $(gdbus call --system --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.ListNames | grep -o "':[0-9.]*'" | tr -d "'"); do
  owner=$(gdbus call --system --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.GetConnectionUnixProcessID "$name" 2>/dev/null | grep -o '[0-9]\+' | tail -n1)
  [ "$owner" = "$pid" ] && ours="$ours $name"
done
if [ -z "$ours" ]; then pass "no system bus connection at all"; else
  exported=0
  for name in $ours; do
    gdbus introspect --system --dest "$name" --object-path / 2>/dev/null | grep -q 'node \|interface ' \
      && gdbus introspect --system --dest "$name" --object-path / -r 2>/dev/null | grep -q Vesperon && exported=1
    gdbus introspect --system --dest "$name" --object-path "$bus_path" 2>/dev/null \
      | grep -q "$iface" && exported=1
  done
  [ "$exported" -eq 0 ] && pass "nothing exported on the system bus" || fail "exported on the system bus"
fi
gdbus call --system --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
  --method org.freedesktop.DBus.NameHasOwner "$bus_name" | grep -q false \
  && pass "no name on the system bus" || fail "name on the system bus"

# A run from the command line is not kept as the window's choices: after it, closing keeps the
# stored task (Shutdown) and event. (Closing during such a run is the window test's.)
expect last-run 0 --in 1h --lock
expect last-run-cancel 0 --cancel
win=$(xdotool search --sync --onlyvisible --name "^$TITLE\$" | head -n1)
close_by_close_box "$win" "$pid" && pass closed || fail "close: $close_failure"
pid=
grep -q '^task_mode=1$' "$app/Vesperon.ini" && grep -q '^event_mode=1$' "$app/Vesperon.ini" \
  && grep -q '^event_time_full=0:0:0:2$' "$app/Vesperon.ini" && pass "form kept" \
  || fail "the form took the outside run: $(cat "$app/Vesperon.ini")"

# Quit over the bus ends the run and the program as the tray's Quit does (the run handed over
# is not kept as the window's choices), and asks nobody anything.
sed -i '/^task_mode=/d' "$app/Vesperon.ini"
"$app/vesperon" >"$log" 2>&1 &
pid=$!
for _ in $(seq 1 100); do
  second --status >/dev/null 2>&1; [ $? -ne 4 ] && break
  sleep 0.1
done
: >"$VESPERON_TEST_LOGIND_LOG"
expect quit-run 0 --in 1h --lock
[ "$(error_of Quit)" = ok ] && pass quit-answered || fail "Quit: $(error_of Quit)"
status=0
wait_exit "$pid" 10 || status=$?
pid=
[ "$status" -eq 0 ] && pass "quit: the program ended with 0" || fail "quit: exit status $status"
grep -q '^event_time_full=0:0:0:2$' "$app/Vesperon.ini" && ! grep -q '^task_mode=' "$app/Vesperon.ini" \
  && pass "quit: the outside run was not kept" || fail "quit: the settings: $(cat "$app/Vesperon.ini")"
logind_asked 'Lock|LockSession' && fail "quit: the task was performed" \
  || pass "quit: the run ended without its task"
finish
