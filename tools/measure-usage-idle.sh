#!/usr/bin/env bash
# Processor time of the program left alone in the Usage CPU & Network event for a minute,
# measured from outside through /proc/PID/stat. Run inside tools/with-test-env.sh --x11 --bus --audio
# (without a sound output the program would wait in its warning box):
#   tools/measure-usage-idle.sh path/to/vesperon [seconds]
# Fails when the program used 0.1 % of one processor or more.
set -euo pipefail
binary=${1:?usage: $0 path/to/vesperon [seconds]}
seconds=${2:-60}
: "${VESPERON_TEST_TMP:?run inside tools/with-test-env.sh}"

app="$VESPERON_TEST_TMP/idle"
mkdir -p "$app"
cp "$binary" "$app/vesperon"
# With its sound library beside it, as installed; without, a warning box would stop the start.
plugins="${VESPERON_PLUGINS_DIR:-$(dirname "$binary")/plugins}"
[ -d "$plugins" ] && cp -r "$plugins" "$app/plugins"
cat >"$app/Vesperon.ini" <<INI
[Settings]
first_start=false
auto_update=false
show_splashscreen=false
event_mode=3
INI
"$app/vesperon" >"$VESPERON_TEST_TMP/idle.log" 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

# utime + stime in clock ticks; the name field may hold spaces, so count from its end.
cpu_ticks() { sed 's/.*) //' "/proc/$pid/stat" | awk '{print $12 + $13}'; }

sleep 5 # start-up is not what is measured
kill -0 "$pid" 2>/dev/null || { echo "vesperon did not stay up"; cat "$VESPERON_TEST_TMP/idle.log"; exit 1; }
before=$(cpu_ticks)
start=$(date +%s.%N)
sleep "$seconds"
after=$(cpu_ticks)
end=$(date +%s.%N)
hz=$(getconf CLK_TCK)
awk -v t="$((after - before))" -v hz="$hz" -v s="$start" -v e="$end" 'BEGIN {
  used = t / hz; wall = e - s; share = 100 * used / wall
  printf "Usage mode, idle: %.2f s of processor time in %.1f s: %.3f %% of one processor\n", used, wall, share
  exit share < 0.1 ? 0 : 1
}'
