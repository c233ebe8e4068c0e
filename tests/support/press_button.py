#!/usr/bin/python3
"""Presses a push button of the running program through the accessibility bus, as assistive
technology does, so that end-to-end tests need no screen coordinates.

usage: press_button.py LABEL [SECONDS]
Waits up to SECONDS (default 10) for a showing push button labelled LABEL in the application
"vesperon" and performs its click action. Exits 1 when there is none.

A button that opens a modal dialog answers only once the dialog has closed, so the press is
not waited for: no answer within a second counts as pressed, and the test looks for the effect.
"""
import sys
import time

import pyatspi
from gi.repository import GLib

label = sys.argv[1]
deadline = time.monotonic() + (float(sys.argv[2]) if len(sys.argv) > 2 else 10.0)


def find(node, depth=0):
    if node is None or depth > 30:
        return None
    try:
        if (node.getRole() == pyatspi.ROLE_PUSH_BUTTON and node.name == label
                and node.getState().contains(pyatspi.STATE_SHOWING)):
            return node
        for child in node:
            found = find(child, depth + 1)
            if found is not None:
                return found
    except Exception:
        # The tree changes while windows open and close; look again on the next round.
        return None
    return None


pyatspi.setTimeout(1000, -1)
while time.monotonic() < deadline:
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name == "vesperon":
            button = find(app)
            if button is not None:
                try:
                    button.queryAction().doAction(0)
                except GLib.GError as error:
                    if "Did not receive a reply" not in str(error):
                        raise
                sys.exit(0)
    time.sleep(0.2)
print("no button labelled %r" % label, file=sys.stderr)
sys.exit(1)
