#!/usr/bin/env bash
# The installed program under the window manager of a desktop that people use, started as its
# session starts it (a session bus of its own, the session's variables), on an X server of
# 1920 x 1080 and one of 1024 x 768:
#
#   desktop_test.sh gnome    mutter --x11 (GNOME on X11)
#   desktop_test.sh kde      kwin_x11 with the Breeze decoration (Plasma on X11)
#   desktop_test.sh xfce     xfwm4
#
# The program is started by the command of its desktop entry, as the menu starts it. Each launch
# checks that the outer frame (the client area and the frame that the window manager reports,
# _NET_FRAME_EXTENTS) is at 78,193 and 696 x 480, and that the window manager's close request
# (_NET_CLOSE_WINDOW, as a task bar sends it) ends the program with exit code 0. The first
# launch on each screen also computes 12 + 5 = 17 by the keyboard alone, reading the display
# back through the clipboard, and shows the error box, which must be the calculator's modal
# dialog (WM_TRANSIENT_FOR, _NET_WM_STATE_MODAL), centred over it and within the screen, with
# OK taking Enter. KWin is launched several times: on a loaded machine it sometimes told the
# window its framed position only after the frame's extents (the window then fitted itself
# 41 pixels too high, see tests/e2e/late_frame_wm.cpp).
#
# An autopkgtest; exits 77 (skipped) where the release has no such window manager for X11
# (mutter 49 and later have none).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
desktop=$1
screens=(1920x1080 1024x768)

case $desktop in
    gnome)
        wm=(mutter --x11 --replace) current=GNOME launches=1
        mutter --help 2>&1 | grep -q -e '--x11' || { echo "skipped: mutter $(mutter --version 2>/dev/null | head -n 1) has no X11 window manager"; exit 77; }
        ;;
    kde) wm=(kwin_x11 --replace) current=KDE launches=6 ;;
    xfce) wm=(xfwm4 --replace) current=XFCE launches=1 ;;
    *) echo "desktop_test.sh: no desktop '$desktop' (gnome, kde, xfce)" >&2; exit 2 ;;
esac

# One session for each screen, each under a session bus of its own.
if [ $# -eq 1 ]; then
    for screen in "${screens[@]}"; do
        echo "== $desktop (${wm[*]}) on a screen of $screen"
        dbus-run-session -- "$0" "$desktop" "$screen"
    done
    exit 0
fi
screen=$2

# The session's own bus, which the helpers would replace with none.
bus=$DBUS_SESSION_BUS_ADDRESS
# shellcheck source=tests/e2e/xsession.sh
source "$here/../e2e/xsession.sh"
export DBUS_SESSION_BUS_ADDRESS=$bus
xsession_screen=${screen}x24
xsession_start
export XDG_CURRENT_DESKTOP=$current XDG_SESSION_TYPE=x11 XDG_SESSION_DESKTOP=${current,,} DESKTOP_SESSION=${current,,}
unset QT_QPA_PLATFORM
# What the session's bus starts (KWin's global shortcuts, say) has the session's display.
dbus-update-activation-environment DISPLAY XDG_CURRENT_DESKTOP XDG_SESSION_TYPE XDG_RUNTIME_DIR
"${wm[@]}" >"$xsession_dir/wm.log" 2>&1 &
xsession_wm=$!
xsession_until xsession_wm_ready || { tail -n 20 "$xsession_dir/wm.log" >&2; fail "${wm[0]} did not start"; }

desktop_file=$(dpkg -L shisoku | grep '^/usr/share/applications/.*\.desktop$') ||
    fail "the installed package shisoku has no desktop entry"
command=$(sed -n 's/^Exec=//p' "$desktop_file")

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
key() {
    xdotool key --delay 30 "$@"
}

# The display's text, read with the keyboard: Tab from "=" wraps to the display and selects it.
display_after_equals() {
    key Tab ctrl+c
    xsession_clipboard
}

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
        # 12, Tab to "+", Space; Shift+Tab back to the display, 5, Tab five times to "=", Enter.
        xdotool type --delay 30 12
        key Tab space shift+Tab
        xdotool type --delay 30 5
        key Tab Tab Tab Tab Tab Return
        result=$(display_after_equals)
        [ "$result" = 17 ] || fail "12 + 5 = by the keyboard shows '$result', not 17"
        echo "ok - 12 + 5 = 17 by the keyboard"

        # A text that is no number, then "=": the error box.
        xdotool type --delay 30 abc
        key Tab Tab Tab Tab Tab Return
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
        key Return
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
