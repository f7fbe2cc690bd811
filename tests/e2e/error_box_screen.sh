#!/usr/bin/env bash
# The error box on a small screen, under openbox: on a 1024 x 768 screen at DPI dots per inch
# (Xft.dpi), texts of 32767 characters with and without blanks and a short one each fail in a
# box that the window manager holds for a dialog of the calculator (WM_TRANSIENT_FOR,
# _NET_WM_WINDOW_TYPE_DIALOG, minimised with it), whose frame lies within the screen, and which
# Enter on its focused OK button closes; then the calculator computes 12 + 5 = 17. All by the keyboard, as
# at 192 dpi the window's "=" lies beyond its edge, scrolled out of sight.
#   error_box_screen.sh PROGRAM DPI
set -euo pipefail
program=$1
dpi=$2
source "$(dirname "$0")/xsession.sh"

xsession_screen=1024x768x24
xsession_start openbox
echo "Xft.dpi: $dpi" | xrdb -merge
xsession_run "$program"
window=$(xsession_form1) && [ -n "$window" ] || fail "no window named Form1 appeared"

# wait_for_state WINDOW STATE: true once the window manager has put WINDOW in STATE (WM_STATE).
wait_for_state() {
    xsession_until in_state "$1" "$2"
}

in_state() { xprop -id "$1" WM_STATE 2>/dev/null | grep -q "window state: $2"; }
box_gone() { ! xdotool search --onlyvisible --name '^shisoku$' >/dev/null 2>&1; }

# fail_in_a_box NAME: with the display's text on the clipboard and the focus on the display,
# paste it, press "=" and look at the box, then close it with Enter.
fail_in_a_box() {
    local box frame x y w h transient
    xdotool key ctrl+a ctrl+v shift+Tab Return
    box=$(timeout "$xsession_wait" xdotool search --sync --onlyvisible --name '^shisoku$' | head -n 1) ||
        fail "$1: no error box came up"
    transient=$(xprop -id "$box" WM_TRANSIENT_FOR | awk '{ print $NF }')
    [ "$((transient))" -eq "$((window))" ] || fail "$1: the box is transient for $transient, not for the calculator"
    xprop -id "$box" _NET_WM_WINDOW_TYPE | grep -q '_NET_WM_WINDOW_TYPE_DIALOG' || fail "$1: the box is no dialog"
    # The box's frame within the screen, once openbox has framed and placed it: on a loaded
    # machine the frame can be seen before its place (at -1,-20).
    x="" y="" w="" h=""
    placed() {
        frame=$(xsession_frame "$box")
        [ "$frame" != "$box" ] || return 1
        read -r x y w h < <(xsession_geometry "$frame")
        [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le 1024 ] && [ $((y + h)) -le 768 ]
    }
    xsession_until placed || fail "$1: the box's frame $w x $h at $x,$y leaves the 1024 x 768 screen"
    if [ -n "${minimise_the_box:-}" ]; then
        # Minimised, the box takes the calculator with it, and comes back with it.
        xdotool windowminimize "$box"
        wait_for_state "$window" Iconic || fail "$1: the box was minimised without the calculator"
        xdotool windowactivate "$window" 2>/dev/null || true
        wait_for_state "$box" Normal || fail "$1: the box did not come back with the calculator"
        xdotool windowactivate --sync "$box" 2>/dev/null || true
    fi
    xdotool key Return
    xsession_until box_gone || fail "$1: Enter did not close the box"
    echo "ok - $1 at $dpi dpi: a dialog of the calculator, frame $w x $h at $x,$y, closed by Enter"
    # Back from "=" to the display.
    xdotool key Tab
}

text=$xsession_dir/text
python3 -c "import sys; sys.stdout.write(('abcdefg ' * 4096)[:32767])" >"$text"
xclip -selection clipboard -i "$text" 2>/dev/null
fail_in_a_box "32767 characters with blanks"
python3 -c "import sys; sys.stdout.write('x' * 32767)" >"$text"
xclip -selection clipboard -i "$text" 2>/dev/null
fail_in_a_box "32767 characters without blanks"
printf abc >"$text"
xclip -selection clipboard -i "$text" 2>/dev/null
minimise_the_box=1
fail_in_a_box "a short text"

# 12 + 5 = 17: "+" is after the display, "=" before it in the order of Tab.
xdotool key ctrl+a
xdotool type --delay 20 12
xdotool key Tab Return shift+Tab
xdotool type --delay 20 5
xdotool key shift+Tab Return Tab ctrl+c
shown=$(xsession_clipboard)
[ "$shown" = 17 ] || fail "12 + 5 = after the boxes shows '$shown', not 17"
echo "ok - then 12 + 5 = 17"

xsession_close_expecting_0
