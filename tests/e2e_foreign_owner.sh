#!/usr/bin/env bash
# On a session bus that other users can reach: a program of another user that holds the
# session's name first is handed nothing (no run, no cancel, no status from it), and the running
# Vesperon answers none of another user's calls or property reads. Needs root, to be that other
# user; skipped (77) otherwise.
set -uo pipefail
: "${VESPERON_BINARY:?}" "${VESPERON_TEST_TMP:?}" "${DISPLAY:?}"
: "${VESPERON_BUS_NAME:?}" "${VESPERON_BUS_PATH:?}" "${VESPERON_BUS_INTERFACE:?}"

source "$(dirname "$0")/e2e_common.sh"

other=nobody
if [ "$(id -u)" -ne 0 ] || ! command -v setpriv >/dev/null || ! id "$other" >/dev/null 2>&1; then
  echo "SKIP: only root can be another user here"
  exit 77
fi
as_other=(setpriv --reuid="$other" --regid="$(id -g "$other")" --clear-groups)

app=$(portable_app 1)
failed=0 passed=0 bus_pid= holder= pid=
fail() { echo "FAIL $*"; failed=$((failed + 1)); }
pass() { echo "PASS $*"; passed=$((passed + 1)); }
# The other user must reach the socket and the log: a folder of its own outside the test's.
open_dir=$(mktemp -d "${TMPDIR:-/tmp}/vesperon-open-bus.XXXXXX")
chmod 755 "$open_dir"
finish() {
  for p in $pid $holder $bus_pid; do kill "$p" 2>/dev/null; wait "$p" 2>/dev/null; done
  rm -rf "$open_dir"
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ] && exit 0
  echo "--- our Vesperon said:"; cat "$open_dir/ours.log" 2>/dev/null
  exit 1
}
trap finish EXIT

# A session bus that lets every user connect, as a misconfigured or shared one does.
cat >"$open_dir/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=$open_dir/bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
dbus-daemon --config-file="$open_dir/bus.conf" --nofork --nopidfile >"$open_dir/daemon.log" 2>&1 &
bus_pid=$!
for _ in $(seq 1 100); do [ -S "$open_dir/bus" ] && break; sleep 0.05; done
chmod 777 "$open_dir/bus"
export DBUS_SESSION_BUS_ADDRESS="unix:path=$open_dir/bus"

# The other user's program takes the name first and answers as a Vesperon would, with
# invented values; it writes down what it was sent.
log="$open_dir/holder.log"
: >"$log"
chmod 666 "$log"
"${as_other[@]}" /usr/bin/python3 -c '
import sys, dbus, dbus.service, dbus.mainloop.glib
from gi.repository import GLib
dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
log = open(sys.argv[1], "a", buffering=1)
bus = dbus.SessionBus()
name = dbus.service.BusName(sys.argv[2], bus)
IFACE = sys.argv[4]
class Impostor(dbus.service.Object):
    @dbus.service.method(IFACE, in_signature="ass" + "s")
    def Start(self, task, event, value):
        log.write("Start %s %s %s\n" % (list(task), event, value))
    @dbus.service.method(IFACE)
    def Stop(self):
        log.write("Stop\n")
    @dbus.service.method(IFACE)
    def ShowWindow(self):
        log.write("ShowWindow\n")
    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        log.write("GetAll\n")
        return {"State": "running", "Task": "shutdown", "Event": "in",
                "RemainingSeconds": dbus.Int64(42), "Deadline": ""}
Impostor(bus, sys.argv[3])
log.write("ready\n")
GLib.MainLoop().run()
' "$log" "$VESPERON_BUS_NAME" "$VESPERON_BUS_PATH" "$VESPERON_BUS_INTERFACE" \
  2>"$open_dir/holder.err" &
holder=$!
for _ in $(seq 1 100); do grep -q ready "$log" && break; sleep 0.05; done
grep -q ready "$log" || { fail "the other user's program did not start: $(cat "$open_dir/holder.err")"; exit; }

# expect NAME STATUS ARGUMENTS...: a second vesperon, as a script runs it.
expect() {
  local name=$1 want=$2 status=0; shift 2
  env -u DISPLAY "$app/vesperon" "$@" >"$open_dir/out" 2>"$open_dir/err" || status=$?
  if [ "$status" -ne "$want" ]; then
    fail "$name: exit status $status, not $want: $(cat "$open_dir/out" "$open_dir/err")"
  elif ! grep -q "held by a program of another user (user id $(id -u "$other"))" "$open_dir/err"; then
    fail "$name: no clear refusal: $(cat "$open_dir/err")"
  else
    pass "$name"
  fi
}
expect start-refused 5 --in 30m --shutdown
expect status-refused 5 --status
grep -q '^state: running' "$open_dir/out" && fail "the invented status was printed" || pass "no invented status"
expect cancel-refused 5 --cancel
expect window-refused 5
expect execute-refused 5 --in 1h --execute /bin/true --secret-argument
[ "$(grep -cv '^ready$' "$log")" -eq 0 ] && pass "the other user's program heard nothing" \
  || fail "the other user's program heard: $(grep -v '^ready$' "$log")"
kill "$holder"; wait "$holder" 2>/dev/null; holder=

# Now ours holds the name: the other user may look at its description, and nothing else.
"$app/vesperon" >"$open_dir/ours.log" 2>&1 &
pid=$!
for _ in $(seq 1 300); do
  gdbus introspect --session --dest "$VESPERON_BUS_NAME" --object-path "$VESPERON_BUS_PATH" \
    2>/dev/null | grep -q "interface $VESPERON_BUS_INTERFACE" && break
  sleep 0.1
done
answers=$("${as_other[@]}" /usr/bin/python3 -c '
import sys, dbus
bus = dbus.SessionBus()
o = bus.get_object(sys.argv[1], sys.argv[2], introspect=False)
P, I = dbus.PROPERTIES_IFACE, sys.argv[3]
def answer(call):
    try:
        call()
        return "ok"
    except dbus.DBusException as e:
        return e.get_dbus_name()
print("Get", answer(lambda: o.Get(I, "State", dbus_interface=P)))
print("GetAll", answer(lambda: o.GetAll(I, dbus_interface=P)))
print("Start", answer(lambda: o.Start(["lock"], "in", "5m", dbus_interface=I)))
print("Stop", answer(lambda: o.Stop(dbus_interface=I)))
print("ShowWindow", answer(lambda: o.ShowWindow(dbus_interface=I)))
print("Introspect", answer(lambda: o.Introspect(dbus_interface="org.freedesktop.DBus.Introspectable")))
' "$VESPERON_BUS_NAME" "$VESPERON_BUS_PATH" "$VESPERON_BUS_INTERFACE" 2>&1)
denied=org.freedesktop.DBus.Error.AccessDenied
for call in Get GetAll Start Stop ShowWindow; do
  grep -qx "$call $denied" <<<"$answers" && pass "another user's $call refused" \
    || fail "another user's $call: $(grep "^$call " <<<"$answers" || echo "$answers")"
done
grep -qx "Introspect ok" <<<"$answers" && pass "the description is open" || fail "introspection: $answers"
# Our own user is still served, and nothing of the other's reached the run.
status=0
env -u DISPLAY "$app/vesperon" --status >"$open_dir/out" 2>&1 || status=$?
[ "$status" -eq 1 ] && grep -q '^state: idle$' "$open_dir/out" && pass "own status idle" \
  || fail "own status: $status $(cat "$open_dir/out")"
