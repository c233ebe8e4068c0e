#!/usr/bin/env bash
# The program through a real sound server: a private PulseAudio with a null sink, Play Audio File
# with the built-in alarm started by "-auto", and the sink's monitor recorded with parec. The
# recording must hold the alarm, not silence.
set -euo pipefail
: "${VESPERON_BINARY:?}" "${VESPERON_TEST_TMP:?}" "${DISPLAY:?}"
source "$(dirname "$0")/e2e_common.sh"

# SDL goes to its default driver, which finds the server below.
unset SDL_AUDIODRIVER SDL_DISKAUDIOFILE
server="$VESPERON_TEST_TMP/pulse"
mkdir -p "$server"
export PULSE_SERVER="unix:$server/native"
export PULSE_STATE_PATH="$server/state" PULSE_RUNTIME_PATH="$server/runtime"

pids=()
finish() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
}
trap finish EXIT
fail() { echo "FAIL: $*"; cat "$server/pulse.log" 2>/dev/null | tail -20; exit 1; }

# Root may run a server of its own only as an ordinary per-user one.
pulseaudio -n --daemonize=no --system=false --exit-idle-time=-1 --disallow-exit \
  --use-pid-file=false --log-target="file:$server/pulse.log" \
  -L "module-native-protocol-unix socket=$server/native auth-anonymous=1" \
  -L "module-null-sink sink_name=vesperon_test rate=44100 channels=2" \
  -L "module-always-sink" &
pids+=($!)
for _ in $(seq 1 100); do
  pactl info >/dev/null 2>&1 && break
  sleep 0.05
done
pactl info >/dev/null 2>&1 || fail "the sound server did not start"
pactl set-default-sink vesperon_test

recording="$VESPERON_TEST_TMP/recording.raw"
parec -d vesperon_test.monitor --format=s16le --rate=44100 --channels=2 >"$recording" &
pids+=($!)

app=$(portable_app 6) # Play Audio File, two seconds from the start
echo "loop_audio=true" >>"$app/Vesperon.ini"
"$app/vesperon" -auto >"$VESPERON_TEST_TMP/vesperon.log" 2>&1 &
program=$!
pids+=($program)
# Two seconds of countdown, then the alarm rings until the program is ended.
peak_of() {
  /usr/bin/python3 -c "import array,sys; raw=open(sys.argv[1],'rb').read(); d=array.array('h'); d.frombytes(raw[:len(raw)//2*2]); print(max((abs(x) for x in d), default=0))" "$1"
}
for _ in $(seq 1 100); do
  [ "$(peak_of "$recording")" -gt 3000 ] && break
  kill -0 "$program" 2>/dev/null || fail "the program ended early: $(cat "$VESPERON_TEST_TMP/vesperon.log")"
  sleep 0.1
done
grep -q libvesperon-sound "/proc/$program/maps" || fail "the sound library is not loaded"
# A second and a half more of the recording, which the server writes as it plays.
recorded() { stat -c %s "$recording"; }
bytes_per_second=$((44100 * 4))
ringing_until=$(( $(recorded) + bytes_per_second * 3 / 2 ))
for _ in $(seq 1 100); do
  [ "$(recorded)" -ge "$ringing_until" ] && break
  kill -0 "$program" 2>/dev/null || fail "the program ended while the alarm rang"
  sleep 0.1
done
kill "$program"
wait "$program" 2>/dev/null || true
# What the sink played up to the end is in once the recording has gone on past it.
past_end=$(( $(recorded) + bytes_per_second / 10 ))
for _ in $(seq 1 50); do
  [ "$(recorded)" -ge "$past_end" ] && break
  sleep 0.05
done
kill "${pids[1]}"
wait "${pids[1]}" 2>/dev/null || true

# Loudest sample, and how long the recording sounds: 10 ms pieces that are not near silence.
read -r peak loud < <(/usr/bin/python3 - "$recording" <<'PY'
import array, sys
raw = open(sys.argv[1], 'rb').read()
data = array.array('h')
data.frombytes(raw[: len(raw) // 4 * 4])
left = data[0::2]
pieces = [left[i:i + 441] for i in range(0, len(left) - 440, 441)]
print(max((abs(s) for s in left), default=0),
      sum(1 for p in pieces if max(abs(s) for s in p) > 100) / 100.0)
PY
)
echo "peak $peak, ${loud} s of sound"
[ "$peak" -gt 3000 ] || fail "the recording is silent (peak $peak)"
# The looped alarm rang for more than a second before the program was ended.
/usr/bin/python3 -c "import sys; sys.exit(0 if float('$loud') > 1.0 else 1)" \
  || fail "the recording holds too little sound ($loud s)"
echo "1 passed, 0 failed"
