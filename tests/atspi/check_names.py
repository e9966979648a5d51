#!/usr/bin/python3
"""Reads every screen a rendering tool shows, as a screen reader reads it, and
fails on any control a person acts on (button, link, field, switch, list row,
tab, menu item...) that has no accessible name, or a text id in place of its
text in that language, and on any control the tool reports as reachable by
the pointer only (not on the accessibility tree).

The tool (talvik-screens, talvik-login-screens) renders each screen in English
and in Russian; with TALVIK_SCREENS_PAUSE set it keeps each one shown until it
gets a line on its standard input. Run under with_accessibility_bus.sh:

  with_accessibility_bus.sh check_names.py TOOL [ARGS...]
"""

import os
import re
import subprocess
import sys

import atspi_driver as driver


# A text id that has no text in the language shown ("settings_keepalive").
TEXT_ID = re.compile(r"^[a-z0-9]+(_[a-z0-9]+)+$")


def read_screen(app):
    """The number of controls shown, and the paths of those without a name
    (none, or a text id in place of a text)."""
    controls, unnamed = 0, []
    for accessible, path in driver.shown_tree(app):
        if accessible.getRole() not in driver.INTERACTIVE_ROLES:
            continue
        controls += 1
        name = accessible.name.strip()
        if not name or TEXT_ID.match(name):
            unnamed.append(" > ".join(path))
    return controls, unnamed


def main(argv):
    if not argv:
        print(__doc__, file=sys.stderr)
        return 2
    environment = dict(os.environ, TALVIK_SCREENS_PAUSE="1")
    tool = subprocess.Popen(argv, stdin=subprocess.PIPE, stdout=subprocess.PIPE, env=environment,
                            text=True, bufsize=1)
    screens, failures, screen = 0, [], ""
    for line in tool.stdout:
        if line.startswith("shown "):
            screen = line[len("shown "):].strip()
            screens += 1
            continue
        if line.startswith("pointer-only "):
            failures.append(f"{screen}: for the pointer only: {line[len('pointer-only '):].strip()}")
            continue
        if line.strip() != "ready":
            continue
        try:
            controls, unnamed = read_screen(driver.application(timeout=10, pid=tool.pid))
        except driver.NotFound as error:
            controls, unnamed = 0, [str(error)]
        print(f"{screen}: {controls} controls" + (f", {len(unnamed)} without a name" if unnamed else ""))
        failures += [f"{screen}: no name: {path}" for path in unnamed]
        tool.stdin.write("\n")
        tool.stdin.flush()
    tool.stdin.close()
    code = tool.wait()
    for failure in failures:
        print(f"FAIL {failure}")
    if code != 0:
        print(f"FAIL {argv[0]} ended with code {code}")
    if screens == 0:
        print(f"FAIL {argv[0]} showed no screen")
    return 0 if code == 0 and screens and not failures else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
