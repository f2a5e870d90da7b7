#!/usr/bin/python3
# Drives the calculator by keyboard while Orca listens, as a blind user meets it, and checks
# what Orca says at each step, read from Orca's own debug log. Run by orca_test.sh inside a
# private X display and session bus. Prints each step's utterances as a table row; exits 1 on
# any failure.
# Usage: orca_test.py path/to/zendrel workdir
#        orca_test.py --orca logfile     (Orca itself, as orca_test.py starts it)
import importlib.machinery
import importlib.util
import locale
import os
import re
import subprocess
import sys
import time


def run_orca(log_path):
    # /usr/bin/orca as a module: as a program it refuses to start beside another Orca of the
    # same user (and --replace would kill that one), and it loses the end of a debug file that
    # it opens itself when it is stopped.
    loader = importlib.machinery.SourceFileLoader("orca_launcher", "/usr/bin/orca")
    launcher = importlib.util.module_from_spec(importlib.util.spec_from_loader(loader.name, loader))
    loader.exec_module(launcher)
    launcher.otherOrcas = lambda: []
    launcher.setProcessName = lambda name: False
    from orca import debug
    debug.debugLevel = debug.LEVEL_ALL
    debug.debugFile = open(log_path, "w", buffering=1, encoding="utf-8")
    sys.argv = ["orca"]
    sys.exit(launcher.main())


if len(sys.argv) == 3 and sys.argv[1] == "--orca":
    run_orca(sys.argv[2])

# Orca's own words, by the language of the locale the test runs in.
WORDS = {
    "zh": {"frame": "框架", "text": "文本", "combo": "组合框", "button": "按钮",
           "selected": "已选中", "notification": "通知", "return": "返回键", "space": "空格"},
    "en": {"frame": "frame", "text": "text", "combo": "combo box", "button": "push button",
           "selected": "selected", "notification": "notification", "return": "return",
           "space": "space"},
}
language = (locale.setlocale(locale.LC_MESSAGES, "") or "C").split("_")[0]
words = WORDS.get(language, WORDS["en"])

# Each step: what the user does, and what Orca must say, in this order, each a whole utterance
# (a pattern, without its closing full stop), with any other utterances between them. A step
# marked `exactly` must say nothing else at all. A calculation says its result exactly once,
# as a notification, and says nothing of focus (the focus stays where it is, as the next Tab
# shows); a new result and the same result again are both said. Patterns are formatted with
# the locale's words.
RESULT = r"{notification} (7|-38)"
STEPS = [
    ("window appears", None, [r"Zendrel1\.0 {frame}", r"第一个数 {text}"], False),
    ("type 12", ["type", "12"], [r"1", r"2"], False),
    ("Tab to the operator list", ["key", "Tab"], [r"运算符 {combo}", r"\+"], False),
    ("Down", ["key", "Down"], [r"-"], False),
    ("Down again", ["key", "Down"], [r"\*"], True),
    ("Up", ["key", "Up"], [r"-"], True),
    ("Tab to box 2", ["key", "Tab"], [r"第二个数 {text}"], False),
    ("type 5", ["type", "5"], [r"5"], True),
    ("Enter in box 2", ["key", "Return"], [r"{return}", r"{notification} 7"], True),
    ("type 0", ["type", "0"], [r"0"], True),
    ("Enter again", ["key", "Return"], [r"{return}", r"{notification} -38"], True),
    ("Tab to the result box", ["key", "Tab"], [r"计算结果 {text}", r"-38 {selected}"], False),
    ("Tab to the button", ["key", "Tab"], [r"结果 {button}"], False),
    ("Space on the button", ["key", "space"], [r"{space}", r"{notification} -38"], True),
    ("Tab to box 1", ["key", "Tab"], [r"第一个数 {text}", r"12 {selected}"], False),
]
CALCULATIONS = 3

program, work = sys.argv[1], sys.argv[2]
log_path = os.path.join(work, "orca.log")
# "12:00:00.000000 - SPEECH OUTPUT: 'text'" and the voice, or a key's name and a blank.
UTTERANCE = re.compile(r" - SPEECH OUTPUT: '(.*)'(?: voice=\S+)? ?\{.*\}$")


def utterances():
    try:
        with open(log_path, encoding="utf-8", errors="replace") as log:
            return [m.group(1).strip() for m in map(UTTERANCE.search, log) if m]
    except FileNotFoundError:
        return []


def wait_until(condition, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(0.1)
    return condition()


def wait_quiet(seconds=1.5, limit=20):
    """Waits until Orca has said nothing new for `seconds` (at most `limit` seconds)."""
    deadline = time.monotonic() + limit
    count, since = len(utterances()), time.monotonic()
    while time.monotonic() < deadline:
        time.sleep(0.1)
        now = len(utterances())
        if now != count:
            count, since = now, time.monotonic()
        elif time.monotonic() - since >= seconds:
            return


def matches(pattern, utterance):
    return re.fullmatch(pattern.format(**words), utterance.rstrip(".。")) is not None


def said_in_order(expected, said):
    """The expected patterns matched by utterances in this order, others between them."""
    rest = iter(said)
    return all(any(matches(pattern, s) for s in rest) for pattern in expected)


failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL:", message)


orca = subprocess.Popen([sys.executable, os.path.abspath(__file__), "--orca", log_path],
                        stdout=open(os.path.join(work, "orca.out"), "w"), stderr=subprocess.STDOUT)
app = None
try:
    # Orca speaks once it listens to the accessibility bus; a program started before that
    # would not be seen.
    if not wait_until(utterances, 60):
        print("FAIL: Orca did not start speaking within 60 s")
        sys.exit(1)
    wait_quiet()
    print("| step | Orca said |\n|---|---|")
    for label, action, expected, exactly in STEPS:
        before = len(utterances())
        if action is None:
            app = subprocess.Popen([program], stdout=open(os.path.join(work, "app.log"), "w"),
                                   stderr=subprocess.STDOUT)
        else:
            subprocess.run(["xdotool", action[0], "--delay", "100", action[1]], check=True)
        # After a failure the rest is only recorded, so that a failing run ends soon.
        wait_until(lambda: said_in_order(expected, utterances()[before:]), 0 if failures else 30)
        wait_quiet()
        said = utterances()[before:]
        print(f"| {label} | " + ", ".join(f'"{s}"' for s in said) + " |")
        if not said_in_order(expected, said):
            check(False, f"{label}: expected {[p.format(**words) for p in expected]} in this order")
        elif exactly:
            check(len(said) == len(expected), f"{label}: said more than that")
        if failures and action is None:
            break  # no window to drive
    spoken = [s for s in utterances() if matches(RESULT, s)]
    check(len(spoken) == CALCULATIONS,
          f"{len(spoken)} results spoken for {CALCULATIONS} calculations")
finally:
    if app is not None:
        app.kill()
        app.wait()
    orca.kill()
    orca.wait()
if failures:
    print(f"Orca's whole log: {log_path} (kept with ZENDREL_ORCA_TRANSCRIPT=file)")
    sys.exit(1)
print("PASS: Orca said the operator, its changes, every result once and whole boxes")
