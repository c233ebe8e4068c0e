#!/usr/bin/env bash
# Without a session bus (ssh -X, a bare window manager) the user still has one Vesperon: a
# second one says that one runs and exits 4 without a window or a run, whether it started alone,
# at the same moment, or on a session bus of its own; one that was killed leaves nothing that
# keeps the next from starting.
set -uo pipefail
: "${VESPERON_BINARY:?}" "${VESPERON_TEST_TMP:?}" "${DISPLAY:?}" "${VESPERON_APP_ID:?}"
source "$(dirname "$0")/e2e_common.sh"

app=$(portable_app 1)
lock="$XDG_RUNTIME_DIR/$VESPERON_APP_ID.lock"
failed=0 passed=0 pids=() bus_pid=
fail() { echo "FAIL $*"; failed=$((failed + 1)); }
pass() { echo "PASS $*"; passed=$((passed + 1)); }
finish() {
  local p
  for p in "${pids[@]}" $bus_pid; do kill "$p" 2>/dev/null; wait "$p" 2>/dev/null; done
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ] && exit 0
  exit 1
}
trap finish EXIT

windows() { xdotool search --onlyvisible --name "^$TITLE\$" 2>/dev/null | wc -l; }
# refused NAME ARGUMENTS...: a second vesperon ends by itself with 4 and says why.
refused() {
  local name=$1 status=0 second; shift
  "$app/vesperon" "$@" >"$VESPERON_TEST_TMP/out" 2>&1 &
  second=$!
  wait_exit "$second" 10 || status=$?
  if [ "$status" -ne 4 ]; then
    fail "$name: exit status $status, not 4: $(cat "$VESPERON_TEST_TMP/out")"
  elif ! grep -q 'a Vesperon already runs for this user (process [0-9]*)' "$VESPERON_TEST_TMP/out"; then
    fail "$name: $(cat "$VESPERON_TEST_TMP/out")"
  else
    pass "$name"
  fi
}

"$app/vesperon" >"$VESPERON_TEST_TMP/first.log" 2>&1 &
first=$!
pids+=("$first")
window_titled "$TITLE" 30 >/dev/null || { fail "the first Vesperon has no window"; exit; }
[ -f "$lock" ] && pass "the lock is in the runtime folder" || fail "no lock file $lock"

refused window-twice
refused run-beside-it --in 30m --lock
refused auto-beside-it -auto
[ "$(windows)" -eq 1 ] && pass "one window" || fail "$(windows) windows"
# A session bus of its own does not make it the user's Vesperon either.
dbus-daemon --config-file="$VESPERON_TEST_BUS_CONFIG" --nofork --nopidfile \
  --address="unix:path=$VESPERON_TEST_TMP/other-bus" \
  >/dev/null 2>&1 &
bus_pid=$!
for _ in $(seq 1 100); do [ -S "$VESPERON_TEST_TMP/other-bus" ] && break; sleep 0.05; done
DBUS_SESSION_BUS_ADDRESS="unix:path=$VESPERON_TEST_TMP/other-bus" refused run-on-another-bus --in 5m --lock
grep -q 'where this session.s bus does not reach it' "$VESPERON_TEST_TMP/out" \
  && pass "says the bus does not reach it" || fail "$(cat "$VESPERON_TEST_TMP/out")"
kill -0 "$first" 2>/dev/null && pass "the first Vesperon runs on" || fail "the first Vesperon ended"

# Killed, it cannot give its lock up; the next start takes it over.
kill -KILL "$first"
wait "$first" 2>/dev/null
"$app/vesperon" >"$VESPERON_TEST_TMP/next.log" 2>&1 &
next=$!
pids+=("$next")
window_titled "$TITLE" 30 >/dev/null && kill -0 "$next" 2>/dev/null \
  && pass "starts after a killed one" || fail "no start after a killed one: $(cat "$VESPERON_TEST_TMP/next.log")"
kill "$next"
wait "$next" 2>/dev/null

# Two at the same moment, each with a run of its own (both used to perform it): one runs.
"$app/vesperon" --in 1h --lock >"$VESPERON_TEST_TMP/a.log" 2>&1 &
a=$!
"$app/vesperon" --in 1h --lock >"$VESPERON_TEST_TMP/b.log" 2>&1 &
b=$!
pids+=("$a" "$b")
for _ in $(seq 1 100); do kill -0 "$a" 2>/dev/null && kill -0 "$b" 2>/dev/null || break; sleep 0.1; done
sleep 0.2
running=0 refusals=0
for p in "$a" "$b"; do
  if kill -0 "$p" 2>/dev/null; then running=$((running + 1)); else
    status=0; wait "$p" || status=$?
    [ "$status" -eq 4 ] && refusals=$((refusals + 1))
  fi
done
[ "$running" -eq 1 ] && [ "$refusals" -eq 1 ] && pass "one of two at once" \
  || fail "$running running, $refusals refused: $(cat "$VESPERON_TEST_TMP/a.log" "$VESPERON_TEST_TMP/b.log")"
for p in "$a" "$b"; do kill "$p" 2>/dev/null; wait "$p" 2>/dev/null; done
pids=()

# Without a runtime folder the lock lives in the user's cache folder.
env -u XDG_RUNTIME_DIR "$app/vesperon" >"$VESPERON_TEST_TMP/c.log" 2>&1 &
c=$!
pids+=("$c")
window_titled "$TITLE" 30 >/dev/null || fail "no window without a runtime folder"
XDG_RUNTIME_DIR= refused without-a-runtime-folder --in 5m --lock
[ -f "$HOME/.cache/Vesperon/$VESPERON_APP_ID.lock" ] && pass "the lock is in the cache folder" \
  || fail "no lock in the cache folder"
