# What the desktop tests share (desktop_test.sh on X11, wayland_desktop_test.sh on Wayland): the
# session's environment, the desktop entry's command, the keyboard's sequences, and the checks of
# the program's X11 window. Source it from bash after tests/e2e/xsession.sh.
#
#   desktop_environment CURRENT TYPE   the session's variables: XDG_CURRENT_DESKTOP=CURRENT,
#                                      XDG_SESSION_TYPE=TYPE (x11, wayland), and what goes with them
#   desktop_command                    print the command of the installed program's desktop entry
#   desktop_type TEXT, desktop_keys KEY...
#                                      type TEXT, press KEYs (xdotool's names: Tab, shift+Tab,
#                                      ctrl+c); xdotool's by default, a Wayland session puts its
#                                      compositor's keyboard in their place (x11_type and
#                                      x11_keys are xdotool's; x11_clipboard_read xclip's)
#   sum_by_keyboard                    12 + 5 = by the keyboard alone; print the display's text
#   error_by_keyboard                  "abc" into the display, then "=": the error box
#   x11_launches LAUNCHES SCREEN       launch the program LAUNCHES times on the X display (of a
#                                      screen WIDTHxHEIGHT) and check its X11 window, as
#                                      desktop_test.sh describes

desktop_environment() {
    export XDG_CURRENT_DESKTOP=$1 XDG_SESSION_TYPE=$2 XDG_SESSION_DESKTOP=${1,,} DESKTOP_SESSION=${1,,}
    unset QT_QPA_PLATFORM
}

desktop_command() {
    local desktop_file
    desktop_file=$(dpkg -L shisoku | grep '^/usr/share/applications/.*\.desktop$') ||
        fail "the installed package shisoku has no desktop entry"
    sed -n 's/^Exec=//p' "$desktop_file"
}

x11_type() {
    xdotool type --delay 30 "$1"
}
x11_keys() {
    xdotool key --delay 30 "$@"
}
desktop_type() { x11_type "$@"; }
desktop_keys() { x11_keys "$@"; }
# xsession.sh's reading of the clipboard, for a session that reads it another way meanwhile.
eval "x11_clipboard_read() $(declare -f xsession_clipboard_read | tail -n +2)"

# The display's text, read with the keyboard: Tab from "=" wraps to the display and selects it.
display_after_equals() {
    desktop_keys Tab ctrl+c
    xsession_clipboard
}

sum_by_keyboard() {
    # 12, Tab to "+", Space; Shift+Tab back to the display, 5, Tab five times to "=", Enter.
    desktop_type 12
    desktop_keys Tab space shift+Tab
    desktop_type 5
    desktop_keys Tab Tab Tab Tab Tab Return
    display_after_equals
}

error_by_keyboard() {
    desktop_type abc
    desktop_keys Tab Tab Tab Tab Tab Return
}

# outer WINDOW: "X Y WIDTH HEIGHT" of the client area and the frame that the window manager
# reports around it.
outer() {
    local extents left right top bottom x y width height
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.* = //p' | tr -d ' ')
    IFS=, read -r left right top bottom <<<"${extents:-0,0,0,0}"
    read -r x y width height < <(xsession_geometry "$1")
    echo "$((x - left)) $((y - top)) $((width + left + right)) $((height + top + bottom))"
}
outer_designed() {
    shown=$(outer "$window")
    [ "$shown" = "78 193 696 480" ]
}
# program_window TITLE: the visible window of the program with the title TITLE (a regular
# expression), once there is one.
program_window() {
    timeout "$xsession_wait" xdotool search --all --sync --onlyvisible --pid "$xsession_program" --name "$1" | head -n 1
}
active() {
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]
}

x11_launches() {
    local launches=$1 screen=$2 command launch result box
    command=$(desktop_command)
    for launch in $(seq "$launches"); do
        xsession_run "$command"
        # The program's own window: from mutter 44 on, the frame is a window of another process
        # (mutter-x11-frames) with the same title.
        window=$(program_window '^Form1$') && [ -n "$window" ] || fail "no visible window titled Form1 (launch $launch)"
        shown=""
        xsession_until outer_designed || fail "launch $launch: the outer frame is at '$shown', not 78 193 696 480"

        if [ "$launch" -eq 1 ]; then
            echo "ok - the outer frame at 78,193, 696 x 480 (client and extents: $(xsession_geometry "$window"); $(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.* = //'))"
            xsession_until active "$window" || fail "the window manager gave the new window no keyboard focus"
            result=$(sum_by_keyboard)
            [ "$result" = 17 ] || fail "12 + 5 = by the keyboard shows '$result', not 17"
            echo "ok - 12 + 5 = 17 by the keyboard"

            # A text that is no number, then "=": the error box.
            error_by_keyboard
            box=$(program_window '^shisoku$') &&
                [ -n "$box" ] || fail "no error box appeared"
            xprop -id "$box" WM_TRANSIENT_FOR | grep -q "window id # $(printf '0x%x' "$window")\$" ||
                fail "the box is not the calculator's dialog: $(xprop -id "$box" WM_TRANSIENT_FOR)"
            xprop -id "$box" _NET_WM_STATE | grep -q '_NET_WM_STATE_MODAL' ||
                fail "the box is not modal: $(xprop -id "$box" _NET_WM_STATE)"
            placed() {
                read -r bx by bw bh < <(outer "$box")
                read -r wx wy ww wh < <(outer "$window")
                sw=${screen%x*} sh=${screen#*x}
                dx=$(((2 * bx + bw) - (2 * wx + ww)))
                dy=$(((2 * by + bh) - (2 * wy + wh)))
                [ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ] && [ "$bx" -ge 0 ] && [ "$by" -ge 0 ] &&
                    [ $((bx + bw)) -le "$sw" ] && [ $((by + bh)) -le "$sh" ]
            }
            xsession_until placed ||
                fail "the box at $bx,$by ${bw}x$bh is not centred over the calculator at $wx,$wy ${ww}x$wh on the screen ${sw}x$sh"
            echo "ok - the error box: the calculator's modal dialog, centred over it (${bw} x ${bh} at $bx,$by)"
            xsession_until active "$box" || fail "the error box has no keyboard focus"
            desktop_keys Return
            gone() { ! xdotool search --all --onlyvisible --pid "$xsession_program" --name '^shisoku$' >/dev/null 2>&1; }
            xsession_until gone || fail "Enter did not close the error box"
            xsession_until active "$window" || fail "the calculator is not active again after the box"
            outer_designed || fail "after the box, the outer frame is at '$shown'"
        fi

        # The window manager's close: the program ends with exit code 0.
        wmctrl -i -c "$window"
        xsession_exit_0
    done
    echo "ok - $launches launch(es): the outer frame at 78,193, 696 x 480, and exit code 0 on the window manager's close"
}
