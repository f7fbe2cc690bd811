#!/usr/bin/env bash
# Starts the built program in a private X server, as a person would use it: checks where the
# window's outer frame lands, types 12 "+" 5 "=" with the keyboard and the mouse, and reads
# the display back through the clipboard. With "openbox", also closes the window from its frame.
#   form1.sh plain|openbox PROGRAM
set -euo pipefail
mode=$1
program=$2
source "$(dirname "$0")/xsession.sh"

if [ "$mode" = openbox ]; then
    xsession_start openbox
else
    xsession_start
fi
xsession_run "$program"
window=$(xsession_form1) && [ -n "$window" ] || fail "no window named Form1 appeared"

# The outer frame, caption included, at 78,193 and 696 x 480. Under a window manager the
# window fits its client area to the frame once the frame is known: wait for that.
frame=""
outer=""
fitted() {
    frame=$(xsession_frame "$window")
    outer=$(xsession_geometry "$frame")
    [ "$outer" = "78 193 696 480" ]
}
xsession_until fitted || fail "outer frame at $outer, not 78 193 696 480"
echo "ok - outer frame at 78,193, 696 x 480 ($mode)"
if [ "$mode" = openbox ]; then
    [ "$frame" != "$window" ] || fail "openbox put no frame around the window"
fi

if [ "$mode" = plain ]; then
    # Without a window manager nothing gives the window the keyboard: a click does.
    xsession_press "$window" Edit1
fi
# The display has the first focus: typing goes straight into it. The sum is read back as a
# person would.
shown=$(xsession_sum "$window" 12 5)
[ "$shown" = 17 ] || fail "12 + 5 = shows '$shown', not 17"
echo "ok - 12 + 5 = shows 17 ($mode)"

if [ "$mode" = openbox ]; then
    # Alt+F4 is openbox's close command: the window closes without a question and the
    # program ends with exit code 0.
    xsession_close_expecting_0
    echo "ok - closing from the frame ends the program with exit code 0"
fi
