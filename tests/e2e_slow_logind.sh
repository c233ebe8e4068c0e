#!/usr/bin/env bash
# The built program asks logind about a Start without waiting for the answer. With a (fake)
# logind that takes three seconds over every answer, a Start handed over the bus is answered at
# once, by what logind said before, and `vesperon --status` answers fast while logind's answer
# for that Start is still out. When the answer comes and says no, the run ends as a refused
# Start would, with the reason on the bus; the next Start is refused at once. A first instance
# that starts its own run before any answer is in tells a no on its standard error.
set -uo pipefail
: "${VESPERON_BINARY:?}" "${VESPERON_TEST_TMP:?}" "${VESPERON_TEST_LOGIND_LOG:?}" "${DISPLAY:?}"
: "${VESPERON_BUS_NAME:?}" "${VESPERON_BUS_PATH:?}" "${VESPERON_BUS_INTERFACE:?}"

source "$(dirname "$0")/e2e_common.sh"
app=$(portable_app 1)
cd "$VESPERON_TEST_TMP"

dest=(--dest "$VESPERON_BUS_NAME" --object-path "$VESPERON_BUS_PATH")
iface=$VESPERON_BUS_INTERFACE
failed=0 passed=0 pid= monitor=
log="$VESPERON_TEST_TMP/vesperon.log"
fail() { echo "FAIL $*"; failed=$((failed + 1)); }
pass() { echo "PASS $*"; passed=$((passed + 1)); }
finish() {
  [ -z "$monitor" ] || kill "$monitor" 2>/dev/null
  [ -z "$pid" ] || kill "$pid" 2>/dev/null
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ] || { echo "--- vesperon said:"; cat "$log"; }
  [ "$failed" -eq 0 ]
  exit
}
second() { env -u DISPLAY -u QT_QPA_PLATFORM "$app/vesperon" "$@"; }
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
state() { gdbus call --session "${dest[@]}" --method org.freedesktop.DBus.Properties.Get "$iface" State; }

# A first Vesperon given its run on the command line starts it before any answer is in; the
# no that comes (logind knows no session of ours to lock) is told on its standard error as a
# refused Start is.
"$app/vesperon" --in 1h --lock >first.log 2>&1 &
pid=$!
for _ in $(seq 1 150); do
  grep -q 'Not started' first.log && break
  sleep 0.1
done
grep -qF 'vesperon: Not started: the system does not allow the task "Lock Computer" now (the system has no session for this user).' \
  first.log && pass "a first instance tells the late no" || fail "first instance said: $(cat first.log)"
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
pid=

gdbus monitor --session --dest "$VESPERON_BUS_NAME" >signals 2>&1 &
monitor=$!
suspend_probes() { grep -c -E '^[0-9.]+ CanSuspend( |$)' "$VESPERON_TEST_LOGIND_LOG" || true; }
probes_before=$(suspend_probes)
"$app/vesperon" >"$log" 2>&1 &
pid=$!
for _ in $(seq 1 300); do
  gdbus introspect --session "${dest[@]}" 2>/dev/null | grep -q "interface $iface" && break
  sleep 0.1
done
gdbus introspect --session "${dest[@]}" | grep -q "interface $iface" || { fail "no interface"; finish; }
# The program's first answers (all yes) are in once the fake has taken its questions; from now
# on logind is slow and says no to sleep.
for _ in $(seq 1 100); do
  [ "$(suspend_probes)" -gt "$probes_before" ] && break
  sleep 0.1
done
[ "$(suspend_probes)" -gt "$probes_before" ] || { fail "the program asked logind nothing"; finish; }
dbus-send --system --print-reply --dest=org.freedesktop.login1 /org/freedesktop/login1 \
  org.freedesktop.DBus.Mock.AddMethod string:org.freedesktop.login1.Manager string:CanSuspend \
  string: string:s "string:import time; time.sleep(3); ret = 'no'" >/dev/null

# A script in a loop: Start, look, Stop. The best of three, so that a machine busy with other
# work does not decide; a Start that waits for logind takes half a second or more each time.
best_start=999999 best_status=999999 running=0
began=$(now_ms)
for round in 1 2 3; do
  t=$(now_ms)
  gdbus call --session "${dest[@]}" --method "$iface.Start" "['sleep']" in 1h >/dev/null \
    || fail "start $round refused"
  took=$(( $(now_ms) - t ))
  [ "$took" -lt "$best_start" ] && best_start=$took
  t=$(now_ms)
  second --status >status.out 2>&1 && grep -q '^state: running' status.out && running=$((running + 1))
  took=$(( $(now_ms) - t ))
  [ "$took" -lt "$best_status" ] && best_status=$took
  [ "$round" -lt 3 ] && second --cancel >/dev/null 2>&1
done
within=$(( $(now_ms) - began ))
echo "best Start ${best_start} ms, best --status ${best_status} ms, all within ${within} ms"
[ "$best_start" -lt 300 ] && pass "Start does not wait for logind" || fail "Start took ${best_start} ms"
[ "$running" -eq 3 ] && [ "$best_status" -lt 300 ] && pass "--status answers while logind's answer is out" \
  || fail "--status: ${best_status} ms, running $running of 3 times"
# Three seconds per answer: the rounds above came before logind's first one.
[ "$within" -lt 3000 ] || echo "note: the rounds took ${within} ms; logind may have answered meanwhile"

# logind's no arrives and ends the run, saying why.
for _ in $(seq 1 200); do
  grep -q 'TaskRefused' signals && break
  sleep 0.1
done
grep -qF "TaskRefused ('sleep', 'Not started: the system does not allow the task \"Sleep\" now (not permitted for this user).')" \
  signals && pass "the late no ends the run with its reason" \
  || fail "no TaskRefused with the reason: $(grep TaskRefused signals)"
[[ "$(state)" == *idle* ]] && pass "idle after the late no" || fail "state $(state)"
grep -q "RunStopped ('refused',)" signals && pass "the run stopped as refused" \
  || fail "no RunStopped refused: $(grep RunStopped signals)"

# The next Start goes by that answer at once.
status=0
t=$(now_ms)
second --in 1h --sleep >refused.out 2>&1 || status=$?
took=$(( $(now_ms) - t ))
[ "$status" -eq 2 ] && grep -q 'does not allow the task "Sleep"' refused.out \
  && pass "the next Start is refused at once (${took} ms)" \
  || fail "next start: status $status, $(cat refused.out)"
logind_asked Suspend && fail "logind was asked to suspend"
finish
