"""What Orca speaks of the calculator, used by keyboard alone as a person who cannot see the screen.

Orca runs headless: on the private X server and session bus of screen_reader_test.sh, its speech
read from its debug output, one "SPEECH OUTPUT:" line an utterance (no speech server is needed).
The program starts in an English session with nothing forced: Qt turns its AT-SPI bridge on for
the screen reader it finds. Then, with Tab, Shift+Tab and Space:

- the display has the first focus and is called "display";
- -2 / 3 =: after "=", with the focus still on it, Orca speaks the result -0.666666666666667;
- abc =: Orca reads the error box, its message among it; after Return closes it, the focus is
  back on "=" and Orca speaks what the display holds, abc;
- Alt+F4 ends the program with exit status 0.

Usage: screen_reader_test.py PROGRAM ORCA_LOG (the program's messages go to ORCA_LOG.program)
"""

import os
import re
import subprocess
import sys
import time

from messages import conversion_message

NOT_A_NUMBER = conversion_message("abc")
# How long an utterance or the program's end may take: the X session's wait (xsession.sh), sized
# for a loaded machine (a quiet one takes well under a second).
WAIT = float(os.environ["XSESSION_WAIT"])
UTTERANCE = re.compile(r"SPEECH OUTPUT: '(.*)' ?\{'established'")


# Orca before 49 writes its debug output in blocks; its user's customizations, which it runs at
# start-up after opening the file, have it write each line as it comes.
LINE_BY_LINE = """import orca.debug
if getattr(orca.debug, "debugFile", None) is not None:
    orca.debug.debugFile.reconfigure(line_buffering=True)
"""


class Orca:
    def __init__(self, log):
        self.log = log
        self.heard = 0  # the utterances already looked at
        preferences = os.path.join(os.environ["XDG_DATA_HOME"], "orca")
        os.makedirs(preferences, exist_ok=True)
        with open(os.path.join(preferences, "orca-customizations.py"), "w", encoding="utf-8") as customizations:
            customizations.write(LINE_BY_LINE)
        self.process = subprocess.Popen(["orca", "--debug-file", log],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def spoken(self):
        try:
            with open(self.log, encoding="utf-8", errors="replace") as log:
                return UTTERANCE.findall(log.read())
        except FileNotFoundError:
            return []

    def hear(self, what, matches, seconds=WAIT):
        """Waits for an utterance that `matches`, after those heard so far; returns it."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                sys.exit(f"FAIL: Orca ended (status {self.process.returncode}) before it spoke {what}")
            utterances = self.spoken()
            for i in range(self.heard, len(utterances)):
                if matches(utterances[i]):
                    self.heard = i + 1
                    return utterances[i]
            time.sleep(0.1)
        sys.exit(f"FAIL: Orca did not speak {what} within {seconds} s; it spoke, after what came before: "
                 f"{self.spoken()[self.heard:]}")

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


def keys(*names):
    subprocess.run(["xdotool", "key", "--delay", "100", *names], check=True)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "100", "--", text], check=True)


def says(text):
    return lambda utterance: text in utterance


def main(program, log):
    orca = Orca(log)
    process = None
    try:
        orca.hear("that it is on", says("Screen reader on"))
        env = {k: v for k, v in os.environ.items()
               if k not in ("LANGUAGE", "LC_ALL", "LC_MESSAGES", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON")}
        env.update(LANG="C.UTF-8", QT_QPA_PLATFORM="xcb")
        # Its messages (Qt's, of a key that the busy screen reader answers late) are the log's.
        process = subprocess.Popen([program], env=env, stderr=open(log + ".program", "w"))
        orca.hear("the display, which has the first focus", says("display"))

        type_text("-2")
        keys("Tab", "Tab", "Tab", "Tab")
        orca.hear('"divided by"', says("divided by"))
        keys("space")
        keys("shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab")
        orca.hear("the display again", says("display"))
        type_text("3")
        keys("Tab", "Tab", "Tab", "Tab", "Tab")
        orca.hear('"equals"', says("equals"))
        keys("space")
        result = orca.hear("the result of -2 / 3", says("-0.666666666666667"))
        print(f"ok - after -2 / 3 = Orca speaks {result!r}, the focus on \"=\"")

        keys("shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab")
        orca.hear("the display with the result", says("display"))
        type_text("abc")
        keys("Tab", "Tab", "Tab", "Tab", "Tab")
        orca.hear('"equals"', says("equals"))
        keys("space")
        orca.hear("the error box's message", says(NOT_A_NUMBER))
        orca.hear("the error box's OK", says("OK"))
        print("ok - Orca reads the error box's message, then its OK")
        keys("Return")
        orca.hear('"equals", which has the focus again', says("equals"))
        told = orca.hear("what the display holds", lambda u: re.search(r"(^|\s)abc\.?$", u) is not None)
        print(f"ok - after the box Orca speaks {told!r}, what the display holds")

        keys("alt+F4")
        status = process.wait(timeout=WAIT)
        if status != 0:
            sys.exit(f"FAIL: the program ended with exit status {status}")
        process = None
    finally:
        if process is not None and process.poll() is None:
            process.kill()
            process.wait()
        orca.stop()


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
    print("Orca speaks the names, the result and the error box")
