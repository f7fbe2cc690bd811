#!/usr/bin/env bash
# The error report end to end, under openbox: a copy of the built program named MyCalc.Old,
# failures provoked through real typing and clicks, each box read as a person would (Ctrl+C
# copies a message box's whole text), closed with Enter, and the calculator working on.
#   error_box.sh PROGRAM
set -euo pipefail
program=$1
source "$(dirname "$0")/xsession.sh"

xsession_start openbox
cp "$program" "$xsession_dir/MyCalc.Old"
xsession_run "$xsession_dir/MyCalc.Old"
window=$(xsession_form1) && [ -n "$window" ] || fail "no window named Form1 appeared"

press() { xsession_press "$window" "$1"; }
enter() { press Edit1; xdotool key ctrl+a; xdotool type --delay 20 "$1"; }
display() { xsession_display "$window"; }

# expect_box MESSAGE: a box captioned after the program's file name shows MESSAGE with the
# stop icon's box layout of one OK button; Enter closes it.
expect_box() {
    local box seen expected
    box=$(timeout "$xsession_wait" xdotool search --sync --onlyvisible --name '^Mycalc$' | head -n 1) ||
        fail "no box captioned Mycalc for: $1"
    xdotool windowactivate --sync "$box" 2>/dev/null || true
    xdotool key ctrl+c
    expected=$(printf -- '%s\n' '---------------------------' Mycalc '---------------------------' "$1" \
        '---------------------------' 'OK   ' '---------------------------')
    for tries in $(seq 20); do
        seen=$(xsession_clipboard)
        [ "$seen" = "$expected" ] && break
        sleep 0.1
    done
    [ "$seen" = "$expected" ] || fail "box text: expected [$expected], saw [$seen]"
    xdotool key Return
    xsession_until box_gone || fail "Enter did not close the box"
}

box_gone() { ! xdotool search --onlyvisible --name '^Mycalc$' >/dev/null 2>&1; }

enter abc
press +
expect_box "'abc' は浮動小数点数ではありません."
[ "$(display)" = abc ] || fail "the display lost the rejected text"
echo "ok - a rejected text shows the conversion message, captioned Mycalc"

enter 8
press /
enter 0.0
press =
expect_box "0 による浮動小数点数除算."
echo "ok - 8 / 0.0 = shows the division-by-zero message"

# The division still waits: a corrected divisor completes it.
enter 2
press =
shown=$(display)
[ "$shown" = 4 ] || fail "8 / 2 = after the box shows '$shown', not 4"
echo "ok - after the box, 2 = completes 8 / 2 = 4"

# Closing the window ends the program with exit code 0.
xdotool windowactivate --sync "$window" 2>/dev/null || true
xsession_close_expecting_0
echo "ok - closing the window ends the program with exit code 0"
