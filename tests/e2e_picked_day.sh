#!/usr/bin/env bash
# The built program started with "-auto", as a login starts it, with a day picked in the calendar
# that has gone by: it runs the next time the clock shows the saved time, says once that the day
# is gone, and saves the day as following the time, so the next login starts without a word.
set -euo pipefail
: "${VESPERON_BINARY:?}" "${VESPERON_TEST_TMP:?}" "${VESPERON_TEST_LOGIND_LOG:?}" "${DISPLAY:?}"
: "${DBUS_SESSION_BUS_ADDRESS:?}"
source "$(dirname "$0")/e2e_common.sh"

notices="$VESPERON_TEST_TMP/notifications.log"
: >"$notices"
/usr/bin/python3 -m dbusmock --template notification_daemon -l "$notices" \
  >"$VESPERON_TEST_TMP/notification-daemon.log" 2>&1 &
daemon=$!
trap 'kill $daemon 2>/dev/null || true' EXIT
for _ in $(seq 1 100); do
  dbus-send --session --print-reply --dest=org.freedesktop.Notifications \
    /org/freedesktop/Notifications org.freedesktop.DBus.Peer.Ping >/dev/null 2>&1 && break
  sleep 0.05
done
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$VESPERON_TEST_TMP/audio.raw"

app=$(portable_app 1)
sed -i 's/^event_mode=1$/event_mode=2/' "$app/Vesperon.ini"
echo "time_of_day_date=$(date -d yesterday +%Y-%m-%d)" >>"$app/Vesperon.ini"
gone="went by without a run: the day follows the time again."

# login NAME: sets the event's time three seconds ahead and starts "-auto"; the Shutdown must
# reach the fake logind on time and the program end by itself.
login() {
  local name=$1 log="$VESPERON_TEST_TMP/$1.log" status=0 started asked
  sed -i '/^event_time=/d' "$app/Vesperon.ini"
  echo "event_time=$(date -d '+3 seconds' +%H:%M:%S)" >>"$app/Vesperon.ini"
  : >"$VESPERON_TEST_LOGIND_LOG"
  : >"$notices"
  started=$(date +%s.%N)
  "$app/vesperon" -auto >"$log" 2>&1 &
  wait_exit $! 30 || status=$?
  [ "$status" -eq 0 ] || { echo "FAIL $name: vesperon exited with $status"; cat "$log"; return 1; }
  asked=$(awk '$2 == "PowerOff" { print $1; exit }' "$VESPERON_TEST_LOGIND_LOG")
  [ -n "$asked" ] || { echo "FAIL $name: no PowerOff request:"; cat "$VESPERON_TEST_LOGIND_LOG"; return 1; }
  # Three seconds ahead, not a day: the run was the time's next coming. A generous bound for a
  # busy machine.
  /usr/bin/python3 -c "import sys; sys.exit(0 if float('$asked') - float('$started') < 15 else 1)" \
    || { echo "FAIL $name: PowerOff came $(/usr/bin/python3 -c "print(round($asked - $started, 1))") s after the start"; return 1; }
  grep -q '^time_of_day_date=$' "$app/Vesperon.ini" \
    || { echo "FAIL $name: the day was saved: $(grep time_of_day_date "$app/Vesperon.ini")"; return 1; }
}

failed=0
if login day-gone-by; then
  told=$(grep -c "Notify \"Vesperon\" .*$gone" "$notices" || true)
  if [ "$told" -eq 1 ]; then echo "PASS day-gone-by"; else
    echo "FAIL day-gone-by: told $told times:"; cat "$notices"; failed=$((failed + 1))
  fi
else
  failed=$((failed + 1))
fi
if login next-login; then
  if grep -q "$gone" "$notices"; then
    echo "FAIL next-login: told again:"; cat "$notices"; failed=$((failed + 1))
  else echo "PASS next-login"; fi
else
  failed=$((failed + 1))
fi
echo "$((2 - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
