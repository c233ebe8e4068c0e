#!/usr/bin/env bash
# The built program on a real desktop (tools/with-test-env.sh --desktop NAME), started as a
# user starts it: the window shows, is put away and comes back (from the tray where the desktop
# has one, from the window list where not); the tray icon's menu and a run started from it; the
# last-minute notice on screen and out of the task bar; a refused task told through that
# desktop's own notification server, in the program's own name also while it sits in the tray;
# SIGTERM, as a logout sends it, keeps the settings. Screenshots of the window and the notice,
# light and dark, go to VESPERON_TEST_SHOTS when that is set.
set -euo pipefail
: "${VESPERON_BINARY:?}" "${VESPERON_TEST_TMP:?}" "${VESPERON_TEST_LOGIND_LOG:?}"
: "${VESPERON_TEST_DESKTOP:?}" "${VESPERON_APP_ID:?}" "${VESPERON_VERSION:?}"

here=$(cd "$(dirname "$0")" && pwd)
source "$here/e2e_common.sh"
desktop=$VESPERON_TEST_DESKTOP
title="Vesperon $VESPERON_VERSION"
title_pattern=${title//./\\.}

pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT
failed=0 passed=0
fail() { echo "FAIL $desktop: $*"; failed=$((failed + 1)); }
pass() { echo "PASS $desktop: $*"; passed=$((passed + 1)); }

# until SECONDS COMMAND...: polls COMMAND every tenth of a second.
until_true() {
  local tries=$(( $1 * 10 )); shift
  while [ $tries -gt 0 ]; do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
    tries=$((tries - 1))
  done
  return 1
}

# The desktop names the program after its menu entry, which the environment installed before
# the desktop started (VESPERON_TEST_DESKTOP_ENTRY), as a package installs it.
[ -f "${XDG_DATA_HOME:?}/applications/$VESPERON_APP_ID.desktop" ] \
  || echo "note: no menu entry installed; the desktop may name the program by its app id"

case "$desktop" in
  gnome-x11 | plasma) kind=x11 ;;
  *) kind=wayland ;;
esac
case "$desktop" in
  plasma | sway) has_tray=1 ;;
  *) has_tray=0 ;;
esac

# --- what the desktop shows ----------------------------------------------------------------

x11_window() { xdotool search --onlyvisible --name "^$title_pattern\$" 2>/dev/null | head -n1; }
x11_state() { xprop -id "$1" WM_STATE 2>/dev/null | sed -n 's/.*window state: //p'; }

# sway_windows: "app_id|name|visible|floating|border|x y w h" per window of the tree.
sway_windows() {
  swaymsg -t get_tree | /usr/bin/python3 -c '
import json, sys
def walk(node, floating):
    if node.get("type") in ("con", "floating_con") and node.get("pid"):
        r = node["rect"]
        print("%s|%s|%s|%s|%s|%d %d %d %d" % (node.get("app_id"), node.get("name"),
              node.get("visible"), floating, node.get("border"), r["x"], r["y"], r["width"], r["height"]))
    for child in node.get("nodes", []):
        walk(child, floating)
    for child in node.get("floating_nodes", []):
        walk(child, True)
walk(json.load(sys.stdin), False)'
}

# window_visible: whether the main window is on screen.
window_visible() {
  case "$kind" in
    x11) local w; w=$(x11_window); [ -n "$w" ] && [ "$(x11_state "$w")" = Normal ] ;;
    *)
      if [ "$desktop" = sway ]; then
        sway_windows | grep -q "|$title_pattern|True|"
      else
        # GNOME's Wayland session tells no other client about windows; the program's own
        # accessible tree does.
        accessible_shown "$title"
      fi ;;
  esac
}
window_gone() { ! window_visible; }

accessible_shown() { # title: whether a window of the program so titled is showing
  /usr/bin/python3 - "$1" <<'PY'
import sys, pyatspi
pyatspi.setTimeout(1000, -1)
for app in pyatspi.Registry.getDesktop(0):
    if app is not None and app.name == "vesperon":
        for window in app:
            if window is not None and window.name == sys.argv[1] \
                    and window.getState().contains(pyatspi.STATE_SHOWING):
                sys.exit(0)
sys.exit(1)
PY
}

