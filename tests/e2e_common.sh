# Shared by the end-to-end scripts; sourced, not run.

# The version of the build, as the main window's title shows it (TITLE, a pattern), as the update
# check sends it (VERSION_NUMBER) and as a server names it, the same and one newer.
: "${VESPERON_VERSION:?}"
TITLE="Vesperon ${VESPERON_VERSION//./\\.}"
VERSION_NUMBER="${VESPERON_VERSION//./}0"
SAME_VERSION="$VESPERON_VERSION.0"
NEWER_VERSION="$VESPERON_VERSION.1"

# portable_app TASK_MODE [FOLDER]: a copy of the program in its own folder (FOLDER, by default
# portable/ in the test's folder), with settings for a quiet two-second Full Counter ending in
# the given task. Prints the folder.
portable_app() {
  local app="${2:-$VESPERON_TEST_TMP/portable}"
  mkdir -p "$app"
  cp "$VESPERON_BINARY" "$app/vesperon"
  # The program is never without its sound library.
  cp -r "${VESPERON_PLUGINS_DIR:?}" "$app/plugins"
  cat >"$app/Vesperon.ini" <<INI
[Settings]
first_start=false
auto_update=false
show_splashscreen=false
event_mode=1
event_time_full=0:0:0:2
task_mode=$1
INI
  echo "$app"
}

# The fake logind's calls that change something: power, sleep, lock, session end.
LOGIND_ACTIONS='PowerOff|Reboot|Terminate|TerminateSession|Suspend|Hibernate|Lock|LockSession'

# logind_asked PATTERN: whether the fake logind's call log holds a call of a method matching
# PATTERN whole (an extended regular expression: 'Lock|LockSession', "$LOGIND_ACTIONS").
logind_asked() {
  grep -q -E "^[0-9.]+ ($1)( |\$)" "${VESPERON_TEST_LOGIND_LOG:?}" 2>/dev/null
}

# How many keys a complete save writes into the group "Settings".
SETTINGS_KEYS=30

# settings_key_count FILE: how many keys the group "Settings" of FILE holds.
settings_key_count() {
  awk '/^\[/{g=$0} g=="[Settings]" && /=/{n++} END{print n+0}' "$1"
}

# fake_opener LOG: puts an "xdg-open" first on PATH that only writes its arguments to LOG, so
# pages and files the program opens are noted instead of reaching a browser or the network.
fake_opener() {
  local bin="$VESPERON_TEST_TMP/bin"
  mkdir -p "$bin"
  printf '#!/bin/sh\nprintf "%%s\\n" "$*" >>"%s"\n' "$1" >"$bin/xdg-open"
  chmod +x "$bin/xdg-open"
  : >"$1"
  export PATH="$bin:$PATH"
}

# window_titled TITLE [SECONDS]: the id of a visible window whose title matches the pattern
# TITLE whole, once there (10 s at most). xdotool dies of an X error when a window it is looking
# at goes away meanwhile, as windows do while a program starts or ends; that counts as not
# found this time, and the search is made again.
window_titled() {
  local win tries
  for tries in $(seq 1 $(( ${2:-10} * 10 ))); do
    win=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1 || true)
    [ -n "$win" ] && { echo "$win"; return 0; }
    sleep 0.1
  done
  return 1
}

# press_until_gone WINDOW KEYS...: activates WINDOW and types KEYS, again while it is still
# shown a second later (10 times at most). On a busy machine a key can reach the window before
# the window manager has given it the focus, and be lost. Only for keys that close the window.
press_until_gone() {
  local win=$1 tries wait shown
  shift
  for tries in $(seq 1 10); do
    xdotool windowactivate --sync "$win" key --clearmodifiers "$@" 2>/dev/null || true
    for wait in $(seq 1 10); do
      # A search that died of a vanishing window tells nothing; only a whole one counts.
      if shown=$(xdotool search --onlyvisible --classname . 2>/dev/null); then
        grep -qx "$win" <<<"$shown" || return 0
      fi
      sleep 0.1
    done
  done
  return 1
}

# pass_first_start_dialog: presses "&Next" in the first-start dialog as the user does, once it
# shows (it has no title; before the main window it is the program's only visible window).
pass_first_start_dialog() {
  local dialog=
  for _ in $(seq 1 300); do
    dialog=$(xdotool search --onlyvisible --classname '^vesperon$' 2>/dev/null | head -n1) && [ -n "$dialog" ] && break
    sleep 0.1
  done
  [ -n "$dialog" ] || { echo "no first-start dialog"; return 1; }
  press_until_gone "$dialog" alt+n || { echo "the first-start dialog did not close"; return 1; }
}

# holds_for SECONDS COMMAND...: whether COMMAND keeps succeeding for SECONDS, run every tenth of
# a second; false at the first time it fails. For what must not happen: a fault shows at once,
# only a pass takes the whole time.
holds_for() {
  local tries
  tries=$(awk -v s="$1" 'BEGIN { printf "%d", s * 10 }')
  shift
  while [ "$tries" -gt 0 ]; do
    "$@" || return 1
    sleep 0.1
    tries=$((tries - 1))
  done
  "$@"
}

# wait_exit PID SECONDS: waits for the program to end by itself; its status, or 124 when it is
# still running after SECONDS (it is then killed).
wait_exit() {
  local pid=$1 tries=$(( $2 * 10 ))
  while [ $tries -gt 0 ] && kill -0 "$pid" 2>/dev/null; do
    sleep 0.1
    tries=$((tries - 1))
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    return 124
  fi
  wait "$pid"
}

# close_by_close_box WINDOW PID: clicks the window's close box at its top right as a user does,
# and waits for the program to end by itself. Returns 1, with the reason in close_failure, when
# the window stayed or the program ended with an error. Call it directly, not in $(...), so that
# it can wait for the program.
close_by_close_box() {
  local win=$1 pid=$2 X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$win")"
  xdotool mousemove $((X + WIDTH - 18)) $((Y + 14)) click 1
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    close_failure="the close box did not close the window"
    return 1
  fi
  if ! wait "$pid"; then
    close_failure="vesperon exited with an error"
    return 1
  fi
}
