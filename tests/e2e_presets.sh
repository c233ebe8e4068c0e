#!/usr/bin/env bash
# Saved choices on the built program: presets in the settings file start from the command line
# (first and second Vesperon alike) and over the bus; an unknown name is refused; a preset runs
# to its task as the run it holds.
set -uo pipefail
: "${VESPERON_BINARY:?}" "${VESPERON_TEST_TMP:?}" "${VESPERON_TEST_LOGIND_LOG:?}" "${DISPLAY:?}"
: "${VESPERON_BUS_NAME:?}" "${VESPERON_BUS_PATH:?}" "${VESPERON_BUS_INTERFACE:?}"

source "$(dirname "$0")/e2e_common.sh"
app=$(portable_app 1)
cd "$VESPERON_TEST_TMP"
cat >>"$app/Vesperon.ini" <<'INI'
preset1_name=Night
preset1_task=lock
preset1_event=in
preset1_value=3600
preset2_name="Quick; lock"
preset2_task=lock
preset2_event=in
preset2_value=2
INI

export XDG_SESSION_ID=c7
dbus-send --system --print-reply --dest=org.freedesktop.login1 /org/freedesktop/login1 \
  org.freedesktop.DBus.Mock.AddSession string:c7 string:seat0 "uint32:$(id -u)" \
  "string:$(id -un)" boolean:true >/dev/null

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
error_of() {
  local out
  if out=$(gdbus call --session "${dest[@]}" --method "$iface.$1" "${@:2}" 2>&1); then echo ok; else
    grep -o "${iface//./\\.}\\.Error\\.[A-Za-z]*" <<<"$out" | head -n1
  fi
}

# Unknown before anything runs: refused without a window.
expect unknown-first 2 --preset Nope
grep -q 'there is no preset "Nope"' "$VESPERON_TEST_TMP/err" && pass unknown-says-why \
  || fail "unknown reason: $(cat "$VESPERON_TEST_TMP/err")"

# The first Vesperon starts with the preset, found in any letter case.
"$app/vesperon" --preset night >"$log" 2>&1 &
pid=$!
for _ in $(seq 1 300); do
  second --status >"$VESPERON_TEST_TMP/out" 2>/dev/null && break
  sleep 0.1
done
[ "$(field state)" = running ] && [ "$(field task)" = lock ] && [ "$(field event)" = in ] \
  && [ "$(field remaining)" -gt 3500 ] && pass first-started || fail "first: $(cat "$VESPERON_TEST_TMP/out")"
expect cancel 0 --cancel

# Over the bus, and an unknown name there.
[ "$(error_of StartPreset Night)" = ok ] && pass bus-preset || fail bus-preset
expect bus-status 0 --status
[ "$(field remaining)" -gt 3500 ] && pass bus-preset-run || fail "bus run: $(cat "$VESPERON_TEST_TMP/out")"
[ "$(error_of StartPreset Night)" = "$iface".Error.Refused ] && pass bus-busy || fail "busy: $(error_of StartPreset Night)"
expect cancel-again 0 --cancel
[ "$(error_of StartPreset Nope)" = "$iface".Error.BadValue ] && pass bus-unknown || fail bus-unknown

# A second vesperon hands a preset over; it runs to its task.
expect second-preset 0 --preset "Quick; lock"
for _ in $(seq 1 100); do
  grep -qE '^[0-9.]+ (Lock|LockSession)( |$)' "$VESPERON_TEST_LOGIND_LOG" && break
  sleep 0.1
done
grep -qE '^[0-9.]+ (Lock|LockSession)( |$)' "$VESPERON_TEST_LOGIND_LOG" && pass lock-performed || fail "no lock request"
# Starting presets changed nothing in the file.
grep -q '^preset2_name="Quick; lock"$' "$app/Vesperon.ini" && pass file-kept || fail "file: $(grep preset "$app/Vesperon.ini")"
finish
