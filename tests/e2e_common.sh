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
