#!/usr/bin/env bash
# When the user is away, on the built program: with the X screen saver extension of the test
# display, input keeps the task back and its absence lets it come; with logind's idle hint set
# by the session, the hint decides whatever the display says.
set -uo pipefail
: "${VESPERON_BINARY:?}" "${VESPERON_TEST_TMP:?}" "${VESPERON_TEST_LOGIND_LOG:?}" "${DISPLAY:?}"
: "${VESPERON_BUS_NAME:?}" "${VESPERON_BUS_PATH:?}" "${VESPERON_BUS_INTERFACE:?}"

source "$(dirname "$0")/e2e_common.sh"
app=$(portable_app 1)
cd "$VESPERON_TEST_TMP"

export XDG_SESSION_ID=c7
session=/org/freedesktop/login1/session/c7
dbus-send --system --print-reply --dest=org.freedesktop.login1 /org/freedesktop/login1 \
  org.freedesktop.DBus.Mock.AddSession string:c7 string:seat0 "uint32:$(id -u)" \
  "string:$(id -un)" boolean:true >/dev/null
hint() {
  dbus-send --system --print-reply --dest=org.freedesktop.login1 "$session" \
    org.freedesktop.DBus.Properties.Set string:org.freedesktop.login1.Session "string:$1" "$2" >/dev/null
}

dest=(--dest "$VESPERON_BUS_NAME" --object-path "$VESPERON_BUS_PATH")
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
second() { env -u DISPLAY -u QT_QPA_PLATFORM "$app/vesperon" "$@"; }
expect() {
  local name=$1 want=$2 status=0; shift 2
  second "$@" >"$VESPERON_TEST_TMP/out" 2>"$VESPERON_TEST_TMP/err" || status=$?
  if [ "$status" -eq "$want" ]; then pass "$name"; else
    fail "$name: exit status $status, not $want"; cat "$VESPERON_TEST_TMP/out" "$VESPERON_TEST_TMP/err"
  fi
}
field() { sed -n "s/^$1: //p" "$VESPERON_TEST_TMP/out"; }
locks() { grep -cE '^[0-9.]+ (Lock|LockSession)( |$)' "$VESPERON_TEST_LOGIND_LOG" || true; }
# wait_locks N: true once logind has taken N locks (20 s at most).
wait_locks() {
  for _ in $(seq 1 200); do [ "$(locks)" -ge "$1" ] && return 0; sleep 0.1; done
  return 1
}

"$app/vesperon" >"$log" 2>&1 &
pid=$!
for _ in $(seq 1 300); do
  gdbus introspect --session "${dest[@]}" 2>/dev/null | grep -q "interface $iface" && break
  sleep 0.1
done
gdbus introspect --session "${dest[@]}" | grep -q "interface $iface" || { fail "the interface never came up"; finish; }

expect zero-length 2 --when-away 0 --lock

# The display's idle time: moving the pointer keeps the task back.
expect start-x 0 --when-away 2 --lock
x=10
for _ in $(seq 1 20); do
  x=$((x + 7)); xdotool mousemove "$x" 40
  sleep 0.15
done
[ "$(locks)" -eq 0 ] && pass input-holds-it || fail "locked while the pointer moved"
expect still-running 0 --status
[ "$(field event)" = when-away ] && pass event-name \
  || fail "event: $(cat "$VESPERON_TEST_TMP/out")"
wait_locks 1 && pass away-locks || fail "no lock once the pointer stopped"

# The session's hint: in use, whatever the display has seen; then away.
now_us=$(( $(date +%s) * 1000000 ))
hint IdleSinceHint "variant:uint64:$((now_us - 600000000))"
hint IdleHint variant:boolean:false
[ "$(gdbus call --session "${dest[@]}" --method "$iface.Start" "['lock']" when-away 2 2>&1)" = "()" ] \
  && pass bus-start || fail bus-start
held=yes
for _ in $(seq 1 30); do
  [ "$(locks)" -ge 2 ] && { held=no; break; }
  sleep 0.1
done
[ "$held" = yes ] && pass hint-in-use-holds-it || fail "locked while the session was in use"
hint IdleHint variant:boolean:true
wait_locks 2 && pass hint-away-locks || fail "no lock once the session was idle"
finish
