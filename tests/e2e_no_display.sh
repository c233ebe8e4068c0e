#!/usr/bin/env bash
# Without any display to open, the program says so in plain words and exits with status 1,
# leaving its settings file exactly as it was.
set -euo pipefail
: "${VESPERON_BINARY:?}" "${VESPERON_TEST_TMP:?}"

source "$(dirname "$0")/e2e_common.sh"
app=$(portable_app 1)
cp "$app/Vesperon.ini" "$VESPERON_TEST_TMP/before.ini"

failed=0
# case name, then the environment that names no usable display
check() {
  local name=$1; shift
  local status=0 log="$VESPERON_TEST_TMP/$name.log"
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE "$@" \
    timeout 30 "$app/vesperon" >"$log" 2>&1 || status=$?
  if [ "$status" -ne 1 ]; then
    echo "FAIL $name: exit status $status"; cat "$log"; failed=$((failed + 1)); return
  fi
  if ! grep -q 'no graphical session was found' "$log"; then
    echo "FAIL $name: no plain message"; cat "$log"; failed=$((failed + 1)); return
  fi
  if ! cmp -s "$VESPERON_TEST_TMP/before.ini" "$app/Vesperon.ini"; then
    echo "FAIL $name: settings changed"; cat "$app/Vesperon.ini"; failed=$((failed + 1)); return
  fi
  echo "PASS $name"
}

check nothing-set
check dead-x-display DISPLAY=:87 QT_QPA_PLATFORM=xcb
check no-compositor WAYLAND_DISPLAY=wayland-87 QT_QPA_PLATFORM=wayland
echo "$((3 - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
