#!/usr/bin/env bash
# What the running program costs, measured from outside through /proc, beside the peer users
# would pick instead (KShutdown, where it is installed), and how late its task comes. Run inside
# tools/with-test-env.sh --x11 --bus (`make bench-idle` does that): a display with a tray, a live
# private session bus and a fake logind; the sound goes to a private PulseAudio server with a
# null sink where one can be started (else SDL's file output), so that the sound library starts
# as it does with a sound card. About eight minutes.
#   tools/bench-idle.sh path/to/vesperon [seconds per measure, default 30] [delay runs, default 3]
# BENCH_CONTROL=1 adds the same program with the old fixed 100 ms tick (VESPERON_CONTROL_TICK=1,
# read only here) as a third column; BENCH_PEER=0 leaves the peer out; BENCH_ONLY=VARIANT
# measures one of them alone.
#
# The settings are the defaults (the warning sound on) unless a line says otherwise.
#
# Costs: processor time (the per-thread run time of /proc/PID/task/*/schedstat, nanoseconds) and
# voluntary context switches (the times a thread went to sleep, that is one wake-up each), in
# all and per thread name. The threads are sampled once a second; a thread that ends during a
# measure keeps what it had at its last sample, a thread born during it counts from zero.
#
# Memory: /proc/PID/smaps_rollup three seconds after the window is up (RSS, PSS, anonymous).
# Start: from the fork to the window being mapped, polled every 5 ms through xdotool, and the
# processor time the program had used by then (the splash screen off, as in the defaults of
# this file). The peer shows a window only with a task, so it is started with one.
#
# Delays: from the deadline to the PowerOff call in the fake logind's log (its time stamps are
# the wall clock, to the millisecond); the deadline is a Time of day's chosen clock time.
set -euo pipefail
: "${VESPERON_TEST_TMP:?run me inside tools/with-test-env.sh --x11 --bus}"
: "${VESPERON_TEST_LOGIND_LOG:?run me inside tools/with-test-env.sh --x11 --bus}" "${DISPLAY:?}"

binary=$(readlink -f "${1:?usage: $0 path/to/vesperon [seconds] [runs]}")
seconds=${2:-30}
runs=${3:-3}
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

variants=(program)
peer=""
if [ "${BENCH_PEER:-1}" != 0 ] && command -v kshutdown >/dev/null; then
  peer=$(command -v kshutdown)
  variants+=(peer)
fi
[ "${BENCH_CONTROL:-0}" = 1 ] && variants+=(control)
# BENCH_ONLY=peer (or program, control) measures that one alone.
[ -n "${BENCH_ONLY:-}" ] && variants=("$BENCH_ONLY")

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
  output="PulseAudio (private server, null sink at 44.1 kHz)"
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

