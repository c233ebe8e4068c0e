#!/usr/bin/env bash
# When a program ends, on the built program: a second vesperon and the bus hand it a process or
# a name; a program not running is refused with its reason; the run waits while the program
# runs, says what it waits for, and performs the task a minute after the program ended.
set -uo pipefail
: "${VESPERON_BINARY:?}" "${VESPERON_TEST_TMP:?}" "${VESPERON_TEST_LOGIND_LOG:?}" "${DISPLAY:?}"
: "${VESPERON_BUS_NAME:?}" "${VESPERON_BUS_PATH:?}" "${VESPERON_BUS_INTERFACE:?}"

source "$(dirname "$0")/e2e_common.sh"
app=$(portable_app 1)
cd "$VESPERON_TEST_TMP"

export XDG_SESSION_ID=c7
dbus-send --system --print-reply --dest=org.freedesktop.login1 /org/freedesktop/login1 \
  org.freedesktop.DBus.Mock.AddSession string:c7 string:seat0 "uint32:$(id -u)" \
  "string:$(id -un)" boolean:true >/dev/null

dest=(--dest "$VESPERON_BUS_NAME" --object-path "$VESPERON_BUS_PATH")
iface=$VESPERON_BUS_INTERFACE
failed=0 passed=0 pid= worker= other=
log="$VESPERON_TEST_TMP/first.log"
fail() { echo "FAIL $*"; failed=$((failed + 1)); }
pass() { echo "PASS $*"; passed=$((passed + 1)); }
finish() {
  for p in $pid $worker $other; do kill "$p" 2>/dev/null; done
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
error_of() {
  local out
  if out=$(gdbus call --session "${dest[@]}" --method "$iface.$1" "${@:2}" 2>&1); then echo ok; else
    grep -o "${iface//./\\.}\\.Error\\.[A-Za-z]*" <<<"$out" | head -n1
  fi
}
# A program of our own with a name nobody else uses.
mkdir -p "$VESPERON_TEST_TMP/bin"
cp "$(command -v sleep)" "$VESPERON_TEST_TMP/bin/vsp-render"

"$app/vesperon" >"$log" 2>&1 &
pid=$!
for _ in $(seq 1 300); do
  gdbus introspect --session "${dest[@]}" 2>/dev/null | grep -q "interface $iface" && break
  sleep 0.1
done
gdbus introspect --session "${dest[@]}" | grep -q "interface $iface" || { fail "the interface never came up"; finish; }

# Gone before Start: refused, with the reason, and nothing runs.
sleep 0.01 & gone=$!
wait "$gone"
expect gone-pid 2 --when-exits "$gone" --lock
grep -q "process number $gone is running" "$VESPERON_TEST_TMP/err" && pass gone-pid-says-why \
  || fail "gone pid reason: $(cat "$VESPERON_TEST_TMP/err")"
expect gone-name 2 --when-exits-name vsp-nothing --lock
grep -q '"vsp-nothing"' "$VESPERON_TEST_TMP/err" && pass gone-name-says-why \
  || fail "gone name reason: $(cat "$VESPERON_TEST_TMP/err")"
expect bad-pid 2 --when-exits 12abc --lock
[ "$(error_of Start "['lock']" when-exits "$gone")" = "$iface".Error.Refused ] && pass bus-gone || fail "bus gone: $(error_of Start "['lock']" when-exits "$gone")"
[ "$(error_of Start "['lock']" when-exits 0)" = "$iface".Error.BadValue ] && pass bus-bad-pid || fail bus-bad-pid
expect idle-after-refusals 1 --status

# By name over the bus: it waits, whatever time passes, and Stop lets it go.
"$VESPERON_TEST_TMP/bin/vsp-render" 600 & other=$!
[ "$(error_of Start "['lock']" when-exits-name vsp-render)" = ok ] && pass bus-by-name || fail bus-by-name
expect status-by-name 0 --status
[ "$(field event)" = when-exits ] && [ -z "$(field deadline)" ] && pass waiting-fields \
  || fail "waiting fields: $(cat "$VESPERON_TEST_TMP/out")"
expect cancel-by-name 0 --cancel
kill "$other"; wait "$other" 2>/dev/null; other=

# By number from a second vesperon, to the task.
"$VESPERON_TEST_TMP/bin/vsp-render" 600 & worker=$!
expect start-pid 0 --when-exits "$worker" --lock
expect still-waiting 0 --status
[ "$(field state)" = running ] && pass still-running || fail "not running: $(cat "$VESPERON_TEST_TMP/out")"
grep -qE '^[0-9.]+ (Lock|LockSession)( |$)' "$VESPERON_TEST_LOGIND_LOG" && fail "locked before the end" || pass not-before-the-end
kill "$worker"; wait "$worker" 2>/dev/null; worker=
for _ in $(seq 1 50); do
  expect counting 0 --status >/dev/null
  [ -n "$(field deadline)" ] && break
  sleep 0.1
done
remaining=$(field remaining)
[ -n "$(field deadline)" ] && [ "$remaining" -le 60 ] && [ "$remaining" -gt 50 ] && pass warning-minute \
  || fail "after the end: $(cat "$VESPERON_TEST_TMP/out")"
for _ in $(seq 1 900); do
  grep -qE '^[0-9.]+ (Lock|LockSession)( |$)' "$VESPERON_TEST_LOGIND_LOG" && break
  sleep 0.1
done
grep -qE '^[0-9.]+ (Lock|LockSession)( |$)' "$VESPERON_TEST_LOGIND_LOG" && pass lock-performed || fail "no lock request"
finish
