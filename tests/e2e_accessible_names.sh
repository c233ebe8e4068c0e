#!/usr/bin/env bash
# A screen reader's view of the main window over the accessibility bus: every showing control
# has a name, the title bar's buttons, the time and date fields and the file field among them,
# in English and in German; Start, Pause and Stop are named without their shortcut marks.
set -euo pipefail
: "${VESPERON_BINARY:?}" "${VESPERON_TEST_TMP:?}" "${DISPLAY:?}" "${DBUS_SESSION_BUS_ADDRESS:?}"

here="$(dirname "$0")"
source "$here/e2e_common.sh"
title="Vesperon ${VESPERON_VERSION:-1.2.0}"

pid=""
a11y_pid=""
log="$VESPERON_TEST_TMP/vesperon.log"
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  # The accessibility bus launcher and the bus it started share their own process group.
  [ -n "$a11y_pid" ] && kill -- -"$a11y_pid" 2>/dev/null || true
}
trap cleanup EXIT
fail() {
  echo "$*"
  cat "$log" 2>/dev/null || true
  exit 1
}

setsid /usr/libexec/at-spi-bus-launcher --launch-immediately >"$VESPERON_TEST_TMP/a11y.log" 2>&1 &
a11y_pid=$!
for _ in $(seq 1 100); do
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
    >/dev/null 2>&1 && break
  sleep 0.05
done

# language, event, task, then the names that must be among the controls'.
check() {
  local language=$1 event=$2 task=$3
  shift 3
  local app names
  app=$(portable_app "$task")
  sed -i "s/^event_mode=.*/event_mode=$event/" "$app/Vesperon.ini"
  echo "language=$language" >>"$app/Vesperon.ini"
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$app/vesperon" >"$log" 2>&1 &
  pid=$!
  names=$(/usr/bin/python3 "$here/support/accessible_names.py" "$title" 20) \
    || fail "$language: no main window on the accessibility bus"
  if grep -q -P '\t$' <<<"$names"; then
    fail "$language: controls without a name:"$'\n'"$(grep -P '\t$' <<<"$names")"$'\n'"all: $names"
  fi
  for wanted in "$@"; do
    grep -q -F -x -e "$wanted" <<<"$(cut -f2 <<<"$names")" \
      || fail "$language: no control named \"$wanted\" in:"$'\n'"$names"
  done
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  pid=""
  rm -rf "$app"
}

# Time of day with Execute File: the time, date and file fields show.
check english 2 7 "Stay on top" "Minimize" "Close" "Time of day" "Day of the event" \
  "File to execute" "Choose the file to execute" "Start" "Pause" "Stop"
check german 2 7 "Im Vordergrund bleiben" "Minimieren" "Schließen" "Tag des Ereignisses" \
  "Auszuführende Datei" "Start" "Pause" "Stopp"
# The Full Counter's four fields and the Easy Counter's slider. (Qt names a list box by its
# current entry on Linux, and gives its label as a relation.)
check english 1 1 "Days" "Hours" "Minutes" "Seconds"
check english 0 1 "Countdown value"
echo "1 passed, 0 failed"
