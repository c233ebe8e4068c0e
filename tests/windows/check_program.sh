#!/usr/bin/env bash
# The program of the copied folder as Windows reads it before starting it: a program of the
# Windows subsystem (no console opens beside it), stripped, with its icon, version information and
# manifest; and, started from a shell under Wine, its help, version and refusals still printed
# with their exit statuses.
#   check_program.sh <folder>
set -euo pipefail
exe=$1/vesperon.exe
fail() { echo "FAIL: $*" >&2; exit 1; }
objdump=x86_64-w64-mingw32-objdump

# Read whole before it is searched: a search that stops early would break the pipe.
headers=$("$objdump" -p "$exe")
grep -qE '^Subsystem\s+00000002\s+\(Windows GUI\)' <<<"$headers" \
  || fail "not a program of the Windows subsystem: $(grep ^Subsystem <<<"$headers")"
echo "ok: Windows subsystem"

for binary in "$exe" "$1"/*.dll "$1"/plugins/*.dll; do
  sections=$("$objdump" -h "$binary")
  ! grep -q '\.debug_' <<<"$sections" || fail "$(basename "$binary") carries debugging sections"
done
echo "ok: stripped"

# The top level of the resource directory: the kinds of resource the program holds.
kinds=$(sed -n '/The .rsrc Resource Directory section/,$p' \
  <<<"$headers" | grep -E '^[0-9a-f]{3}   Entry: ID: 0x' | sed -E 's/.*ID: 0x0*([0-9a-f]+),.*/\1/' | tr '\n' ' ')
for kind in 3:icon e:icon-group 10:version 18:manifest; do
  grep -qw "${kind%%:*}" <<<"$kinds" || fail "no ${kind#*:} resource (kinds: $kinds)"
done
echo "ok: icon, version information and manifest"

manifest=$(strings -n 8 "$exe" | sed -n '/<assembly/,/<\/assembly>/p')
for needle in 'level="asInvoker"' '{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}' '>PerMonitorV2<' \
  '<activeCodePage' '>UTF-8<'; do
  grep -qF "$needle" <<<"$manifest" || fail "the manifest lacks $needle"
done
echo "ok: the manifest asks for no elevation, names Windows 10/11, per-monitor DPI and UTF-8"

version=$(strings -el "$exe")
grep -qx "$VESPERON_VERSION" <<<"$version" || fail "no version $VESPERON_VERSION in the version information"
grep -qx "ProductVersion" <<<"$version" || fail "no product version"
echo "ok: version $VESPERON_VERSION"

# Windows ends the lines it prints with CR LF.
run() { (cd "$1" && "$VESPERON_WINE_RUN" vesperon.exe "${@:2}") | tr -d '\r'; }
out=$(run "$1" --version) || fail "--version failed"
[ "$out" = "vesperon $VESPERON_VERSION" ] || fail "--version printed: $out"
status=0
err=$( (cd "$1" && "$VESPERON_WINE_RUN" vesperon.exe --in 0 --shutdown) 2>&1 >/dev/null) || status=$?
[ "$status" -eq 2 ] || fail "a refusal ended with status $status"
grep -q "^vesperon: --in:" <<<"$err" || fail "the refusal printed: $err"
help=$(run "$1" --help) || fail "--help failed"
grep -q '^Usage: vesperon' <<<"$help" || fail "--help printed no usage"
# The usage speaks of Windows: no home-folder tilde, and how cmd.exe waits for the answer.
grep -q 'start /wait vesperon' <<<"$help" && ! grep -q '~/' <<<"$help" \
  || fail "--help gives the examples of another system"
echo "ok: help, version and refusals reach the shell"
