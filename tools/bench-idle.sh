#!/usr/bin/env bash
# What the running program costs, measured from outside through /proc, and how late its task
# comes, each beside a control: the same program with the old fixed 100 ms tick
# (VESPERON_CONTROL_TICK=1, read only here). Run inside tools/with-test-env.sh --x11 --bus (`make
# bench-idle` does that): a display with a tray, a live private session bus and a fake logind;
# the sound goes to a private PulseAudio server with a null sink where one can be started (else
# SDL's file output), so that the sound library starts as it does with a sound card.
#   tools/bench-idle.sh path/to/vesperon [seconds per measure, default 40] [delay runs, default 5]
#
# The settings are the defaults (the warning sound on) unless a line says otherwise.
#
# Costs: processor time (the per-thread run time of /proc/PID/task/*/schedstat, nanoseconds) and
# voluntary context switches (the times a thread went to sleep, that is one wake-up each), in
# all and per thread name. The threads are sampled once a second; a thread that ends during a
# measure keeps what it had at its last sample, a thread born during it counts from zero.
#
# Delays: from the deadline to the PowerOff call in the fake logind's log (its time stamps are
# the wall clock, to the millisecond). For Time of day the deadline is the chosen clock time. For
# Full Counter it is the Start moment plus the length; the Start moment is taken from outside
# as the moment the release of the mouse button over the Start button has been sent to the X
# server (the time after xdotool returns; how long xdotool took is printed too, so the
# uncertainty shows).
set -euo pipefail
: "${VESPERON_TEST_TMP:?run me inside tools/with-test-env.sh --x11 --bus}"
: "${VESPERON_TEST_LOGIND_LOG:?run me inside tools/with-test-env.sh --x11 --bus}" "${DISPLAY:?}"

binary=$(readlink -f "${1:?usage: $0 path/to/vesperon [seconds] [runs]}")
seconds=${2:-40}
runs=${3:-5}
# The last-minute runs must end within the minute they are measured in.
[ "$seconds" -le 50 ] || { echo "at most 50 seconds per measure" >&2; exit 2; }
app="$VESPERON_TEST_TMP/bench-app"
mkdir -p "$app"
cp "$binary" "$app/vesperon"
# The sound library beside the program, as it is installed; without it a warning box would hold
# the start up.
if [ -d "$(dirname "$binary")/plugins" ]; then
  cp -r "$(dirname "$binary")/plugins" "$app/"
fi

# A sound output: a private PulseAudio server with a null sink, as a desktop has one.
pulse=""
if command -v pulseaudio >/dev/null && command -v pactl >/dev/null; then
  server="$VESPERON_TEST_TMP/pulse"
  mkdir -p "$server"
  export PULSE_SERVER="unix:$server/native"
  export PULSE_STATE_PATH="$server/state" PULSE_RUNTIME_PATH="$server/runtime"
  pulseaudio -n --daemonize=no --system=false --exit-idle-time=-1 --disallow-exit \
    --use-pid-file=false --log-target="file:$server/pulse.log" \
    -L "module-native-protocol-unix socket=$server/native auth-anonymous=1" \
    -L "module-null-sink sink_name=bench rate=44100 channels=2" &
  pulse=$!
  for _ in $(seq 1 100); do pactl info >/dev/null 2>&1 && break; sleep 0.05; done
  unset SDL_AUDIODRIVER SDL_DISKAUDIOFILE
  output="PulseAudio (private server, null sink)"
else
  export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$VESPERON_TEST_TMP/bench-sound.raw"
  output="SDL's file output (no PulseAudio here)"
fi

# settings KEY=VALUE...: a fresh settings file for the next start, defaults otherwise.
settings() {
  {
    echo "[Settings]"
    echo "first_start=false"
    echo "auto_update=false"
    echo "show_splashscreen=false"
    printf '%s\n' "$@"
  } >"$app/Vesperon.ini"
}

# The program and its control, the same binary with the old fixed tick.
variant=program
pid=""
start_app() { # arguments for the program
  if [ "$variant" = control ]; then
    VESPERON_CONTROL_TICK=1 "$app/vesperon" "$@" >>"$VESPERON_TEST_TMP/bench-vesperon.log" 2>&1 &
  else
    "$app/vesperon" "$@" >>"$VESPERON_TEST_TMP/bench-vesperon.log" 2>&1 &
  fi
  pid=$!
  window=$(xdotool search --sync --onlyvisible --name '^Vesperon 1' | head -n1)
}
stop_app() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    kill "$pid"
    wait "$pid" 2>/dev/null || true
  fi
  pid=""
}
finish() {
  stop_app
  if [ -n "$pulse" ]; then
    kill "$pulse" 2>/dev/null || true
    wait "$pulse" 2>/dev/null || true
  fi
}
trap finish EXIT

