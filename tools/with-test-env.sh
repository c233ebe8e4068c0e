#!/usr/bin/env bash
# Runs one test command inside a private environment and always tears that environment down:
#   --x11    an Xvfb display with openbox and the tint2 tray host, its screen
#            VESPERON_TEST_SCREEN pixels large (default 1280x1024)
#   --bus    a private system-type bus with a fake logind, and a private session bus
#   --audio  SDL writes its output into a file instead of a sound card
#   --silent-system-bus  the system bus is a socket that takes connections and never answers
#   --wayland           a Wayland session: a headless weston compositor, no X server
#   --wayland-xwayland  the same with XWayland serving X clients
#            With --bus as well, a fake desktop portal answers screenshot requests on the
#            session bus. QT_QPA_PLATFORM is left unset, so the program picks its own plugin.
#   --desktop NAME      a real desktop instead (gnome-x11, gnome-wayland, plasma, sway; see
#            tools/test-desktop.sh) with its own buses and fake logind. Run as root, the whole
#            environment and the test run as the unprivileged user vesperon-test (sway refuses
#            root, and a desktop is a user's); VESPERON_TEST_SHOTS, when set, names a folder
#            that the test may write its screenshots into.
# Whatever the options, HOME, XDG_CONFIG_HOME and XDG_RUNTIME_DIR point into a temporary folder,
# so nothing a test does reaches the user's display, buses, settings or network; the locale is
# C.UTF-8 whatever the machine's.
#
# The environment handed to the test:
#   VESPERON_TEST_TMP          the temporary folder (removed afterwards)
#   DISPLAY                    with --x11, and with --wayland-xwayland (XWayland's display)
#   WAYLAND_DISPLAY, XDG_SESSION_TYPE=wayland  with --wayland and --wayland-xwayland
#   VESPERON_TEST_SESSION      "x11", "wayland" or "xwayland" for the kinds above
#   VESPERON_TEST_PORTAL_LOG   with --bus and a Wayland session: the fake portal's call log
#   DBUS_SYSTEM_BUS_ADDRESS    with --bus: the fake logind's bus
#   DBUS_SESSION_BUS_ADDRESS   with --bus: a private session bus (no desktop answers on it)
#   VESPERON_TEST_LOGIND_LOG   with --bus: the fake logind's call log
#   VESPERON_TEST_BUS_CONFIG   a bus daemon's configuration for private buses that activate
#                              no service of the machine's
#   SDL_AUDIODRIVER, SDL_DISKAUDIOFILE  with --audio
set -u

want_x11=0 want_bus=0 want_audio=0 want_silent_bus=0 want_wayland=0 want_xwayland=0
want_desktop=
all_arguments=("$@")
while [ $# -gt 0 ]; do
  case "$1" in
    --x11) want_x11=1 ;;
    --bus) want_bus=1 ;;
    --audio) want_audio=1 ;;
    --silent-system-bus) want_silent_bus=1 ;;
    --wayland) want_wayland=1 ;;
    --wayland-xwayland) want_wayland=1 want_xwayland=1 ;;
    --desktop) want_desktop=${2:-}; shift ;;
    --) shift; break ;;
    *) break ;;
  esac
  shift
