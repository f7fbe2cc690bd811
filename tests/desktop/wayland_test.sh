#!/usr/bin/env bash
# The program in a Wayland session: weston with its headless back end and Xwayland, and a module
# of ours (close_windows.c) that plays the desktop's close command.
#   1. Wayland alone (WAYLAND_DISPLAY, no DISPLAY): the program starts natively on Wayland. Its
#      window appears in the compositor's scene graph as an xdg-shell top-level "Form1" of the
#      program's process with the application's id, 696 x 480 with its title bar; asked to
#      close, the program ends with exit code 0.
#   2. Wayland and X11 (DISPLAY of Xwayland as well): it keeps to X11, where it can place
#      itself. Its window is an X window of the program's process that asks weston's window
#      manager to map it at 78,193, and whose outer size, with the frame that the window manager
#      reports (_NET_FRAME_EXTENTS, which weston 10 does not set), is 696 x 480; the compositor
#      has no Wayland window of it. Asked to close, it ends with 0. What weston shows of the
#      frame is printed beside: weston 14 and later count the frame's shadow in the extents
#      (see the README).
# The autopkgtest "wayland" runs it on the installed program.
#
# Usage: wayland_test.sh PROGRAM APP_ID
set -euo pipefail
program=$1 app_id=$2
here=$(cd "$(dirname "$0")" && pwd)

# The session's helpers: its directory, fail, the waits, the program's start and end; weston
# takes the place of the X server.
# shellcheck source=tests/e2e/xsession.sh
source "$here/../e2e/xsession.sh"
work=$xsession_dir

# The compositor, in a runtime directory of its own; Xwayland starts at the first X client.
# Weston 10 has libweston-desktop apart, weston 14 and later have it in libweston.
libweston=$(pkg-config --list-all | awk '$1 ~ /^libweston-[0-9]+$/ { print $1 }' | sort -V | tail -n 1)
[ -n "$libweston" ] || fail "no libweston for pkg-config (weston-dev, or libweston-10-dev)"
modules=(weston "$libweston")
! pkg-config --exists "${libweston/libweston/libweston-desktop}" || modules+=("${libweston/libweston/libweston-desktop}")
cc -shared -fPIC -Wall -Wextra -Werror -o "$work/close_windows.so" "$here/close_windows.c" \
    $(pkg-config --cflags --libs "${modules[@]}") ||
    fail "the weston module did not compile"
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
# Xwayland's socket goes where every X server's goes; an X server makes the directory at need.
[ -d /tmp/.X11-unix ] || mkdir -m 1777 /tmp/.X11-unix
weston --backend=headless-backend.so --width=1280 --height=1024 --socket=wayland-shisoku --idle-time=0 \
    --xwayland --debug --modules="$work/close_windows.so" --log="$work/weston.log" \
    --logger-scopes=log,xwm-wm-x11 >/dev/null 2>&1 &
xsession_server=$!
xsession_wait_for "Wayland socket" test -S "$XDG_RUNTIME_DIR/wayland-shisoku"
xsession_wait_for "Xwayland display" grep -q 'xserver listening on display :' "$work/weston.log"
xwayland_display=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$work/weston.log")

# What the compositor shows: its scene graph, through its debug protocol (weston 16 quotes the
# description of each view).
scene() { WAYLAND_DISPLAY=wayland-shisoku timeout 10 weston-debug scene-graph 2>/dev/null; }
wayland_window_of() { scene | grep -A1 "role xdg_toplevel, PID $1, .*top-level window 'Form1' of $app_id[,']" >"$work/view"; }

# start DISPLAY: the program in a Wayland session, with DISPLAY too if not empty.
start() {
    local display=(-u DISPLAY)
    [ -z "$1" ] || display=("DISPLAY=$1")
    xsession_run env -u QT_QPA_PLATFORM -u XDG_CURRENT_DESKTOP -u QT_SCALE_FACTOR -u QT_FONT_DPI \
        -u QT_STYLE_OVERRIDE "${display[@]}" WAYLAND_DISPLAY=wayland-shisoku XDG_SESSION_TYPE=wayland "$program"
}
# close_expecting_0: the compositor asks the window to close; the program ends with exit code 0.
close_expecting_0() {
    kill -s RTMIN "$xsession_server"
    xsession_wait_for "close request of the compositor to the program" \
        grep -q "close_windows: closing 'Form1' of process $xsession_program\$" "$work/weston.log"
    xsession_exit_0
}

# wayland_sized: the program's Wayland window, its decoration included, is 696 x 480.
wayland_sized() {
    local x y x2 y2
    wayland_window_of "$xsession_program" || return 1
    read -r x y x2 y2 < <(sed -n 's/.*position: (\(-*[0-9]*\), \(-*[0-9]*\)) -> (\(-*[0-9]*\), \(-*[0-9]*\)).*/\1 \2 \3 \4/p' "$work/view")
    [ "$((x2 - x)) x $((y2 - y))" = "696 x 480" ]
}

echo "== Wayland alone"
start ""
xsession_wait_for "Wayland window Form1 of the program" wayland_window_of "$xsession_program"
# Qt 6.11 decorates the window only after it has been sized, and the window fits its outer size
# at its next repaint: on a loaded machine, the scene graph can show it at 702 x 513 first.
xsession_wait_for "the outer size 696 x 480" wayland_sized
echo "ok - a native Wayland window, Form1 of $app_id, 696 x 480"
close_expecting_0
echo "ok - closed, exit code 0"

echo "== Wayland and X11 ($xwayland_display)"
start "$xwayland_display"
pid=$xsession_program
window=$(DISPLAY=$xwayland_display timeout "$xsession_wait" xdotool search --sync --onlyvisible --name '^Form1$' | head -n 1) &&
    [ -n "$window" ] || fail "no X window Form1 on Xwayland"
export DISPLAY=$xwayland_display
xprop -id "$window" _NET_WM_PID | grep -qx "_NET_WM_PID(CARDINAL) = $pid" || fail "the X window Form1 is not the program's"
# The window manager's log of what the X clients ask (its xwm-wm-x11 scope).
grep -q "XCB_MAP_REQUEST (window $window, .* @ 78,193)\$" "$work/weston.log" ||
    fail "the X window did not ask to be mapped at 78,193: $(grep "XCB_MAP_REQUEST (window $window," "$work/weston.log")"
# outer_fitted: the client area and the frame that the window manager reports make 696 x 480.
outer_fitted() {
    local extents left right top bottom width height
    extents=$(xprop -id "$window" _NET_FRAME_EXTENTS | sed -n 's/.* = //p' | tr -d ' ')
    IFS=, read -r left right top bottom <<<"${extents:-0,0,0,0}"
    read -r _ _ width height < <(xsession_geometry "$window")
    outer="$((width + left + right)) x $((height + top + bottom)) (client $width x $height, frame extents ${extents:-none})"
    [[ $outer == "696 x 480 "* ]]
}
outer=""
xsession_wait_for "the outer size 696 x 480" outer_fitted
! wayland_window_of "$pid" || fail "the program opened a Wayland window as well"
echo "ok - an X11 window of the program, mapped at 78,193, $outer; no Wayland window"
shown=$(sed -n "s/.*XWM: win $window geometry: \(.*\)/\1/p" "$work/weston.log" | tail -n 1)
echo "note - weston's window geometry of it, within its frame: ${shown:-none}"
close_expecting_0
echo "ok - closed, exit code 0"
