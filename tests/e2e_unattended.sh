#!/usr/bin/env bash
# The built program started with "-auto" where nobody answers a box: without a sound output,
# without its sound library, and on a first start. Each run must reach the (fake) logind with its
# shutdown on time, say what it could not do through the desktop's notification service, and
# leave the first start's questions for a start with somebody there.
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

# run_case NAME SOUND FIRST_START EXPECTED_NOTICE: SOUND is "none" (no output device),
# "nolibrary" (no plugins folder) or "file" (SDL writes into a file).
run_case() {
  local name=$1 sound=$2 first=$3 notice=$4
  local app log="$VESPERON_TEST_TMP/$name.log" status=0 started asked
  app=$(portable_app 1)
  sed -i "s/^first_start=false\$/first_start=$first/" "$app/Vesperon.ini"
  case $sound in
    none) export SDL_AUDIODRIVER=no-such-output; unset SDL_DISKAUDIOFILE ;;
    nolibrary) rm -rf "$app/plugins"; export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$VESPERON_TEST_TMP/audio.raw" ;;
    file) export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$VESPERON_TEST_TMP/audio.raw" ;;
  esac
  # The alarm the user chose: reading it needs no sound output, and without a library nothing
  # can say it is no sound, so it stays chosen in every case.
  local alarm="$VESPERON_TEST_TMP/$name-bell.mp3"
  sox -n -r 22050 -c 1 "$alarm" synth 0.3 sine 880
  echo "audio_file_path=$alarm" >>"$app/Vesperon.ini"
  # A change for the save to write: the opacity 9 is saved as 4.
  echo "opacity=9" >>"$app/Vesperon.ini"
  : >"$VESPERON_TEST_LOGIND_LOG"
  : >"$notices"

  started=$(date +%s.%N)
  "$app/vesperon" -auto >"$log" 2>&1 &
  local pid=$!
  # Nobody presses anything: a box would keep the program waiting until the time limit.
  wait_exit "$pid" 30 || status=$?
  if [ "$status" -ne 0 ]; then
    echo "FAIL $name: vesperon exited with $status"; cat "$log"; return 1
  fi
  asked=$(awk '$2 == "PowerOff" { print $1; exit }' "$VESPERON_TEST_LOGIND_LOG")
  [ -n "$asked" ] || { echo "FAIL $name: no PowerOff request:"; cat "$VESPERON_TEST_LOGIND_LOG"; return 1; }
  # Two seconds of countdown after a start of about one; a generous bound for a busy machine,
  # far below what a box left waiting would take.
  /usr/bin/python3 -c "import sys; sys.exit(0 if float('$asked') - float('$started') < 12 else 1)" \
    || { echo "FAIL $name: PowerOff came $(/usr/bin/python3 -c "print(round($asked - $started, 1))") s after the start"; return 1; }
  if [ -n "$notice" ]; then
    grep -q "Notify \"Vesperon\" .*\"$notice\" \"Audio output will not be available!\"" "$notices" \
      || { echo "FAIL $name: no notice \"$notice\":"; cat "$notices"; return 1; }
  fi
  grep -q "^first_start=$first\$" "$app/Vesperon.ini" \
    || { echo "FAIL $name: first_start changed:"; cat "$app/Vesperon.ini"; return 1; }
  [ "$(settings_key_count "$app/Vesperon.ini")" -eq "$SETTINGS_KEYS" ] && grep -q '^opacity=4$' "$app/Vesperon.ini" \
    || { echo "FAIL $name: settings not saved:"; cat "$app/Vesperon.ini"; return 1; }
  grep -q "^audio_file_path=$alarm\$" "$app/Vesperon.ini" \
    || { echo "FAIL $name: alarm file not kept: $(grep audio_file_path "$app/Vesperon.ini")"; return 1; }
  rm -rf "$app"
  echo "PASS $name"
}

failed=0
run_case no-sound-output none false "Could not initialize audio engine" || failed=$((failed + 1))
run_case no-sound-library nolibrary false "Could not find module: audio.dll" || failed=$((failed + 1))
run_case first-start file true "" || failed=$((failed + 1))
run_case first-start-without-sound none true "Could not initialize audio engine" || failed=$((failed + 1))
echo "$((4 - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
