#!/usr/bin/env bash
# Records link-dump.bin: the kernel's answer to one RTM_GETLINK dump in a network namespace of
# known interfaces and traffic, and prints the counters that tst_linuxmeters expects. Needs root.
set -euo pipefail
out="$(cd "$(dirname "$0")" && pwd)/link-dump.bin"
ns="vesperon-fixture-$$"
ip netns add "$ns"
trap 'ip netns del "$ns"' EXIT
run() { ip netns exec "$ns" "$@"; }
# No router solicitations or address checks: the counters must stay as the script leaves them.
run sysctl -qw net.ipv6.conf.all.disable_ipv6=1 net.ipv6.conf.default.disable_ipv6=1
run ip link set lo up
run ip link add va type veth peer name vb
run ip link add vc type veth peer name vd
# vc repeats va's address, as a bridge repeats its port's; vd has the address of the key example.
run ip link set va address 02:00:00:00:00:01
run ip link set vb address 02:00:00:00:00:02
run ip link set vc address 02:00:00:00:00:01
run ip link set vd address 00:1b:fc:0a:2f:11
for l in va vb vc vd; do run ip link set "$l" up; done
run /usr/bin/python3 - <<'PY'
import socket, time
s = socket.socket(socket.AF_PACKET, socket.SOCK_RAW)
s.bind(("va", 0))
frame = bytes.fromhex("020000000002" "020000000001" "88b5") + bytes(86)
for _ in range(3):
    s.send(frame)
u = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
u.sendto(bytes(1000), ("127.0.0.1", 9))
time.sleep(0.2)
PY
run /usr/bin/python3 - "$out" <<'PY'
import socket, struct, sys
s = socket.socket(socket.AF_NETLINK, socket.SOCK_RAW, 0)
RTM_GETLINK, NLM_F_REQUEST, NLM_F_DUMP = 18, 1, 0x300
s.send(struct.pack("=IHHII", 32, RTM_GETLINK, NLM_F_REQUEST | NLM_F_DUMP, 7, 0) + bytes(16))
data = b""
while True:
    chunk = s.recv(65536)
    data += chunk
    if struct.unpack_from("=H", chunk, 4)[0] == 3 or len(chunk) == 0:  # NLMSG_DONE
        break
    # the dump may span datagrams; their messages concatenate into one stream
open(sys.argv[1], "wb").write(data)
PY
for l in lo va vb vc vd; do
  echo "$l index=$(run cat /sys/class/net/$l/ifindex) rx=$(run cat /sys/class/net/$l/statistics/rx_bytes) tx=$(run cat /sys/class/net/$l/statistics/tx_bytes)"
done
