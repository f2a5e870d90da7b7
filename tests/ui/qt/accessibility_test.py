#!/usr/bin/python3
# Reads the calculator's accessible tree through AT-SPI, as a screen reader does, and counts
# the text changes and the notices that the result box announces per calculation. Run by
# accessibility_test.sh on a private session bus with the registry; exits 1 on the first
# failure.
import sys

import pyatspi
from gi.repository import GLib

# Role and name of each control, in creation order.
EXPECTED_CONTROLS = [
    ("text", "第一个数"),
    ("combo box", "运算符"),
    ("text", "第二个数"),
    ("label", "等于"),
    ("text", "计算结果"),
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
field = operators.queryText().getText(0, -1)
check(field == "+", f"the operator list's field reads {field!r}, not '+'")
# A line is read by runs of text attributes: one run, the whole text.
first.queryEditableText().setTextContents("12")
run = tuple(first.queryText().getAttributeRun(1, False)[1:])
check(run == (0, 2), f"the attribute run around offset 1 of '12' is {run}, not (0, 2)")

events = []
notices = []  # the names of the result box's notices as they show


def on_text_changed(event):
    if event.source == result:
        kind = event.type.split(":")[-1]
        events.append((kind, event.any_data))


def on_showing(event):
    if event.detail1 and event.source.getRoleName() == "notification":
        check(event.source.parent == result, "a notice shows outside the result box")
        notices.append(event.source.name)


pyatspi.Registry.registerEventListener(on_text_changed, "object:text-changed")
pyatspi.Registry.registerEventListener(on_showing, "object:state-changed:showing")
# A screen reader listens to name changes too, and the toolkit passes them on only then; the
# reader's side of AT-SPI keeps the names it has read until one arrives.
pyatspi.Registry.registerEventListener(lambda event: None, "object:property-change:accessible-name")
steps = list(CALCULATIONS)


def settle_then(action):
    # The bridge delivers events asynchronously; give them time to arrive.
    GLib.timeout_add(800, action)


def next_calculation():
    if not steps:
        edit_result()
        return False
    x, y, before, after = steps.pop(0)
    first.queryEditableText().setTextContents(x)
    second.queryEditableText().setTextContents(y)

    def press():
        events.clear()
        notices.clear()
        button.queryAction().doAction(0)

        def count():
            label = f"{x} + {y}"
            inserts = [text for kind, text in events if kind == "insert"]
            deletes = [text for kind, text in events if kind == "delete"]
            check(inserts == [after],
                  f"{label}: the result box announced {inserts} as new text, expected [{after!r}] once")
            check(deletes == ([before] if before else []),
                  f"{label}: the result box announced {deletes} as removed text")
            check(notices == [after], f"{label}: the result box showed notices {notices}, "
                                      f"expected [{after!r}] once")
            if not failures:
                print(f"ok: {label}: one announcement of {after!r}")
            next_calculation()
            return False

        settle_then(count)
        return False

    settle_then(press)
    return False


# Only what the program writes is announced: an edit of the result box is not.
def edit_result():
    notices.clear()
    result.queryEditableText().setTextContents("99")

    def count():
        check(notices == [], f"an edit of the result box showed notices {notices}")
        pyatspi.Registry.stop()
        return False

    settle_then(count)


GLib.timeout_add(500, next_calculation)
GLib.timeout_add(30_000, lambda: (check(False, "timed out"), pyatspi.Registry.stop()))
pyatspi.Registry.start()
if not failures:
    print("PASS: roles, names, values and one announcement per calculation")
sys.exit(1 if failures else 0)
