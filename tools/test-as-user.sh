#!/usr/bin/env bash
# `make test-as-user`: the whole suite as the ordinary user vesperon-test, the way a distribution
# builds: a configuration and build of its own in a folder that user owns, from this source tree
# (only read), without root and so without network namespaces. Tests that need either skip and
# say why. The desktop sessions are left to `make test-desktops`, which runs them as this user
# already, one after another: beside fifteen other tests they starve. Run as root, which becomes
# the user; tools/install-deps.sh creates it.
#   tools/test-as-user.sh BUILD-DIR [JOBS]
set -euo pipefail
user=vesperon-test
build=${1:?usage: $0 BUILD-DIR [JOBS]}
jobs=${2:-2}
source_dir=$(cd "$(dirname "$0")/.." && pwd)

[ "$(id -u)" -eq 0 ] || { echo "make test-as-user: run as root, which becomes $user" >&2; exit 2; }
id -u "$user" >/dev/null 2>&1 || { echo "no user $user: tools/install-deps.sh creates it" >&2; exit 2; }
home=$(getent passwd "$user" | cut -d: -f6)
runuser -u "$user" -- test -r "$source_dir/CMakeLists.txt" \
  || { echo "$user cannot read $source_dir" >&2; exit 2; }
mkdir -p "$build"
build=$(cd "$build" && pwd)
chown -R "$user:" "$build"

launcher=
command -v ccache >/dev/null 2>&1 && launcher=-DCMAKE_CXX_COMPILER_LAUNCHER=ccache
# A clean environment, as a build daemon's: the user's own home, nothing of root's. git trusts
# the checkout although it belongs to someone else.
runuser -u "$user" -- env -i HOME="$home" USER="$user" LOGNAME="$user" \
  PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8 \
  GIT_CONFIG_COUNT=1 GIT_CONFIG_KEY_0=safe.directory GIT_CONFIG_VALUE_0="$source_dir" \
  VESPERON_TEST_JOBS="$jobs" \
  bash -c 'set -e
    cmake -S "$1" -B "$2" -DCMAKE_BUILD_TYPE=RelWithDebInfo $4 >/dev/null
    cmake --build "$2" -j "$3"
    cd "$2" && ctest --output-on-failure -j "$3" -LE "^desktop\$"' _ "$source_dir" "$build" "$jobs" "$launcher" \
  || status=$?
# What an ordinary user could not test, each with its reason (CTest shows no output of a pass).
echo "Skipped as $user:"
awk '/^[0-9]+\/[0-9]+ Test: / { test = $3 } /^SKIP/ { print "  " test ": " $0 }' \
  "$build/Testing/Temporary/LastTest.log" 2>/dev/null || true
exit "${status:-0}"
