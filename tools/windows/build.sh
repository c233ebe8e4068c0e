#!/usr/bin/env bash
# Cross-builds the Windows form of Vesperon: Qt and SDL for mingw-w64 (cached outside the
# checkout), then vesperon.exe, its sound library and its tests, and a folder that runs as it is
# when copied to a Windows machine.
#
#   VESPERON_QT_MINGW   a Qt for mingw archive (.tar.xz holding qt6-mingw/) to unpack instead of
#                       building Qt from Debian's qt6-base source package
#   VESPERON_CACHE      where the toolkits are kept (default ~/.cache/vesperon)
#   BUILD_WINDOWS       the build folder (default build-windows in the checkout)
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
cache=${VESPERON_CACHE:-$HOME/.cache/vesperon}
build=${BUILD_WINDOWS:-$root/build-windows}
toolchain=$root/tools/windows/mingw-w64-x86_64-posix.cmake
jobs=$(nproc 2>/dev/null || echo 2)
qt_version=6.4.2
qt=$cache/qt$qt_version-mingw
sdl=$cache/sdl2-mingw
mkdir -p "$cache"

log() { echo "windows: $*"; }

# Debian's source packages through a private package list, so that the machine's own apt
# configuration stays as it is; apt checks the archive's signatures and the files' sums.
fetch_source() { # package
  local src=$cache/src
  local opts=(-o "Dir::Etc::SourceList=$src/apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
    -o "Dir::State::Lists=$src/apt/lists" -o "Dir::Cache=$src/apt/cache")
  mkdir -p "$src/apt/lists/partial" "$src/apt/cache/archives/partial"
  echo "deb-src http://deb.debian.org/debian bookworm main" >"$src/apt/sources.list"
  [ -n "$(ls -A "$src/apt/lists" | grep -v partial)" ] || apt-get "${opts[@]}" update -qq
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
log "done: $deploy"