variant=program
pid=""
window=""
# The peer's window with a task is named after it ("Shut Down - Remaining time: …"); without
# one, only its hidden window ("KShutdown") is there.
window_pattern() { [ "$variant" = peer ] && echo 'Remaining time' || echo '^Vesperon 1'; }
# Each start of the peer begins from its defaults, as each of Vesperon's does: it would
# otherwise remember, say, that it was last left in the tray.
peer_config() { mktemp -d "$VESPERON_TEST_TMP/peer-config.XXXXXX"; }
# The peer shows its window only with a task: it is started with a ten-minute countdown there.
start_arguments() { [ "$variant" = peer ] && echo "--shutdown 10m"; return 0; }
# start_app ARGUMENTS...: the program of the variant, until its window shows; for the peer the
# arguments are its own.
start_app() {
  local log="$VESPERON_TEST_TMP/bench-$variant.log"
  case $variant in
    program) "$app/vesperon" "$@" >>"$log" 2>&1 & ;;
    control) VESPERON_CONTROL_TICK=1 "$app/vesperon" "$@" >>"$log" 2>&1 & ;;
    peer) XDG_CONFIG_HOME=$(peer_config) "$peer" "$@" >>"$log" 2>&1 & ;;
  esac
  pid=$!
  # The peer started without a task sits in the tray, its window unmapped.
  if [ "$variant" = peer ] && [ $# -eq 0 ]; then
    window=$(xdotool search --sync --name 'KShutdown$' | head -n1)
  else
    window=$(xdotool search --sync --onlyvisible --name "$(window_pattern)" | head -n1)
  fi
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

# to_tray: Vesperon's own minimise button (left of the close box at the top right) hides it
# into the tray; the peer goes there when its window is closed.
to_tray() {
  if [ "$variant" = peer ]; then
    xdotool windowclose "$window"
  else
    eval "$(xdotool getwindowgeometry --shell "$window")"
    xdotool mousemove $((X + WIDTH - 3 - 35 - 17)) $((Y + 14)) click 1
  fi
  sleep 1
  if xdotool search --onlyvisible --name "$(window_pattern)" >/dev/null 2>&1; then
    echo "    (the window did not go to the tray)"
  fi
  return 0
}

# Results by "case|variant": "wake-ups/s cpu%".
declare -A results=()
cases=()
note_case() { [[ " ${cases[*]} " == *" $1 "* ]] || cases+=("$1"); }

# measure CASE SECONDS TARGET: costs of the running program over SECONDS, in all and per thread
# name, with the target to compare.
measure() {
  local label=$1 span=$2 target=$3
  declare -A first=() last=() names=()
  local t0 t1 tid v r dir line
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
  local end=$((${t0%.*} + span))
  while [ "${EPOCHREALTIME%.*}" -lt "$end" ]; do
    sleep 1
    kill -0 "$pid" 2>/dev/null || { echo "$label [$variant]: the program ended during the measure" >&2; return 0; }
    sample
  done
  t1=$EPOCHREALTIME
  line=$({
    for tid in "${!last[@]}"; do
      read -r a b <<<"${last[$tid]}"
      read -r v r <<<"${first[$tid]}"
      echo "${names[$tid]// /_} $((a - v)) $((b - r))"
    done
  } | awk -v l="$label [$variant]" -v t0="$t0" -v t1="$t1" -v target="$target" '
    { s[$1] += $2; ns[$1] += $3; S += $2; NS += $3 }
    END {
      d = t1 - t0
      printf "%.3f %.4f\n", S / d, NS / 1e9 / d * 100
      printf "%-48s %7.2f wake-ups/s %8.4f %% CPU   (target %s)\n", l, S / d, NS / 1e9 / d * 100, target
      line = "      by thread:"
      for (n in s) if (s[n] > 0 || ns[n] > 0)
        line = line sprintf(" %s %.2f/s %.4f%%;", n, s[n] / d, ns[n] / 1e9 / d * 100)
      print line
    }')
  results["$label|$variant"]=$(head -n1 <<<"$line")
  note_case "$label"
  tail -n +2 <<<"$line"
}

# run_case CASE TARGET [tray] [wait SECONDS] -- VESPERON_SETTINGS... -- PEER_ARGUMENTS...: one
# case for the variant in use; Vesperon is started with -auto and the settings given.
run_case() {
  local label=$1 target=$2 tray=no delay=2
  shift 2
  if [ "${1:-}" = tray ]; then tray=yes; shift; fi
  if [ "${1:-}" = wait ]; then delay=$2; shift 2; fi
  [ "$1" = -- ] && shift
  local own=()
  while [ $# -gt 0 ] && [ "$1" != -- ]; do own+=("$1"); shift; done
  [ "${1:-}" = -- ] && shift
  if [ "$variant" = peer ]; then
    start_app "$@"
  else
    settings "${own[@]}"
    start_app -auto
  fi
  [ $tray = no ] || to_tray
  # Measured once the start and the first paint are over; the peer's last minute comes later.
  if [ "$variant" = peer ]; then sleep "$delay"; else sleep 2; fi
  measure "$label" "$seconds" "$target"
  stop_app
}

echo "== environment: X11 (Xvfb, openbox, tint2 tray), private session bus, fake logind; sound: $output"
echo "   load: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors"
echo "   peer: ${peer:-not installed}$([ -n "$peer" ] && dpkg-query -W -f=' ${Version}' kshutdown 2>/dev/null)"
echo "== costs over ${seconds} s each"

for variant in "${variants[@]}"; do
  if [ "$variant" = peer ]; then
    start_app
  else
    settings "event_mode=0"
    start_app
  fi
  sleep 2
  measure "idle, nothing started" "$seconds" "<= 0.2/s"
  stop_app

  run_case "10-minute countdown, window visible" "<= 2/s, <= 0.05 %" \
    -- event_mode=1 task_mode=1 event_time_full=0:0:10:0 -- --shutdown 10m
  run_case "10-minute countdown, hidden in the tray" "<= 0.2/s" tray \
    -- event_mode=1 task_mode=1 event_time_full=0:0:10:0 -- --shutdown 10m
  # The peer counts whole minutes: its last minute is a one-minute run, measured from its 8th s.
  run_case "last minute, warning sound off" "<= 0.07 %" wait 8 \
    -- event_mode=1 task_mode=1 "event_time_full=0:0:0:$((seconds + 10))" acoustic_warning=false \
    -- --shutdown 1m
  run_case "last minute, warning sound (default)" "<= 8/s, <= 0.15 %" wait 8 \
    -- event_mode=1 task_mode=1 "event_time_full=0:0:0:$((seconds + 10))" -- --shutdown 1m
done

echo "== memory three seconds after the start, and the start itself (splash screen off)"
declare -A memory=() startup=()
for variant in "${variants[@]}"; do
  [ "$variant" = control ] && continue
  settings "event_mode=0"
  starts=()
  for _ in $(seq 1 "$runs"); do
    from=$EPOCHREALTIME
    if [ "$variant" = peer ]; then
      # shellcheck disable=SC2046
      XDG_CONFIG_HOME=$(peer_config) "$peer" $(start_arguments) >>"$VESPERON_TEST_TMP/bench-peer.log" 2>&1 &
    else
      "$app/vesperon" >>"$VESPERON_TEST_TMP/bench-program.log" 2>&1 &
    fi
    pid=$!
    until xdotool search --onlyvisible --name "$(window_pattern)" >/dev/null 2>&1; do
      sleep 0.005
      kill -0 "$pid" 2>/dev/null || break
    done
    mapped=$EPOCHREALTIME
    cpu=0
    for t in /proc/"$pid"/task/*/schedstat; do cpu=$((cpu + $(cut -d' ' -f1 "$t" 2>/dev/null || echo 0))); done
    starts+=("$(awk -v a="$from" -v b="$mapped" -v c="$cpu" 'BEGIN { printf "%.1f %.1f", (b - a) * 1000, c / 1e6 }')")
    sleep 3
    memory[$variant]=$(awk '/^Rss:/ { r = $2 } /^Pss:/ { p = $2 } /^Anonymous:/ { a = $2 }
      END { printf "%.1f %.1f %.1f", r / 1024, p / 1024, a / 1024 }' /proc/"$pid"/smaps_rollup)
    stop_app
  done
  startup[$variant]=$(printf '%s\n' "${starts[@]}" | sort -n | awk '{ m[NR] = $1; c[NR] = $2 }
    END { i = int((NR + 1) / 2); printf "%.1f %.1f", m[i], c[i] }')
  read -r rss pss anon <<<"${memory[$variant]}"
  read -r ms cpu <<<"${startup[$variant]}"
  printf '%-48s RSS %6.1f MB  PSS %5.1f MB  anonymous %5.1f MB   (target RSS <= 30, PSS <= 8)\n' \
    "memory after start [$variant]" "$rss" "$pss" "$anon"
  printf '%-48s %7.1f ms, CPU %5.1f ms (median of %d)   (target <= 150 ms, CPU <= 40 ms)\n' \
    "exec -> window mapped [$variant]" "$ms" "$cpu" "$runs"
done

delays=()
# summary LABEL: minimum, median and maximum of the delays collected, in ms.
summary() {
  printf '%s\n' "${delays[@]}" | sort -n | awk -v l="$1" '{ d[NR] = $1 }
    END {
      early = 0
      for (i = 1; i <= NR; i++) if (d[i] < 0) early++
      m = (NR % 2) ? d[(NR + 1) / 2] : (d[NR / 2] + d[NR / 2 + 1]) / 2
      printf "%-48s min %7.1f ms  median %7.1f ms  max %7.1f ms  early: %d of %d  (target: median <= 20 ms, never early)\n",
        l, d[1], m, d[NR], early, NR
    }'
  delays=()
}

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

echo "== delay from the deadline to PowerOff, ${runs} runs each"
for variant in "${variants[@]}"; do
  # The peer takes clock times to the minute only: a run would wait up to a minute each.
  [ "$variant" = peer ] && continue
  for sound in on off; do
    for _ in $(seq 1 "$runs"); do
      # Four seconds ahead leaves time for the start; the chosen time is a whole second. The
      # warning sound plays from the start to the task, as the run is shorter than a minute.
      target=$((${EPOCHREALTIME%.*} + 4))
      settings "event_mode=2" "event_time=$(date -d "@$target" +%H:%M:%S)" "task_mode=1" \
        "acoustic_warning=$([ $sound = on ] && echo true || echo false)"
      before=$(poweroff_count)
      start_app -auto
      wait_poweroff "$before"
      at=$(poweroff_time)
      delays+=("$(awk -v a="$at" -v t="$target" 'BEGIN { printf "%.1f", (a - t) * 1000 }')")
    done
    summary "Time of day, warning sound $sound [$variant]"
  done
done

echo "== side by side (wake-ups/s, % CPU of one processor; ratio = Vesperon / peer)"
for label in "${cases[@]}"; do
  own=${results["$label|program"]:-}
  other=${results["$label|peer"]:-}
  if [ -n "$other" ]; then
    awk -v l="$label" -v a="$own" -v b="$other" 'BEGIN {
      split(a, x, " "); split(b, y, " ")
      r1 = y[1] > 0 ? sprintf("%.2f", x[1] / y[1]) : "-"
      r2 = y[2] > 0 ? sprintf("%.2f", x[2] / y[2]) : "-"
      printf "%-40s %6.2f/s %7.4f %%  | peer %6.2f/s %7.4f %%  | ratio %s / %s\n", l, x[1], x[2], y[1], y[2], r1, r2
    }'
  else
    awk -v l="$label" -v a="$own" 'BEGIN { split(a, x, " "); printf "%-40s %6.2f/s %7.4f %%\n", l, x[1], x[2] }'
  fi
done
if [ -n "${memory[peer]:-}" ] && [ -n "${memory[program]:-}" ]; then
  awk -v l="memory after start: RSS / PSS / anonymous" -v a="${memory[program]}" -v b="${memory[peer]}" 'BEGIN {
    split(a, x, " "); split(b, y, " ")
    printf "%-40s %.1f / %.1f / %.1f MB | peer %.1f / %.1f / %.1f MB | ratio %.2f / %.2f / %.2f\n", l,
      x[1], x[2], x[3], y[1], y[2], y[3], x[1] / y[1], x[2] / y[2], x[3] / y[3] }'
  awk -v l="exec -> window mapped; CPU until then" -v a="${startup[program]}" -v b="${startup[peer]}" 'BEGIN {
    split(a, x, " "); split(b, y, " ")
    printf "%-40s %.0f ms; %.0f ms | peer %.0f ms; %.0f ms | ratio %.2f; %.2f\n", l,
      x[1], x[2], y[1], y[2], x[1] / y[1], x[2] / y[2] }'
fi
