#!/usr/bin/env bash
# Synthesises the program's two sounds and encodes them into resources/sounds/:
#   alarm_clock.mp3  the ring played when a countdown ends (mono)
#   warning.mp3      the beep looped while the last minute runs out (joint stereo)
# Both hold 6912 samples (0.31 s) of sound, MPEG-2 layer III at 22.05 kHz and 64 kbit/s CBR,
# the format the player code and the tests expect; that length with the coder's delay fills
# exactly 14 frames. Every strike and every beep starts and ends in silence, so the files loop
# without a click. No Xing/Info frame is written (-t): the data goes to the player as it is,
# and a plain run of audio frames is what every decoder takes.
#
#   tools/make-sounds.sh            synthesise, encode and check
#   tools/make-sounds.sh --check    only check the MP3 files already in resources/sounds/
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
OUT="$ROOT/resources/sounds"
RATE=22050

ensure_tools() {
    local missing=()
    command -v sox >/dev/null 2>&1 || missing+=(sox)
    command -v lame >/dev/null 2>&1 || missing+=(lame)
    command -v python3 >/dev/null 2>&1 || missing+=(python3)
    if [ ${#missing[@]} -gt 0 ]; then
        local sudo=""
        [ "$(id -u)" -eq 0 ] || sudo="sudo"
        echo "Installing: ${missing[*]}"
        export DEBIAN_FRONTEND=noninteractive
        $sudo apt-get update -qq
        $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
}

calc() { awk "BEGIN { printf \"%.2f\", $1 }"; }

# One hammer strike on a small bell: a bright partial set (bar-like ratios 1 : 2.76 : 5.40 plus
# an octave) that dies away fast. $1 output, $2 fundamental in Hz, $3 length in samples.
bell_strike() {
    local f=$2 len=$3
    sox -D -R -r "$RATE" -c 4 -n -b 16 -c 1 "$1" \
        synth "${len}s" sine "$f" sine "$(calc "$f*2.0")" sine "$(calc "$f*2.76")" \
                     sine "$(calc "$f*4.2")" \
        remix 1v0.50,2v0.18,3v0.22,4v0.10 \
        fade l 18s "${len}s" "$((len - 20))s"
}

make_alarm() {
    local work=$1
    # The hammer alternates between two bells about 25 times a second; eight strikes end on
    # the second bell, so a loop carries the trill on without a stumble.
    bell_strike "$work/a.wav" 2200 864
    bell_strike "$work/b.wav" 2470 864
    sox -D -R "$work/a.wav" "$work/b.wav" "$work/a.wav" "$work/b.wav" \
        "$work/a.wav" "$work/b.wav" "$work/a.wav" "$work/b.wav" "$work/ring.wav"
    sox -D -R "$work/ring.wav" "$work/alarm.wav" gain -n -2 fade q 44s 0 88s
    lame --quiet -b 64 --cbr --resample 22.05 -m m --noreplaygain -t "$work/alarm.wav" "$OUT/alarm_clock.mp3"
}

make_warning() {
    local work=$1
    # A round beep (fundamental with a soft third and fifth harmonic) followed by a gap, so
    # that looped it becomes an even beep - beep - beep.
    sox -D -R -r "$RATE" -c 3 -n -b 16 -c 1 "$work/tone.wav" \
        synth 4851s sine 988 sine 2964 sine 4940 \
        remix 1v0.75,2v0.18,3v0.07 \
        fade h 176s 4851s 441s
    sox -D -R -r "$RATE" -c 1 -n -b 16 "$work/gap.wav" trim 0 2061s
    sox -D -R "$work/tone.wav" "$work/gap.wav" "$work/beep.wav"
    sox -D -R "$work/beep.wav" -c 2 "$work/warning.wav" gain -n -3 remix 1 1
    lame --quiet -b 64 --cbr --resample 22.05 -m j --noreplaygain -t "$work/warning.wav" "$OUT/warning.mp3"
}

check() {
    python3 - "$OUT" <<'PY'
import os, sys

out = sys.argv[1]
# MPEG-2 layer III: bitrate index 8 is 64 kbit/s, sample-rate index 0 is 22050 Hz.
BITRATES_V2_L3 = [0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160]
MODES = {0: "stereo", 1: "joint stereo", 2: "dual channel", 3: "mono"}
want = {"alarm_clock.mp3": "mono", "warning.mp3": "joint stereo"}

def skip_id3v2(data):
    if data[:3] == b"ID3" and len(data) >= 10:
        size = (data[6] << 21) | (data[7] << 14) | (data[8] << 7) | data[9]
        footer = 10 if data[5] & 0x10 else 0
        return 10 + size + footer
    return 0

bad = 0
for name, mode in want.items():
    path = os.path.join(out, name)
    with open(path, "rb") as f:
        data = f.read()
    pos = skip_id3v2(data)
    frames = 0
    problems = []
    while pos + 4 <= len(data):
        h = int.from_bytes(data[pos:pos + 4], "big")
        if (h >> 21) & 0x7FF != 0x7FF:
            if data[pos:pos + 3] == b"TAG":   # a trailing ID3v1 tag ends the audio
                break
            problems.append(f"no frame sync at byte {pos}")
            break
        version = (h >> 19) & 3
        layer = (h >> 17) & 3
        br_index = (h >> 12) & 15
        sr_index = (h >> 10) & 3
        padding = (h >> 9) & 1
        channel_mode = (h >> 6) & 3
        if version != 0b10:
            problems.append(f"frame {frames}: version bits {version:02b}, want 10 (MPEG-2)")
        if layer != 0b01:
            problems.append(f"frame {frames}: layer bits {layer:02b}, want 01 (layer III)")
        if br_index != 8:
            problems.append(f"frame {frames}: bitrate index {br_index}, want 8 (64 kbit/s)")
        if sr_index != 0:
            problems.append(f"frame {frames}: sample-rate index {sr_index}, want 0 (22050 Hz)")
        if MODES[channel_mode] != mode:
            problems.append(f"frame {frames}: {MODES[channel_mode]}, want {mode}")
        if problems:
            break
        # MPEG-2 layer III: 576 samples a frame, so 72 * bitrate / rate bytes.
        pos += 72 * BITRATES_V2_L3[br_index] * 1000 // 22050 + padding
        frames += 1
    seconds = frames * 576 / 22050
    if frames == 0 and not problems:
        problems.append("no audio frames")
    if problems:
        bad += 1
        print(f"{name}: " + "; ".join(problems))
    else:
        print(f"{name}: {len(data)} bytes, {frames} frames ({seconds:.3f} s incl. coder delay), "
              f"MPEG-2 layer III, 64 kbit/s, 22050 Hz, {mode}")
if bad:
    sys.exit(f"{bad} sound(s) wrong")
PY
}

if [ "${1:-}" = "--check" ]; then
    command -v python3 >/dev/null 2>&1 || ensure_tools
    check
    exit 0
fi

ensure_tools
mkdir -p "$OUT"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
make_alarm "$WORK"
make_warning "$WORK"
check
