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

# A line copied from a terminal, "0.5" and its line break, pasted with Ctrl+V: the field takes
# the line, and + 1 = gives 1.5. xclip stays in the background as the clipboard's owner.
printf '0.5\n' | xclip -selection clipboard
xsession_press "$window" Edit1
xdotool key ctrl+a ctrl+v
xsession_press "$window" +
xsession_press "$window" Edit1
xdotool type 1
xsession_press "$window" =
shown=$(xsession_display "$window")
[ "$shown" = 1.5 ] || fail "0.5 and a line break pasted, then + 1 =, shows '$shown', not 1.5"
echo "ok - a pasted line ends at its line break: 0.5 + 1 = shows 1.5 ($mode)"

# The middle button inserts the X selection, here a line of a spreadsheet with CRLF, into the
# field that "+" has cleared: 1.5 + 0.25 = 1.75.
xsession_press "$window" +
printf '0.25\r\n7' | xclip -selection primary
read -r left top width height < <(xsession_control Edit1)
read -r client_x client_y _ < <(xsession_geometry "$window")
xdotool mousemove --sync $((client_x + left + width / 2)) $((client_y + top + height / 2)) click 2
xsession_press "$window" =
shown=$(xsession_display "$window")
[ "$shown" = 1.75 ] || fail "1.5 +, then 0.25, CRLF and 7 inserted with the middle button, then =, shows '$shown', not 1.75"
echo "ok - the middle button's insertion ends at its line break ($mode)"

if [ "$mode" = openbox ]; then
    # Alt+F4 is openbox's close command: the window closes without a question and the
    # program ends with exit code 0.
    xsession_close_expecting_0
    echo "ok - closing from the frame ends the program with exit code 0"
fi