# The StatusNotifierItem of the program and its menu, as the tray sees them.
sni_item() {
  { gdbus call --session -d org.kde.StatusNotifierWatcher -o /StatusNotifierWatcher \
    -m org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierWatcher RegisteredStatusNotifierItems \
    2>/dev/null | grep -o "'[^']*'" | tr -d "'" | head -n1; } || true
}
has_sni_item() { [ -n "$(sni_item)" ]; }
sway_has_window() { sway_windows | grep -q .; }
sway_notice_shown() { sway_windows | grep -q '|Countdown Notice|True|'; }
sni_call() { # method arguments...: on the program's item
  local item service path
  item=$(sni_item)
  service=${item%%/*}
  path=/${item#*/}
  [ "$path" = "/$item" ] && path=/StatusNotifierItem
  gdbus call --session -d "$service" -o "$path" -m "$@"
}
sni_menu() { # the menu's entries as "id label" lines
  local item service path menu
  item=$(sni_item)
  service=${item%%/*}
  path=/${item#*/}
  [ "$path" = "/$item" ] && path=/StatusNotifierItem
  menu=$(gdbus call --session -d "$service" -o "$path" -m org.freedesktop.DBus.Properties.Get \
    org.kde.StatusNotifierItem Menu | grep -o "objectpath '[^']*'" | cut -d"'" -f2)
  gdbus call --session -d "$service" -o "$menu" -m com.canonical.dbusmenu.GetLayout -- 0 -1 "@as []" \
    | grep -o "([0-9]*, {[^}]*'label': <'[^']*'>" | sed -E "s/^\(([0-9]*),.*'label': <'([^']*)'>/\1 \2/"
  echo "menu $menu"
}
sni_click() { # label
  local item service path menu id
  item=$(sni_item); service=${item%%/*}; path=/${item#*/}
  [ "$path" = "/$item" ] && path=/StatusNotifierItem
  menu=$(sni_menu | sed -n 's/^menu //p')
  id=$(sni_menu | awk -v l="$1" '{n=$1; $1=""; sub(/^ /,""); gsub(/_/,""); if (index($0, l) == 1) print n}' | head -n1)
  [ -n "$id" ] || return 1
  gdbus call --session -d "$service" -o "$menu" -m com.canonical.dbusmenu.Event "$id" clicked "<0>" 0 >/dev/null
}

shoot() { # file: the whole screen
  case "$kind" in
    x11) import -window root "$1" 2>/dev/null ;;
    *)
      if [ "$desktop" = sway ]; then
        grim "$1" 2>/dev/null
      else
        # GNOME's screenshot service answers the names of its own screenshot tools.
        /usr/bin/python3 - "$1" <<'PY'
import sys, dbus
bus = dbus.SessionBus()
bus.request_name("org.gnome.Screenshot")
shell = bus.get_object("org.gnome.Shell.Screenshot", "/org/gnome/Shell/Screenshot")
dbus.Interface(shell, "org.gnome.Shell.Screenshot").Screenshot(False, False, sys.argv[1])
PY
      fi ;;
  esac
}
# screenshot NAME: once two pictures a fifth of a second apart agree (windows drawn), or after
# six tries: a desktop's animations (Plasma's popups count their time down) may never rest.
screenshot() {
  [ -n "${VESPERON_TEST_SHOTS:-}" ] || return 0
  local file="$VESPERON_TEST_SHOTS/$desktop-$1.png" previous="$VESPERON_TEST_TMP/shot-a.png"
  local current="$VESPERON_TEST_TMP/shot-b.png" tries
  shoot "$previous" || return 0
  for tries in $(seq 1 6); do
    sleep 0.2
    shoot "$current" || return 0
    if [ "$(compare -metric AE "$previous" "$current" null: 2>&1 || true)" = 0 ]; then
      break
    fi
    mv "$current" "$previous"
  done
  mv "$current" "$file" 2>/dev/null || mv "$previous" "$file"
}

