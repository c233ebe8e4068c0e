#!/usr/bin/env bash
# The test build of the program, checking silently at start-up against a server that never stops
# sending (endless chunks, a 10 GB Content-Length, an endless header line), ends the connection
# itself within seconds, long before the 30-second deadline; the server gets rid of a few
# megabytes at most, and the program's peak memory stays within 16 MiB of a run whose server
# answers normally. Prints the figures.
set -euo pipefail
: "${VESPERON_LOOPBACK_BINARY:?}" "${VESPERON_TEST_TMP:?}" "${DISPLAY:?}"

here="$(dirname "$0")"
source "$here/e2e_common.sh"
source "$here/e2e_update_common.sh"
VESPERON_BINARY="$VESPERON_LOOPBACK_BINARY"

pid=""
update_server_pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; [ -n "$update_server_pid" ] && kill "$update_server_pid" 2>/dev/null; true' EXIT

peak_kib() { awk '/^VmHWM:/ {print $2}' "/proc/$1/status"; }

# measure NAME ENDLESS: starts the program against a server of that kind; sets peak (KiB), sent
# (bytes, empty for a normal answer) and took (ms until the connection ended).
measure() {
  local name=$1 kind=$2 app server="$VESPERON_TEST_TMP/$1-server" log="$VESPERON_TEST_TMP/$1.log"
  app=$(portable_app 5)
  sed -i 's/^auto_update=false$/auto_update=true/' "$app/Vesperon.ini"
  echo "last_update_check=01.01.2009" >>"$app/Vesperon.ini"
  mkdir -p "$server"
  [ -n "$kind" ] && echo "$kind" >"$server/endless"
  start_update_server "$server" "version|$SAME_VERSION#"$'\n' || { echo "no update server"; exit 1; }
  local started
  started=$(date +%s%3N)
  "$app/vesperon" >"$log" 2>&1 &
  pid=$!
  local win
  win=$(wait_window "$TITLE") || { echo "FAIL $name: no main window"; cat "$log"; exit 1; }
  sent=""
  if [ -n "$kind" ]; then
    for _ in $(seq 1 200); do [ -s "$server/sent" ] && break; sleep 0.05; done
    [ -s "$server/sent" ] || { echo "FAIL $name: the connection still runs after 10 s"; exit 1; }
    sent=$(cat "$server/sent")
  else
    for _ in $(seq 1 100); do [ "$(update_requests "$server")" -ge 1 ] && break; sleep 0.05; done
  fi
  took=$(( $(date +%s%3N) - started ))
  sleep 0.5
  peak=$(peak_kib "$pid")
  close_by_close_box "$win" "$pid" || { echo "FAIL $name: $close_failure"; exit 1; }
  pid=""
  kill "$update_server_pid" 2>/dev/null || true
  wait "$update_server_pid" 2>/dev/null || true
  update_server_pid=""
  [ "$(update_requests "$server")" -eq 1 ] || { echo "FAIL $name: expected one request"; exit 1; }
  rm -rf "$app"
}

measure normal ""
baseline=$peak
echo "normal answer: peak ${baseline} KiB"
failed=0
for kind in chunks length header-line; do
  measure "$kind" "$kind"
  echo "endless $kind: server sent $sent bytes, connection ended ${took} ms after the start, peak ${peak} KiB"
  if [ "$sent" -gt $((16 * 1024 * 1024)) ]; then
    echo "FAIL $kind: the server got rid of $sent bytes"; failed=$((failed + 1))
  elif [ "$peak" -gt $((baseline + 16 * 1024)) ]; then
    echo "FAIL $kind: peak memory $peak KiB against $baseline KiB"; failed=$((failed + 1))
  fi
done
echo "$((3 - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
