#!/usr/bin/env bash
# Renders the program's pictures from the SVG drawings in resources/images/src/ into
# resources/images/, at the pixel sizes the user interface lays out around.
#
#   tools/make-artwork.sh            render everything and check the results
#   tools/make-artwork.sh --check    only check the PNGs already in resources/images/
#
# The PNGs are committed, so a build never needs these tools; run this after editing a drawing.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
SRC="$ROOT/resources/images/src"
OUT="$ROOT/resources/images"

# name  width  height  background: "clear" keeps the alpha channel, "opaque" drops it.
# A few names no longer match their size (pause is 32x32, update is 29 wide); the layout was
# built around the sizes, the names stay for the code that loads them.
ARTWORK="
splashscreen.png          440 220 opaque
window_icon.png            48  48 clear
titlebar-220x32.png       220  32 clear
pin_up-35x28.png           35  28 clear
pin_down-35x28.png         35  28 clear
minimize_box-35x28.png     35  28 clear
close_box-35x28.png        35  28 clear
options-24x24.png          24  24 clear
key-32x32.png              32  32 clear
lock-24x24.png             24  24 clear
info-24x24.png             24  24 clear
start-32x32.png            32  32 clear
pause-24x24.png            32  32 clear
stop-32x32.png             32  32 clear
directory.png              24  24 clear
close-16x16.png            16  16 clear
update-24x24.png           29  24 clear
flag_en.png                50  50 clear
flag_de.png                50  50 clear
flag_fr.png                50  50 clear
greece_flag.png            40  40 clear
"

# The debian-provided ImageMagick; a bare "convert" on PATH may be something else.
MAGICK=/usr/bin/convert

ensure_tools() {
    local missing=()
    command -v rsvg-convert >/dev/null 2>&1 || missing+=(librsvg2-bin)
    [ -f /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf ] || missing+=(fonts-dejavu-core)
    command -v fc-match >/dev/null 2>&1 || missing+=(fontconfig)
    { [ -x "$MAGICK" ] && "$MAGICK" -version 2>/dev/null | grep -q ImageMagick; } || missing+=(imagemagick)
    command -v python3 >/dev/null 2>&1 || missing+=(python3)
    if [ ${#missing[@]} -gt 0 ]; then
        local sudo=""
        [ "$(id -u)" -eq 0 ] || sudo="sudo"
        echo "Installing: ${missing[*]}"
        export DEBIAN_FRONTEND=noninteractive
        $sudo apt-get update -qq
        $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
    # The lettering must come out of DejaVu Sans; a substitute font would shift every glyph.
    local face
    for face in "DejaVu Sans" "DejaVu Sans:bold"; do
        if ! fc-match -f '%{file}\n' "$face" | grep -q '/DejaVuSans'; then
            echo "fontconfig does not resolve '$face' to DejaVu Sans" >&2
            exit 1
        fi
    done
}

render() {
    local name w h bg src tmp
    while read -r name w h bg; do
        [ -n "$name" ] || continue
        src="$SRC/${name%.png}.svg"
        [ -f "$src" ] || { echo "missing drawing: $src" >&2; exit 1; }
        if [ "$bg" = opaque ]; then
            tmp="$(mktemp --suffix=.png)"
            rsvg-convert --width "$w" --height "$h" --output "$tmp" "$src"
            # Flatten to RGB and leave out ImageMagick's time stamps so a re-render is
            # byte-for-byte the same file.
            "$MAGICK" "$tmp" -background black -alpha remove -alpha off -strip \
                -define png:exclude-chunks=date,time "PNG24:$OUT/$name"
            rm -f "$tmp"
        else
            rsvg-convert --width "$w" --height "$h" --output "$OUT/$name" "$src"
        fi
        echo "rendered $name"
    done <<<"$ARTWORK"
}

# The Windows program's icon, dist/windows/vesperon.ico: the window icon's drawing at the sizes
# Explorer, the taskbar and the Start menu ask for, each as a PNG inside the icon file.
render_windows_icon() {
    local tmp size sizes=(16 20 24 32 40 48 64 256)
    tmp="$(mktemp -d)"
    for size in "${sizes[@]}"; do
        rsvg-convert --width "$size" --height "$size" --output "$tmp/$size.png" "$SRC/window_icon.svg"
    done
    python3 - "$ROOT/dist/windows/vesperon.ico" "$tmp" "${sizes[@]}" <<'PY'
import struct, sys
out, folder, sizes = sys.argv[1], sys.argv[2], [int(s) for s in sys.argv[3:]]
images = [open(f"{folder}/{s}.png", "rb").read() for s in sizes]
offset = 6 + 16 * len(images)
header = struct.pack("<HHH", 0, 1, len(images))
entries = b""
for size, data in zip(sizes, images):
    # 256 is written as 0; planes 1, 32 bits per pixel.
    entries += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
    offset += len(data)
with open(out, "wb") as f:
    f.write(header + entries + b"".join(images))
PY
    rm -rf "$tmp"
    echo "rendered dist/windows/vesperon.ico"
}

# The menu's and the desktop's icon, dist/linux/icons/SIZE.png: the window icon's drawing at the
# sizes of the hicolor theme, beside the drawing itself, installed as the scalable one.
HICOLOR_SIZES="16 22 24 32 48 64 128 256"
render_hicolor_icons() {
    local size
    mkdir -p "$ROOT/dist/linux/icons"
    for size in $HICOLOR_SIZES; do
        rsvg-convert --width "$size" --height "$size" --output "$ROOT/dist/linux/icons/$size.png" \
            "$SRC/window_icon.svg"
    done
    echo "rendered dist/linux/icons/{${HICOLOR_SIZES// /,}}.png"
}

check() {
    python3 - "$OUT" "$ARTWORK" <<'PY'
import struct, sys, os
out, table = sys.argv[1], sys.argv[2]
bad = 0
for line in table.split("\n"):
    if not line.strip():
        continue
    name, w, h, bg = line.split()
    path = os.path.join(out, name)
    try:
        with open(path, "rb") as f:
            head = f.read(33)
    except OSError as e:
        print(f"{name}: {e}")
        bad += 1
        continue
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        print(f"{name}: not a PNG file")
        bad += 1
        continue
    width, height, depth, ctype = struct.unpack(">IIBB", head[16:26])
    # colour type 6 is RGBA, 2 is RGB
    want_type = 2 if bg == "opaque" else 6
    if (width, height) != (int(w), int(h)) or ctype != want_type:
        print(f"{name}: {width}x{height} colour type {ctype}, want {w}x{h} colour type {want_type}")
        bad += 1
if bad:
    sys.exit(f"{bad} picture(s) wrong")
print("all pictures have their expected size")
PY
}

if [ "${1:-}" = "--check" ]; then
    command -v python3 >/dev/null 2>&1 || ensure_tools
    check
    exit 0
fi

ensure_tools
render
render_windows_icon
render_hicolor_icons
check
