#!/usr/bin/env bash
# The built program with its real sound library and sound files that the decoders must never
# see: a FLAC file whose comment block holds an empty comment (SDL_mixer's FLAC loader reads a
# null pointer on it) and an MS-ADPCM WAV file (which it refuses). Given at Start, they are
# refused there; put in place of a good file while the run counts, the task is refused at its
# time with the reason. Either way the program is still there afterwards.
set -uo pipefail
: "${VESPERON_BINARY:?}" "${VESPERON_TEST_TMP:?}" "${DISPLAY:?}"

source "$(dirname "$0")/e2e_common.sh"
app=$(portable_app 1)
cd "$VESPERON_TEST_TMP"

# make_flac FILE COMMENT_BLOCK FRAMES: fLaC, a STREAMINFO of 16-bit mono at 44.1 kHz, the
# comment block given in hex, then the frames given in hex.
make_flac() {
  /usr/bin/python3 - "$@" <<'PY'
import struct, sys
path, comments, frames = sys.argv[1], bytes.fromhex(sys.argv[2]), bytes.fromhex(sys.argv[3])
info = struct.pack('>HH', 4608, 4608) + bytes(6) \
    + struct.pack('>Q', (44100 << 44) | (0 << 41) | (15 << 36)) + bytes(16)
out = b'fLaC' + bytes([0, 0, 0, len(info)]) + info
out += bytes([0x84]) + len(comments).to_bytes(3, 'big') + comments + frames
open(path, 'wb').write(out)
PY
}
# Vendor "", one comment of length 0.
empty_comment=000000000100000000000000
# The reproducer as it was found, 59 bytes; and the same comment before frames of a real file.
make_flac "$VESPERON_TEST_TMP/found.flac" "$empty_comment" ff
[ "$(stat -c %s found.flac)" -eq 59 ] || { echo "FAIL the reproducer is not 59 bytes"; exit 1; }
sox -n -r 44100 -c 1 -b 16 good.flac synth 2 sine 440 vol 0.5 || exit 1
sox -n -r 22050 -c 1 -e ms-adpcm adpcm.wav synth 2 sine 440 vol 0.5 || exit 1
frames=$(/usr/bin/python3 - <<'PY'
data = open('good.flac', 'rb').read()
pos = 4
while True:
    last, length = data[pos] & 0x80, int.from_bytes(data[pos + 1:pos + 4], 'big')
    pos += 4 + length
    if last:
        break
print(data[pos:].hex())
PY
)
make_flac "$VESPERON_TEST_TMP/empty-comment.flac" "$empty_comment" "$frames"

dest=(--dest "${VESPERON_BUS_NAME:?}" --object-path "${VESPERON_BUS_PATH:?}")
failed=0 passed=0 pid=
log="$VESPERON_TEST_TMP/first.log"
fail() { echo "FAIL $*"; failed=$((failed + 1)); }
pass() { echo "PASS $*"; passed=$((passed + 1)); }
finish() {
  [ -z "$pid" ] || kill "$pid" 2>/dev/null
  [ -z "${monitor:-}" ] || kill "$monitor" 2>/dev/null
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ] || { echo "--- Vesperon said:"; cat "$log"; }
  [ "$failed" -eq 0 ]
  exit
}
second() { env -u DISPLAY -u QT_QPA_PLATFORM "$app/vesperon" "$@"; }
# seen_since LINE TEXT: whether the signals after line LINE hold TEXT.
seen_since() { tail -n +"$(($1 + 1))" signals | grep -qF "$2"; }
alive() {
  if kill -0 "$pid" 2>/dev/null; then pass "$1: still running"; else
    wait "$pid"
    fail "$1: vesperon ended with status $?"
    pid=
    finish
  fi
}

gdbus monitor --session --dest "$VESPERON_BUS_NAME" >"$VESPERON_TEST_TMP/signals" 2>&1 &
monitor=$!
"$app/vesperon" >"$log" 2>&1 &
pid=$!
for _ in $(seq 1 300); do
  gdbus introspect --session "${dest[@]}" 2>/dev/null | grep -qF "interface ${VESPERON_BUS_INTERFACE:?}" && break
  sleep 0.1
done

# Named at Start: refused there, with the reason, and nothing is played.
for file in found.flac empty-comment.flac adpcm.wav; do
  status=0
  second --in 2 --play "$file" >out 2>err || status=$?
  if [ "$status" -eq 2 ] && grep -qF "the file \"$VESPERON_TEST_TMP/$file\" is not a sound Vesperon can play" err; then
    pass "$file refused at Start"
  else
    fail "$file at Start: status $status: $(cat out err)"
  fi
done
alive "after the refusals at Start"

# Good at Start, replaced before its time, as a download finishing late would.
for file in empty-comment.flac adpcm.wav; do
  cp good.flac bell.flac
  before=$(wc -l <signals)
  status=0
  second --in 2 --play bell.flac >out 2>err || status=$?
  [ "$status" -eq 0 ] || { fail "good file at Start: status $status: $(cat out err)"; continue; }
  cp "$file" bell.flac
  message="The sound could not be played: the file \"$VESPERON_TEST_TMP/bell.flac\" is not a sound Vesperon can play."
  for _ in $(seq 1 100); do
    seen_since "$before" "TaskRefused ('play', '$message')" && break
    sleep 0.1
  done
  if seen_since "$before" "TaskRefused ('play', '$message')"; then pass "$file refused at its time"; else
    fail "$file at its time: no refusal: $(grep -E 'Task|RunStopped' signals)"
  fi
  seen_since "$before" "TaskPerformed ('play'" && fail "$file: reported as performed"
  alive "$file played at its time"
  status=0
  second --status >out 2>err || status=$?
  [ "$status" -eq 1 ] && grep -q '^state: idle' out && pass "$file: idle after the refusal" \
    || fail "$file: after the refusal: status $status: $(cat out err)"
done

# A good file plays, as before.
before=$(wc -l <signals)
second --in 1 --play good.flac >out 2>err || fail "good file at Start: $(cat out err)"
for _ in $(seq 1 100); do
  seen_since "$before" "TaskPerformed ('play',)" && break
  sleep 0.1
done
seen_since "$before" "TaskPerformed ('play',)" && pass "a good file is performed" \
  || fail "good file: $(tail -n +"$((before + 1))" signals)"
alive "after the good file"
second --cancel >/dev/null 2>&1
finish
