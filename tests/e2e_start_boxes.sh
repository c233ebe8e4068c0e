#!/usr/bin/env bash
# The built program while its start waits for somebody (the first-start dialog, the box about a
# missing sound library): a second vesperon gets its answer at once, and a run it hands over is
# taken, closes what waited and starts as an unattended run does; the first start's questions
# wait for the next start, and the missing sound is told as a notice instead.
set -uo pipefail
: "${VESPERON_BINARY:?}" "${VESPERON_TEST_TMP:?}" "${DISPLAY:?}" "${DBUS_SESSION_BUS_ADDRESS:?}"
source "$(dirname "$0")/e2e_common.sh"

notices="$VESPERON_TEST_TMP/notifications.log"
: >"$notices"
/usr/bin/python3 -m dbusmock --template notification_daemon -l "$notices" \
  >"$VESPERON_TEST_TMP/notification-daemon.log" 2>&1 &
daemon=$!
for _ in $(seq 1 100); do
  dbus-send --session --print-reply --dest=org.freedesktop.Notifications \
    /org/freedesktop/Notifications org.freedesktop.DBus.Peer.Ping >/dev/null 2>&1 && break
  sleep 0.05
done

failed=0 passed=0 pid=
fail() { echo "FAIL $*"; failed=$((failed + 1)); }
pass() { echo "PASS $*"; passed=$((passed + 1)); }
finish() {
  [ -z "$pid" ] || kill "$pid" 2>/dev/null
  kill "$daemon" 2>/dev/null
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ] && exit 0
  exit 1
}
trap finish EXIT

# second NAME STATUS SECONDS ARGUMENTS...: a second vesperon, as a script runs it, must end with
# STATUS within SECONDS (a client that found no interface used to wait 20 s and give up).
second() {
  local name=$1 want=$2 limit=$3 status=0 began took; shift 3
  began=$(date +%s%N)
  env -u DISPLAY timeout 30 "$app/vesperon" "$@" >"$VESPERON_TEST_TMP/out" 2>"$VESPERON_TEST_TMP/err" \
    || status=$?
  took=$(( ($(date +%s%N) - began) / 1000000 ))
  if [ "$status" -ne "$want" ]; then
    fail "$name: exit status $status, not $want: $(cat "$VESPERON_TEST_TMP/out" "$VESPERON_TEST_TMP/err")"
  elif [ "$took" -gt $((limit * 1000)) ]; then
    fail "$name: answered after $took ms"
  else
    pass "$name ($took ms)"
  fi
}
field() { sed -n "s/^$1: //p" "$VESPERON_TEST_TMP/out"; }
visible() { xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }

# --- the first-start dialog -------------------------------------------------------------------
app=$(portable_app 1)
sed -i 's/^first_start=false$/first_start=true/' "$app/Vesperon.ini"
"$app/vesperon" >"$VESPERON_TEST_TMP/first.log" 2>&1 &
pid=$!
dialog=
for _ in $(seq 1 300); do
  dialog=$(xdotool search --onlyvisible --classname '^vesperon$' 2>/dev/null | head -n1) && [ -n "$dialog" ] && break
  sleep 0.1
done
[ -n "$dialog" ] || { fail "no first-start dialog"; exit; }
second status-while-asking 1 3 --status
[ "$(field state)" = idle ] && pass "idle while asking" || fail "state while asking: $(cat "$VESPERON_TEST_TMP/out")"
second window-while-asking 0 3
second run-while-asking 0 5 --in 30m --shutdown
xdotool search --onlyvisible --classname '^vesperon$' 2>/dev/null | grep -qx "$dialog" \
  && fail "the first-start dialog is still open" || pass "the first-start dialog closed"
second status-of-the-run 0 3 --status
[ "$(field state)" = running ] && [ "$(field task)" = shutdown ] && [ "$(field remaining)" -gt 1790 ] \
  && pass "the run is on" || fail "the run: $(cat "$VESPERON_TEST_TMP/out")"
win=$(window_titled "$TITLE") || fail "no main window"
second cancel 0 3 --cancel
if [ -n "${win:-}" ]; then
  close_by_close_box "$win" "$pid" && pass "closed" || fail "close: $close_failure"
  pid=
fi
# Nobody answered: the questions come again, and nothing was chosen for the user.
grep -q '^first_start=true$' "$app/Vesperon.ini" && grep -q '^auto_update=false$' "$app/Vesperon.ini" \
  && pass "the questions wait for the next start" || fail "settings: $(cat "$app/Vesperon.ini")"
rm -rf "$app"

# --- the box about the missing sound library ---------------------------------------------------
app=$(portable_app 1)
rm -rf "$app/plugins"
: >"$notices"
"$app/vesperon" >"$VESPERON_TEST_TMP/box.log" 2>&1 &
pid=$!
# The box comes while the window is being built: the program's only window then.
box=$(window_titled "$TITLE" 30) || { fail "no sound box"; exit; }
second run-while-the-box-waits 0 5 --in 1h --restart
xdotool search --onlyvisible --name "^$TITLE\$" 2>/dev/null | grep -qx "$box" \
  && fail "the sound box is still open" || pass "the sound box closed"
second status-after-the-box 0 3 --status
[ "$(field state)" = running ] && [ "$(field task)" = restart ] && pass "the run after the box is on" \
  || fail "the run after the box: $(cat "$VESPERON_TEST_TMP/out")"
for _ in $(seq 1 50); do grep -q 'Audio output will not be available' "$notices" && break; sleep 0.1; done
grep -q 'Notify "Vesperon" .*"Could not find module: audio.dll" "Audio output will not be available!"' "$notices" \
  && pass "the missing sound is told as a notice" || fail "no notice: $(cat "$notices")"
