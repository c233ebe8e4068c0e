#!/usr/bin/env bash
# Cross-builds the Windows form of Vesperon: Qt and SDL for mingw-w64 (cached outside the
# checkout), then vesperon.exe, its sound library and its tests, and a folder that runs as it is
# when copied to a Windows machine.
#
#   VESPERON_QT_MINGW   a Qt for mingw archive (.tar.xz holding qt6-mingw/) to unpack instead of
#                       building Qt from Debian's qt6-base source package; without it, the
#                       shared toolkit beside the checkout (../shared/toolkits/qt6-mingw/) is
#                       used where there is one
#   JOBS                parallel jobs of the builds (default: the number of processors)
#   VESPERON_CACHE      where the toolkits are kept (default ~/.cache/vesperon)
#   BUILD_WINDOWS       the build folder (default build-windows in the checkout)
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
cache=${VESPERON_CACHE:-$HOME/.cache/vesperon}
build=${BUILD_WINDOWS:-$root/build-windows}
toolchain=$root/tools/windows/mingw-w64-x86_64-posix.cmake
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
qt_version=6.4.2
qt=$cache/qt$qt_version-mingw
sdl=$cache/sdl2-mingw
mkdir -p "$cache"

# The shared Qt for mingw, where this machine keeps one beside the checkout, saves building Qt.
if [ -z "${VESPERON_QT_MINGW:-}" ]; then
  shared_qt=$root/../shared/toolkits/qt6-mingw/qt${qt_version}-base-x86_64-w64-mingw32.tar.xz
  [ -f "$shared_qt" ] && VESPERON_QT_MINGW=$(readlink -f "$shared_qt")
fi

log() { echo "windows: $*"; }

# Debian's source packages through a private package list, so that the machine's own apt
# configuration stays as it is; apt checks the archive's signatures and the files' sums. The
# list is the machine's own: each of its Debian entries for this release, as a source entry.
write_source_list() { # file
  /usr/bin/python3 - "$1" <<'PY'
import glob, os, re, sys

release = ""
with open("/etc/os-release") as f:
    for line in f:
        if line.startswith("VERSION_CODENAME="):
            release = line.split("=", 1)[1].strip().strip('"')
entries = []

def keep(types, uris, suites, components, options):
    if "deb" not in types or "main" not in components:
        return
    for uri in uris:
        for suite in suites:
            # The release and its own updates: the suite names it before any "-" or "/".
            if re.split(r"[-/]", suite)[0] == release:
                entries.append(f"deb-src {options}{uri} {suite} main")

lists = ["/etc/apt/sources.list"] + sorted(glob.glob("/etc/apt/sources.list.d/*.list"))
for path in lists:
    if not os.path.isfile(path):
        continue
    for line in open(path):
        line = line.split("#", 1)[0].strip()
        match = re.match(r"^(deb)\s+(\[[^\]]*\]\s+)?(\S+)\s+(\S+)\s+(.*)$", line)
        if match:
            keep([match[1]], [match[3]], [match[4]], match[5].split(), match[2] or "")
for path in sorted(glob.glob("/etc/apt/sources.list.d/*.sources")):
    for stanza in re.split(r"\n\s*\n", open(path).read()):
        fields = {}
        for line in stanza.splitlines():
            if line.startswith("#") or ":" not in line or line[0].isspace():
                continue
            name, value = line.split(":", 1)
            fields[name.strip().lower()] = value.split()
        if fields.get("enabled", ["yes"])[0].lower() == "no":
            continue
        signed = fields.get("signed-by", [])
        options = f"[signed-by={signed[0]}] " if len(signed) == 1 else ""
        keep(fields.get("types", []), fields.get("uris", []), fields.get("suites", []),
             fields.get("components", []), options)
if not entries:
    sys.exit(f"no Debian package source for release '{release}' in the machine's apt sources")
with open(sys.argv[1], "w") as out:
    out.write("\n".join(dict.fromkeys(entries)) + "\n")
PY
}

