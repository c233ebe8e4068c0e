#!/usr/bin/env bash
# Execute File from the command line through the built program: the arguments after the file
# reach the program exactly as the shell handed them over, quotes, apostrophes, backslashes,
# blanks and empty ones included; once as the session's first Vesperon, once handed over to it
# over the session bus by a second one. A file of commands without an interpreter line runs
# through /bin/sh; one the system cannot start is refused with the system's reason.
set -uo pipefail
: "${VESPERON_BINARY:?}" "${VESPERON_TEST_TMP:?}" "${DISPLAY:?}"

source "$(dirname "$0")/e2e_common.sh"
app=$(portable_app 1)
cd "$VESPERON_TEST_TMP"

# A program that notes its arguments, each ended by a zero byte, which none of them can hold.
mkdir -p "my tools"
marker="$VESPERON_TEST_TMP/my tools/marker.sh"
printf '#!/bin/sh\nprintf "%%s\\0" "$@" >"$0.args.tmp" && mv "$0.args.tmp" "$0.args"\n' >"$marker"
chmod +x "$marker"
arguments=("don't" 'C:\dir\x' 'a"b' "it's" last 'say "hi"' '' ' two  blanks ' $'line\nbreak' \
  '$HOME' '*' '\' "''" --quiet)
printf '%s\0' "${arguments[@]}" >expected

failed=0 passed=0 pid=
log="$VESPERON_TEST_TMP/vesperon.log"
# received NAME: waits for the marker's note and compares it with what was given.
received() {
  local name=$1
  for _ in $(seq 1 150); do
    [ -f "$marker.args" ] && break
    sleep 0.1
  done
  if [ ! -f "$marker.args" ]; then
    echo "FAIL $name: the program did not run"; failed=$((failed + 1))
  elif cmp -s expected "$marker.args"; then
    echo "PASS $name"; passed=$((passed + 1))
  else
    echo "FAIL $name: it got"; tr '\0' '\n' <"$marker.args" | sed 's/^/  [/; s/$/]/'
    failed=$((failed + 1))
  fi
  rm -f "$marker.args"
}

# The first Vesperon, given the run on its own command line; a relative name, as typed.
"$app/vesperon" --in 1 --execute "my tools/marker.sh" "${arguments[@]}" >"$log" 2>&1 &
pid=$!
received first-instance

# A second one, as a script runs it, hands its run over the bus.
status=0
env -u DISPLAY -u QT_QPA_PLATFORM "$app/vesperon" --in 1 --execute "$marker" "${arguments[@]}" \
  >second.log 2>&1 || status=$?
if [ "$status" -eq 0 ]; then
  received handed-over
else
  echo "FAIL handed-over: exit status $status"; cat second.log; failed=$((failed + 1))
fi

# A file of commands without "#!", which the system will not start itself, runs as a shell
# runs it; a file that is neither is refused with the system's reason.
printf 'printf "%%s\\0" "$@" >"%s.args.tmp" && mv "%s.args.tmp" "%s.args"\n' \
  "$marker" "$marker" "$marker" >plain-commands
chmod +x plain-commands
status=0
"$app/vesperon" --in 1 --execute ./plain-commands "${arguments[@]}" >third.log 2>&1 || status=$?
if [ "$status" -eq 0 ]; then
  received without-interpreter-line
else
  echo "FAIL without-interpreter-line: exit status $status"; cat third.log; failed=$((failed + 1))
fi

printf '\177ELF\0\0\0\0' >not-a-program
chmod +x not-a-program
# No Vesperon owns the name until the next one starts; gdbus subscribes when it appears, so the
# run is given seconds, not one, before its refusal comes.
gdbus monitor --session --dest "$VESPERON_BUS_NAME" >signals.log 2>&1 &
monitor=$!
for _ in $(seq 1 50); do
  grep -q Monitoring signals.log && break
  sleep 0.1
done
"$app/vesperon" --in 3 --execute ./not-a-program >fourth.log 2>&1
for _ in $(seq 1 100); do
  grep -q TaskRefused signals.log && break
  sleep 0.1
done
if grep TaskRefused signals.log | grep -q 'Exec format error'; then
  echo "PASS refusal-says-why"; passed=$((passed + 1))
else
  echo "FAIL refusal-says-why: the bus said"; cat signals.log; failed=$((failed + 1))
fi
kill "$monitor" 2>/dev/null
wait "$monitor" 2>/dev/null

kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ] || { echo "--- the first Vesperon said:"; cat "$log"; }
[ "$failed" -eq 0 ]
