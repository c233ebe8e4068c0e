#!/usr/bin/env bash
# The built program, in the middle of a run, ended by the signals a logout, a shutdown or a
# closed terminal sends: it saves its settings, exits by itself without the question a close
# during a run asks, performs no task, and notes that the run ended with the session, for the
# next start to say so. So does one whose display connection is lost.
set -euo pipefail
: "${VESPERON_BINARY:?}" "${VESPERON_TEST_TMP:?}" "${VESPERON_TEST_LOGIND_LOG:?}" "${DISPLAY:?}"

source "$(dirname "$0")/e2e_common.sh"

# run_case SIGNAL
run_case() {
  local signal=$1 app status=0 log="$VESPERON_TEST_TMP/$1.log"
  app=$(portable_app 1)
  # An hour to go, and a choice of the user's that must survive.
  sed -i 's/^event_time_full=.*/event_time_full=0:1:0:0/' "$app/Vesperon.ini"
  echo "opacity=3" >>"$app/Vesperon.ini"
  : >"$VESPERON_TEST_LOGIND_LOG"
  "$app/vesperon" -auto >"$log" 2>&1 &
  local pid=$!
  window_titled "$TITLE" 20 >/dev/null || { echo "FAIL $signal: no window"; cat "$log"; return 1; }
  # The run started before the window's event loop, which is where the signal is handled.
  kill -s "$signal" "$pid"
  wait_exit "$pid" 20 || status=$?
  [ "$status" -eq 0 ] || { echo "FAIL $signal: exit status $status"; cat "$log"; return 1; }
  [ "$(settings_key_count "$app/Vesperon.ini")" -eq "$SETTINGS_KEYS" ] \
    || { echo "FAIL $signal: settings incomplete:"; cat "$app/Vesperon.ini"; return 1; }
  grep -q '^opacity=3$' "$app/Vesperon.ini" || { echo "FAIL $signal: a choice was lost"; return 1; }
  grep -q '^event_time_full=0:1:0:0$' "$app/Vesperon.ini" || { echo "FAIL $signal: counter lost"; return 1; }
  grep -q '^run_ended_with_session=true$' "$app/Vesperon.ini" \
    || { echo "FAIL $signal: the ended run is not noted:"; cat "$app/Vesperon.ini"; return 1; }
  if logind_asked 'PowerOff|Reboot'; then
    echo "FAIL $signal: the task was performed on the way out"; return 1
  fi
  rm -rf "$app"
  echo "PASS $signal"
}

# The display goes away under the running program (the X server of the session ended): Qt ends
# the process with status 1, and the settings are saved on the way.
display_lost() {
  local app status=0 log="$VESPERON_TEST_TMP/display.log" display xvfb
  app=$(portable_app 1)
  sed -i 's/^event_time_full=.*/event_time_full=0:1:0:0/' "$app/Vesperon.ini"
  echo "opacity=3" >>"$app/Vesperon.ini"
  display=:$((90 + RANDOM % 400))
  Xvfb "$display" -nolisten tcp >"$VESPERON_TEST_TMP/xvfb.log" 2>&1 &
  xvfb=$!
  for _ in $(seq 1 100); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done
  DISPLAY=$display "$app/vesperon" -auto >"$log" 2>&1 &
  local pid=$!
  for _ in $(seq 1 200); do
    DISPLAY=$display xdotool search --name "^$TITLE\$" >/dev/null 2>&1 && break
    sleep 0.1
  done
  kill "$xvfb"
  wait "$xvfb" 2>/dev/null || true
  wait_exit "$pid" 20 || status=$?
  [ "$status" -ne 124 ] || { echo "FAIL display: still running without its display"; return 1; }
  grep -q '^opacity=3$' "$app/Vesperon.ini" && grep -q '^run_ended_with_session=true$' "$app/Vesperon.ini" \
    && [ "$(settings_key_count "$app/Vesperon.ini")" -eq "$SETTINGS_KEYS" ] \
    || { echo "FAIL display: settings not saved:"; cat "$app/Vesperon.ini" "$log"; return 1; }
  rm -rf "$app"
  echo "PASS display lost (exit status $status)"
}

failed=0
for signal in TERM INT HUP; do
  run_case "$signal" || failed=$((failed + 1))
done
display_lost || failed=$((failed + 1))
echo "$((4 - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
