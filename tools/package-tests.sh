#!/usr/bin/env bash
# The test suite as a package build runs it (debian/rules, dh_auto_test): every test whose
# environment this build can host, through tools/with-test-env.sh as always; the others are left
# out by their CTest label, each group with its reason.
#   tools/package-tests.sh BUILD-DIR [JOBS]
set -euo pipefail
build=${1:?usage: $0 BUILD-DIR [JOBS]}
jobs=${2:-1}

excluded=()
leave_out() { # label reason
  excluded+=("$1")
  local names
  names=$(cd "$build" && ctest -N -L "^$1\$" | sed -n 's/^ *Test *#[0-9]*: //p' | tr '\n' ' ')
  [ -z "$names" ] || echo "Skipped (label $1: $2): $names"
}
missing() { # command...: those not installed
  local c out=()
  for c in "$@"; do command -v "$c" >/dev/null 2>&1 || out+=("$c"); done
  echo "${out[*]}"
}

leave_out developer "they test the developers' make targets and build the program again"
lacking=$(missing Xvfb openbox tint2 xdotool xprop)
[ -z "$lacking" ] || leave_out x11 "no X server with a window manager and tray here (lacking: $lacking)"
lacking=$(missing weston Xwayland)
[ -z "$lacking" ] || leave_out wayland "no Wayland compositor here (lacking: $lacking)"
lacking=$(missing dbus-daemon dbus-send)
/usr/bin/python3 -c 'import dbusmock' 2>/dev/null || lacking="$lacking python3-dbusmock"
[ -z "$lacking" ] || leave_out bus "no private D-Bus with a fake logind here (lacking: $lacking)"

exclude=$(IFS='|'; echo "${excluded[*]}")
cd "$build"
# Build machines are often loaded; a window test that loses a race with the window manager under
# that load runs once more, and the log keeps both runs.
ctest --output-on-failure -j "$jobs" --repeat until-pass:2 -LE "^($exclude)\$"