# --- the program ---------------------------------------------------------------------------

app=$(portable_app 1)
cp "$app/Vesperon.ini" "$VESPERON_TEST_TMP/seed.ini"
reset_settings() { cp "$VESPERON_TEST_TMP/seed.ini" "$app/Vesperon.ini"; }

# The accessibility bus, for the program's own view of its windows.
if [ -x /usr/libexec/at-spi-bus-launcher ]; then
  setsid /usr/libexec/at-spi-bus-launcher --launch-immediately >"$VESPERON_TEST_TMP/a11y.log" 2>&1 &
  pids+=($!)
fi
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

program=""
start_program() { # log arguments...
  local log="$VESPERON_TEST_TMP/$1.log"
  shift
  "$app/vesperon" "$@" >"$log" 2>&1 &
  program=$!
  pids+=($program)
}
stop_program() {
  [ -n "$program" ] || return 0
  kill -TERM "$program" 2>/dev/null || true
  wait_exit "$program" 20 >/dev/null 2>&1 || true
  program=""
}

# The first start's dialog and then the window: each with one title bar, the program's own
# caption (on sway: floating, with no title bar of sway's, as a window of one size), answered
# with its Next button over the accessibility bus.
first_start() {
  reset_settings
  sed -i 's/^first_start=false$/first_start=true/' "$app/Vesperon.ini"
  start_program first-start
  if [ "$desktop" = sway ]; then
    until_true 20 sway_has_window || { fail "no first-start dialog"; stop_program; return; }
    sway_windows | grep -q -E '\|True\|True\|(csd|none)\|' \
      && pass "the first-start dialog floats without a title bar of sway's" \
      || fail "the first-start dialog: $(sway_windows)"
  fi
  screenshot light-first-start
  /usr/bin/python3 "$here/support/press_button.py" Next 20 || { fail "no Next in the first-start dialog"; stop_program; return; }
  until_true 20 window_visible && pass "the window follows the first-start dialog" \
    || { fail "no window after the first-start dialog"; stop_program; return; }
  if [ "$desktop" = sway ]; then
    sway_windows | grep "|$title_pattern|" | grep -q -E '\|True\|True\|(csd|none)\|' \
      && pass "the window floats without a title bar of sway's" \
      || fail "the window: $(sway_windows)"
  fi
  stop_program
}

# The window comes, is put away and comes back.
window_cycle() {
  reset_settings
  sed -i 's/^event_time_full=.*/event_time_full=0:1:0:0/' "$app/Vesperon.ini"
  if [ "$has_tray" -eq 1 ]; then
    start_program tray --hidden
    until_true 20 has_sni_item || { fail "no tray icon"; stop_program; return; }
    window_gone || fail "--hidden shows the window"
    # The icon and its menu are there while the window is away.
    local labels
    labels=$(sni_menu | grep -v '^menu ' | cut -d' ' -f2- | tr -d _ | tr '\n' , || true)
    case "$labels" in
      *Start*Pause*Stop*Restore*Quit*) pass "tray menu: $labels" ;;
      *) fail "tray menu: $labels" ;;
    esac
    # A run from the menu, and the menu ends it again.
    if sni_click Start; then
      until_true 10 "$app/vesperon" --status && pass "a run started from the tray menu" \
        || fail "the tray menu's Start started no run"
      sni_click Stop || fail "no Stop in the tray menu"
      until_true 10 sh -c "! '$app/vesperon' --status" || fail "the tray menu's Stop left the run on"
    else
      fail "no Start in the tray menu"
    fi
    sni_call org.kde.StatusNotifierItem.Activate 0 0 >/dev/null || fail "the tray icon cannot be activated"
    until_true 10 window_visible || { fail "the tray icon did not bring the window back"; stop_program; return; }
    pass "the tray icon brings the window back"
    screenshot light-window
  else
    start_program window
    until_true 20 window_visible || { fail "no window"; stop_program; return; }
    pass "the window shows"
    screenshot light-window
  fi
  if [ "$kind" = x11 ]; then
    local w
    w=$(x11_window)
    if [ "$has_tray" -eq 0 ]; then
      # Without a tray the window's own minimise button minimises it.
      /usr/bin/python3 "$here/support/press_button.py" Minimize || fail "no Minimize button"
    else
      # With one, that button puts it into the tray; the task bar's minimise is the window
      # manager's own.
      xdotool windowminimize "$w"
    fi
    until_true 5 sh -c "xprop -id $w WM_STATE | grep -q Iconic" \
      && pass "the window minimises" || fail "the window manager refused to minimise the window"
    # The window list's and the task bar's way back.
    xdotool windowactivate "$w" 2>/dev/null || true
    until_true 5 window_visible && pass "the window comes back from the window list" \
      || fail "the window did not come back from the window list"
    if [ "$has_tray" -eq 0 ]; then
      # Started again, as from the menu or the dock, the program brings its window back.
      /usr/bin/python3 "$here/support/press_button.py" Minimize || fail "no Minimize button"
      until_true 5 sh -c "xprop -id $w WM_STATE | grep -q Iconic" || fail "the window did not minimise again"
      "$app/vesperon" >"$VESPERON_TEST_TMP/second.log" 2>&1 || fail "the second start failed"
      until_true 5 window_visible && pass "a second start brings the window back" \
        || fail "a second start left the window minimised"
    fi
  fi
  stop_program
}

