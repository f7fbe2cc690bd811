"""The window as a screen reader meets it, through AT-SPI.

Every control of the window has its Japanese accessible name and description and the role of its kind,
and the error box is an alert whose text is the error's message. Run on a private X server inside a
private session bus (accessibility_test.sh); the program is started with Qt's AT-SPI bridge on.
The program sees no system data directory, so no icon theme holds its icon: the window shows the
application's icon all the same, from the copy in the program's resources.

Usage: accessibility_test.py PROGRAM
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import GLib

# Edit1, then Button1 ... Button5, in the window's order. Roles are compared as AT-SPI's constants:
# their names are at-spi2-core's to change (2.56 calls a push button "button").
CONTROLS = [
    (pyatspi.ROLE_TEXT, "表示", "数値を入力し、結果を表示する欄"),
    (pyatspi.ROLE_PUSH_BUTTON, "足す", "表示の数値に次の数値を足す"),
    (pyatspi.ROLE_PUSH_BUTTON, "引く", "表示の数値から次の数値を引く"),
    (pyatspi.ROLE_PUSH_BUTTON, "掛ける", "表示の数値に次の数値を掛ける"),
    (pyatspi.ROLE_PUSH_BUTTON, "割る", "表示の数値を次の数値で割る"),
    (pyatspi.ROLE_PUSH_BUTTON, "等号", "計算の結果を表示する"),
]
ICON_SIZES = [16, 24, 32, 48, 64]
NOT_A_NUMBER = "'abc' は浮動小数点数ではありません."

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL:", message)


def wait_for(what, find, seconds=20):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = find()
        if found is not None:
            return found
        time.sleep(0.1)
    sys.exit(f"FAIL: {what} did not appear within {seconds} s")


def children(accessible):
    return [child for child in accessible if child is not None]


def application_of(pid):
    for application in children(pyatspi.Registry.getDesktop(0)):
        if application.get_process_id() == pid:
            return application
    return None


def role_of(accessible):
    # An object can go away between being listed and being asked (a box that is closing).
    try:
        return accessible.getRole()
    except GLib.GError:
        return None


def by_role(parent, role):
    return [child for child in children(parent) if role_of(child) == role]


def press(accessible):
    action = accessible.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    action.doAction(names.index("Press"))


def main(program):
    no_data = tempfile.mkdtemp()
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb",
               XDG_DATA_DIRS=no_data, XDG_DATA_HOME=no_data)
    process = subprocess.Popen([program], env=env)
    try:
        application = wait_for("the program on the accessibility bus", lambda: application_of(process.pid))
        window = wait_for("the window Form1",
                          lambda: next((w for w in children(application) if w.name == "Form1"), None))

        x_window = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Form1$"],
                                  capture_output=True, text=True, check=True).stdout.split()[0]
        # The sizes built into the program; a window without an icon gets openbox's 48 x 48 one.
        icon = subprocess.run(["xprop", "-len", "100000000", "-id", x_window, "_NET_WM_ICON"],
                              capture_output=True, text=True, check=True).stdout
        sizes = sorted(int(size) for size in re.findall(r"Icon \((\d+) x \1\)", icon))
        check(sizes == ICON_SIZES, f"the window's icon has the sizes {sizes}, not {ICON_SIZES}")

        # The controls sit in the scroll area's canvas: look through the whole window, in tree order.
        controls = pyatspi.findAllDescendants(
            window, lambda a: a.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_PUSH_BUTTON))
        found = [(c.getRole(), c.name, c.description) for c in controls]
        for expected, got in zip(CONTROLS, found + [None] * len(CONTROLS)):
            check(got == expected, f"expected {expected[0]} {expected[1]!r} ({expected[2]!r}), got "
                  + (f"{got[0]} {got[1]!r} ({got[2]!r})" if got else "nothing"))
        check(len(found) == len(CONTROLS), f"{len(found)} controls, expected {len(CONTROLS)}")
        if found != CONTROLS:
            return

        # A text that is not a number, then "+": the error box opens as an alert that carries the message.
        display, plus = controls[0], controls[1]
        display.queryEditableText().setTextContents("abc")
        press(plus)
        alert = wait_for("the error box",
                         lambda: next(iter(by_role(application, pyatspi.ROLE_ALERT)), None))
        texts = [label.name for label in by_role(alert, pyatspi.ROLE_LABEL)]
        check(NOT_A_NUMBER in texts, f"the alert reads {texts}, not {NOT_A_NUMBER!r}")

        ok = pyatspi.findDescendant(alert, lambda a: a.getRole() == pyatspi.ROLE_PUSH_BUTTON)
        press(ok)
        wait_for("the error box closing",
                 lambda: None if by_role(application, pyatspi.ROLE_ALERT) else True)
        check(process.poll() is None, "the program ended with the error box")
    finally:
        if process.poll() is None:
            subprocess.run(["xdotool", "search", "--name", "^Form1$", "windowactivate", "--sync",
                            "key", "--clearmodifiers", "alt+F4"], check=False)
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        shutil.rmtree(no_data, ignore_errors=True)


if __name__ == "__main__":
    main(sys.argv[1])
    if failures:
        sys.exit(f"{len(failures)} accessibility checks failed")
    print("the controls and the error box read correctly through AT-SPI")
