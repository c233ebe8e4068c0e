#!/usr/bin/env bash
# The built program, started with "-auto" from a portable folder, locks the session through
# (fake) logind when its countdown ends, stays open, and saves its settings when the user
# closes it with the title bar's close button (the opacity 9 is saved as 4).
set -euo pipefail
: "${VESPERON_BINARY:?}" "${VESPERON_TEST_TMP:?}" "${VESPERON_TEST_LOGIND_LOG:?}" "${DISPLAY:?}"

source "$(dirname "$0")/e2e_common.sh"
app=$(portable_app 5)
echo "opacity=9" >>"$app/Vesperon.ini"

# Our own session, as logind knows it.
export XDG_SESSION_ID=c7
dbus-send --system --print-reply --dest=org.freedesktop.login1 /org/freedesktop/login1 \
  org.freedesktop.DBus.Mock.AddSession string:c7 string:seat0 "uint32:$(id -u)" \
  "string:$(id -un)" boolean:true >/dev/null

log="$VESPERON_TEST_TMP/vesperon.log"
"$app/vesperon" -auto >"$log" 2>&1 &
pid=$!
fail() { echo "$*"; cat "$log"; kill "$pid" 2>/dev/null || true; exit 1; }

for _ in $(seq 1 200); do
  logind_asked 'Lock|LockSession' && break
  sleep 0.1
done
logind_asked 'Lock|LockSession' || fail "no lock request: $(cat "$VESPERON_TEST_LOGIND_LOG")"
! logind_asked 'PowerOff|Reboot|Terminate|TerminateSession|Suspend|Hibernate' || fail "unexpected request: $(cat "$VESPERON_TEST_LOGIND_LOG")"

holds_for 1 kill -0 "$pid" 2>/dev/null || fail "vesperon did not stay open"

# Close it as a user does: the close box at the window's top right.
win=$(window_titled "$TITLE" 20) || fail "no main window"
close_by_close_box "$win" "$pid" || fail "$close_failure"

keys=$(settings_key_count "$app/Vesperon.ini")
[ "$keys" -eq "$SETTINGS_KEYS" ] || fail "settings incomplete: $(cat "$app/Vesperon.ini")"
grep -q '^task_mode=5$' "$app/Vesperon.ini" || fail "task not kept"
grep -q '^opacity=4$' "$app/Vesperon.ini" || fail "the change was not saved"
echo "1 passed, 0 failed"
