#!/usr/bin/python3
"""Drives Talvik's window the way a person with a screen reader does.

Controls are found through the accessibility bus (AT-SPI) by their role and
accessible name, the same tree a screen reader reads, and activated through
their accessible actions. Typing goes to the focused control as key presses
on the X display (xdotool), as a keyboard would send them.

As a command line, one step per call (used by the end-to-end scripts):

  atspi_driver.py wait ROLE NAME [--timeout S] [--state STATE]
                                           waits until the control is shown
  atspi_driver.py press ROLE NAME          activates it (its press action)
  atspi_driver.py type ROLE NAME TEXT      focuses it and types the text
  atspi_driver.py key KEY...               presses keys (xdotool names)
  atspi_driver.py name ROLE NAME           prints the full name of the match
  atspi_driver.py names ROLE NAME          prints the names of every match
  atspi_driver.py dump                     prints the shown tree

ROLE is an AT-SPI role name ("push button", "check box", "text" (an
editable field), "list item", "label", ...) or "any". NAME is the exact accessible name, or a
regular expression after a "~" ("~^Test bed"). Exit code 0 on success, 1
when the control was not found in time or the action failed.
"""

import argparse
import re
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

APPLICATION_NAME = "Talvik VPN"

# Roles of controls a person acts on: each of them needs a name.
INTERACTIVE_ROLES = {
    pyatspi.ROLE_PUSH_BUTTON,
    pyatspi.ROLE_TOGGLE_BUTTON,
    pyatspi.ROLE_CHECK_BOX,
    pyatspi.ROLE_RADIO_BUTTON,
    pyatspi.ROLE_LINK,
    pyatspi.ROLE_ENTRY,
    pyatspi.ROLE_TEXT,  # Qt's editable text fields
    pyatspi.ROLE_PASSWORD_TEXT,
    pyatspi.ROLE_LIST_ITEM,
    pyatspi.ROLE_MENU_ITEM,
    pyatspi.ROLE_CHECK_MENU_ITEM,
    pyatspi.ROLE_RADIO_MENU_ITEM,
    pyatspi.ROLE_PAGE_TAB,
    pyatspi.ROLE_COMBO_BOX,
    pyatspi.ROLE_SLIDER,
    pyatspi.ROLE_SPIN_BUTTON,
}


class NotFound(Exception):
    pass


def application(timeout=20.0, pid=None):
    """The client's application object on the bus, once it has registered:
    the one named as the client names itself, or the one of process pid."""
    deadline = time.monotonic() + timeout
    while True:
        desktop = pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            app = desktop.getChildAtIndex(index)
            if app is None:
                continue
            if app.name == APPLICATION_NAME if pid is None else app.get_process_id() == pid:
                return app
        if time.monotonic() > deadline:
            wanted = f"named {APPLICATION_NAME!r}" if pid is None else f"of process {pid}"
            raise NotFound(f"no application {wanted} on the accessibility bus")
        time.sleep(0.2)


def is_shown(accessible):
    states = accessible.getState()
    return states.contains(pyatspi.STATE_SHOWING) and states.contains(pyatspi.STATE_VISIBLE)


def shown_tree(root, path=()):
    """Every shown element under root with its path of names, depth first.
    Hidden pages stay in the tree marked invisible: they and their children
    are left out, as a screen reader leaves them out."""
    try:
        count = root.childCount
    except GLib.Error:  # root went away while we read it
        return
    for index in range(count):
        try:
            child = root.getChildAtIndex(index)
            if child is None or not is_shown(child):
                continue
            role = child.getRoleName()
            name = child.name
        except GLib.Error:  # an element that went away while we read it
            continue
        here = path + (f"{role} {name!r}",)
        yield child, here
        yield from shown_tree(child, here)


def name_matches(pattern, name):
    if pattern.startswith("~"):
        return re.search(pattern[1:], name) is not None
    return name == pattern