# to_tray: the window's own minimise button (left of the close box at the top right) hides it
# into the tray.
to_tray() {
  eval "$(xdotool getwindowgeometry --shell "$window")"
  xdotool mousemove $((X + WIDTH - 3 - 35 - 17)) $((Y + 14)) click 1
  sleep 1
  xdotool search --onlyvisible --name '^Vesperon 1' >/dev/null 2>&1 \
    && echo "    (the window did not go to the tray)"
  return 0
}

# measure LABEL SECONDS TARGET: costs of the running program over SECONDS, in all and per thread
# name, with the target to compare.
measure() {
  local label=$1 span=$2 target=$3
  declare -A first=() last=() names=()
  local t0 t1 tid v r dir
  read_thread() { # dir -> "switches runtime", or nothing when the thread is gone
    local sv sr
    sv=$(awk '/^voluntary_ctxt_switches/{print $2}' "$1/status" 2>/dev/null) || return 0
    sr=$(cut -d' ' -f1 "$1/schedstat" 2>/dev/null) || return 0
    [ -n "$sv" ] && [ -n "$sr" ] && echo "$sv $sr"
    return 0
  }
  sample() {
    local now
    for dir in /proc/"$pid"/task/*; do
      tid=${dir##*/}
      now=$(read_thread "$dir")
      [ -n "$now" ] || continue
      last[$tid]=$now
      [ -n "${names[$tid]+x}" ] || names[$tid]=$(cat "$dir/comm" 2>/dev/null || echo "?")
      # A thread born during the measure counts from zero.
      [ -n "${first[$tid]+x}" ] || first[$tid]="0 0"
    done
  }
  # The baseline: every thread alive now starts from its present values.
  for dir in /proc/"$pid"/task/*; do
    tid=${dir##*/}
    first[$tid]=$(read_thread "$dir")
    [ -n "${first[$tid]}" ] || first[$tid]="0 0"
    last[$tid]=${first[$tid]}
    names[$tid]=$(cat "$dir/comm" 2>/dev/null || echo "?")
  done
  t0=$EPOCHREALTIME
  local end=$(( ${t0%.*} + span ))
  while [ "${EPOCHREALTIME%.*}" -lt "$end" ]; do
    sleep 1
    kill -0 "$pid" 2>/dev/null || { echo "$label: the program ended during the measure" >&2; return 1; }
    sample
  done
  t1=$EPOCHREALTIME
  {
    for tid in "${!last[@]}"; do
      read -r a b <<<"${last[$tid]}"
      read -r v r <<<"${first[$tid]}"
      echo "${names[$tid]// /_} $((a - v)) $((b - r))"
    done
  } | awk -v l="$label [$variant]" -v t0="$t0" -v t1="$t1" -v target="$target" '
    { s[$1] += $2; ns[$1] += $3; S += $2; NS += $3 }
    END {
      d = t1 - t0
      printf "%-44s %7.2f wake-ups/s %8.4f %% CPU   (target %s)\n", l, S / d, NS / 1e9 / d * 100, target
      line = "      by thread:"
      for (n in s) if (s[n] > 0 || ns[n] > 0)
        line = line sprintf(" %s %.2f/s %.4f%%;", n, s[n] / d, ns[n] / 1e9 / d * 100)
      print line
    }'
}

# poweroff_time: the time stamp of the newest PowerOff call in the fake logind's log, empty
# when there is none.
poweroff_count() { grep -c -E '^[0-9.]+ PowerOff( |$)' "$VESPERON_TEST_LOGIND_LOG" 2>/dev/null || true; }
poweroff_time() { grep -E '^[0-9.]+ PowerOff( |$)' "$VESPERON_TEST_LOGIND_LOG" | tail -n1 | cut -d' ' -f1; }

# wait_poweroff COUNT_BEFORE: waits for a new PowerOff call and for the program to end.
wait_poweroff() {
  local before=$1 tries=300
  while [ "$(poweroff_count)" -le "$before" ] && [ $tries -gt 0 ]; do
    sleep 0.1
    tries=$((tries - 1))
  done
  [ "$(poweroff_count)" -gt "$before" ] || { echo "no PowerOff call" >&2; stop_app; return 1; }
  wait "$pid" 2>/dev/null || true
  pid=""
}

