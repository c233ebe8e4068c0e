#!/usr/bin/python3
"""Lists the controls of the running program's main window as the accessibility bus shows them
to a screen reader, one "role<TAB>name" line each, for the showing controls only.

usage: accessible_names.py WINDOW_NAME [SECONDS]
Waits up to SECONDS (default 10) for a showing window of the application "vesperon" whose name
is WINDOW_NAME. Exits 1 when there is none.
"""
import sys
import time

import pyatspi

window_name = sys.argv[1]
deadline = time.monotonic() + (float(sys.argv[2]) if len(sys.argv) > 2 else 10.0)

CONTROLS = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX,
    pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_SPIN_BUTTON,
    pyatspi.ROLE_SLIDER, pyatspi.ROLE_PROGRESS_BAR, pyatspi.ROLE_ENTRY, pyatspi.ROLE_TEXT,
    pyatspi.ROLE_PASSWORD_TEXT, pyatspi.ROLE_DATE_EDITOR,
}


def controls(node, depth=0):
    if node is None or depth > 30:
        return
    try:
        showing = node.getState().contains(pyatspi.STATE_SHOWING)
        if not showing and depth > 1:
            return
        if node.getRole() in CONTROLS:
            yield node.getRoleName(), node.name
            # A control's own parts (a spin box's field) speak through it.
            return
        for child in node:
            yield from controls(child, depth + 1)
    except Exception:
        return


pyatspi.setTimeout(1000, -1)
while time.monotonic() < deadline:
    for app in pyatspi.Registry.getDesktop(0):
        if app is None or app.name != "vesperon":
            continue
        for window in app:
            if window is not None and window.name == window_name:
                found = list(controls(window))
                if found:
                    for role, name in found:
                        print("%s\t%s" % (role, name))
                    sys.exit(0)
    time.sleep(0.2)
print("no window named %r" % window_name, file=sys.stderr)
sys.exit(1)
