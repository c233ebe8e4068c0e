#!/usr/bin/env bash
# The two Windows downloads, made from the folder build.sh lays out: a portable zip (unpack
# anywhere, the settings stay beside the program) and an installer for one user, no administrator
# needed (NSIS).
#   package.sh [OUTPUT_FOLDER]   default: the Windows build folder
#   BUILD_WINDOWS                the Windows build folder (default build-windows in the checkout)
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD_WINDOWS:-$root/build-windows}
out=${1:-$build}
folder=$build/Vesperon
version=$(sed -n 's/^project(Vesperon VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
[ -x "$folder/vesperon.exe" ] || { echo "package: no $folder/vesperon.exe; run make windows first" >&2; exit 1; }
mkdir -p "$out"
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

zip=$out/Vesperon-$version-windows-x86_64.zip
/usr/bin/python3 - "$folder" "$zip" <<'PY'
import os, sys, zipfile
folder, target = sys.argv[1], sys.argv[2]
with zipfile.ZipFile(target + ".part", "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
    for base, dirs, files in os.walk(folder):
        dirs.sort()
        for name in sorted(files):
            path = os.path.join(base, name)
            z.write(path, os.path.join("Vesperon", os.path.relpath(path, folder)))
os.replace(target + ".part", target)
PY
echo "package: $zip"

# What to install, folder by folder, and what to remove again: the deepest folders last.
(
  cd "$folder"
  find . -type d | sort | while read -r dir; do
    rel=${dir#./}
    target='$INSTDIR'
    [ "$rel" = . ] || target="\$INSTDIR\\${rel//\//\\}"
    echo "SetOutPath \"$target\""
    find "$dir" -maxdepth 1 -type f | sort | while read -r file; do
      echo "File \"$folder/${file#./}\""
    done
  done
  echo 'SetOutPath "$INSTDIR"'
) >"$stage/files.nsh"
(
  cd "$folder"
  find . -type f | sort | while read -r file; do
    rel=${file#./}
    echo "Delete \"\$INSTDIR\\${rel//\//\\}\""
  done
  find . -mindepth 1 -type d | sort -r | while read -r dir; do
    rel=${dir#./}
    echo "RMDir \"\$INSTDIR\\${rel//\//\\}\""
  done
) >"$stage/unfiles.nsh"
# The licence as Windows' text controls show it.
sed 's/$/\r/' "$root/LICENSE" >"$stage/LICENSE.txt"

setup=$out/Vesperon-$version-setup.exe
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DOUTFILE="$setup" \
  -DICON="$root/dist/windows/vesperon.ico" -DLICENSE="$stage/LICENSE.txt" \
  -DFILES="$stage/files.nsh" -DUNFILES="$stage/unfiles.nsh" "$root/dist/windows/installer.nsi"
echo "package: $setup"
