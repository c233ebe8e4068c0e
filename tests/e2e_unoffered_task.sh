#!/usr/bin/env bash
# The built program, started with "-auto" while its stored task is Hibernate and (fake) logind
# does not allow hibernation, starts nothing at all: no Restart in the task's place. When the
# user closes it, the stored task is still Hibernate.
set -euo pipefail
: "${VESPERON_BINARY:?}" "${VESPERON_TEST_TMP:?}" "${VESPERON_TEST_LOGIND_LOG:?}" "${DISPLAY:?}"

source "$(dirname "$0")/e2e_common.sh"
app=$(portable_app 3)

dbus-send --system --print-reply --dest=org.freedesktop.login1 /org/freedesktop/login1 \
  org.freedesktop.DBus.Mock.AddMethod string:org.freedesktop.login1.Manager \
  string:CanHibernate string: string:s "string:ret = 'no'" >/dev/null

log="$VESPERON_TEST_TMP/vesperon.log"
"$app/vesperon" -auto >"$log" 2>&1 &
pid=$!
fail() { echo "$*"; cat "$log"; kill "$pid" 2>/dev/null || true; exit 1; }

win=$(window_titled "$TITLE" 20) || fail "no main window"
# Twice the two-second countdown: it stays, and asks logind for nothing.
untouched() {
  kill -0 "$pid" 2>/dev/null && ! logind_asked "$LOGIND_ACTIONS"
}
holds_for 4 untouched \
  || fail "ended by itself or performed a task: $(cat "$VESPERON_TEST_LOGIND_LOG")"

close_by_close_box "$win" "$pid" || fail "$close_failure"
grep -q '^task_mode=3$' "$app/Vesperon.ini" || fail "stored task replaced: $(cat "$app/Vesperon.ini")"
echo "1 passed, 0 failed"
