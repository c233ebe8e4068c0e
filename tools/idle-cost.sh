#!/usr/bin/env bash
# Measures what the idle program costs with and without its sound library: CPU time and
# wake-ups (voluntary context switches of all its threads) per second over a quiet stretch,
# with a private PulseAudio as the sound server (`make bench-sound-idle`). Run inside the test
# environment:
#   tools/with-test-env.sh --x11 -- tools/idle-cost.sh BUILD_DIR [SECONDS]
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
seconds=${2:-60}
: "${VESPERON_TEST_TMP:?run inside tools/with-test-env.sh --x11}" "${DISPLAY:?}"

unset SDL_AUDIODRIVER SDL_DISKAUDIOFILE
server="$VESPERON_TEST_TMP/pulse"
mkdir -p "$server"
export PULSE_SERVER="unix:$server/native"
export PULSE_STATE_PATH="$server/state" PULSE_RUNTIME_PATH="$server/runtime"
pulseaudio -n --daemonize=no --system=false --exit-idle-time=-1 --disallow-exit \
  --use-pid-file=false --log-target="file:$server/pulse.log" \
  -L "module-native-protocol-unix socket=$server/native auth-anonymous=1" \
  -L "module-null-sink sink_name=idle rate=44100 channels=2" &
pulse=$!
trap 'kill $pulse 2>/dev/null || true' EXIT
for _ in $(seq 1 100); do pactl info >/dev/null 2>&1 && break; sleep 0.05; done

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
switches() { cat /proc/"$1"/task/*/status | awk '/^voluntary_ctxt_switches/ {n += $2} END {print n}'; }

# measure NAME WITH_LIBRARY
measure() {
  local app="$VESPERON_TEST_TMP/$1"
  mkdir -p "$app"
  cp "$build/vesperon" "$app/"
  if [ "$2" = yes ]; then cp -r "$build/plugins" "$app/plugins"; fi
  printf '[Settings]\nfirst_start=false\nauto_update=false\nshow_splashscreen=false\n' >"$app/Vesperon.ini"
  "$app/vesperon" >"$app/log" 2>&1 &
  local pid=$!
  sleep 3
  # Without the library the program waits in its warning box; it is answered as a user does.
  if [ "$2" = no ]; then
    local box
    box=$(xdotool search --onlyvisible --name 'Could not find module' | head -n1 || true)
    [ -n "$box" ] && xdotool windowactivate --sync "$box" key Return
    sleep 2
  fi
  local c0 s0 c1 s1
  c0=$(cpu_ticks $pid); s0=$(switches $pid)
  sleep "$seconds"
  c1=$(cpu_ticks $pid); s1=$(switches $pid)
  local threads audio clients
  threads=$(ls /proc/$pid/task | wc -l)
  audio=$( (grep -ls '^SDLAudio' /proc/$pid/task/*/comm || true) | wc -l)
  clients=$(pactl list short clients | grep -vc -e pactl || true)
  kill $pid; wait $pid 2>/dev/null || true
  awk -v n="$1" -v c=$((c1 - c0)) -v s=$((s1 - s0)) -v t="$seconds" -v hz="$ticks" \
    -v th="$threads" -v au="$audio" -v cl="$clients" 'BEGIN {
      printf "%-16s CPU %.3f %% (%d ticks)  wake-ups %.1f/s (%d)  threads %d, mixing threads %d, sound-server clients %d\n",
        n, 100 * c / hz / t, c, s / t, s, th, au, cl }'
}

echo "idle for $seconds s each:"
measure with-library yes
measure without-library no
