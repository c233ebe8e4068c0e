# The desktops users run, for tools/with-test-env.sh (sourced there, not run): one desktop in a
# private display, with a session bus that activates that desktop's own services only and a
# fake logind that knows the session. Expects tmp, pids, wait_for and the private XDG folders.
#
#   gnome-x11      GNOME Shell on X11 under Xvfb (no tray; its own notifications, activated
#                  as org.gnome.Shell.Notifications the way the session starts them)
#   gnome-wayland  GNOME Shell as a headless Wayland compositor, without XWayland
#   plasma         KDE Plasma on X11 under Xvfb: kwin_x11, kded5 (the StatusNotifierItem
#                  watcher), plasmashell (the tray host and the notification server)
#   sway           sway headless (Wayland) with waybar (a StatusNotifierItem tray) and mako
#
# Handed to the test besides the usual: VESPERON_TEST_DESKTOP (the name above), XDG_SESSION_ID,
# XDG_CURRENT_DESKTOP, XDG_SESSION_TYPE, DISPLAY or WAYLAND_DISPLAY, SWAYSOCK with sway, and
# XDG_DATA_HOME, whose applications/ holds the menu entry VESPERON_TEST_DESKTOP_ENTRY names.

# Exit status 77 (a skipped test) where the desktop is not installed.
desktop_programs=()
case "$want_desktop" in
  gnome-x11 | gnome-wayland) desktop_programs=(gnome-shell gjs Xvfb xprop) ;;
  plasma) desktop_programs=(kwin_x11 kded5 plasmashell Xvfb xprop) ;;
  sway) desktop_programs=(sway waybar mako swaymsg) ;;
esac
for program in "${desktop_programs[@]}" dbus-daemon dbus-update-activation-environment; do
  command -v "$program" >/dev/null \
    || { echo "$want_desktop: $program is not installed (tools/install-deps.sh --desktops)" >&2; exit 77; }
done

desktop_services=()
case "$want_desktop" in
  gnome-x11 | gnome-wayland) desktop_services=(org.gnome.Shell.Notifications.service) ;;
  plasma) desktop_services=(org.kde.kded5.service org.kde.plasma.Notifications.service
    org.kde.ActivityManager.service org.kde.kglobalaccel.service org.kde.kscreen.service
    org.kde.kiod5.service org.kde.KSplash.service) ;;
  sway) desktop_services=(fr.emersion.mako.service) ;;
  *) echo "unknown desktop: $want_desktop (gnome-x11, gnome-wayland, plasma, sway)" >&2; exit 2 ;;
esac

export VESPERON_TEST_DESKTOP="$want_desktop"
export XDG_DATA_HOME="$tmp/home/.local/share" XDG_CACHE_HOME="$tmp/home/.cache"
mkdir -p "$XDG_DATA_HOME/applications" "$XDG_CACHE_HOME"
# The program's menu entry, as its package installs it, in place before the desktop reads them.
# GLib passes over an entry whose program it cannot find, so it names the built program.
if [ -n "${VESPERON_TEST_DESKTOP_ENTRY:-}" ]; then
  sed "s|^Exec=.*|Exec=${VESPERON_BINARY:-vesperon}|" "$VESPERON_TEST_DESKTOP_ENTRY" \
    >"$XDG_DATA_HOME/applications/$(basename "$VESPERON_TEST_DESKTOP_ENTRY")"
fi
# Settings of the desktops themselves stay in memory or in the temporary home.
export GSETTINGS_BACKEND=memory
export NO_AT_BRIDGE=1

# The session bus: only the chosen desktop's services can be activated on it, so a machine with
# several notification servers installed never starts a foreign one.
mkdir -p "$tmp/services"
for service in "${desktop_services[@]}"; do
  [ -f "/usr/share/dbus-1/services/$service" ] \
    || { echo "$want_desktop needs /usr/share/dbus-1/services/$service: tools/install-deps.sh --desktops" >&2; exit 1; }
  ln -s "/usr/share/dbus-1/services/$service" "$tmp/services/$service"
done
ses_sock="$tmp/session-bus"
session_bus_config "$tmp/session-bus.conf" "$ses_sock"
sys_sock="$tmp/system-bus"
dbus-daemon --session --nofork --nopidfile --address="unix:path=$sys_sock" >"$tmp/system-bus.log" 2>&1 &
pids+=($!)
dbus-daemon --config-file="$tmp/session-bus.conf" --nofork --nopidfile >"$tmp/session-bus.log" 2>&1 &
pids+=($!)
wait_for 10 test -S "$sys_sock" || { echo "private system bus did not start" >&2; exit 1; }
wait_for 10 test -S "$ses_sock" || { echo "private session bus did not start" >&2; exit 1; }
export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$sys_sock"
export DBUS_SESSION_BUS_ADDRESS="unix:path=$ses_sock"
export VESPERON_TEST_LOGIND_LOG="$tmp/logind-calls.log"
/usr/bin/python3 -m dbusmock --system --template logind -l "$VESPERON_TEST_LOGIND_LOG" \
  >"$tmp/logind.log" 2>&1 &
