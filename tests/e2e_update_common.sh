# Shared by the end-to-end scripts of the update check; sourced, not run.

# start_update_server FOLDER REPLY: the stand-in update server on a free loopback port, answering
# every request with REPLY and logging each request line to FOLDER/requests. Sets
# update_server_pid and exports VESPERON_TEST_UPDATE_URL.
start_update_server() {
  mkdir -p "$1"
  printf '%s' "$2" >"$1/reply"
  /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/support/update_server.py" "$1" &
  update_server_pid=$!
  local tries
  for tries in $(seq 1 100); do
    [ -s "$1/port" ] && break
    sleep 0.05
  done
  [ -s "$1/port" ] || return 1
  export VESPERON_TEST_UPDATE_URL="http://127.0.0.1:$(cat "$1/port")"
}

# update_requests FOLDER: how many requests the server has had.
update_requests() {
  if [ -f "$1/requests" ]; then wc -l <"$1/requests"; else echo 0; fi
}

# wait_window TITLE [SECONDS]: the id of a visible window with exactly that title, once there.
wait_window() {
  local win="" tries
  for tries in $(seq 1 $(( ${2:-20} * 10 ))); do
    win=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1 || true)
    [ -n "$win" ] && { echo "$win"; return 0; }
    sleep 0.1
  done
  return 1
}

# wait_window_gone TITLE: true once no visible window has that title (5 s at most).
wait_window_gone() {
  local tries
  for tries in $(seq 1 50); do
    xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}
