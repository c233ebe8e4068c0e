#!/usr/bin/env bash
# Installs the Debian packages that building and running Vesperon need (`--run`, what `make run`
# asks for) or, without an option, those and everything the tests need as well (`make test`).
# `--fuzz` takes what building and running need and the compiler of the fuzz harnesses
# (`make fuzz`); `--deb` what `make deb` needs; `--desktops` the desktops of `make test-desktops`
# and the unprivileged user they run as. Only what is missing is installed, so a second
# run costs a dpkg query and nothing else. `--list` prints the chosen set instead of installing it.
set -euo pipefail

RUN_PACKAGES=(
  # build
  build-essential cmake pkg-config ccache
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
  libgl-dev libvulkan-dev libxkbcommon-dev libxcb1-dev
  # the user's idle time from the X screen saver extension
  libxss-dev
  # the sound library: SDL2_mixer decodes and plays
  libsdl2-mixer-dev
  # runtime of the Linux backend; the platform plugins open the window
  libqt6dbus6 qt6-qpa-plugins
  # Wayland sessions: the native plugin (XWayland, when the session has it, needs none)
  qt6-wayland
  # Qt's own texts (file chooser, standard buttons) in German and French
  qt6-translations-l10n
  # the update check over https: Qt's TLS backend loads OpenSSL at run time
  libssl3
  fonts-dejavu-core
)

TEST_PACKAGES=(
  libbenchmark-dev
  # test harness: display, window manager, tray host, private bus with a fake logind
  xvfb openbox tint2 xdotool x11-utils imagemagick
  dbus python3-dbusmock python3-gi python3-dbus
  # calls of the program's own bus interface, as scripts make them
  libglib2.0-bin
  # ... and Wayland sessions, with and without XWayland, for the Wayland tests
  weston xwayland
  # buttons pressed through the accessibility bus
  at-spi2-core python3-pyatspi
  # a dark desktop theme through GTK's own (Adwaita's dark variant), for the contrast test
  qt6-gtk-platformtheme
  # install layout and Debian package: validators, the package's dependency scan, lintian
  desktop-file-utils appstream libxml2-utils man-db polkitd dpkg-dev file lintian
  # `make package`: dpkg-buildpackage with debhelper
  debhelper
  # a private sound server for the test that plays through one
  pulseaudio pulseaudio-utils
  # network namespaces and links made and removed by the meter tests
  iproute2 util-linux
  # sound files of each kind, made by the sound tests and the benchmark
  sox libsox-fmt-mp3
  # the sources against .clang-format and .clang-tidy (tools/check-format.sh)
  clang-format clang-tidy
  # the shells whose completion of the command line is installed and tested
  zsh fish
)

# The fuzz harnesses: clang with libFuzzer and the sanitizers' runtimes, and llvm's profile
# tools for their coverage. The unversioned names follow the release's own clang.
FUZZ_PACKAGES=(clang libclang-rt-dev llvm)

# `make test-desktops`: the desktops the program is tried on, each in a private session: GNOME
# Shell (X11 and Wayland), KDE Plasma on X11 with its tray watcher, sway with waybar and mako,
# their screenshot tools, and the GTK theme that gives Qt a dark desktop's colours.
DESKTOP_PACKAGES=(gnome-shell gjs gnome-session-bin plasma-desktop plasma-workspace kwin-x11 kded5
  sway waybar mako-notifier grim swaybg qt6-gtk-platformtheme adwaita-qt6 x11-utils xdotool
  imagemagick python3-pyatspi python3-dbus python3-dbusmock at-spi2-core dbus libglib2.0-bin xvfb)

# `make deb`: the clean chroots, the package checks and the report of what differs between two
# builds that should be identical.
DEB_PACKAGES=(mmdebstrap piuparts lintian dpkg-dev diffoscope-minimal iproute2 util-linux)

set_name=all
list_only=false
for arg in "$@"; do
  case "$arg" in
    --run) set_name=run ;;
    --windows) set_name=windows ;;
    --fuzz) set_name=fuzz ;;
    --deb) set_name=deb ;;
    --desktops) set_name=desktops ;;
    --list) list_only=true ;;
    *) echo "usage: $0 [--run | --windows | --fuzz | --deb | --desktops] [--list]" >&2; exit 2 ;;
  esac
done

case "$set_name" in
  run) PACKAGES=("${RUN_PACKAGES[@]}") ;;
  deb) PACKAGES=("${DEB_PACKAGES[@]}") ;;
  desktops) PACKAGES=("${DESKTOP_PACKAGES[@]}") ;;
  all) PACKAGES=("${RUN_PACKAGES[@]}" "${TEST_PACKAGES[@]}") ;;
  fuzz) PACKAGES=("${RUN_PACKAGES[@]}" "${FUZZ_PACKAGES[@]}") ;;
  # What the Windows build needs besides everything else: the mingw-w64 compilers, Ninja, the
  # tools that unpack Debian's source packages, Wine to run the result, and NSIS for the
  # installer.
  windows) PACKAGES=("${RUN_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
    g++-mingw-w64-x86-64-posix ninja-build dpkg-dev xz-utils wine wine64 nsis) ;;
esac

if $list_only; then
  printf '%s\n' "${PACKAGES[@]}"
  exit 0
fi

# The ordinary user `make test-as-user` runs the suite as, and the desktop tests run as when
# started as root (sway refuses to run as root; a desktop is a user's): a system user with a home
# of its own and no login shell, created once, by root only, for the sets that test.
test_user() {
  [ "$set_name" = all ] || [ "$set_name" = windows ] || [ "$set_name" = desktops ] || return 0
  [ "$(id -u)" -eq 0 ] || return 0
  id -u vesperon-test >/dev/null 2>&1 && return 0
  useradd --system --create-home --home-dir /var/lib/vesperon-test --shell /usr/sbin/nologin \
    --comment "Vesperon test runs" vesperon-test
}

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  test_user
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi


echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq -o DPkg::Lock::Timeout=300 --no-install-recommends "${missing[@]}"
test_user