def role_matches(role, accessible):
    return role == "any" or accessible.getRoleName() == role


def find_all(app, role, name):
    return [accessible for accessible, _ in shown_tree(app)
            if role_matches(role, accessible) and name_matches(name, accessible.name)]


def wait_for(role, name, timeout=20.0, state=None):
    """The first shown control of that role and name (and state), waiting for
    it to appear."""
    deadline = time.monotonic() + timeout
    wanted_state = getattr(pyatspi, f"STATE_{state.upper()}") if state else None
    while True:
        app = application(max(0.0, deadline - time.monotonic()))
        try:
            for accessible in find_all(app, role, name):
                if wanted_state is None or accessible.getState().contains(wanted_state):
                    return accessible
        except GLib.Error:
            # The window replaced a screen while we read it (its elements
            # left the bus between two calls): read the new tree next round.
            pass
        if time.monotonic() > deadline:
            suffix = f" in state {state}" if state else ""
            raise NotFound(f"no shown {role} named {name!r}{suffix}")
        time.sleep(0.25)


def press(accessible):
    """Runs the control's press (or toggle) action, as a screen reader's
    activate command does."""
    actions = accessible.queryAction()
    names = [actions.getName(index).lower() for index in range(actions.nActions)]
    for wanted in ("press", "toggle", "click", "activate"):
        if wanted in names:
            if not actions.doAction(names.index(wanted)):
                raise RuntimeError(f"the {wanted} action of {accessible.name!r} failed")
            return
    raise RuntimeError(f"{accessible.name!r} has no press action (it has {names})")


def focus(accessible):
    if not accessible.queryComponent().grabFocus():
        raise RuntimeError(f"{accessible.name!r} did not take the focus")


def keys(*names):
    subprocess.run(["xdotool", "key", "--delay", "40", *names], check=True)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "40", text], check=True)


def focus_and_type(accessible, text):
    focus(accessible)
    # The focus arrives through the window's event queue.
    deadline = time.monotonic() + 5
    while not accessible.getState().contains(pyatspi.STATE_FOCUSED):
        if time.monotonic() > deadline:
            raise RuntimeError(f"{accessible.name!r} never showed the focus")
        time.sleep(0.05)
    type_text(text)


def dump(app, out=sys.stdout):
    for accessible, path in shown_tree(app):
        states = accessible.getState()
        marks = [label for label, state in (("focused", pyatspi.STATE_FOCUSED),
                                            ("checked", pyatspi.STATE_CHECKED),
                                            ("selected", pyatspi.STATE_SELECTED),
                                            ("busy", pyatspi.STATE_BUSY))
                 if states.contains(state)]
        print("  " * (len(path) - 1) + path[-1] + (f" [{', '.join(marks)}]" if marks else ""), file=out)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--timeout", type=float, default=20.0)
    parser.add_argument("--state", default=None)
    parser.add_argument("command", choices=["wait", "press", "type", "key", "name", "names", "dump"])
    parser.add_argument("args", nargs="*")
    options = parser.parse_args(argv)
    needed = {"wait": 2, "press": 2, "type": 3, "name": 2, "names": 2, "key": 1, "dump": 0}[options.command]
    if len(options.args) < needed:
        parser.error(f"{options.command} needs {needed} arguments")
    try:
        if options.command == "key":
            keys(*options.args)
        elif options.command == "dump":
            dump(application(options.timeout))
        elif options.command == "names":
            wait_for(*options.args[:2], timeout=options.timeout, state=options.state)
            for accessible in find_all(application(), *options.args[:2]):
                print(accessible.name)
        else:
            accessible = wait_for(*options.args[:2], timeout=options.timeout, state=options.state)
            if options.command == "press":
                press(accessible)
            elif options.command == "type":
                focus_and_type(accessible, options.args[2])
            elif options.command == "name":
                print(accessible.name)
    except (NotFound, RuntimeError, subprocess.CalledProcessError) as error:
        print(f"atspi_driver: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
