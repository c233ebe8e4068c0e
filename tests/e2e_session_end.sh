#!/usr/bin/env bash
# The built program, started with "-AUTO" from a portable folder, counts two seconds down,
# shuts the machine down through (fake) logind and exits by itself; logind hears of it only
# after the settings file is complete (the run has a change to save: the opacity 9 is saved as
# 4). On a first start nobody is there to answer the first-start
# dialog or to read the donation notice, so neither may hold the shutdown back: both are left for
# the next start without "-auto".
set -euo pipefail
: "${VESPERON_BINARY:?}" "${VESPERON_TEST_TMP:?}" "${VESPERON_TEST_LOGIND_LOG:?}" "${DISPLAY:?}"

source "$(dirname "$0")/e2e_common.sh"

# run_case NAME FIRST_START
run_case() {
  local name=$1 first=$2
  local app snapshot status=0 log="$VESPERON_TEST_TMP/$name.log"
  app=$(portable_app 1)
  sed -i "s/^first_start=false\$/first_start=$first/" "$app/Vesperon.ini"
  echo "opacity=9" >>"$app/Vesperon.ini"
  : >"$VESPERON_TEST_LOGIND_LOG"

  # The fake logind copies the settings file at the moment the request arrives.
  snapshot="$VESPERON_TEST_TMP/$name-at-request.ini"
  dbus-send --system --print-reply --dest=org.freedesktop.login1 /org/freedesktop/login1 \
    org.freedesktop.DBus.Mock.AddMethod string:org.freedesktop.login1.Manager string:PowerOff \
    string:b string: "string:import shutil; shutil.copyfile('$app/Vesperon.ini', '$snapshot')" >/dev/null

  # Nobody answers a box, and a program that waits for one is ended by the time limit.
  "$app/vesperon" -AUTO >"$log" 2>&1 &
  local pid=$!
  wait_exit "$pid" 30 || status=$?
  if [ "$status" -ne 0 ]; then
    echo "FAIL $name: vesperon exited with $status"; cat "$log"; return 1
  fi

  grep -q 'PowerOff True' "$VESPERON_TEST_LOGIND_LOG" \
    || { echo "FAIL $name: no interactive PowerOff request:"; cat "$VESPERON_TEST_LOGIND_LOG"; return 1; }
  [ -f "$snapshot" ] || { echo "FAIL $name: PowerOff came without the settings file"; return 1; }
  [ "$(settings_key_count "$app/Vesperon.ini")" -eq "$SETTINGS_KEYS" ] || { echo "FAIL $name: settings incomplete:"; cat "$app/Vesperon.ini"; return 1; }
  [ "$(settings_key_count "$snapshot")" -eq "$SETTINGS_KEYS" ] || { echo "FAIL $name: settings incomplete at the request:"; cat "$snapshot"; return 1; }
  cmp -s "$snapshot" "$app/Vesperon.ini" || { echo "FAIL $name: settings changed after the request"; return 1; }
  grep -q '^task_mode=1$' "$snapshot" || { echo "FAIL $name: task not kept"; return 1; }
  grep -q '^opacity=4$' "$snapshot" || { echo "FAIL $name: the run's change was not saved"; return 1; }
  grep -q '^event_time_full=0:0:0:2$' "$snapshot" || { echo "FAIL $name: counter not kept"; return 1; }
  grep -q "^first_start=$first\$" "$snapshot" || { echo "FAIL $name: first_start changed:"; cat "$snapshot"; return 1; }
  rm -rf "$app"
  echo "PASS $name"
}

failed=0
run_case later-start false || failed=$((failed + 1))
run_case first-start true || failed=$((failed + 1))
echo "$((2 - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