# A refused Sleep reaches the desktop's notification server in the program's own name,
# with the window shown and, where there is a tray, with the window in the tray.
refusal() {
  local where=$1 monitor_log="$VESPERON_TEST_TMP/notify-$1.log" monitor
  reset_settings
  sed -i 's/^task_mode=.*/task_mode=2/' "$app/Vesperon.ini"
  dbus-send --system --print-reply --dest=org.freedesktop.login1 /org/freedesktop/login1 \
    org.freedesktop.DBus.Mock.AddMethod string:org.freedesktop.login1.Manager string:Suspend \
    string:b string: "string:raise dbus.exceptions.DBusException('Not now.', name='org.freedesktop.login1.Refused')" \
    >/dev/null
  dbus-monitor --session "type='method_call',interface='org.freedesktop.Notifications',member='Notify'" \
    >"$monitor_log" 2>&1 &
  monitor=$!
  pids+=($monitor)
  until_true 5 grep -q NameAcquired "$monitor_log" || true
  if [ "$where" = tray ]; then
    start_program refusal-tray -auto --hidden
  else
    start_program refusal -auto
  fi
  until_true 20 grep -q 'Not now' "$monitor_log" \
    || { fail "$where: no refusal reached the notification server"; cat "$monitor_log"; stop_program; return; }
  if grep -A1 'member=Notify' "$monitor_log" | grep -q 'string "vesperon"'; then
    fail "$where: a notice went out under the toolkit's name"
  elif grep -A1 'member=Notify' "$monitor_log" | grep -q 'string "Vesperon"'; then
    pass "$where: the refusal reached $(gdbus call --session -d org.freedesktop.Notifications \
      -o /org/freedesktop/Notifications -m org.freedesktop.Notifications.GetServerInformation)"
  else
    fail "$where: the refusal came without the program's name"; cat "$monitor_log"
  fi
  kill "$monitor" 2>/dev/null || true
  stop_program
}

