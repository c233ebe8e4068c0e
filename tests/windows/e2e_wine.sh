#!/usr/bin/env bash
# The copied Windows folder started as a user starts it, under Wine, with "-auto":
#   e2e_wine.sh execute   an Execute File run that starts a program with its parameters
#   e2e_wine.sh audio     a Play Audio File run whose sound goes into a file (SDL's disk driver)
#   VESPERON_WINDOWS_FOLDER   the folder build.sh lays out (vesperon.exe and what it needs)
#   VESPERON_RECORDARGS       the argument-recording test program
set -euo pipefail

work=$(mktemp -d "${TMPDIR:-/tmp}/vesperon-wine.XXXXXX")
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# Wine here has no sound device, and a sound library that cannot open one greets the user with
# a box at start. SDL writes into a file instead, as the Linux tests' sound output does.
export SDL_AUDIODRIVER=disk
export SDL_DISKAUDIOFILE
winpath() { echo "Z:$1"; }

wait_for() { # seconds, command...
  local tries=$(($1 * 10)); shift
  while [ $tries -gt 0 ]; do
    "$@" && return 0
    sleep 0.1
    tries=$((tries - 1))
  done
  return 1
}

# A portable copy: the settings file lies beside the program.
start_copy() { # name, settings lines...
  local dir=$work/$1; shift
  cp -r "$VESPERON_WINDOWS_FOLDER" "$dir"
  {
    echo "[Settings]"
    echo "first_start=false"
    echo "auto_update=false"
    echo "show_splashscreen=false"
    echo "event_mode=1"
    echo "event_time_full=0:0:0:2"
    printf '%s\n' "$@"
  } >"$dir/Vesperon.ini"
  (cd "$dir" && exec "$VESPERON_WINE_RUN" vesperon.exe -auto) >"$dir.log" 2>&1 &
  pids+=($!)
}

run_execute() {
  # Execute File: the program named in the settings, with its parameters as its own arguments.
  mkdir -p "$work/tools dir"
  cp "$VESPERON_RECORDARGS" "$work/tools dir/record.exe"
  export RECORDARGS_FILE
  RECORDARGS_FILE=$(winpath "$work/record.txt")
  SDL_DISKAUDIOFILE=$(winpath "$work/warning.raw")
  # Written as the settings file quotes it: the whole value in quotes, the inner ones escaped.
  start_copy execute "task_mode=7" \
    "execute_file_path=\"$(winpath "$work/tools dir/record.exe") one \\\"two three\\\"\""
  wait_for 60 test -s "$work/record.txt" || { cat "$work/execute.log" >&2; fail "the program was not started"; }
  sleep 0.3
  args=$(iconv -f UTF-16 -t UTF-8 "$work/record.txt" | tail -n +2 | tr -d '\r')
  [ "$args" = "$(printf 'one\ntwo three')" ] || fail "arguments were: $args"
  echo "ok: Execute File started the program with its arguments"
}

run_audio() {
  [ -f "$VESPERON_WINDOWS_FOLDER/plugins/sound.dll" ] || fail "no sound library in the folder"

  # Play Audio File with the built-in alarm, once: about a third of a second of sound.
  SDL_DISKAUDIOFILE=$(winpath "$work/audio.raw")
  start_copy audio "task_mode=6" "audio_file_path=default" "loop_audio=false"
  wait_for 60 test -s "$work/audio.raw" || { cat "$work/audio.log" >&2; fail "no sound was written"; }
  sleep 2
  /usr/bin/python3 - "$work/audio.raw" <<'PY' || fail "the sound is silent"
import sys, array
data = array.array('h')
raw = open(sys.argv[1], 'rb').read()
data.frombytes(raw[: len(raw) // 2 * 2])
loud = sum(1 for s in data if abs(s) > 1000)
print(f"audio: {len(data)} samples, {loud} above the noise floor")
sys.exit(0 if loud > 1000 else 1)
PY
  echo "ok: Play Audio File played the alarm"
}

case "${1:-}" in
execute) run_execute ;;
audio) run_audio ;;
*) echo "usage: $0 execute|audio" >&2; exit 2 ;;
esac
