#!/usr/bin/env bash
# The copied Windows folder started as a user starts it, under Wine, with "-auto":
#   e2e_wine.sh execute   an Execute File run that starts a program with its parameters
#   e2e_wine.sh audio     a Play Audio File run whose sound goes into a file (SDL's disk driver)
#   e2e_wine.sh paths     names outside every code page (Greek, emoji): a program to execute
#                         given on the command line, and a sound file the library must open
#   e2e_wine.sh instance  one Vesperon per user and session: --status and --cancel answered by
#                         the running one, a run handed over by a second start, no second window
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
make_copy() { # name, settings lines...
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
}

# A portable copy started with "-auto".
start_copy() { # name, settings lines...
  make_copy "$@"
  (cd "$work/$1" && exec "$VESPERON_WINE_RUN" vesperon.exe -auto) >"$work/$1.log" 2>&1 &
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

# samples_between FILE LOW HIGH: how many 16-bit samples of FILE lie between LOW and HIGH in size.
samples_between() {
  /usr/bin/python3 - "$@" <<'PY'
import sys, array
data = array.array('h')
raw = open(sys.argv[1], 'rb').read()
data.frombytes(raw[: len(raw) // 2 * 2])
low, high = int(sys.argv[2]), int(sys.argv[3])
print(sum(1 for s in data if low <= abs(s) <= high))
PY
}

run_paths() {
  local folder="$work/Ωmega ä 😀"
  mkdir -p "$folder"

  # The command line, read wide: the path and an argument arrive as typed.
  cp "$VESPERON_RECORDARGS" "$folder/record.exe"
  export RECORDARGS_FILE
  RECORDARGS_FILE=$(winpath "$work/record.txt")
  SDL_DISKAUDIOFILE=$(winpath "$work/warning.raw")
  make_copy commandline
  (cd "$work/commandline" && exec "$VESPERON_WINE_RUN" vesperon.exe --in 1 \
    --execute "$(winpath "$folder/record.exe")" "ωμέγα 😀") >"$work/commandline.log" 2>&1 &
  pids+=($!)
  wait_for 60 test -s "$work/record.txt" \
    || { cat "$work/commandline.log" >&2; fail "the program in the Greek folder was not started"; }
  sleep 0.2
  local lines
  lines=$(iconv -f UTF-16 -t UTF-8 "$work/record.txt" | tr -d '\r')
  grep -q "Ωmega ä 😀" <<<"$(head -n1 <<<"$lines")" || fail "the program's path arrived as: $(head -n1 <<<"$lines")"
  [ "$(tail -n +2 <<<"$lines")" = "ωμέγα 😀" ] || fail "the argument arrived as: $(tail -n +2 <<<"$lines")"
  echo "ok: a Greek and emoji path and argument came through the command line"
  # One Vesperon per session: the next start must not hand its run to this one.
  kill "${pids[@]}" 2>/dev/null || true
  wait "${pids[@]}" 2>/dev/null || true
  pids=()

  # A quiet tone in that folder: played, it stays below the built-in alarm's loudness, which a
  # library that could not open the file would play instead.
  /usr/bin/python3 - "$folder/quiet tone.wav" <<'PY'
import math, struct, sys, wave
with wave.open(sys.argv[1], 'wb') as out:
    out.setnchannels(1); out.setsampwidth(2); out.setframerate(44100)
    out.writeframes(b''.join(struct.pack('<h', int(500 * math.sin(2 * math.pi * 440 * i / 44100)))
                             for i in range(44100 * 2)))
PY
  SDL_DISKAUDIOFILE=$(winpath "$work/tone.raw")
  start_copy tone "task_mode=6" "audio_file_path=$(winpath "$folder/quiet tone.wav" | sed 's|\\|/|g')" \
    "loop_audio=false" "audio_volume=255"
  wait_for 60 test -s "$work/tone.raw" || { cat "$work/tone.log" >&2; fail "no sound was written"; }
  # The tone lasts two seconds: a quarter of a million samples, or their mixing into stereo.
  wait_for 30 bash -c "[ \$(stat -c %s '$work/tone.raw') -gt 300000 ]" \
    || fail "the sound stopped after $(stat -c %s "$work/tone.raw") bytes"
  sleep 0.2
  local quiet loud
  quiet=$(samples_between "$work/tone.raw" 200 700)
  loud=$(samples_between "$work/tone.raw" 1500 40000)
  echo "tone: $quiet samples of the tone's loudness, $loud louder ones"
  [ "$quiet" -gt 20000 ] && [ "$loud" -lt 100 ] || fail "not the file's own sound"
  echo "ok: the sound file in the Greek and emoji folder was played"
}

# vesperon_in FOLDER ARGUMENTS...: the copy in FOLDER run with ARGUMENTS, its output without
# Windows' carriage returns; its exit status is the program's.
vesperon_in() {
  local dir=$1; shift
  (cd "$dir" && "$VESPERON_WINE_RUN" vesperon.exe "$@") | tr -d '\r'
  return "${PIPESTATUS[0]}"
}

run_instance() {
  local status out
  make_copy first
  # Without a running Vesperon there is nobody to ask.
  status=0; vesperon_in "$work/first" --status >/dev/null 2>"$work/none.err" || status=$?
  [ "$status" -eq 4 ] || fail "--status without a Vesperon ended with $status: $(cat "$work/none.err")"

  # The program the first one will start writes where this test reads.
  cp "$VESPERON_RECORDARGS" "$work/record.exe"
  export RECORDARGS_FILE
  RECORDARGS_FILE=$(winpath "$work/record.txt")
  (cd "$work/first" && exec "$VESPERON_WINE_RUN" vesperon.exe) >"$work/first.log" 2>&1 &
  pids+=($!)
  wait_for 60 bash -c "cd '$work/first' && '$VESPERON_WINE_RUN' vesperon.exe --status >/dev/null 2>&1; [ \$? -eq 1 ]" \
    || { cat "$work/first.log" >&2; fail "the running Vesperon does not answer --status"; }
  out=$(vesperon_in "$work/first" --status) && fail "an idle --status ended with 0"
  grep -qx "state: idle" <<<"$out" || fail "--status printed: $out"
  echo "ok: --status answered by the running Vesperon"

  # A second start with a run hands it over and ends; the first one performs it.
  vesperon_in "$work/first" --in 1h --execute "$(winpath "$work/record.exe")" handed \
    || fail "the hand-over was refused"
  out=$(vesperon_in "$work/first" --status) || fail "--status during the run ended with $?"
  grep -qx "state: running" <<<"$out" && grep -qx "task: execute" <<<"$out" \
    && grep -qE "^remaining: 3[56][0-9]{2}$" <<<"$out" || fail "--status during the run printed: $out"
  # One run at a time.
  status=0; vesperon_in "$work/first" --in 5m --lock 2>"$work/busy.err" || status=$?
  [ "$status" -eq 2 ] || fail "a second run was answered with $status"
  tr -d '\r' <"$work/busy.err" | grep -qE '^vesperon: A run is on: Execute File at [0-9: -]+\. Use --cancel first, or --replace\.$' \
    || fail "the second run's refusal said: $(cat "$work/busy.err")"
  # The new run in the old one's place.
  vesperon_in "$work/first" --replace --in 2h --execute "$(winpath "$work/record.exe")" replaced \
    || fail "--replace ended with $?"
  out=$(vesperon_in "$work/first" --status) || fail "--status after --replace ended with $?"
  grep -qx "state: running" <<<"$out" && grep -qE "^remaining: 7[12][0-9]{2}$" <<<"$out" \
    || fail "--status after --replace printed: $out"
  vesperon_in "$work/first" --cancel || fail "--cancel ended with $?"
  out=$(vesperon_in "$work/first" --status) && fail "--status after --cancel ended with 0"
  grep -qx "state: idle" <<<"$out" || fail "--status after --cancel printed: $out"
  status=0; vesperon_in "$work/first" --cancel 2>"$work/idle.err" || status=$?
  [ "$status" -eq 1 ] || fail "--cancel with nothing to stop ended with $status"
  [ "$(tr -d '\r' <"$work/idle.err")" = "vesperon: Nothing to stop: no run is on." ] \
    || fail "--cancel with nothing to stop said: $(cat "$work/idle.err")"
  echo "ok: a run handed over, its status read, and cancelled"

  vesperon_in "$work/first" --in 1 --execute "$(winpath "$work/record.exe")" handed \
    || fail "the second hand-over was refused"
  wait_for 30 test -s "$work/record.txt" || fail "the handed-over run did not start its program"
  sleep 0.2
  [ "$(iconv -f UTF-16 -t UTF-8 "$work/record.txt" | tail -n +2 | tr -d '\r')" = handed ] \
    || fail "the handed-over program got: $(iconv -f UTF-16 -t UTF-8 "$work/record.txt")"
  echo "ok: the running Vesperon performed the run handed to it"

  # A plain second start brings the first window forward and ends at once, with no window of
  # its own.
  vesperon_in "$work/first" || fail "a second start ended with $?"
  echo "ok: a second start leaves the first one the only Vesperon"
}

case "${1:-}" in
execute) run_execute ;;
instance) run_instance ;;
audio) run_audio ;;
paths) run_paths ;;
*) echo "usage: $0 execute|audio|paths|instance" >&2; exit 2 ;;
esac
