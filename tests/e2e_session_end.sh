#!/usr/bin/env bash
# The built program, started with "-AUTO" from a portable folder, counts two seconds down,
# shuts the machine down through (fake) logind and exits by itself; logind hears of it only
# after the settings file is complete.
set -euo pipefail
: "${VESPERON_BINARY:?}" "${VESPERON_TEST_TMP:?}" "${VESPERON_TEST_LOGIND_LOG:?}"

source "$(dirname "$0")/e2e_common.sh"
app=$(portable_app 1)

# The fake logind copies the settings file at the moment the request arrives.
snapshot="$VESPERON_TEST_TMP/settings-at-request.ini"
dbus-send --system --print-reply --dest=org.freedesktop.login1 /org/freedesktop/login1 \
  org.freedesktop.DBus.Mock.AddMethod string:org.freedesktop.login1.Manager string:PowerOff \
  string:b string: "string:import shutil; shutil.copyfile('$app/Vesperon.ini', '$snapshot')" >/dev/null

status=0
timeout 60 "$app/vesperon" -AUTO >"$VESPERON_TEST_TMP/vesperon.log" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
  echo "vesperon exited with $status"; cat "$VESPERON_TEST_TMP/vesperon.log"; exit 1
fi

grep -q 'PowerOff True' "$VESPERON_TEST_LOGIND_LOG" \
  || { echo "no interactive PowerOff request:"; cat "$VESPERON_TEST_LOGIND_LOG"; exit 1; }
[ -f "$snapshot" ] || { echo "PowerOff came without the settings file"; exit 1; }
[ "$(settings_key_count "$app/Vesperon.ini")" -eq 28 ] || { echo "settings incomplete:"; cat "$app/Vesperon.ini"; exit 1; }
[ "$(settings_key_count "$snapshot")" -eq 28 ] || { echo "settings incomplete at the request:"; cat "$snapshot"; exit 1; }
cmp -s "$snapshot" "$app/Vesperon.ini" || { echo "settings changed after the request"; exit 1; }
grep -q '^task_mode=1$' "$snapshot"
grep -q '^event_time_full=0:0:0:2$' "$snapshot"
echo "1 passed, 0 failed"
