#!/usr/bin/env python3
"""Lists which folder of the program includes which, and fails where the folders stop being layers.

    tools/check-layers.py [--build DIR]

A folder is the top-level folder of a file (under plugins/, each plugin's own folder). Each folder
is one library of the build: the script reads the libraries and their links from CMake's file API
of a configured build, DIR (by default a fresh configuration in a temporary folder), and fails
  - on a folder whose code goes into more than one library (a program or a loadable module may add
    its entry files beside its folder's library),
  - on a library that takes code from more than one folder,
  - on an include of another folder's file where the including folder's library does not link
    the other's: an upward (or sideways) edge, which the linker would otherwise find only later,
    or only in the other operating system's build,
  - on libraries that link each other in a circle.
Every tracked source file is read, the other system's backend included; the tests, the tools and
the packaging are not layers and are left out.
"""

import argparse
import json
import os
import re
import subprocess
import sys
import tempfile
from collections import defaultdict

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
NOT_LAYERS = {"tests", "tools", "resources", "dist", "debian", ".ci"}
LIBRARY_TYPES = {"STATIC_LIBRARY", "SHARED_LIBRARY", "OBJECT_LIBRARY"}
ENTRY_TYPES = {"EXECUTABLE", "MODULE_LIBRARY"}
# Headers that are a contract between two binaries rather than a layer's code: the including
# side implements what the header declares, without linking the side that declared it.
CONTRACTS = {
    # The sound library exports the entries that the binding looks up by these names; it is a
    # module of its own, on SDL, and links nothing of the program.
    ("plugins/sound", "audio/soundentries.h"),
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def folder_of(path):
    parts = path.split("/")
    if len(parts) < 2:
        return None
    if parts[0] == "plugins" and len(parts) > 2:
        return "plugins/" + parts[1]
    return parts[0]


def tracked_sources():
    out = subprocess.run(
        ["git", "-C", ROOT, "ls-files", "--cached", "--others", "--exclude-standard",
         "*.h", "*.cpp", "*.c"],
        check=True, capture_output=True, text=True).stdout
    return [p for p in out.splitlines() if folder_of(p) and p.split("/")[0] not in NOT_LAYERS]


def read_codemodel(build):
    query = os.path.join(build, ".cmake", "api", "v1", "query")
    os.makedirs(query, exist_ok=True)
    open(os.path.join(query, "codemodel-v2"), "w").close()
    subprocess.run(["cmake", "-S", ROOT, "-B", build], check=True, stdout=subprocess.DEVNULL)
    reply = os.path.join(build, ".cmake", "api", "v1", "reply")
    index = max(f for f in os.listdir(reply) if f.startswith("index-"))
    with open(os.path.join(reply, index)) as f:
        codemodel = json.load(f)["reply"]["codemodel-v2"]["jsonFile"]
    with open(os.path.join(reply, codemodel)) as f:
        configuration = json.load(f)["configurations"][0]
    targets = {}
    for entry in configuration["targets"]:
        with open(os.path.join(reply, entry["jsonFile"])) as f:
            target = json.load(f)
        defined_in = target.get("paths", {}).get("source", ".")
        if defined_in.split("/")[0] in NOT_LAYERS:
            continue
        compiled = [s["path"] for s in target.get("sources", [])
                    if "compileGroupIndex" in s and not s.get("isGenerated")
                    and not os.path.isabs(s["path"])]
        targets[target["id"]] = {
            "name": target["name"],
            "type": target["type"],
            "files": [os.path.normpath(p) for p in compiled],
            "links": [d["id"] for d in target.get("dependencies", [])],
        }
    return targets


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", help="a build folder to read (configured again in place)")
    args = parser.parse_args()

    if args.build:
        targets = read_codemodel(os.path.abspath(args.build))
    else:
        with tempfile.TemporaryDirectory(prefix="vesperon-layers-") as build:
            subprocess.run(["cmake", "-S", ROOT, "-B", build, "-DBUILD_TESTING=OFF"],
                           check=True, stdout=subprocess.DEVNULL)
            targets = read_codemodel(build)

    faults = []
    # Which library each folder's code goes to.
    libraries_of = defaultdict(set)
    entries_of = defaultdict(set)
    for tid, target in targets.items():
        folders = {folder_of(p) for p in target["files"]} - {None}
        if target["type"] in LIBRARY_TYPES:
            if len(folders) > 1:
                faults.append("library %s takes code from %s" % (
                    target["name"], ", ".join(sorted(folders))))
            for folder in folders:
                libraries_of[folder].add(tid)
        elif target["type"] in ENTRY_TYPES:
            for folder in folders:
                entries_of[folder].add(tid)
    library = {}
    for folder, tids in sorted(libraries_of.items()):
        if len(tids) > 1:
            faults.append("folder %s/ is split over the libraries %s" % (
                folder, ", ".join(sorted(targets[t]["name"] for t in tids))))
        library[folder] = sorted(tids)[0]

    def reach(tid):
        seen, todo = set(), list(targets[tid]["links"])
        while todo:
            t = todo.pop()
            if t in seen or t not in targets:
                continue
            seen.add(t)
            todo.extend(targets[t]["links"])
        return seen

    reachable = {tid: reach(tid) for tid in targets}
    for folder, tid in sorted(library.items()):
        if tid in reachable[tid]:
            faults.append("library %s of %s/ links itself through others" % (
                targets[tid]["name"], folder))

    # A program or module may stand on its folder's library; its files go nowhere else.
    for folder, tids in sorted(entries_of.items()):
        for tid in tids:
            own = library.get(folder)
            if own is not None and own not in reachable[tid]:
                faults.append("%s holds files of %s/ but does not link its library %s" % (
                    targets[tid]["name"], folder, targets[own]["name"]))

    # The include edges between folders.
    files = tracked_sources()
    known = set(files)
    edges = defaultdict(list)
    for path in files:
        with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as f:
            text = f.read()
        here = folder_of(path)
        for number, line in enumerate(text.splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            name = m.group(1)
            beside = os.path.normpath(os.path.join(os.path.dirname(path), name))
            target = beside if beside in known else os.path.normpath(name)
            if target not in known:
                continue
            there = folder_of(target)
            if (here, target) in CONTRACTS:
                continue
            if there and there != here:
                edges[(here, there)].append("%s:%d includes %s" % (path, number, target))

    print("Folder edges (which folder includes which):")
    for (here, there), sites in sorted(edges.items()):
        print("  %-14s -> %-14s %d" % (here, there, len(sites)))
        lower = library.get(there)
        upper = library.get(here)
        if lower is None:
            continue
        linked = upper is not None and lower in reachable[upper]
        if not linked and upper is None:
            # A folder of programs alone: its entries must link the library.
            linked = any(lower in reachable[t] for t in entries_of.get(here, ()))
        if not linked:
            name = targets[upper]["name"] if upper else "(no library)"
            faults.append("upward include: %s/ (%s) does not link %s/ (%s):\n      %s" % (
                here, name, there, targets[lower]["name"], "\n      ".join(sites)))

    print("Folders and their libraries:")
    for folder, tid in sorted(library.items()):
        print("  %-14s %s" % (folder + "/", targets[tid]["name"]))
    if faults:
        print("\nThe folders are not layers:", file=sys.stderr)
        for fault in faults:
            print("  " + fault, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