fetch_source() { # package
  local src=$cache/src
  local opts=(-o "Dir::Etc::SourceList=$src/apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
    -o "Dir::State::Lists=$src/apt/lists" -o "Dir::Cache=$src/apt/cache")
  mkdir -p "$src/apt/lists/partial" "$src/apt/cache/archives/partial"
  write_source_list "$src/apt/sources.list.new"
  # A changed list needs its indexes read anew.
  if ! cmp -s "$src/apt/sources.list.new" "$src/apt/sources.list"; then
    mv "$src/apt/sources.list.new" "$src/apt/sources.list"
    rm -f "$src/apt/lists/"*_Sources*
  else
    rm -f "$src/apt/sources.list.new"
  fi
  ls "$src/apt/lists/"*_Sources* >/dev/null 2>&1 || apt-get "${opts[@]}" update -qq
  (cd "$src" && apt-get "${opts[@]}" source -qq "$1" >/dev/null)
}

src_dir() { # package-name prefix of the unpacked folder
  ls -d "$cache/src/$1"-*/ 2>/dev/null | head -n1
}

ensure_qt() {
  [ -x "$qt/bin/qt-cmake" ] && return 0
  local tmp
  tmp=$(mktemp -d "$cache/qt.XXXXXX")
  if [ -n "${VESPERON_QT_MINGW:-}" ]; then
    log "unpacking Qt from $VESPERON_QT_MINGW"
    tar -xf "$VESPERON_QT_MINGW" -C "$tmp"
    mv "$tmp/qt6-mingw" "$qt"
    rm -rf "$tmp"
    return 0
  fi
  log "building Qt $qt_version for mingw-w64 from Debian's qt6-base source (some 75 CPU-minutes)"
  [ -n "$(src_dir qt6-base)" ] || fetch_source qt6-base
  local source
  source=$(src_dir qt6-base)
  cmake -S "$source" -B "$tmp/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_INSTALL_PREFIX="$tmp/qt6-mingw" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DFEATURE_pkg_config=OFF -DFEATURE_dbus=OFF -DFEATURE_sql=OFF -DFEATURE_concurrent=OFF \
    -DFEATURE_xml=OFF -DFEATURE_printsupport=OFF -DINPUT_opengl=no -DFEATURE_opengl=OFF \
    -DFEATURE_vulkan=OFF -DFEATURE_testlib=ON -DFEATURE_openssl=OFF \
    -DFEATURE_openssl_runtime=OFF -DFEATURE_schannel=ON \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_png=OFF \
    -DFEATURE_system_jpeg=OFF -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF \
    -DFEATURE_system_doubleconversion=OFF -DFEATURE_system_libb2=OFF -DFEATURE_zstd=OFF \
    -DFEATURE_icu=OFF -DFEATURE_tabletevent=OFF -DFEATURE_androiddeployqt=OFF >"$tmp/configure.log"
  ninja -C "$tmp/build" -j "$jobs" >"$tmp/build.log"
  ninja -C "$tmp/build" install >"$tmp/install.log"
  mv "$tmp/qt6-mingw" "$qt"
  rm -rf "$tmp"
}

