#!/usr/bin/env bash
# A settings file the user may write, beside an executable in a folder the user may not: the
# built program never rewrites it in place. Killed with SIGKILL at any moment around its exit,
# and with a full disk, it leaves that file as it was and the per-user file either as it was or
# complete. Run as an unprivileged user, since root ignores the folder's mode.
set -euo pipefail
: "${VESPERON_BINARY:?}" "${VESPERON_TEST_TMP:?}" "${VESPERON_PLUGINS_DIR:?}"

here=$(cd "$(dirname "$0")" && pwd)
test_env="$here/../tools/with-test-env.sh"

if [ "${1:-}" != --inner ]; then
  # A small tmpfs for the full disk, in a mount namespace of its own so that it cannot outlive
  # the test; then the runs themselves, in a test environment of the unprivileged user's.
  full=$(mktemp -d /tmp/vesperon-full.XXXXXX)
  trap 'rmdir "$full" 2>/dev/null || true' EXIT
  if [ "$(id -u)" -eq 0 ]; then
    chmod 755 "$full"
    unshare --mount --propagation private bash -c '
      mount -t tmpfs -o size=48m,mode=0755 tmpfs "$1" && chown nobody:nogroup "$1" || exit 1
      exec setpriv --reuid=nobody --regid=nogroup --clear-groups -- \
        env VESPERON_FULL_DIR="$1" "$2" --bus --audio -- bash "$3" --inner' _ "$full" "$test_env" "$0"
  elif unshare --user --map-root-user --mount true 2>/dev/null; then
    # Unprivileged already; the namespace's own root can mount, and the modes are read as bits.
    unshare --user --map-root-user --mount bash -c '
      mount -t tmpfs -o size=48m tmpfs "$1" || exit 1
      exec env VESPERON_FULL_DIR="$1" "$2" --bus --audio -- bash "$3" --inner' _ "$full" "$test_env" "$0"
  else
    echo "no tmpfs can be mounted here: the full-disk case is left out"
    "$test_env" --bus --audio -- bash "$0" --inner
  fi
  exit $?
fi

export QT_QPA_PLATFORM=offscreen
source "$here/e2e_common.sh"

# make_app FOLDER: the program in FOLDER with a one-second run ending in Shutdown, and a
# settings file there whose save would read differently (the opacity 9 is saved as 4).
make_app() {
  portable_app 1 "$1" >/dev/null
  cat >"$1/Vesperon.ini" <<INI
[Settings]
first_start=false
auto_update=false
show_splashscreen=false
event_mode=1
event_time_full=0:0:0:1
task_mode=1
opacity=9
INI
  chmod 644 "$1/Vesperon.ini"
  cp "$1/Vesperon.ini" "$1.seed"
  chmod 555 "$1"
}

failed=0
fail() { echo "FAIL $*"; failed=$((failed + 1)); }
apps=()
# The test environment must be able to clear the folders away again.
trap 'for a in "${apps[@]}"; do chmod 755 "$a"; done' EXIT

# --- killed at any moment around the exit -------------------------------------------------
app="$VESPERON_TEST_TMP/app"
apps+=("$app")
make_app "$app"
user_ini="$XDG_CONFIG_HOME/Vesperon/Vesperon.ini"

# One whole run first: what every complete save looks like.
timeout 60 "$app/vesperon" -auto >"$VESPERON_TEST_TMP/first.log" 2>&1 \
  || { fail "first run: status $?"; cat "$VESPERON_TEST_TMP/first.log"; }
cmp -s "$app.seed" "$app/Vesperon.ini" || fail "first run: the file beside the program was rewritten"
[ -f "$user_ini" ] || fail "first run: nothing saved for the user"
cp "$user_ini" "$VESPERON_TEST_TMP/complete.ini" 2>/dev/null || true
[ "$(settings_key_count "$VESPERON_TEST_TMP/complete.ini")" -eq "$SETTINGS_KEYS" ] || fail "first run: incomplete save"