pids+=($!)
wait_for 10 dbus-send --system --print-reply --dest=org.freedesktop.login1 \
  /org/freedesktop/login1 org.freedesktop.DBus.Peer.Ping \
  || { echo "the fake logind did not start" >&2; cat "$tmp/logind.log" >&2; exit 1; }
# The session the desktop runs in, as a display manager would have opened it.
export XDG_SESSION_ID=vesperon1
dbus-send --system --print-reply --dest=org.freedesktop.login1 /org/freedesktop/login1 \
  org.freedesktop.DBus.Mock.AddSession string:"$XDG_SESSION_ID" string:seat0 \
  uint32:"$(id -u)" string:"$(id -un)" boolean:true >/dev/null \
  || { echo "the fake logind took no session" >&2; exit 1; }

bus_owned() { # name: whether someone owns it on the session bus
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:"$1" 2>/dev/null | grep -q 'boolean true'
}

start_xvfb() {
  exec 3>"$tmp/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset >"$tmp/xvfb.log" 2>&1 &
  pids+=($!)
  exec 3>&-
  wait_for 10 grep -q . "$tmp/display" || { echo "Xvfb did not start" >&2; cat "$tmp/xvfb.log" >&2; exit 1; }
  export DISPLAY=":$(head -n1 "$tmp/display")"
}

# Services the bus starts later take the display and the session from here.
activation_environment() {
  dbus-update-activation-environment DISPLAY WAYLAND_DISPLAY XDG_SESSION_TYPE XDG_CURRENT_DESKTOP \
    XDG_SESSION_DESKTOP DESKTOP_SESSION XDG_SESSION_ID XDG_DATA_HOME XDG_CACHE_HOME SWAYSOCK \
    KDE_FULL_SESSION KDE_SESSION_VERSION WLR_RENDERER 2>/dev/null
}

# GNOME Shell opens its overview when it has started, as after a login; a user leaves it
# before doing anything else, and windows in it are only pictures of themselves.
overview_active() {
  dbus-send --session --print-reply --dest=org.gnome.Shell /org/gnome/Shell \
    org.freedesktop.DBus.Properties.Get string:org.gnome.Shell string:OverviewActive 2>/dev/null \
    | grep -q 'boolean true'
}
leave_overview() {
  wait_for 5 overview_active || return 0
  dbus-send --session --print-reply --dest=org.gnome.Shell /org/gnome/Shell \
    org.freedesktop.DBus.Properties.Set string:org.gnome.Shell string:OverviewActive \
    variant:boolean:false >/dev/null 2>&1
  wait_for 10 sh -c '! dbus-send --session --print-reply --dest=org.gnome.Shell /org/gnome/Shell \
    org.freedesktop.DBus.Properties.Get string:org.gnome.Shell string:OverviewActive | grep -q "boolean true"' \
    || echo "warning: GNOME Shell stays in its overview" >&2
}

# The desktop's own processes run in sessions of their own (setsid), so that what they start in
# turn (helpers, daemons) ends with them.

desktop_failed() { # what, log...
  echo "$1" >&2
  shift
  tail -n 40 "$@" >&2
  exit 1
}