done
usage="usage: $0 [--x11 | --wayland | --wayland-xwayland | --desktop NAME] [--bus] [--audio] [--] command..."
[ $# -gt 0 ] || { echo "$usage" >&2; exit 2; }
[ $want_x11 -eq 0 ] || [ $want_wayland -eq 0 ] || { echo "$usage" >&2; exit 2; }
if [ -n "$want_desktop" ]; then
  [ $want_x11 -eq 0 ] && [ $want_wayland -eq 0 ] && [ $want_silent_bus -eq 0 ] || { echo "$usage" >&2; exit 2; }
  if [ "$(id -u)" -eq 0 ]; then
    id vesperon-test >/dev/null 2>&1 \
      || { echo "no user vesperon-test to run the desktop as: tools/install-deps.sh --desktops" >&2; exit 77; }
    if [ -n "${VESPERON_TEST_SHOTS:-}" ]; then
      mkdir -p "$VESPERON_TEST_SHOTS" && chown vesperon-test: "$VESPERON_TEST_SHOTS"
    fi
    unset TMPDIR
    # X11 session management listens in this folder, which only root may make; a machine's
    # start-up makes it so (x11-common, systemd-tmpfiles).
    [ -d /tmp/.ICE-unix ] || install -d -m 1777 /tmp/.ICE-unix
    setpriv --reuid=vesperon-test --regid=vesperon-test --init-groups -- test -r "$0" \
      || { echo "vesperon-test cannot read $0: the checkout and the build must be readable by other users" >&2; exit 1; }
    exec setpriv --reuid=vesperon-test --regid=vesperon-test --init-groups -- "$0" "${all_arguments[@]}"
  fi
fi

tmp=$(mktemp -d "${TMPDIR:-/tmp}/vesperon-test.XXXXXX")
pids=()
# Sessions of their own (a desktop's shell and what it starts), ended whole.
sessions=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null
  done
  for pid in "${sessions[@]}"; do
    kill -- "-$pid" 2>/dev/null
  done
  for pid in "${pids[@]}"; do
    wait "$pid" 2>/dev/null
  done
  rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

export VESPERON_TEST_TMP="$tmp"
export HOME="$tmp/home"
export XDG_CONFIG_HOME="$tmp/home/.config"
export XDG_RUNTIME_DIR="$tmp/runtime"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# The program's first start speaks the desktop's language; the tests expect the same start on
# every machine, whatever language its user reads.
export LANG=C.UTF-8
unset LANGUAGE LC_ALL LC_MESSAGES LC_CTYPE LC_TIME LC_NUMERIC LC_COLLATE LC_MONETARY
# Nothing here may talk to the user's buses, even by accident.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$tmp/no-session-bus"
export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$tmp/no-system-bus"
# Nor with the user's display: only --x11 brings one.
unset DISPLAY WAYLAND_DISPLAY XAUTHORITY XDG_SESSION_ID XDG_CURRENT_DESKTOP DESKTOP_SESSION

wait_for() { # seconds, command...
  local tries=$(( $1 * 20 )); shift
  while [ $tries -gt 0 ]; do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.05
    tries=$((tries - 1))
  done
  return 1
}

# session_bus_config FILE SOCKET: a session bus on SOCKET that activates only the services in
# $tmp/services (none unless a desktop puts its own there): a machine's installed notification
# servers, desktop daemons and the like never start on a test's bus.
session_bus_config() {
  mkdir -p "$tmp/services"
  cat >"$1" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=$2</listen>
  <auth>EXTERNAL</auth>
  <servicedir>$tmp/services</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
}

if [ $want_x11 -eq 1 ]; then
  export QT_QPA_PLATFORM=xcb VESPERON_TEST_SESSION=x11
  # Xvfb picks a free display number itself and reports it on the given descriptor.
  exec 3>"$tmp/display"
  Xvfb -displayfd 3 -screen 0 "${VESPERON_TEST_SCREEN:-1280x1024}x24" -nolisten tcp -noreset >"$tmp/xvfb.log" 2>&1 &
  pids+=($!)
  exec 3>&-
  wait_for 10 grep -q . "$tmp/display" || { echo "Xvfb did not start" >&2; cat "$tmp/xvfb.log" >&2; exit 1; }
  export DISPLAY=":$(head -n1 "$tmp/display")"
  openbox --sm-disable >"$tmp/openbox.log" 2>&1 &
  pids+=($!)
  # A window asks the window manager what it supports (staying on top) when it is built.
  wait_for 10 sh -c "xprop -root -notype _NET_SUPPORTING_WM_CHECK | grep -q 'window id'" \
    || echo "warning: the window manager did not come up" >&2
  mkdir -p "$XDG_CONFIG_HOME/tint2"
  tint2 >"$tmp/tint2.log" 2>&1 &
  pids+=($!)
  # Tests that need the tray must find it up when they start.
  wait_for 10 xdotool search --classname tint2 \
    || echo "warning: the tray host did not come up" >&2
fi

if [ $want_wayland -eq 1 ]; then
  # A session, as a desktop gives it: the program must choose its plugin from what it finds.
  unset QT_QPA_PLATFORM
  export XDG_SESSION_TYPE=wayland
  xwayland_option=()
  if [ $want_xwayland -eq 1 ]; then
    xwayland_option=(--xwayland)
    export VESPERON_TEST_SESSION=xwayland
  else
    export VESPERON_TEST_SESSION=wayland
  fi
  # The socket lands in our own XDG_RUNTIME_DIR, so its name cannot clash with anyone's.
  weston --backend=headless-backend.so --no-config --socket=wayland-vesperon --idle-time=0 \
    --width=1280 --height=1024 "${xwayland_option[@]}" --log="$tmp/weston.log" \
    >"$tmp/weston.out" 2>&1 &
  pids+=($!)
  wait_for 10 test -S "$XDG_RUNTIME_DIR/wayland-vesperon" \
    || { echo "weston did not start" >&2; cat "$tmp/weston.log" "$tmp/weston.out" >&2; exit 1; }
  export WAYLAND_DISPLAY=wayland-vesperon
  if [ $want_xwayland -eq 1 ]; then
    # Weston picks a free X display itself and starts XWayland on the first X client.
    x_display() { sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$tmp/weston.log"; }
    wait_for 10 grep -q 'xserver listening on display' "$tmp/weston.log" \
      || { echo "weston offered no XWayland" >&2; cat "$tmp/weston.log" >&2; exit 1; }
    export DISPLAY="$(x_display | head -n1)"
  fi
fi

if [ -n "$want_desktop" ]; then
  source "$(dirname "$0")/test-desktop.sh"
fi

# A bus of the session kind that starts nothing on its own: the machine's session services
# (a desktop's notification daemon, its portal) are not ours to start, and one that is activated
# and never comes up holds every call to its name for the daemon's 25 s activation timeout.
export VESPERON_TEST_BUS_CONFIG="$tmp/bus.conf"
# Each daemon is given its own --address; the <listen> only satisfies the daemon.
cat >"$VESPERON_TEST_BUS_CONFIG" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=$tmp/unused-bus</listen>
  <keep_umask/>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF

if [ $want_bus -eq 1 ] && [ -z "$want_desktop" ]; then
  sys_sock="$tmp/system-bus"
  dbus-daemon --config-file="$VESPERON_TEST_BUS_CONFIG" --nofork --nopidfile \
    --address="unix:path=$sys_sock" >"$tmp/system-bus.log" 2>&1 &
  pids+=($!)
  ses_sock="$tmp/session-bus"
  dbus-daemon --config-file="$VESPERON_TEST_BUS_CONFIG" --nofork --nopidfile \
    --address="unix:path=$ses_sock" >"$tmp/session-bus.log" 2>&1 &
  pids+=($!)
  wait_for 10 test -S "$sys_sock" || { echo "private system bus did not start" >&2; exit 1; }
  wait_for 10 test -S "$ses_sock" || { echo "private session bus did not start" >&2; exit 1; }
  export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$sys_sock"
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$ses_sock"
  export VESPERON_TEST_LOGIND_LOG="$tmp/logind-calls.log"
  # Debian's python3 has the dbusmock module; the one first on PATH may not.
  /usr/bin/python3 -m dbusmock --system --template logind -l "$VESPERON_TEST_LOGIND_LOG" \
    >"$tmp/logind.log" 2>&1 &
  pids+=($!)
  wait_for 10 dbus-send --system --print-reply --dest=org.freedesktop.login1 \
    /org/freedesktop/login1 org.freedesktop.DBus.Peer.Ping \
    || { echo "the fake logind did not start" >&2; cat "$tmp/logind.log" >&2; exit 1; }
fi

if [ $want_bus -eq 1 ] && [ $want_wayland -eq 1 ]; then
  export VESPERON_TEST_PORTAL_LOG="$tmp/portal-calls.log"
  : >"$VESPERON_TEST_PORTAL_LOG"
  /usr/bin/python3 "$(dirname "$0")/fake-portal.py" "$VESPERON_TEST_PORTAL_LOG" "$tmp/portal" \
    >"$tmp/portal.log" 2>&1 &
  pids+=($!)
  wait_for 10 dbus-send --session --print-reply --dest=org.freedesktop.portal.Desktop \
    /org/freedesktop/portal/desktop org.freedesktop.DBus.Peer.Ping \
    || { echo "the fake portal did not start" >&2; cat "$tmp/portal.log" >&2; exit 1; }
fi

if [ $want_silent_bus -eq 1 ]; then
  silent_sock="$tmp/silent-system-bus"
  # Accepts every connection and keeps it open without a word, as a hung bus daemon does.
  /usr/bin/python3 -c '
import socket, sys
s = socket.socket(socket.AF_UNIX)
s.bind(sys.argv[1])
s.listen(64)
held = []
while True:
    held.append(s.accept()[0])
' "$silent_sock" >"$tmp/silent-bus.log" 2>&1 &
  pids+=($!)
  wait_for 10 test -S "$silent_sock" || { echo "the silent bus did not start" >&2; exit 1; }
  export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$silent_sock"
fi

if [ $want_audio -eq 1 ]; then
  export SDL_AUDIODRIVER=disk
  export SDL_DISKAUDIOFILE="$tmp/audio.raw"
fi

"$@"
