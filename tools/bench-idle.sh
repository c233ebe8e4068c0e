#!/usr/bin/env bash
# What the running program costs, measured from outside through /proc, and how late its task
# comes. Run inside tools/with-test-env.sh --x11 --bus --audio (`make bench-idle` does that; the
# sound goes to a file, so that the sound library starts as it does with a sound card):
#   tools/bench-idle.sh path/to/vesperon [seconds per measure, default 60] [delay runs, default 5]
#
# Costs: processor time (the per-thread run time of /proc/PID/task/*/schedstat, nanoseconds) and
# voluntary context switches (the times a thread went to sleep, that is one wake-up each), summed
# over all threads. The threads are sampled once a second; a thread that ends during a measure
# keeps what it had at its last sample, a thread born during it counts from zero.
#
# Delays: from the deadline to the PowerOff call in the fake logind's log (its time stamps are
# the wall clock, to the millisecond). For Time of day the deadline is the chosen clock time. For
# Full Counter it is the Start moment plus the length; the Start moment is taken from outside
# as the moment the release of the mouse button over the Start button has been sent to the X
# server (the time after xdotool returns; how long xdotool took is printed too, so the
# uncertainty shows).
set -euo pipefail
: "${VESPERON_TEST_TMP:?run me inside tools/with-test-env.sh --x11 --bus --audio}"
: "${VESPERON_TEST_LOGIND_LOG:?run me inside tools/with-test-env.sh --x11 --bus --audio}" "${DISPLAY:?}"

binary=$(readlink -f "${1:?usage: $0 path/to/vesperon [seconds] [runs]}")
seconds=${2:-60}
runs=${3:-5}
app="$VESPERON_TEST_TMP/bench-app"
mkdir -p "$app"
cp "$binary" "$app/vesperon"
# The sound library beside the program, as it is installed; without it a warning box would hold
# the start up.
if [ -d "$(dirname "$binary")/plugins" ]; then
  cp -r "$(dirname "$binary")/plugins" "$app/"
fi

# settings KEY=VALUE...: a fresh settings file for the next start. The warning sound is off so
# that the figures are those of the program, not of the sound output.
settings() {
  {
    echo "[Settings]"
    echo "first_start=false"
    echo "auto_update=false"
    echo "show_splashscreen=false"
    echo "acoustic_warning=false"
    printf '%s\n' "$@"
  } >"$app/Vesperon.ini"
}

pid=""
start_app() { # arguments for the program
  "$app/vesperon" "$@" >>"$VESPERON_TEST_TMP/bench-vesperon.log" 2>&1 &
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
trap stop_app EXIT

# measure LABEL SECONDS: costs of the running program over SECONDS.
measure() {
  local label=$1 span=$2
  declare -A first=() last=()
  local t0 t1 tid v r line
  sample() {
    local dir
    for dir in /proc/"$pid"/task/*; do
      tid=${dir##*/}
      v=$(awk '/^voluntary_ctxt_switches/{print $2}' "$dir/status" 2>/dev/null) || continue
      r=$(cut -d' ' -f1 "$dir/schedstat" 2>/dev/null) || continue
      [ -n "$v" ] && [ -n "$r" ] || continue
      last[$tid]="$v $r"
      # A thread born during the measure counts from zero.
      [ -n "${first[$tid]+x}" ] || first[$tid]="0 0"
    done
  }
  # The baseline: every thread alive now starts from its present values.
  for dir in /proc/"$pid"/task/*; do
    tid=${dir##*/}
    v=$(awk '/^voluntary_ctxt_switches/{print $2}' "$dir/status")
    r=$(cut -d' ' -f1 "$dir/schedstat")
    first[$tid]="$v $r"
    last[$tid]="$v $r"
  done
  local threads_before=${#first[@]}
  t0=$EPOCHREALTIME
  local end=$(( ${t0%.*} + span ))
  while [ "${EPOCHREALTIME%.*}" -lt "$end" ]; do
    sleep 1
    kill -0 "$pid" 2>/dev/null || { echo "$label: the program ended during the measure" >&2; return 1; }
    sample
  done
  t1=$EPOCHREALTIME
  local switches=0 runtime=0 a b breakdown=""
  for tid in "${!last[@]}"; do
    read -r a b <<<"${last[$tid]}"
    read -r v r <<<"${first[$tid]}"
    switches=$(( switches + a - v ))
    runtime=$(( runtime + b - r ))
    [ $(( a - v )) -eq 0 ] || breakdown+="$(cat /proc/"$pid"/task/"$tid"/comm 2>/dev/null || echo ended) $(( a - v )); "
  done
  local threads_after
  threads_after=$(ls /proc/"$pid"/task | wc -l)
  awk -v l="$label" -v s="$switches" -v ns="$runtime" -v t0="$t0" -v t1="$t1" \
      -v tb="$threads_before" -v ta="$threads_after" 'BEGIN {
    d = t1 - t0
    printf "%-22s %6.1f s  %8.2f wake-ups/s  %8.4f %% CPU  (%.1f ms CPU; threads %d -> %d)\n",
      l, d, s / d, ns / 1e9 / d * 100, ns / 1e6, tb, ta
  }'
  # Which threads woke up, for the curious.
  [ -z "$breakdown" ] || echo "    wake-ups by thread: $breakdown"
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
      printf "%-22s min %7.1f ms  median %7.1f ms  max %7.1f ms  early: %d of %d\n",
        l, d[1], m, d[NR], early, NR
    }'
  delays=()
}

echo "== costs over ${seconds} s each"
settings "event_mode=0"
start_app
sleep 2
measure "idle, Easy Counter" "$seconds"
stop_app

settings "event_mode=3"
start_app
sleep 2
measure "idle, Usage" "$seconds"
stop_app

# A countdown of the measured length plus a few seconds, measured from its start to shortly
# before its end (the last minute: notice window and balloon included).
settings "event_mode=1" "event_time_full=0:0:0:$((seconds + 3))" "task_mode=1" \
  "no_balloon_warning=false"
before=$(poweroff_count)
start_app -auto
measure "Full Counter countdown" "$seconds"
wait_poweroff "$before"

echo "== delay from the deadline to PowerOff, ${runs} runs each"
for _ in $(seq 1 "$runs"); do
  # Four seconds ahead leaves time for the start; the chosen time is a whole second.
  target=$(( ${EPOCHREALTIME%.*} + 4 ))
  settings "event_mode=2" "event_time=$(date -d "@$target" +%H:%M:%S)" "task_mode=1"
  before=$(poweroff_count)
  start_app -auto
  wait_poweroff "$before"
  at=$(poweroff_time)
  delays+=("$(awk -v a="$at" -v t="$target" 'BEGIN { printf "%.1f", (a - t) * 1000 }')")
  echo "  Time of day: deadline $(date -d "@$target" +%T), PowerOff at ${at}: ${delays[-1]} ms"
done
summary "Time of day"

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
summary "Full Counter"
