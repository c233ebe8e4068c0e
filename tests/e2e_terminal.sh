#!/usr/bin/env bash
# A run typed into a terminal with no Vesperon running gives the terminal back: the command
# returns with the start's answer, as a second vesperon does, while the program goes on in a
# session of its own with no terminal, and closing the terminal does not end it. Without a
# terminal (a script, a timer) the program stays the process that was started.
set -uo pipefail
: "${VESPERON_BINARY:?}" "${VESPERON_TEST_TMP:?}" "${DISPLAY:?}" "${VESPERON_APP_ID:?}"
source "$(dirname "$0")/e2e_common.sh"

app=$(portable_app 1)
lock="$XDG_RUNTIME_DIR/$VESPERON_APP_ID.lock"
failed=0 passed=0 instance= plain=
fail() { echo "FAIL $*"; failed=$((failed + 1)); }
pass() { echo "PASS $*"; passed=$((passed + 1)); }
finish() {
  local p
  for p in $instance $plain; do kill "$p" 2>/dev/null; done
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ] && exit 0
  exit 1
}
trap finish EXIT

# in_terminal LOG COMMAND...: runs COMMAND on a terminal of its own (a pseudo-terminal that
# closes when the command returns) and gives its exit status; what it wrote goes to LOG.
in_terminal() {
  local log=$1 status=0
  shift
  timeout 20 script -qec "$(printf '%q ' "$@")" /dev/null >"$log" 2>&1 </dev/null || status=$?
  return "$status"
}

# stopped PID: true once the process PID is gone (5 s at most).
stopped() {
  for _ in $(seq 1 50); do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.1
  done
  return 1
}

status=0
in_terminal "$VESPERON_TEST_TMP/first.log" "$app/vesperon" --in 30m --shutdown || status=$?
instance=$(head -n1 "$lock" 2>/dev/null)
if [ "$status" -ne 0 ]; then
  fail "first run: the terminal got $status: $(cat "$VESPERON_TEST_TMP/first.log")"
elif [ -z "$instance" ] || ! kill -0 "$instance" 2>/dev/null; then
  fail "first run: no Vesperon runs after the terminal closed"
else
  pass "first run returns with 0, and the program outlives its terminal"
  # A session of its own, and none of its standard streams is the terminal that is gone.
  [ "$(ps -o sid= -p "$instance" | tr -d ' ')" = "$instance" ] \
    && pass "own session" || fail "own session: $(ps -o pid,sid,tty -p "$instance")"
  [ "$(ps -o tty= -p "$instance" | tr -d ' ')" = "?" ] \
    && pass "no controlling terminal" || fail "controlling terminal $(ps -o tty= -p "$instance")"
  streams=$(for fd in 0 1 2; do readlink "/proc/$instance/fd/$fd"; done | sort -u)
  [ "$streams" = /dev/null ] && pass "standard streams detached" \
    || fail "standard streams: $streams"
  out=$(env -u DISPLAY "$app/vesperon" --status 2>&1)
  grep -q '^state: running' <<<"$out" && grep -q '^task: shutdown' <<<"$out" \
    && pass "the run goes on" || fail "the run goes on: $out"
fi

# A refusal comes back to the terminal with its reason and status, as from a second vesperon.
status=0
in_terminal "$VESPERON_TEST_TMP/second.log" "$app/vesperon" --in 10m --shutdown || status=$?
if [ "$status" -eq 2 ] && grep -q 'vesperon: ..*' "$VESPERON_TEST_TMP/second.log"; then
  pass "refusal: 2 with its reason"
else
  fail "refusal: status $status: $(cat "$VESPERON_TEST_TMP/second.log")"
fi

if [ -n "$instance" ]; then
  env -u DISPLAY "$app/vesperon" --cancel >/dev/null 2>&1
  kill "$instance" 2>/dev/null
  stopped "$instance" || fail "the program did not end on TERM"
  instance=
fi

# Started by a script, the program is the process that was started, as before.
"$app/vesperon" --in 30m --shutdown >"$VESPERON_TEST_TMP/plain.log" 2>&1 </dev/null &
plain=$!
for _ in $(seq 1 100); do
  [ "$(head -n1 "$lock" 2>/dev/null)" = "$plain" ] && break
  sleep 0.1
done
[ "$(head -n1 "$lock" 2>/dev/null)" = "$plain" ] && pass "no terminal: the started process runs" \
  || fail "no terminal: the lock names $(head -n1 "$lock" 2>/dev/null), not $plain"
kill "$plain" 2>/dev/null
wait "$plain" 2>/dev/null
plain=
