"""The window as a screen reader meets it, through AT-SPI, in an English and in a Japanese session.

In each session (LANG=C.UTF-8, LANG=ja_JP.UTF-8): the window is a frame; every control has its
accessible name and description in the session's language and the role of its kind, and each
key is the controller of the display; the result that "=" leaves on the display reaches the
screen reader while the focus stays on the key, as an announcement (Qt 6.8 and later) or as a
notification that appears (before); the error box is an alert whose description is the error's
message, untranslated, with a named stop icon, and the display is told again after it closes.
Run on a private X server inside a private session bus (accessibility_test.sh); the program is
started with Qt's AT-SPI bridge on. The program sees no system data directory, so no icon theme
holds its icon: the window shows the application's icon all the same, from the copy in the
program's resources.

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

from messages import conversion_message

# Edit1, then Button1 ... Button5, in the window's order; then the stop icon's name. Roles are
# compared as AT-SPI's constants: their names are at-spi2-core's to change (2.56 calls a push button
# "button").
SESSIONS = {
    "C.UTF-8": {
        "controls": [
            (pyatspi.ROLE_TEXT, "display", "Where a number is typed in and the result is shown"),
            (pyatspi.ROLE_PUSH_BUTTON, "plus", "Adds the next number to the number on the display"),
            (pyatspi.ROLE_PUSH_BUTTON, "minus", "Subtracts the next number from the number on the display"),
            (pyatspi.ROLE_PUSH_BUTTON, "times", "Multiplies the number on the display by the next number"),
            (pyatspi.ROLE_PUSH_BUTTON, "divided by", "Divides the number on the display by the next number"),
            (pyatspi.ROLE_PUSH_BUTTON, "equals", "Shows the result of the calculation"),
        ],
        "icon": "Error",
    },
    "ja_JP.UTF-8": {
        "controls": [
            (pyatspi.ROLE_TEXT, "表示", "数値を入力し、結果を表示する欄"),
            (pyatspi.ROLE_PUSH_BUTTON, "足す", "表示の数値に次の数値を足す"),
            (pyatspi.ROLE_PUSH_BUTTON, "引く", "表示の数値から次の数値を引く"),
            (pyatspi.ROLE_PUSH_BUTTON, "掛ける", "表示の数値に次の数値を掛ける"),
            (pyatspi.ROLE_PUSH_BUTTON, "割る", "表示の数値を次の数値で割る"),
            (pyatspi.ROLE_PUSH_BUTTON, "等号", "計算の結果を表示する"),
        ],
        "icon": "エラー",
    },
}
ICON_SIZES = [16, 24, 32, 48, 64]
NOT_A_NUMBER = conversion_message("abc")

failures = []
# How long to wait for each state, as the X session's other waits (tests/e2e/xsession.sh).
WAIT = float(os.environ.get("XSESSION_WAIT", "60"))
# What reached the screen reader apart from the focus, in order.
announced = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL:", message)


def on_event(event):
    # Qt 6.8 and later: an announcement, its text the event's data. Before: a notification that
    # shows, its text its name.
    if event.type.startswith("object:announcement"):
        announced.append(str(event.any_data))
    elif event.detail1 and role_of(event.source) == pyatspi.ROLE_NOTIFICATION:
        announced.append(event.source.name)


def wait_for(what, find, seconds=WAIT):
    # The events of the bus arrive while the main loop runs.
    deadline = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while time.monotonic() < deadline:
        while context.iteration(False):
            pass
        found = find()
        if found is not None:
            return found
        time.sleep(0.05)
    sys.exit(f"FAIL: {what} did not happen within {seconds} s")


def x_window_of(pid, title):
    # The visible X window of the process with the title (a regular expression), or None.
    found = subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(pid), "--name", title],
                           capture_output=True, text=True, check=False).stdout.split()
    return found[0] if found else None


def active_pid():
    # The process of the active X window, or None.
    found = subprocess.run(["xdotool", "getactivewindow", "getwindowpid"],
                           capture_output=True, text=True, check=False).stdout.split()
    return int(found[0]) if found else None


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


def targets(accessible, relation_type):
    return [relation.getTarget(i) for relation in accessible.getRelationSet()
            if relation.getRelationType() == relation_type for i in range(relation.getNTargets())]


def announcement(text, after):
    return wait_for(f"the announcement of {text!r}",
                    lambda: True if text in announced[after:] else None, seconds=10)


def check_session(program, lang, expected, no_data):
    env = {k: v for k, v in os.environ.items() if k not in ("LANGUAGE", "LC_ALL", "LC_MESSAGES")}
    env.update(LANG=lang, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb",
               XDG_DATA_DIRS=no_data, XDG_DATA_HOME=no_data)
    process = subprocess.Popen([program], env=env)
    try:
        application = wait_for("the program on the accessibility bus", lambda: application_of(process.pid))
        window = wait_for("the window Form1",
                          lambda: next((w for w in children(application) if w.name == "Form1"), None))
        check(role_of(window) == pyatspi.ROLE_FRAME, f"{lang}: the window is a {window.getRoleName()}, not a frame")

        # The window on the accessibility bus may not be mapped yet.
        x_window = wait_for("the X window Form1 of the program", lambda: x_window_of(process.pid, "^Form1$"))
        # The sizes built into the program; a window without an icon gets openbox's 48 x 48 one.
        icon = subprocess.run(["xprop", "-len", "100000000", "-id", x_window, "_NET_WM_ICON"],
                              capture_output=True, text=True, check=True).stdout
        sizes = sorted(int(size) for size in re.findall(r"Icon \((\d+) x \1\)", icon))
        check(sizes == ICON_SIZES, f"the window's icon has the sizes {sizes}, not {ICON_SIZES}")

        # The controls sit in the scroll area's canvas: look through the whole window, in tree order.
        controls = pyatspi.findAllDescendants(
            window, lambda a: a.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_PUSH_BUTTON))
        found = [(pyatspi.Role(int(c.getRole())), c.name, c.description) for c in controls]
        for want, got in zip(expected["controls"], found + [None] * len(expected["controls"])):
            check(got == want, f"{lang}: expected the {want[0]} {want[1]!r} ({want[2]!r}), got "
                  + (f"the {got[0]} {got[1]!r} ({got[2]!r})" if got else "nothing"))
        check(len(found) == len(expected["controls"]), f"{len(found)} controls, expected {len(expected['controls'])}")
        if found != expected["controls"]:
            return
        display, keys = controls[0], controls[1:]
        for key in keys:
            check(targets(key, pyatspi.RELATION_CONTROLLER_FOR) == [display],
                  f"{lang}: {key.name!r} is the controller of {[t.name for t in targets(key, pyatspi.RELATION_CONTROLLER_FOR)]}, "
                  "not of the display")
        plus, divide, equals = keys[0], keys[3], keys[4]

        # -2 / 3 =: the result is announced, once.
        display.queryEditableText().setTextContents("-2")
        press(divide)
        wait_for("the display cleared by /", lambda: True if display.queryText().characterCount == 0 else None)
        display.queryEditableText().setTextContents("3")
        before = len(announced)
        press(equals)
        announcement("-0.666666666666667", before)
        check(announced[before:].count("-0.666666666666667") == 1,
              f"{lang}: -2 / 3 = announced {announced[before:]}, not the result once")

        # A text that is not a number, then "+": the error box opens as an alert whose description is
        # the message, with its stop icon named; after OK the display is told again.
        display.queryEditableText().setTextContents("abc")
        press(plus)
        alert = wait_for("the error box", lambda: next(iter(by_role(application, pyatspi.ROLE_ALERT)), None))
        texts = [label.name for label in by_role(alert, pyatspi.ROLE_LABEL)]
        check(NOT_A_NUMBER in texts, f"{lang}: the alert reads {texts}, not {NOT_A_NUMBER!r}")
        check(alert.description == NOT_A_NUMBER,
              f"{lang}: the alert's description is {alert.description!r}, not {NOT_A_NUMBER!r}")
        images = [image.name for image in by_role(alert, pyatspi.ROLE_IMAGE)]
        check(images == [expected["icon"]], f"{lang}: the alert's images are named {images}, not {[expected['icon']]}")

        ok = pyatspi.findDescendant(alert, lambda a: a.getRole() == pyatspi.ROLE_PUSH_BUTTON)
        before = len(announced)
        press(ok)
        wait_for("the error box closing",
                 lambda: None if by_role(application, pyatspi.ROLE_ALERT) else True)
        announcement("abc", before)
        check(process.poll() is None, "the program ended with the error box")
    finally:
        if process.poll() is None:
            # The window manager's close request (_NET_CLOSE_WINDOW, as a task bar sends it), once
            # the calculator is active again after the box; the keyboard's Alt+F4 is the end-to-end
            # tests' to check.
            wait_for("the calculator active again", lambda: True if active_pid() == process.pid else None)
            shown = x_window_of(process.pid, "^Form1$")
            subprocess.run(["wmctrl", "-i", "-c", shown or "0"], check=False)
            try:
                check(process.wait(timeout=WAIT) == 0, f"{lang}: the program ended with exit status {process.returncode}")
            except subprocess.TimeoutExpired:
                still = "still shown" if x_window_of(process.pid, "^Form1$") else "no longer shown"
                check(False, f"{lang}: the program did not end on the window manager's close (its window {still})")
                process.kill()
                process.wait()


def main(program):
    pyatspi.Registry.registerEventListener(on_event, "object:announcement", "object:state-changed:showing")
    no_data = tempfile.mkdtemp()
    try:
        for lang, expected in SESSIONS.items():
            check_session(program, lang, expected, no_data)
    finally:
        shutil.rmtree(no_data, ignore_errors=True)


if __name__ == "__main__":
    main(sys.argv[1])
    if failures:
        sys.exit(f"{len(failures)} accessibility checks failed")
    print("the controls, the announcements and the error box read correctly through AT-SPI, in English and Japanese")
