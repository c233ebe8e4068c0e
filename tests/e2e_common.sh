# Shared by the end-to-end scripts; sourced, not run.

# portable_app TASK_MODE: a copy of the program in its own folder, with settings for a quiet
# two-second Full Counter ending in the given task. Prints the folder.
portable_app() {
  local app="$VESPERON_TEST_TMP/portable"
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
