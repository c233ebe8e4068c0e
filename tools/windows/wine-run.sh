#!/usr/bin/env bash
# Runs one Windows program under Wine in the build's own prefix, with no display unless the
# caller gives one: the emulator of the Windows tests, and the way to start vesperon.exe by hand.
#   VESPERON_WINEPREFIX   the prefix (default: wineprefix beside this build's CMakeCache.txt,
#                         or ./wineprefix)
set -uo pipefail

prefix=${VESPERON_WINEPREFIX:-}
if [ -z "$prefix" ]; then
  dir=$(dirname "$(readlink -f "$1")")
  while [ "$dir" != / ] && [ ! -f "$dir/CMakeCache.txt" ]; do dir=$(dirname "$dir"); done
  [ "$dir" != / ] || dir=$PWD
  prefix=$dir/wineprefix
fi
export WINEPREFIX=$prefix
export WINEARCH=win64
# No Mono or Gecko installer on the first start; only errors from Wine itself.
export WINEDLLOVERRIDES="mscoree,mshtml=${WINEDLLOVERRIDES:+;$WINEDLLOVERRIDES}"
export WINEDEBUG=${WINEDEBUG:--all}
# Wine does not hand QT_* variables to the program; the WINE-prefixed ones arrive without it.
export WINEQT_FORCE_STDERR_LOGGING=1
export WINEQT_QPA_PLATFORM=${WINEQT_QPA_PLATFORM:-${QT_QPA_PLATFORM:-offscreen}}
export WINEQT_QPA_FONTDIR='Z:\usr\share\fonts\truetype\dejavu'

# Tests start in parallel; only one of them may create the prefix.
mkdir -p "$(dirname "$prefix")"
(
  flock 9
  if [ ! -f "$prefix/system.reg" ]; then
    wineboot -i >/dev/null 2>&1
    wineserver -w
  fi
) 9>"$prefix.lock"

exec wine "$@"