# The last minute's notice: fully on screen, frame counted, and out of the task bar.
notice() {
  local theme=$1
  reset_settings
  sed -i 's/^event_time_full=.*/event_time_full=0:0:0:50/' "$app/Vesperon.ini"
  if [ "$theme" = dark ]; then
    GTK_THEME=Adwaita:dark QT_QPA_PLATFORMTHEME=gtk3 start_program notice-dark -auto
  else
    start_program notice -auto
  fi
  if [ "$kind" = x11 ]; then
    local w X Y WIDTH HEIGHT SCREEN WINDOW left right top bottom
    until_true 20 sh -c "xdotool search --onlyvisible --name '^Countdown Notice\$' | grep -q ." \
      || { fail "no notice"; stop_program; return; }
    w=$(xdotool search --onlyvisible --name '^Countdown Notice$' | head -n1)
    # Placed once the window manager has mapped it.
    until_true 5 sh -c "xprop -id $w WM_STATE | grep -q Normal" || true
    eval "$(xdotool getwindowgeometry --shell "$w")"
    read -r left right top bottom < <(xprop -id "$w" _NET_FRAME_EXTENTS | sed -n 's/.* = //p' | tr -d ,)  || true
    left=${left:-0} right=${right:-0} top=${top:-0} bottom=${bottom:-0}
    if [ $((X - left)) -ge 0 ] && [ $((Y - top)) -ge 0 ] \
      && [ $((X + WIDTH + right)) -le 1280 ] && [ $((Y + HEIGHT + bottom)) -le 1024 ]; then
      pass "$theme: the notice is on screen with its frame ($X,$Y ${WIDTH}x$HEIGHT, frame $left $right $top $bottom)"
    else
      fail "$theme: the notice leaves the screen ($X,$Y ${WIDTH}x$HEIGHT, frame $left $right $top $bottom)"
    fi
    xprop -id "$w" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR \
      && pass "$theme: the notice stays out of the task bar" || fail "$theme: the notice is a task of its own"
    # Beside the window, which has room on the screen's every side: never over it.
    local nx=$X ny=$Y nw=$WIDTH nh=$HEIGHT main
    main=$(x11_window)
    eval "$(xdotool getwindowgeometry --shell "$main")"
    if [ $((nx + nw)) -le "$X" ] || [ "$nx" -ge $((X + WIDTH)) ] \
      || [ $((ny + nh)) -le "$Y" ] || [ "$ny" -ge $((Y + HEIGHT)) ]; then
      pass "$theme: the notice is beside the window"
    else
      fail "$theme: the notice covers the window ($X,$Y ${WIDTH}x$HEIGHT)"
    fi
  elif [ "$desktop" = sway ]; then
    until_true 20 sway_notice_shown || { fail "no notice"; stop_program; return; }
    sway_windows | grep '|Countdown Notice|' | grep -q '|True|True|' \
      && pass "$theme: the notice floats" || fail "$theme: the notice is tiled: $(sway_windows | grep Notice)"
  else
    until_true 20 accessible_shown "Countdown Notice" && pass "$theme: the notice shows" \
      || { fail "no notice"; stop_program; return; }
  fi
  screenshot "$theme-notice"
  stop_program
}

# A logout through GNOME's session manager in the middle of a run: it asks its clients over
# X11 session management, and the program keeps its settings and ends. The session runs
# nothing of its own but a component that tells the address it hands its clients.
session_logout() {
  local sessions="$XDG_CONFIG_HOME/gnome-session/sessions" env_file="$VESPERON_TEST_TMP/session-env"
  mkdir -p "$sessions" "$VESPERON_TEST_TMP/no-autostart"
  printf '[GNOME Session]\nName=Test\nRequiredComponents=vesperon-session-env;\n' \
    >"$sessions/vesperon-test.session"
  printf '[Desktop Entry]\nType=Application\nName=env\nExec=sh -c "echo \\$\\$ > %s.pid; env > %s; exec sleep 600"\n' \
    "$env_file" "$env_file" >"$XDG_DATA_HOME/applications/vesperon-session-env.desktop"
  XDG_CONFIG_DIRS="$VESPERON_TEST_TMP/no-autostart" gnome-session --builtin \
    --session=vesperon-test --disable-acceleration-check >"$VESPERON_TEST_TMP/gnome-session.log" 2>&1 &
  local session=$!
  pids+=($session)
  until_true 20 test -s "$env_file" || { fail "session logout: gnome-session did not start"; return; }
  local manager
  manager=$(sed -n 's/^SESSION_MANAGER=//p' "$env_file")
  [ -n "$manager" ] || { fail "session logout: gnome-session offers no session management"; return; }

  reset_settings
  sed -i 's/^event_time_full=.*/event_time_full=0:1:0:0/' "$app/Vesperon.ini"
  echo "opacity=3" >>"$app/Vesperon.ini"
  SESSION_MANAGER=$manager start_program session-logout -auto
  until_true 20 window_visible || { fail "session logout: no window"; stop_program; return; }
  gnome-session-quit --logout --no-prompt
  local status=0
  wait_exit "$program" 20 || status=$?
  program=""
  [ "$status" -ne 124 ] || { fail "session logout: the program outlived the session"; return; }
  if [ "$(settings_key_count "$app/Vesperon.ini")" -eq "$SETTINGS_KEYS" ] \
    && grep -q '^opacity=3$' "$app/Vesperon.ini" \
    && grep -q '^run_ended_with_session=true$' "$app/Vesperon.ini"; then
    pass "logout (the session manager's request) keeps the settings (exit status $status)"
  else
    fail "logout (the session manager's request) lost settings:"; cat "$app/Vesperon.ini"
    tail -n 20 "$VESPERON_TEST_TMP/gnome-session.log"
  fi
  wait "$session" 2>/dev/null || true
  # The component, if the session left it behind.
  kill "$(cat "$env_file.pid" 2>/dev/null)" 2>/dev/null || true
}

