#!/usr/bin/env bash
# "-auto" comes before the update check: with "auto_update" on and a server announcing a newer
# version (or sending a reply without a proper version), the test build of the program still
# counts its two seconds down and shuts down through (fake) logind by itself, nobody answering
# any box; the offer stood on its own beside the window meanwhile, and the day is stored. A first
# start of that kind, which skips the first-start questions, makes no connection at all.
set -euo pipefail
: "${VESPERON_LOOPBACK_BINARY:?}" "${VESPERON_TEST_TMP:?}" "${VESPERON_TEST_LOGIND_LOG:?}" "${DISPLAY:?}"

here="$(dirname "$0")"
source "$here/e2e_common.sh"
source "$here/e2e_update_common.sh"
VESPERON_BINARY="$VESPERON_LOOPBACK_BINARY"

update_server_pid=""
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; [ -n "$update_server_pid" ] && kill "$update_server_pid" 2>/dev/null; true' EXIT

# run_case NAME REPLY BOX
run_case() {
  local name=$1 reply=$2 box=$3 app status=0 seen="" log="$VESPERON_TEST_TMP/$1.log"
  local server="$VESPERON_TEST_TMP/$name-server"
  app=$(portable_app 1)
  sed -i 's/^auto_update=false$/auto_update=true/' "$app/Vesperon.ini"
  echo "last_update_check=01.01.2009" >>"$app/Vesperon.ini"
  : >"$VESPERON_TEST_LOGIND_LOG"
  start_update_server "$server" "$reply" || { echo "FAIL $name: no update server"; return 1; }

  "$app/vesperon" -auto >"$log" 2>&1 &
  pid=$!
  # The box shows while the run goes on; nobody answers it.
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    if xdotool search --onlyvisible --name "^$box\$" >/dev/null 2>&1; then seen=yes; break; fi
    sleep 0.05
  done
  wait_exit "$pid" 30 || status=$?
  pid=""
  kill "$update_server_pid" 2>/dev/null || true
  wait "$update_server_pid" 2>/dev/null || true
  update_server_pid=""
  if [ "$status" -ne 0 ]; then
    echo "FAIL $name: vesperon exited with $status (124: still waiting)"; cat "$log"; return 1
  fi
  grep -q 'PowerOff True' "$VESPERON_TEST_LOGIND_LOG" \
    || { echo "FAIL $name: no PowerOff request:"; cat "$VESPERON_TEST_LOGIND_LOG"; return 1; }
  [ "$(update_requests "$server")" -eq 1 ] || { echo "FAIL $name: expected one update request"; return 1; }
  [ "$seen" = yes ] || { echo "FAIL $name: the box \"$box\" never showed"; return 1; }
  grep -q "^last_update_check=$(date +%d.%m.%Y)\$" "$app/Vesperon.ini" \
    || { echo "FAIL $name: day not stored:"; cat "$app/Vesperon.ini"; return 1; }
  rm -rf "$app"
  echo "PASS $name"
}

# no_consent NAME ARGUMENTS...: a first start that skips the first-start questions (unattended)
# runs its task, and the update server, whom the user was never asked about, hears nothing.
no_consent() {
  local name=$1 app status=0 log="$VESPERON_TEST_TMP/$1.log"
  shift
  local server="$VESPERON_TEST_TMP/$name-server"
  app=$(portable_app 1)
  sed -i '/^first_start=/d; /^auto_update=/d' "$app/Vesperon.ini"
  echo "last_update_check=01.01.2009" >>"$app/Vesperon.ini"
  : >"$VESPERON_TEST_LOGIND_LOG"
  start_update_server "$server" "version|$NEWER_VERSION#"$'\n' || { echo "FAIL $name: no update server"; return 1; }
  "$app/vesperon" "$@" >"$log" 2>&1 &
  pid=$!
  wait_exit "$pid" 30 || status=$?
  pid=""
  kill "$update_server_pid" 2>/dev/null || true
  wait "$update_server_pid" 2>/dev/null || true
  update_server_pid=""
  if [ "$status" -ne 0 ]; then
    echo "FAIL $name: vesperon exited with $status (124: still waiting)"; cat "$log"; return 1
  fi
  grep -q 'PowerOff True' "$VESPERON_TEST_LOGIND_LOG" \
    || { echo "FAIL $name: no PowerOff request:"; cat "$VESPERON_TEST_LOGIND_LOG"; return 1; }
  [ "$(update_requests "$server")" -eq 0 ] \
    || { echo "FAIL $name: the update server was asked before the user was"; return 1; }
  grep -q '^first_start=false' "$app/Vesperon.ini" \
    && { echo "FAIL $name: the questions will not come again:"; cat "$app/Vesperon.ini"; return 1; }
  rm -rf "$app"
  echo "PASS $name"
}

failed=0
no_consent first-auto -auto || failed=$((failed + 1))
no_consent first-command-line --in 2 --shutdown || failed=$((failed + 1))
run_case newer "version|$NEWER_VERSION#"$'\nchanges|Faster start#\nurl|https://vesperon.example.org/download#\n' \
  'Good News!' || failed=$((failed + 1))
run_case bad-version $'version|1.10.0.0#\n' 'Software-Update' || failed=$((failed + 1))
echo "$((4 - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