ensure_sdl() {
  [ -f "$sdl/.complete" ] && return 0
  log "building SDL2 and SDL2_mixer for mingw-w64 from Debian's source packages"
  [ -n "$(src_dir libsdl2)" ] && [ -d "$(src_dir libsdl2)" ] || fetch_source libsdl2
  [ -n "$(src_dir libsdl2-mixer)" ] || fetch_source libsdl2-mixer
  local tmp
  tmp=$(mktemp -d "$cache/sdl.XXXXXX")
  # The folder of libsdl2 is matched first by "libsdl2-"; pick each by its version pattern.
  local sdl_src mixer_src
  sdl_src=$(ls -d "$cache"/src/libsdl2-[0-9]*/ | head -n1)
  mixer_src=$(ls -d "$cache"/src/libsdl2-mixer-[0-9]*/ | head -n1)
  # Installed at its final place: the packages and pkg-config files it writes name that path.
  rm -rf "$sdl"
  cmake -S "$sdl_src" -B "$tmp/sdl" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$sdl" \
    -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF >"$tmp/sdl.log"
  ninja -C "$tmp/sdl" -j "$jobs" install >>"$tmp/sdl.log"
  # Only the decoders that live in SDL_mixer's own tree: WAV, MP3 (dr_mp3), OGG (stb_vorbis)
  # and FLAC (dr_flac); nothing else has to be built for Windows.
  cmake -S "$mixer_src" -B "$tmp/mixer" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$sdl" \
    -DCMAKE_PREFIX_PATH="$sdl" -DSDL2_DIR="$sdl/lib/cmake/SDL2" \
    -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF \
    -DSDL2MIXER_FLAC_LIBFLAC=OFF -DSDL2MIXER_FLAC_DRFLAC=ON -DSDL2MIXER_MOD=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB \
    -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF >"$tmp/mixer.log"
  ninja -C "$tmp/mixer" -j "$jobs" install >>"$tmp/mixer.log"
  touch "$sdl/.complete"
  rm -rf "$tmp"
}

ensure_qt
ensure_sdl

log "configuring and building in $build"
mkdir -p "$build"
"$qt/bin/qt-cmake" -S "$root" -B "$build" -G Ninja \
  -DQT_CHAINLOAD_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
  -DSDL2_DIR="$sdl/lib/cmake/SDL2" -DSDL2_mixer_DIR="$sdl/lib/cmake/SDL2_mixer" \
  -DVESPERON_SDL_RUNTIME_DIR="$sdl/bin" \
  -DPKG_CONFIG_EXECUTABLE=/nonexistent >"$build/configure.log" 2>&1 \
  || { cat "$build/configure.log"; exit 1; }
cmake --build "$build" -j "$jobs"

# The folder a user copies: the program, Qt and the compiler's run-time beside it, Qt's plugins
# in their folders, Qt's catalogues under translations/, the sound library under plugins/.
deploy=$build/Vesperon
rm -rf "$deploy"
mkdir -p "$deploy/platforms" "$deploy/styles" "$deploy/tls" "$deploy/imageformats" "$deploy/plugins"
cp "$build/vesperon.exe" "$deploy/"
cp "$qt"/bin/Qt6{Core,Gui,Widgets,Network}.dll "$deploy/"
# offscreen too, so that the copied folder can be tested without a display.
cp "$qt"/plugins/platforms/qwindows.dll "$qt"/plugins/platforms/qoffscreen.dll "$deploy/platforms/"
cp "$qt"/plugins/styles/*.dll "$deploy/styles/" 2>/dev/null || true
cp "$qt"/plugins/tls/*.dll "$deploy/tls/"
cp "$qt"/plugins/imageformats/*.dll "$deploy/imageformats/" 2>/dev/null || true
gcc_dir=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
cp "$gcc_dir/libstdc++-6.dll" "$gcc_dir/libgcc_s_seh-1.dll" /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll "$deploy/"
cp "$sdl"/bin/SDL2.dll "$sdl"/bin/SDL2_mixer.dll "$deploy/"
# Qt's own texts in German and French (Qt has no Greek; the program carries its own), from
# Debian's catalogues of the same Qt version, where the program looks beside itself.
mkdir -p "$deploy/translations"
cp /usr/share/qt6/translations/qtbase_{de,fr}.qm "$deploy/translations/"
if [ -f "$build/plugins/sound.dll" ]; then
  cp "$build/plugins/sound.dll" "$deploy/plugins/"
fi
# What a user copies carries no debugging sections; the build folder keeps them for debugging.
x86_64-w64-mingw32-strip --strip-all "$deploy/vesperon.exe"
find "$deploy" -name '*.dll' -exec x86_64-w64-mingw32-strip --strip-unneeded {} +
log "done: $deploy"
