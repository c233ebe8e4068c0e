#!/usr/bin/env bash
# The built program in a Wayland session, native or with XWayland: started with "-auto", it
# shows its window on the plugin the session calls for and, before its task (a session lock
# through the fake logind), saves the picture the desktop portal hands it.
set -euo pipefail
: "${VESPERON_BINARY:?}" "${VESPERON_TEST_TMP:?}" "${VESPERON_TEST_LOGIND_LOG:?}"
: "${VESPERON_TEST_PORTAL_LOG:?}" "${VESPERON_TEST_SESSION:?}" "${WAYLAND_DISPLAY:?}"

source "$(dirname "$0")/e2e_common.sh"
app=$(portable_app 5)
echo "make_screenshot=true" >>"$app/Vesperon.ini"

export XDG_SESSION_ID=c7
dbus-send --system --print-reply --dest=org.freedesktop.login1 /org/freedesktop/login1 \
  org.freedesktop.DBus.Mock.AddSession string:c7 string:seat0 "uint32:$(id -u)" \
  "string:$(id -un)" boolean:true >/dev/null

log="$VESPERON_TEST_TMP/vesperon.log"
# The Wayland protocol log shows whether, and as what, the program talks to the compositor.
WAYLAND_DEBUG=client "$app/vesperon" -auto >"$log" 2>&1 &
pid=$!
fail() { echo "$*"; grep -v -E '^\[ *[0-9.]+\] ' "$log" | tail -n 20; kill "$pid" 2>/dev/null || true; exit 1; }

for _ in $(seq 1 200); do
  logind_asked 'Lock|LockSession' && break
  sleep 0.1
done
logind_asked 'Lock|LockSession' || fail "no lock request: $(cat "$VESPERON_TEST_LOGIND_LOG")"

# The picture came from the portal, asked once and without a dialog.
[ "$(grep -c '^Screenshot ' "$VESPERON_TEST_PORTAL_LOG")" -eq 1 ] || fail "portal calls: $(cat "$VESPERON_TEST_PORTAL_LOG")"
grep -q ' interactive=False' "$VESPERON_TEST_PORTAL_LOG" || fail "interactive request: $(cat "$VESPERON_TEST_PORTAL_LOG")"
shots=("$app"/Screenshots/*.png)
[ ${#shots[@]} -eq 1 ] && [ -f "${shots[0]}" ] || fail "no screenshot in $app/Screenshots"
size=$(/usr/bin/python3 -c 'import struct, sys
d = open(sys.argv[1], "rb").read(24)
print("%dx%d" % struct.unpack(">II", d[16:24]) if d[:8] == b"\x89PNG\r\n\x1a\n" else "not a PNG")' "${shots[0]}")
[ "$size" = "64x48" ] || fail "screenshot is not the portal's picture: $size"

case "$VESPERON_TEST_SESSION" in
  xwayland)
    # An X client through XWayland: its window is on the X display, and it speaks no Wayland.
    xdotool search --onlyvisible --name "^$TITLE\$" >/dev/null || fail "no window on $DISPLAY"
    ! grep -q 'xdg_toplevel' "$log" || fail "the program went native although XWayland was there"
    ;;
  wayland)
    grep -q "xdg_toplevel@[0-9]*\\.set_title(\"$TITLE\")" "$log" || fail "no Wayland window"
    ;;
  *) fail "unknown session $VESPERON_TEST_SESSION" ;;
esac

holds_for 0.5 kill -0 "$pid" 2>/dev/null || fail "vesperon did not stay open after locking"
kill "$pid"
wait "$pid" 2>/dev/null || true
echo "1 passed, 0 failed"