delays=()
# summary LABEL: minimum, median and maximum of the delays collected, in ms.
summary() {
  printf '%s\n' "${delays[@]}" | sort -n | awk -v l="$1" '{ d[NR] = $1 }
    END {
      early = 0
      for (i = 1; i <= NR; i++) if (d[i] < 0) early++
      m = (NR % 2) ? d[(NR + 1) / 2] : (d[NR / 2] + d[NR / 2 + 1]) / 2
      printf "%-44s min %7.1f ms  median %7.1f ms  max %7.1f ms  early: %d of %d  (target: median <= 20 ms, never early)\n",
        l, d[1], m, d[NR], early, NR
    }'
  delays=()
}

echo "== environment: X11 (Xvfb, openbox, tint2 tray), private session bus, fake logind; sound: $output"
echo "   load: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors"
echo "== costs over ${seconds} s each; [program] beside [control] (the old 100 ms tick)"

# countdown LABEL TARGET [tray] KEY=VALUE...: a Full Counter started with -auto and measured from
# its start (for runs of less than a minute: the notice window and the warnings included).
countdown() {
  local label=$1 target=$2 tray=no
  shift 2
  if [ "${1:-}" = tray ]; then tray=yes; shift; fi
  settings event_mode=1 task_mode=1 "$@"
  local before
  before=$(poweroff_count)
  start_app -auto
  [ $tray = no ] || to_tray
  measure "$label" "$seconds" "$target"
  stop_app
}

for variant in program control; do
  settings "event_mode=0"
  start_app
  sleep 2
  measure "idle, nothing started" "$seconds" "<= 0.2/s"
  stop_app

  settings "event_mode=3"
  start_app
  sleep 2
  measure "Usage CPU & Network, not started" "$seconds" "<= 3/s, <= 0.1 %"
  stop_app

  countdown "10-minute countdown, window visible" "<= 2/s, <= 0.05 %" "event_time_full=0:0:10:0"
  countdown "10-minute countdown, hidden in the tray" "<= 1/s, <= 0.02 %" tray "event_time_full=0:0:10:0"
  countdown "last minute, notice window, no sound" "<= 4/s, <= 0.1 %" \
    "event_time_full=0:0:0:$((seconds + 8))" "acoustic_warning=false"
  countdown "last minute, warning sound (default)" "<= 20/s, <= 0.2 %" \
    "event_time_full=0:0:0:$((seconds + 8))"
done

echo "== delay from the deadline to PowerOff, ${runs} runs each"
for variant in program control; do
  for sound in on off; do
    for _ in $(seq 1 "$runs"); do
      # Four seconds ahead leaves time for the start; the chosen time is a whole second. The
      # warning sound plays from the start to the task, as the run is shorter than a minute.
      target=$(( ${EPOCHREALTIME%.*} + 4 ))
      settings "event_mode=2" "event_time=$(date -d "@$target" +%H:%M:%S)" "task_mode=1" \
        "acoustic_warning=$([ $sound = on ] && echo true || echo false)"
      before=$(poweroff_count)
      start_app -auto
      wait_poweroff "$before"
      at=$(poweroff_time)
      delays+=("$(awk -v a="$at" -v t="$target" 'BEGIN { printf "%.1f", (a - t) * 1000 }')")
      echo "  Time of day, sound $sound: deadline $(date -d "@$target" +%T), PowerOff at ${at}: ${delays[-1]} ms"
    done
    summary "Time of day, warning sound $sound [$variant]"
  done
done

variant=program
length=3
for _ in $(seq 1 "$runs"); do
  settings "event_mode=1" "event_time_full=0:0:0:$length" "task_mode=1"
  before=$(poweroff_count)
  start_app
  sleep 1
  eval "$(xdotool getwindowgeometry --shell "$window")"
  # The Start button sits at the bottom left of the window.
  xdotool mousemove $((X + 55)) $((Y + HEIGHT - 18))
  xdotool mousedown 1
  sleep 0.2
  # A button is clicked when the mouse button is released.
  sent_from=$EPOCHREALTIME
  xdotool mouseup 1
  sent=$EPOCHREALTIME
  wait_poweroff "$before"
  at=$(poweroff_time)
  delays+=("$(awk -v a="$at" -v s="$sent" -v l="$length" 'BEGIN { printf "%.1f", (a - s - l) * 1000 }')")
  echo "  Full Counter: release sent $(awk -v a="$sent_from" -v b="$sent" 'BEGIN { printf "%.1f", (b - a) * 1000 }') ms after xdotool began, PowerOff ${delays[-1]} ms after the deadline"
done
summary "Full Counter, warning sound on [program]"