case "$want_desktop" in
  gnome-x11)
    export QT_QPA_PLATFORM=xcb VESPERON_TEST_SESSION=x11 XDG_SESSION_TYPE=x11
    export XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_DESKTOP=gnome DESKTOP_SESSION=gnome
    start_xvfb
    activation_environment
    setsid gnome-shell --x11 --sm-disable >"$tmp/gnome-shell.log" 2>&1 &
    pids+=($!) sessions+=($!)
    wait_for 30 bus_owned org.gnome.Shell || desktop_failed "GNOME Shell did not start" "$tmp/gnome-shell.log"
    wait_for 30 bus_owned org.freedesktop.Notifications \
      || desktop_failed "GNOME Shell took no notifications" "$tmp/gnome-shell.log"
    leave_overview
    ;;
  gnome-wayland)
    unset QT_QPA_PLATFORM DISPLAY
    export VESPERON_TEST_SESSION=wayland XDG_SESSION_TYPE=wayland
    export XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_DESKTOP=gnome DESKTOP_SESSION=gnome
    setsid gnome-shell --wayland --headless --no-x11 --virtual-monitor 1280x1024 \
      --wayland-display=wayland-vesperon --sm-disable >"$tmp/gnome-shell.log" 2>&1 &
    pids+=($!) sessions+=($!)
    wait_for 30 bus_owned org.gnome.Shell || desktop_failed "GNOME Shell did not start" "$tmp/gnome-shell.log"
    wait_for 10 test -S "$XDG_RUNTIME_DIR/wayland-vesperon" \
      || desktop_failed "GNOME Shell opened no Wayland socket" "$tmp/gnome-shell.log"
    export WAYLAND_DISPLAY=wayland-vesperon
    activation_environment
    wait_for 30 bus_owned org.freedesktop.Notifications \
      || desktop_failed "GNOME Shell took no notifications" "$tmp/gnome-shell.log"
    leave_overview
    ;;
  plasma)
    export QT_QPA_PLATFORM=xcb VESPERON_TEST_SESSION=x11 XDG_SESSION_TYPE=x11
    export XDG_CURRENT_DESKTOP=KDE XDG_SESSION_DESKTOP=KDE DESKTOP_SESSION=plasma
    export KDE_FULL_SESSION=true KDE_SESSION_VERSION=5
    start_xvfb
    activation_environment
    setsid kwin_x11 --replace >"$tmp/kwin.log" 2>&1 &
    pids+=($!) sessions+=($!)
    wait_for 30 sh -c "xprop -root -notype _NET_SUPPORTING_WM_CHECK | grep -q 'window id'" \
      || desktop_failed "kwin_x11 did not start" "$tmp/kwin.log"
    setsid kded5 >"$tmp/kded5.log" 2>&1 &
    pids+=($!) sessions+=($!)
    wait_for 30 bus_owned org.kde.StatusNotifierWatcher \
      || desktop_failed "kded5 started no StatusNotifierItem watcher" "$tmp/kded5.log"
    setsid plasmashell --no-respawn >"$tmp/plasmashell.log" 2>&1 &
    pids+=($!) sessions+=($!)
    # The panel's tray is up once it has said so to the watcher.
    sni_host() {
      dbus-send --session --print-reply --dest=org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
        org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierWatcher \
        string:IsStatusNotifierHostRegistered 2>/dev/null | grep -q 'boolean true'
    }
    wait_for 60 sni_host || desktop_failed "plasmashell's tray did not come up" "$tmp/plasmashell.log"
    wait_for 30 bus_owned org.freedesktop.Notifications \
      || desktop_failed "plasmashell took no notifications" "$tmp/plasmashell.log"
    ;;
  sway)
    unset QT_QPA_PLATFORM DISPLAY
    export VESPERON_TEST_SESSION=wayland XDG_SESSION_TYPE=wayland
    export XDG_CURRENT_DESKTOP=sway XDG_SESSION_DESKTOP=sway DESKTOP_SESSION=sway
    export WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1
    mkdir -p "$XDG_CONFIG_HOME/waybar"
    cat >"$XDG_CONFIG_HOME/waybar/config" <<'JSON'
{ "layer": "top", "position": "top", "height": 30,
  "modules-left": ["sway/workspaces"], "modules-right": ["tray", "clock"],
  "tray": { "icon-size": 21, "spacing": 8 } }
JSON
    cat >"$tmp/sway.conf" <<CONF
output HEADLESS-1 resolution 1280x1024 bg #2e3440 solid_color
xwayland disable
bar {
  swaybar_command waybar
}
CONF
    setsid sway --config "$tmp/sway.conf" >"$tmp/sway.log" 2>&1 &
    pids+=($!) sessions+=($!)
    sway_socket() { ls "$XDG_RUNTIME_DIR"/sway-ipc.*.sock 2>/dev/null | head -n1; }
    wait_for 30 sh -c "ls '$XDG_RUNTIME_DIR'/sway-ipc.*.sock" || desktop_failed "sway did not start" "$tmp/sway.log"
    export SWAYSOCK="$(sway_socket)"
    wait_for 10 sh -c "ls '$XDG_RUNTIME_DIR'/wayland-[0-9]" || desktop_failed "sway opened no Wayland socket" "$tmp/sway.log"
    WAYLAND_DISPLAY="$(basename "$(ls "$XDG_RUNTIME_DIR"/wayland-[0-9] | head -n1)")"
    export WAYLAND_DISPLAY
    activation_environment
    # waybar's tray is the StatusNotifierItem watcher and its host at once.
    wait_for 30 bus_owned org.kde.StatusNotifierWatcher \
      || desktop_failed "waybar's tray did not come up" "$tmp/sway.log"
    ;;
esac