# The window and its options in a light or a dark theme (Adwaita's dark GTK theme, as the
# desktop's dark style hands it to Qt), for the eye; the options dialog is opened and closed
# with its buttons over the accessibility bus.
options() {
  local theme=$1
  reset_settings
  sed -i 's/^event_time_full=.*/event_time_full=0:1:0:0/' "$app/Vesperon.ini"
  if [ "$theme" = dark ]; then
    GTK_THEME=Adwaita:dark QT_QPA_PLATFORMTHEME=gtk3 start_program options-dark
  else
    start_program options
  fi
  until_true 20 window_visible || { fail "$theme: no window"; stop_program; return; }
  [ "$theme" = light ] || screenshot dark-window
  if /usr/bin/python3 "$here/support/press_button.py" Options 20 \
    && until_true 10 accessible_shown Options; then
    screenshot "$theme-options"
    /usr/bin/python3 "$here/support/press_button.py" Close || fail "$theme: the options have no Close"
    until_true 10 sh -c '! accessible_shown Options' 2>/dev/null || true
  else
    fail "$theme: the options did not open"
  fi
  stop_program
}

# SIGTERM in the middle of a run, as the session manager or systemd sends it at logout.
logout() {
  reset_settings
  sed -i 's/^event_time_full=.*/event_time_full=0:1:0:0/' "$app/Vesperon.ini"
  echo "opacity=3" >>"$app/Vesperon.ini"
  : >"$VESPERON_TEST_LOGIND_LOG"
  start_program logout -auto
  until_true 20 window_visible || { fail "logout: no window"; stop_program; return; }
  local status=0
  kill -TERM "$program"
  wait_exit "$program" 20 || status=$?
  program=""
  [ "$status" -eq 0 ] || { fail "logout: exit status $status"; return; }
  if [ "$(settings_key_count "$app/Vesperon.ini")" -eq "$SETTINGS_KEYS" ] \
    && grep -q '^opacity=3$' "$app/Vesperon.ini" \
    && grep -q '^event_time_full=0:1:0:0$' "$app/Vesperon.ini" \
    && grep -q '^run_ended_with_session=true$' "$app/Vesperon.ini"; then
    pass "logout (SIGTERM) keeps the settings"
  else
    fail "logout (SIGTERM) lost settings:"; cat "$app/Vesperon.ini"
  fi
  if grep -q -E "^[0-9.]+ (PowerOff|Reboot)( |$)" "$VESPERON_TEST_LOGIND_LOG"; then
    fail "logout: the task was performed on the way out"
  fi
}

first_start
window_cycle
refusal window
[ "$has_tray" -eq 0 ] || refusal tray
notice light
notice dark
options light
options dark
logout
# Last: the session manager's logout ends what the session started.
[ "$desktop" != gnome-x11 ] || session_logout
echo "$desktop: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
