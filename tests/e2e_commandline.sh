#!/usr/bin/env bash
# The command line answers help, version and mistakes without a display, a session bus or a
# settings write: each case's exit status, and where its words went.
set -uo pipefail
: "${VESPERON_BINARY:?}" "${VESPERON_TEST_TMP:?}"

source "$(dirname "$0")/e2e_common.sh"
app=$(portable_app 1)
cp "$app/Vesperon.ini" "$VESPERON_TEST_TMP/before.ini"
cd "$VESPERON_TEST_TMP"

failed=0 passed=0
# case NAME STATUS STREAM PATTERN LINES -- ARGUMENTS...: STREAM (stdout or stderr) must match the
# extended PATTERN, the other stream must stay empty; LINES, unless "-", is STREAM's line count.
case_() {
  local name=$1 want=$2 stream=$3 pattern=$4 lines=$5; shift 6
  local out="$VESPERON_TEST_TMP/out" err="$VESPERON_TEST_TMP/err" status=0
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE \
    timeout 20 "$app/vesperon" "$@" >"$out" 2>"$err" || status=$?
  local text other
  if [ "$stream" = stdout ]; then text=$out other=$err; else text=$err other=$out; fi
  local why=
  [ "$status" -eq "$want" ] || why="exit status $status, not $want"
  [ -n "$why" ] || grep -Eq -- "$pattern" "$text" || why="$stream does not say /$pattern/"
  [ -n "$why" ] || [ ! -s "$other" ] || why="the other stream is not empty"
  [ -n "$why" ] || [ "$lines" = - ] || [ "$(wc -l <"$text")" -eq "$lines" ] \
    || why="$(wc -l <"$text") lines on $stream, not $lines"
  [ -n "$why" ] || cmp -s "$VESPERON_TEST_TMP/before.ini" "$app/Vesperon.ini" || why="settings changed"
  if [ -n "$why" ]; then
    echo "FAIL $name: $why"; sed 's/^/  out: /' "$out"; sed 's/^/  err: /' "$err"
    failed=$((failed + 1))
  else
    echo "PASS $name"; passed=$((passed + 1))
  fi
}

case_ help              0 stdout '^Usage: vesperon' - -- --help
case_ help-short        0 stdout '--when-idle DURATION' - -- -h
case_ version           0 stdout '^vesperon [0-9]+\.[0-9]+\.[0-9]+$' 1 -- --version
case_ unknown-option    2 stderr '^vesperon: unknown option --frobnicate$' 2 -- --frobnicate
case_ unknown-has-hint  2 stderr '^see vesperon --help$' 2 -- --frobnicate
case_ stray-word        2 stderr 'unexpected argument "soon"' 2 -- soon
case_ zero-duration     2 stderr '^vesperon: --in: a duration of 0' 2 -- --in 0 --shutdown
case_ over-a-year       2 stderr 'longer than a year' 2 -- --in 366d --shutdown
case_ bad-duration      2 stderr 'is not a duration' 2 -- --in 5x --shutdown
case_ past-date         2 stderr 'is in the past' 2 -- --at "2001-01-01 10:00" --lock
case_ far-date          2 stderr 'more than a year ahead' 2 -- --at "$(date -d '+2 years' '+%Y-%m-%d') 10:00" --lock
case_ bad-time          2 stderr 'is not a time of day' 2 -- --at 24:30 --lock
case_ unknown-task      2 stderr 'unknown option --reboot' 2 -- --in 5m --reboot
case_ missing-task      2 stderr 'needs a task' 2 -- --in 5m
case_ missing-event     2 stderr 'needs an event' 2 -- --shutdown
case_ missing-file      2 stderr 'no file "nothing-here.ogg"' 2 -- --in 5m --play nothing-here.ogg
case_ missing-program   2 stderr 'no file "no-such-program-x"' 2 -- --in 5m --execute no-such-program-x
case_ two-tasks         2 stderr 'only one task' 2 -- --in 5m --sleep --hibernate
case_ bad-load          2 stderr '--cpu: "150"' 2 -- --when-idle 5m --cpu 150 --sleep
case_ load-twice        2 stderr '^vesperon: --cpu can only be given once$' 2 -- --when-idle 5m --cpu 10 --cpu=20 --sleep
case_ auto-and-run      2 stderr '^vesperon: -auto' 2 -- -auto --in 5m --lock
# As long as the kernel lets one argument be: refused in one short line.
case_ huge-value        2 stderr '^vesperon: --in: the value is longer than 64 bytes$' 2 -- --in "$(head -c 120000 /dev/zero | tr '\0' 9)" --lock
case_ huge-word         2 stderr '^vesperon: unexpected argument ".*\.\.\..*" \(120000 characters\)$' 2 -- "$(head -c 120000 /dev/zero | tr '\0' w)"
[ "$(head -n1 "$VESPERON_TEST_TMP/err" | wc -c)" -lt 200 ] && echo "PASS huge-word-short" \
  || { echo "FAIL huge-word-short: $(head -c 300 "$VESPERON_TEST_TMP/err")"; failed=$((failed + 1)); }
# Without a session bus nobody can be asked, and nothing tries to open a window.
case_ status-no-bus     4 stderr 'no session bus' 1 -- --status
case_ cancel-no-bus     4 stderr 'no session bus' 1 -- --cancel

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
