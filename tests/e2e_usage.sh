#!/usr/bin/env bash
# The Usage CPU & Network event through the built program, on the machine's real load: started
# with "-auto" and a two-second idle time, it does not lock the session while busy loops keep
# every processor busy, nor while a flood of datagrams fills the loopback link, and locks it
# through (fake) logind once both are quiet for the idle time. The program runs in a network
# namespace of its own, so only the test's traffic counts; without the right to make one the
# network phase is skipped.
set -euo pipefail
: "${VESPERON_BINARY:?}" "${VESPERON_TEST_TMP:?}" "${VESPERON_TEST_LOGIND_LOG:?}" "${DISPLAY:?}"

if [ -z "${VESPERON_E2E_NETNS:-}" ] && unshare --net true 2>/dev/null; then
  VESPERON_E2E_NETNS=1 exec unshare --net bash "$0" "$@"
fi
network=0
if [ -n "${VESPERON_E2E_NETNS:-}" ]; then
  ip link set lo up
  network=1
fi

source "$(dirname "$0")/e2e_common.sh"
app=$(portable_app 5)
# A 97 % level: only our busy loops are sure to pass it on a machine that runs other work.
cat >"$app/Vesperon.ini" <<INI
[Settings]
first_start=false
auto_update=false
show_splashscreen=false
event_mode=3
task_mode=5
idle_time=2
threshold_cpu=97
threshold_net=25
bandwidth=2000
INI
if [ $network -eq 0 ]; then
  echo "no network namespace: the network phase is skipped, the network level set out of reach"
  sed -i 's/^threshold_net=.*/threshold_net=100/' "$app/Vesperon.ini"
fi

export XDG_SESSION_ID=c7
dbus-send --system --print-reply --dest=org.freedesktop.login1 /org/freedesktop/login1 \
  org.freedesktop.DBus.Mock.AddSession string:c7 string:seat0 "uint32:$(id -u)" \
  "string:$(id -un)" boolean:true >/dev/null

helpers=()
stop_helpers() {
  local p
  for p in "${helpers[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${helpers[@]}"; do wait "$p" 2>/dev/null || true; done
  helpers=()
}
log="$VESPERON_TEST_TMP/vesperon.log"
pid=
fail() {
  echo "$*"
  cat "$log" 2>/dev/null || true
  stop_helpers
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  exit 1
}
locked() { logind_asked 'Lock|LockSession'; }

# Phase 1: every processor busy from before the start.
for _ in $(seq "$(nproc)"); do
  bash -c 'while :; do :; done' &
  helpers+=($!)
done
"$app/vesperon" -auto >"$log" 2>&1 &
pid=$!
up_unlocked() { kill -0 "$pid" 2>/dev/null && ! locked; }
holds_for 5 up_unlocked || fail "ended, or locked while every processor was busy"
# The load falls with the kill, not once the helpers are reaped: the wait for the lock is
# counted from before it.
quiet=$(date +%s.%N)
stop_helpers

# Phase 2: processors quiet, the loopback link flooded.
if [ $network -eq 1 ]; then
  /usr/bin/python3 -c '
import socket
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
data = bytes(1400)
while True:
    s.sendto(data, ("127.0.0.1", 9))
' &
  helpers+=($!)
  holds_for 5 up_unlocked || fail "ended, or locked while the network was busy"
  quiet=$(date +%s.%N)
  stop_helpers
fi

# Phase 3: all quiet; the lock comes after the idle time, not before. The machine may be busy
# with other work, so the test measures its load as the program does, over each second: a
# program that stays unlocked through six such seconds well below the level has failed; a
# machine that never gets there leaves the question open. "Well below" (90 % for the level of
# 97 %): the program's seconds do not begin with the test's, and on a machine loaded up to the
# level a second of its own that straddles two of the test's may still pass it.
previous_busy=0 previous_total=0 quiet_seconds=0
for tick in $(seq 1 90); do
  locked && break
  read -r _ user nice system idle iowait irq softirq steal _ </proc/stat
  busy=$((user + nice + system + irq + softirq + steal))
  total=$((busy + idle + iowait))
  if [ "$previous_total" -gt 0 ] && [ "$total" -gt "$previous_total" ]; then
    if [ $(((busy - previous_busy) * 100 / (total - previous_total))) -lt 90 ]; then
      quiet_seconds=$((quiet_seconds + 1))
    else
      quiet_seconds=0
    fi
  fi
  previous_busy=$busy previous_total=$total
  [ $quiet_seconds -ge 6 ] && break
  # Ten looks a second for the lock, one load sample.
  for _ in $(seq 10); do
    locked && break
    sleep 0.1
  done
done
if ! locked; then
  [ $quiet_seconds -ge 6 ] && fail "no lock after six quiet seconds: $(cat "$VESPERON_TEST_LOGIND_LOG")"
  echo "the machine never stayed well below the level for six seconds; the quiet half is not decided"
  stop_helpers
  kill "$pid" 2>/dev/null || true
  exit 77
fi
waited=$(awk -v a="$quiet" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }')
awk -v w="$waited" 'BEGIN { exit w >= 2.0 ? 0 : 1 }' || fail "locked $waited s after the load fell, before the idle time"
! logind_asked 'PowerOff|Reboot|Terminate|TerminateSession|Suspend|Hibernate' \
  || fail "unexpected request: $(cat "$VESPERON_TEST_LOGIND_LOG")"
echo "locked $waited s after the load fell"

kill "$pid"
wait "$pid" 2>/dev/null || true
echo "1 passed, 0 failed"