kills=0
for i in $(seq 1 20); do
  "$app/vesperon" -auto >"$VESPERON_TEST_TMP/run.log" 2>&1 &
  pid=$!
  # The save comes about a second and a half after the start; aim all around it.
  sleep "$(awk -v i="$i" 'BEGIN { srand(i); printf "%.2f", 0.8 + rand() * 1.6 }')"
  kill -9 "$pid" 2>/dev/null && kills=$((kills + 1))
  wait "$pid" 2>/dev/null || true
  cmp -s "$app.seed" "$app/Vesperon.ini" || { fail "run $i: the file beside the program changed"; break; }
  cmp -s "$VESPERON_TEST_TMP/complete.ini" "$user_ini" || { fail "run $i: the per-user file is not whole"; cat "$user_ini"; break; }
done
echo "killed $kills of 20 runs during the start or the exit"
# A kill between writing and renaming leaves the temporary file; the next start clears it away
# once it is a moment old (one of the program's own, as a kill would leave it, stands in for one).
printf '[Settings]\nopac' >"$(dirname "$user_ini")/Vesperon.ini.KiLlEd"
touch -d '-1 minute' "$(dirname "$user_ini")/Vesperon.ini.KiLlEd"
timeout 60 "$app/vesperon" -auto >"$VESPERON_TEST_TMP/run.log" 2>&1 || fail "run after the kills: status $?"
leftovers=$(find "$(dirname "$user_ini")" -name 'Vesperon.ini.??????' | wc -l)
[ "$leftovers" -eq 0 ] || fail "leftovers of cut saves: $(ls "$(dirname "$user_ini")")"
[ "$failed" -eq 0 ] && echo "PASS killed around the exit"

# --- a full disk ----------------------------------------------------------------------------
if [ -n "${VESPERON_FULL_DIR:-}" ]; then
  app="$VESPERON_FULL_DIR/app"
  apps+=("$app")
  make_app "$app"
  export XDG_CONFIG_HOME="$VESPERON_FULL_DIR/config"
  mkdir -p "$XDG_CONFIG_HOME/Vesperon"
  user_ini="$XDG_CONFIG_HOME/Vesperon/Vesperon.ini"
  # An earlier save the user would not want to lose, with a different task than this run's.
  sed 's/^task_mode=1$/task_mode=5/' "$VESPERON_TEST_TMP/complete.ini" >"$user_ini"
  sed -i 's/^task_mode=5$/task_mode=1/' "$user_ini"
  cp "$user_ini" "$VESPERON_TEST_TMP/before-full.ini"
  # The opacity 9 is saved as 4: a change the save must write.
  sed -i 's/^opacity=4$/opacity=9/' "$user_ini" "$VESPERON_TEST_TMP/before-full.ini"
  dd if=/dev/zero of="$VESPERON_FULL_DIR/filler" bs=64k >/dev/null 2>&1 || true
  if printf x >>"$VESPERON_FULL_DIR/probe" 2>/dev/null; then
    fail "the disk did not fill up"
  else
    status=0
    timeout 60 "$app/vesperon" -auto >"$VESPERON_TEST_TMP/full.log" 2>&1 || status=$?
    [ "$status" -eq 0 ] || fail "full disk: status $status"
    cmp -s "$app.seed" "$app/Vesperon.ini" || fail "full disk: the file beside the program changed: $(cat "$app/Vesperon.ini")"
    cmp -s "$VESPERON_TEST_TMP/before-full.ini" "$user_ini" || fail "full disk: the per-user file is not whole: $(cat "$user_ini")"
    # Lost choices are never silent: the reason stands where a terminal or a session log sees it,
    # and the next start finds it noted in the runtime folder, which a full disk does not touch.
    grep -q "The settings could not be saved to .*Vesperon.ini: the disk is full\.$" "$VESPERON_TEST_TMP/full.log" \
      || fail "full disk: no reason given: $(cat "$VESPERON_TEST_TMP/full.log")"
    grep -q "^file=$user_ini\$" "$XDG_RUNTIME_DIR/Vesperon-unsaved.ini" && grep -q '^reason=disk-full$' "$XDG_RUNTIME_DIR/Vesperon-unsaved.ini" \
      || fail "full disk: not noted for the next start: $(cat "$XDG_RUNTIME_DIR/Vesperon-unsaved.ini" 2>&1)"
    [ "$failed" -eq 0 ] && echo "PASS full disk"
  fi
  rm -f "$VESPERON_FULL_DIR/filler"
fi

echo "$failed failed"
[ "$failed" -eq 0 ]
