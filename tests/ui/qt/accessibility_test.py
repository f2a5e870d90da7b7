#!/usr/bin/python3
# Reads the calculator's accessible tree through AT-SPI, as a screen reader does, and counts
# the text changes that the result box announces per calculation. Run by accessibility_test.sh
# on a private session bus with the registry; exits 1 on the first failure.
import sys

import pyatspi
from gi.repository import GLib

# Role and name of each control, in creation order.
EXPECTED_CONTROLS = [
    ("text", "第一个数"),
    ("combo box", "运算符"),
    ("text", "第二个数"),
    ("label", "等于"),
    ("text", "结果"),
    ("push button", "结果"),
]

# First operand, second operand, the result box's text before and after.
CALCULATIONS = [
    ("1", "2", "", "3"),
    ("10", "2", "3", "12"),
    ("10", "2", "12", "12"),  # the same result again is still announced, once
]

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL:", message)
    return condition


def find_application(name, attempts=300):
    for _ in range(attempts):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == name:
                return app
        GLib.usleep(100_000)
    return None


app = find_application("zendrel")
if app is None:
    print("FAIL: no accessible application named zendrel")
    sys.exit(1)
check(app.childCount == 1, f"the application has {app.childCount} top-level objects, not 1")
window = app.getChildAtIndex(0)
check(window.getRoleName() == "frame",
      f"the window's role is {window.getRoleName()!r}, not 'frame'")
check(window.name == "Zendrel1.0", f"the window is named {window.name!r}")

controls = [window.getChildAtIndex(i) for i in range(window.childCount)]
found = [(c.getRoleName(), c.name) for c in controls]
check(found == EXPECTED_CONTROLS, f"controls {found}, expected {EXPECTED_CONTROLS}")
if len(controls) != len(EXPECTED_CONTROLS):
    sys.exit(1)
first, operators, second, _, result, button = controls
# The chosen entry still reaches the reader: the entry of the list that is selected.
entries = operators.getChildAtIndex(0)
chosen = [entries.getChildAtIndex(i).name for i in range(entries.childCount)
          if entries.getChildAtIndex(i).getState().contains(pyatspi.STATE_SELECTED)]
check(chosen == ["+"], f"the operator list's chosen entries are {chosen}, not ['+']")

events = []


def on_text_changed(event):
    if event.source == result:
        kind = event.type.split(":")[-1]
        events.append((kind, event.any_data))


pyatspi.Registry.registerEventListener(on_text_changed, "object:text-changed")
steps = list(CALCULATIONS)


def settle_then(action):
    # The bridge delivers events asynchronously; give them time to arrive.
    GLib.timeout_add(800, action)


def next_calculation():
    if not steps:
        pyatspi.Registry.stop()
        return False
    x, y, before, after = steps.pop(0)
    first.queryEditableText().setTextContents(x)
    second.queryEditableText().setTextContents(y)

    def press():
        events.clear()
        button.queryAction().doAction(0)

        def count():
            label = f"{x} + {y}"
            inserts = [text for kind, text in events if kind == "insert"]
            deletes = [text for kind, text in events if kind == "delete"]
            check(inserts == [after],
                  f"{label}: the result box announced {inserts} as new text, expected [{after!r}] once")
            check(deletes == ([before] if before else []),
                  f"{label}: the result box announced {deletes} as removed text")
            if not failures:
                print(f"ok: {label}: one announcement of {after!r}")
            next_calculation()
            return False

        settle_then(count)
        return False

    settle_then(press)
    return False


GLib.timeout_add(500, next_calculation)
GLib.timeout_add(30_000, lambda: (check(False, "timed out"), pyatspi.Registry.stop()))
pyatspi.Registry.start()
if not failures:
    print("PASS: roles, names and one announcement per calculation")
sys.exit(1 if failures else 0)
