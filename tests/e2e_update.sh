#!/usr/bin/env bash
# The test build of the program, started from a portable folder with "auto_update" on, asks the
# test's own update server on the loopback address at start-up, offers the newer version it
# announces, stores the day when the user answers "Maybe later..", and does not ask again on a
# second start the same day.
set -euo pipefail
: "${VESPERON_LOOPBACK_BINARY:?}" "${VESPERON_TEST_TMP:?}" "${DISPLAY:?}"

here="$(dirname "$0")"
source "$here/e2e_common.sh"
VESPERON_BINARY="$VESPERON_LOOPBACK_BINARY"
app=$(portable_app 5)
sed -i 's/^auto_update=false$/auto_update=true/' "$app/Vesperon.ini"
echo "last_update_check=01.01.2009" >>"$app/Vesperon.ini"

server_dir="$VESPERON_TEST_TMP/update-server"
mkdir -p "$server_dir"
printf 'version|1.2.0.1#\nchanges|Faster start#\nprevious|Smaller window#\nurl|https://vesperon.example.org/download#\n' \
  >"$server_dir/reply"
/usr/bin/python3 "$here/support/update_server.py" "$server_dir" &
server_pid=$!
pid=""
log="$VESPERON_TEST_TMP/vesperon.log"
fail() {
  echo "$*"
  cat "$log" 2>/dev/null || true
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  kill "$server_pid" 2>/dev/null || true
  exit 1
}
for _ in $(seq 1 100); do
  [ -s "$server_dir/port" ] && break
  sleep 0.05
done
[ -s "$server_dir/port" ] || fail "the update server did not start"
export VESPERON_TEST_UPDATE_URL="http://127.0.0.1:$(cat "$server_dir/port")"

requests() { [ -f "$server_dir/requests" ] && wc -l <"$server_dir/requests" || echo 0; }

close_main_window() {
  local win
  win=$(xdotool search --sync --onlyvisible --name '^Vesperon 1\.2\.0$' | head -n1)
  eval "$(xdotool getwindowgeometry --shell "$win")"
  xdotool mousemove $((X + WIDTH - 18)) $((Y + 14)) click 1
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "the close box did not close the window"
  wait "$pid" || fail "vesperon exited with an error"
  pid=""
}

# First start: one request, the offer, "Maybe later.." by the Escape key.
"$app/vesperon" >"$log" 2>&1 &
pid=$!
box=""
for _ in $(seq 1 200); do
  box=$(xdotool search --onlyvisible --name '^Good News!$' 2>/dev/null | head -n1 || true)
  [ -n "$box" ] && break
  sleep 0.1
done
[ -n "$box" ] || fail "no offer of the newer version; requests: $(cat "$server_dir/requests" 2>/dev/null)"
[ "$(requests)" -eq 1 ] || fail "expected one request: $(cat "$server_dir/requests")"
grep -q -E '^POST /latest\.php\?id=vesperon&version=1200&lang=[0-9]+ HTTP/1\.1$' "$server_dir/requests" \
  || fail "unexpected request: $(cat "$server_dir/requests")"
xdotool windowactivate --sync "$box" key Escape
for _ in $(seq 1 50); do
  xdotool search --onlyvisible --name '^Good News!$' >/dev/null 2>&1 || break
  sleep 0.1
done
xdotool search --onlyvisible --name '^Good News!$' >/dev/null 2>&1 && fail "the offer did not close"
close_main_window
today=$(date +%d.%m.%Y)
grep -q "^last_update_check=$today\$" "$app/Vesperon.ini" || fail "day not stored: $(cat "$app/Vesperon.ini")"

# Second start the same day: no request at all.
"$app/vesperon" >"$log" 2>&1 &
pid=$!
xdotool search --sync --onlyvisible --name '^Vesperon 1\.2\.0$' >/dev/null
sleep 1
[ "$(requests)" -eq 1 ] || fail "asked again the same day: $(cat "$server_dir/requests")"
close_main_window

kill "$server_pid" 2>/dev/null || true
wait "$server_pid" 2>/dev/null || true
echo "1 passed, 0 failed"
