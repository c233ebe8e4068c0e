#!/usr/bin/env bash
# The sound library with 30-minute files of each kind. Run inside tools/with-test-env.sh --x11
# --bus --audio (`make bench-sound` does that):  tools/bench-sound.sh BUILD [starts, default 9]
#
# 1. bench_sound through SDL's file output, then through a private PulseAudio server with a null
#    sink (as a desktop plays), when pulseaudio is installed: probe times, memory while playing,
#    the audio thread's wake-ups while the warning sound loops, how long stop() takes, and 300
#    plays and stops.
# 2. The time from start to the window, the built program alternately with the built-in alarm
#    and with the 30-minute OGG as the saved alarm file, in one run; the medians' ratio.
# The files are made here with sox, in the test folder, and removed with it.
set -euo pipefail
: "${VESPERON_TEST_TMP:?run me inside tools/with-test-env.sh --x11 --bus --audio}" "${DISPLAY:?}"
build=$(readlink -f "${1:?usage: $0 BUILD [starts]}")
starts=${2:-9}

sounds="$VESPERON_TEST_TMP/sounds"
mkdir -p "$sounds"
echo "making 30-minute files with sox ..."
made=()
for kind in wav ogg mp3 flac; do
  sox -n -r 44100 -c 2 "$sounds/thirty-minutes.$kind" synth 1800 sine 440 vol 0.3 &
  made+=($!)
done
for p in "${made[@]}"; do wait "$p"; done
ls -l "$sounds"

status=0
echo
echo "== through SDL's file output"
"$build/tests/bench_sound" "$sounds" || status=1

if command -v pulseaudio >/dev/null; then
  server="$VESPERON_TEST_TMP/pulse"
  mkdir -p "$server"
  pulseaudio -n --daemonize=no --system=false --exit-idle-time=-1 --disallow-exit \
    --use-pid-file=false --log-target="file:$server/pulse.log" \
    -L "module-native-protocol-unix socket=$server/native auth-anonymous=1" \
    -L "module-null-sink sink_name=bench rate=44100 channels=2" &
  pulse=$!
  for _ in $(seq 1 100); do
    PULSE_SERVER="unix:$server/native" pactl info >/dev/null 2>&1 && break
    sleep 0.05
  done
  echo
  echo "== through a PulseAudio server"
  (unset SDL_AUDIODRIVER SDL_DISKAUDIOFILE; PULSE_SERVER="unix:$server/native" \
    "$build/tests/bench_sound" "$sounds") || status=1
  kill "$pulse"
  wait "$pulse" 2>/dev/null || true
fi

# Start to window: the program in a folder of its own with a settings file beside it.
app="$VESPERON_TEST_TMP/app"
mkdir -p "$app"
cp "$build/vesperon" "$app/"
cp -r "$build/plugins" "$app/"
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
start_ms() { # alarm file: prints the milliseconds until the window showed
  printf '[Settings]\nfirst_start=false\nauto_update=false\naudio_file_path=%s\n' "$1" \
    >"$app/Vesperon.ini"
  local started pid win
  started=$(now_ms)
  "$app/vesperon" >/dev/null 2>&1 &
  pid=$!
  win=""
  while [ -z "$win" ]; do
    win=$(xdotool search --onlyvisible --name '^Vesperon 1' 2>/dev/null | head -n1) || true
    kill -0 "$pid" 2>/dev/null || { echo "the program ended" >&2; return 1; }
    [ -n "$win" ] || sleep 0.01
  done
  echo $(( $(now_ms) - started ))
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  grep -q "^audio_file_path=$1\$" "$app/Vesperon.ini" \
    || { echo "the alarm file was not kept: $(grep audio_file_path "$app/Vesperon.ini")" >&2; return 1; }
}
echo
echo "== start to window, $starts starts each, alternating"
with_default=() with_long=()
start_ms default >/dev/null # the first start warms the caches
for _ in $(seq 1 "$starts"); do
  with_default+=("$(start_ms default)")
  with_long+=("$(start_ms "$sounds/thirty-minutes.ogg")")
done
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
d=$(median "${with_default[@]}")
l=$(median "${with_long[@]}")
echo "built-in alarm:        ${with_default[*]} ms, median $d ms"
echo "30-minute OGG saved:   ${with_long[*]} ms, median $l ms"
awk -v d="$d" -v l="$l" 'BEGIN { r = l / d; printf "ratio %.3f (target <= 1.05: %s)\n", r, r <= 1.05 ? "met" : "NOT MET"; exit !(r <= 1.05) }' \
  || status=1
exit $status
