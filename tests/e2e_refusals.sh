#!/usr/bin/env bash
# The built program's refusals over its front ends, against the fake logind: "-auto", the
# command line of the first Vesperon, a second vesperon and the session bus. Each says what was
# refused and why, in the same words to its caller (standard error, the bus error's message)
# and to the desktop's notification service, where a user who was not watching finds it.
set -uo pipefail
: "${VESPERON_BINARY:?}" "${VESPERON_TEST_TMP:?}" "${VESPERON_TEST_LOGIND_LOG:?}" "${DISPLAY:?}"
: "${VESPERON_BUS_NAME:?}" "${VESPERON_BUS_PATH:?}" "${VESPERON_BUS_INTERFACE:?}"

source "$(dirname "$0")/e2e_common.sh"
app=$(portable_app 3)
cd "$VESPERON_TEST_TMP"

# Our own session, as logind knows it, for the lock task.
export XDG_SESSION_ID=c7
dbus-send --system --print-reply --dest=org.freedesktop.login1 /org/freedesktop/login1 \
  org.freedesktop.DBus.Mock.AddSession string:c7 string:seat0 "uint32:$(id -u)" \
  "string:$(id -un)" boolean:true >/dev/null

# This machine does not hibernate.
dbus-send --system --print-reply --dest=org.freedesktop.login1 /org/freedesktop/login1 \
  org.freedesktop.DBus.Mock.AddMethod string:org.freedesktop.login1.Manager \
  string:CanHibernate string: string:s "string:ret = 'no'" >/dev/null

notices="$VESPERON_TEST_TMP/notifications.log"
: >"$notices"
/usr/bin/python3 -m dbusmock --template notification_daemon -l "$notices" \
  >"$VESPERON_TEST_TMP/notification-daemon.log" 2>&1 &
daemon=$!
for _ in $(seq 1 100); do
  dbus-send --session --print-reply --dest=org.freedesktop.Notifications \
    /org/freedesktop/Notifications org.freedesktop.DBus.Peer.Ping >/dev/null 2>&1 && break
  sleep 0.05
done

dest=(--dest "$VESPERON_BUS_NAME" --object-path "$VESPERON_BUS_PATH")
iface=$VESPERON_BUS_INTERFACE
failed=0 passed=0 pid=
log="$VESPERON_TEST_TMP/first.log"
fail() { echo "FAIL $*"; failed=$((failed + 1)); }
pass() { echo "PASS $*"; passed=$((passed + 1)); }
finish() {
  [ -z "$pid" ] || kill "$pid" 2>/dev/null
  kill "$daemon" 2>/dev/null
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ] || { echo "--- the first Vesperon said:"; cat "$log"; echo "--- notices:"; cat "$notices"; }
  [ "$failed" -eq 0 ]
  exit
}

# first ARGUMENTS...: starts the session's Vesperon, and waits for its interface.
first() {
  "$app/vesperon" "$@" >"$log" 2>&1 &
  pid=$!
  for _ in $(seq 1 300); do
    gdbus introspect --session "${dest[@]}" 2>/dev/null | grep -q "interface $iface" && return 0
    sleep 0.1
  done
  fail "the interface never came up"
  finish
}
# stop_first: ends the session's Vesperon as a termination signal does.
stop_first() {
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  pid=
}
# told NAME TEXT: the text reached the desktop's notification service (within 5 s), escaped
# for a service that reads markup.
told() {
  local text
  text=$(sed 's/&/\&amp;/g; s/"/\&quot;/g; s/</\&lt;/g; s/>/\&gt;/g' <<<"$2")
  for _ in $(seq 1 50); do
    grep -qF -- "$text" "$notices" && { pass "$1: notified"; return; }
    sleep 0.1
  done
  fail "$1: no notice saying: $2"
}

# A refused run, row by row: front end, what is asked, the answer's status (exit status or the
# bus error's last name) and its words. "@due" stands for when the run that is on is due, as
# the words give it, "@at" for its clock time.
# shellcheck disable=SC2034
table=(
  "second|--in 10m --hibernate|2|Not started: the task \"Hibernate\" is not available on this machine."
  "bus|Start \"['hibernate']\" in 10m|UnavailableTask|Not started: the task \"Hibernate\" is not available on this machine."
  "second|--cancel|1|Nothing to stop: no run is on."
  "bus|Stop|NotRunning|Nothing to stop: no run is on."
  "second|--in 1h --lock|0|"
  "second|--in 10m --shutdown|2|A run is on: Lock Computer at @due. Use --cancel first, or --replace."
  "bus|Start \"['shutdown']\" in 10m|Refused|A run is on: Lock Computer at @due. Use --cancel first, or --replace."
  "second|--replace --at @at --lock|0|"
  "bus|Pause|Refused|Not paused: a run to a clock time cannot be paused; Lock Computer is due at @due."
  "second|--cancel|0|"
)

# The first Vesperon's own command line: the refusal goes to its terminal and to the desktop.
hibernate='Not started: the task "Hibernate" is not available on this machine.'
first --in 1h --hibernate
for _ in $(seq 1 50); do grep -qF "vesperon: $hibernate" "$log" && break; sleep 0.1; done
grep -qF "vesperon: $hibernate" "$log" && pass "first command line: standard error" \
  || fail "first command line: standard error says: $(cat "$log")"
told "first command line" "$hibernate"

due= at=
for row in "${table[@]}"; do
  IFS='|' read -r by asked want words <<<"$row"
  asked=${asked//@at/$at}
  words=${words//@due/$due}
  name="$by $asked"
  : >"$notices"
  if [ "$by" = second ]; then
    status=0
    # shellcheck disable=SC2086
    env -u DISPLAY "$app/vesperon" $asked >out 2>err || status=$?
    [ "$status" = "$want" ] && pass "$name: exit $want" || fail "$name: exit $status, not $want: $(cat err)"
    if [ -n "$words" ]; then
      [ "$(cat err)" = "vesperon: $words" ] && pass "$name: says why" || fail "$name: says $(cat err)"
    fi
  else
    read -r method arguments <<<"$asked"
    # shellcheck disable=SC2086
    if out=$(eval gdbus call --session "${dest[@]}" --method "$iface.$method" $arguments 2>&1); then
      got=ok
    else
      got=$(grep -o "$iface\.Error\.[A-Za-z]*" <<<"$out" | head -n1)
      got=${got##*.}
    fi
    [ "$got" = "$want" ] && pass "$name: $want" || fail "$name: $got, not $want: $out"
    grep -qF -- "$words" <<<"$out" && pass "$name: says why" || fail "$name: says $out"
  fi
  if [ -n "$words" ]; then
    told "$name" "$words"
  elif [ -z "$due" ]; then
    # When the run just started is due, for the rows that name it: the time today, with the
    # date on another day.
    env -u DISPLAY "$app/vesperon" --status >out 2>&1
    deadline=$(sed -n 's/^deadline: //p' out)
    at=$(date -d "$deadline" +%H:%M)
    due=$at
    [ "$(date -d "$deadline" +%F)" = "$(date +%F)" ] || due=$(date -d "$deadline" '+%F %H:%M')
  fi
done
stop_first

# "-auto" with the stored Hibernate: the same words, for a window nobody may be watching.
first -auto
told "-auto" "$hibernate"
stop_first
finish
