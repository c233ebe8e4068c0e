#!/usr/bin/env bash
# How long `vesperon --status` takes to answer from a running instance, as a script calling it
# in a loop sees it: the whole process, start to exit. Run inside
# tools/with-test-env.sh --x11 --bus --audio:
#   tools/bench-status.sh path/to/vesperon [calls]
# Fails when the median is 50 ms or more.
set -euo pipefail
binary=${1:?usage: $0 path/to/vesperon [calls]}
calls=${2:-200}
: "${VESPERON_TEST_TMP:?run inside tools/with-test-env.sh}"

app="$VESPERON_TEST_TMP/status"
mkdir -p "$app"
cp "$binary" "$app/vesperon"
plugins="${VESPERON_PLUGINS_DIR:-$(dirname "$binary")/plugins}"
[ -d "$plugins" ] && cp -r "$plugins" "$app/plugins"
cat >"$app/Vesperon.ini" <<INI
[Settings]
first_start=false
auto_update=false
show_splashscreen=false
INI
# Shutdown, not Lock: the fake logind knows no session of ours to lock, and an hour is never
# reached here.
"$app/vesperon" --in 1h --shutdown >"$VESPERON_TEST_TMP/status.log" 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
for _ in $(seq 1 300); do
  env -u DISPLAY "$app/vesperon" --status >/dev/null 2>&1 && break
  sleep 0.1
done
env -u DISPLAY "$app/vesperon" --status >/dev/null || { echo "no running instance answers"; cat "$VESPERON_TEST_TMP/status.log"; exit 1; }

times=()
for _ in $(seq 1 "$calls"); do
  start=$(date +%s%N)
  env -u DISPLAY "$app/vesperon" --status >/dev/null
  times+=($(( ($(date +%s%N) - start) / 1000 )))
done
sorted=$(printf '%s\n' "${times[@]}" | sort -n)
at() { sed -n "$(( ($1 * calls + 99) / 100 ))p" <<<"$sorted"; }
median=$(at 50)
printf 'vesperon --status, %d calls against a running instance (a countdown on):\n' "$calls"
printf '  median %d.%03d ms, 90th percentile %d.%03d ms, slowest %d.%03d ms\n' \
  $((median / 1000)) $((median % 1000)) $(( $(at 90) / 1000 )) $(( $(at 90) % 1000 )) \
  $(( $(at 100) / 1000 )) $(( $(at 100) % 1000 ))
[ "$median" -lt 50000 ] || { echo "FAIL: the median is not below 50 ms"; exit 1; }
