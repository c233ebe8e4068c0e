#!/usr/bin/env bash
# The Usage CPU & Network event while interfaces come and go, as on a container host: in a
# network namespace of its own the program watches the network with a two-second idle time.
# A veth pair is made and removed every 10 to 35 ms throughout. While a flood of datagrams fills
# the loopback link, the loopback's traffic still counts (no lock); once the flood stops but the
# churn goes on, no sample is complete, so the idle time never runs out (no lock); when the churn
# stops too, the session is locked after the idle time. Skipped where no namespace may be made.
set -euo pipefail
: "${VESPERON_BINARY:?}" "${VESPERON_TEST_TMP:?}" "${VESPERON_TEST_LOGIND_LOG:?}" "${DISPLAY:?}"

if [ -z "${VESPERON_E2E_NETNS:-}" ]; then
  if ! unshare --net true 2>/dev/null; then
    echo "SKIP: no network namespace may be made here (unshare --net needs CAP_SYS_ADMIN)"
    exit 77
  fi
  VESPERON_E2E_NETNS=1 exec unshare --net bash "$0" "$@"
fi
command -v ip >/dev/null || { echo "SKIP: ip (iproute2) is not installed"; exit 77; }
ip link set lo up
ip link add churn0 type veth peer name churn1 || {
  echo "SKIP: veth links cannot be made here"
  exit 77
}
ip link del churn0

source "$(dirname "$0")/e2e_common.sh"
app=$(portable_app 5)
# The processor level out of reach: only the network decides.
cat >"$app/Vesperon.ini" <<INI
[Settings]
first_start=false
auto_update=false
show_splashscreen=false
event_mode=3
task_mode=5
idle_time=2
threshold_cpu=99
threshold_net=25
bandwidth=2000
INI

export XDG_SESSION_ID=c7
dbus-send --system --print-reply --dest=org.freedesktop.login1 /org/freedesktop/login1 \
  org.freedesktop.DBus.Mock.AddSession string:c7 string:seat0 "uint32:$(id -u)" \
  "string:$(id -un)" boolean:true >/dev/null

churn=
flood=
pid=
log="$VESPERON_TEST_TMP/vesperon.log"
stop() { # pid variable names...
  local name
  for name in "$@"; do
    if [ -n "${!name}" ]; then
      kill "${!name}" 2>/dev/null || true
      wait "${!name}" 2>/dev/null || true
      printf -v "$name" ''
    fi
  done
}
fail() {
  echo "$*"
  cat "$log" 2>/dev/null || true
  stop churn flood pid
  exit 1
}
locked() { logind_asked 'Lock|LockSession'; }

bash -c 'while :; do
  ip link add churn0 type veth peer name churn1 2>/dev/null
  sleep 0.0$((RANDOM % 26 + 10))
  ip link del churn0 2>/dev/null
  sleep 0.0$((RANDOM % 26 + 10))
done' &
churn=$!
/usr/bin/python3 -c '
import socket
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
data = bytes(1400)
while True:
    s.sendto(data, ("127.0.0.1", 9))
' &
flood=$!

"$app/vesperon" -auto >"$log" 2>&1 &
pid=$!
up_unlocked() { kill -0 "$pid" 2>/dev/null && ! locked; }
holds_for 6 up_unlocked \
  || fail "ended, or locked while the loopback link was flooded and interfaces came and went"
stop flood

holds_for 5 up_unlocked \
  || fail "ended, or locked while interfaces came and went: samples across a change counted as quiet"
stop churn
quiet=$(date +%s.%N)

for _ in $(seq 1 200); do
  locked && break
  sleep 0.1
done
locked || fail "no lock 20 s after the churn stopped: $(cat "$VESPERON_TEST_LOGIND_LOG")"
waited=$(awk -v a="$quiet" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }')
awk -v w="$waited" 'BEGIN { exit w >= 2.0 ? 0 : 1 }' || fail "locked $waited s after the churn stopped, before the idle time"
echo "locked $waited s after the churn stopped"
stop pid
echo "1 passed, 0 failed"
