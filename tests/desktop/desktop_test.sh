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
        mutter --help 2>&1 | grep -q -e '--x11' || { echo "skipped: $(mutter --version 2>/dev/null | head -n 1) has no X11 window manager"; exit 77; }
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
# shellcheck source=tests/desktop/desktop_session.sh
source "$here/desktop_session.sh"
export DBUS_SESSION_BUS_ADDRESS=$bus
xsession_screen=${screen}x24
xsession_start
desktop_environment "$current" x11
# What the session's bus starts (KWin's global shortcuts, say) has the session's display.
dbus-update-activation-environment DISPLAY XDG_CURRENT_DESKTOP XDG_SESSION_TYPE XDG_RUNTIME_DIR
"${wm[@]}" >"$xsession_dir/wm.log" 2>&1 &
xsession_wm=$!
xsession_until xsession_wm_ready || { tail -n 20 "$xsession_dir/wm.log" >&2; fail "${wm[0]} did not start"; }

x11_launches "$launches" "$screen"
