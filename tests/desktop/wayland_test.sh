#!/usr/bin/env bash
# The program in a Wayland session: weston with its headless back end and Xwayland, and a module
# of ours (close_windows.c) that plays the desktop's close command.
#   1. Wayland alone (WAYLAND_DISPLAY, no DISPLAY): the program starts natively on Wayland. Its
#      window appears in the compositor's scene graph as an xdg-shell top-level "Form1" of the
#      program's process with the application's id, 696 x 480 with its title bar; asked to
#      close, the program ends with exit code 0.
#   2. Wayland and X11 (DISPLAY of Xwayland as well): it keeps to X11, where it can place
#      itself. Its window is an X window of the program's process that asks for its position,
#      78,193, and the compositor has no Wayland window of it; asked to close, it ends with 0.
# The autopkgtest "wayland" runs it on the installed program.
#
# Usage: wayland_test.sh PROGRAM APP_ID
set -euo pipefail
program=$1 app_id=$2
here=$(cd "$(dirname "$0")" && pwd)

# The session's helpers: its directory, fail, the program's start and end; weston takes the
# place of the X server.
# shellcheck source=tests/e2e/xsession.sh
source "$here/../e2e/xsession.sh"
work=$xsession_dir

# wait_for WHAT COMMAND...: retries COMMAND for as long as the session's helpers wait.
wait_for() {
    local what=$1 deadline=$((SECONDS + xsession_wait))
    shift
    until "$@"; do
        [ -z "$xsession_program" ] || kill -0 "$xsession_program" 2>/dev/null ||
            fail "the program ended while waiting for $what"
        [ "$SECONDS" -lt "$deadline" ] || fail "no $what within $xsession_wait s"
        sleep 0.1
    done
}

# The compositor, in a runtime directory of its own; Xwayland starts at the first X client.
libweston=$(pkg-config --list-all | awk '$1 ~ /^libweston-[0-9]+$/ { print $1 }' | sort -V | tail -n 1)
cc -shared -fPIC -Wall -Wextra -Werror -o "$work/close_windows.so" "$here/close_windows.c" \
    $(pkg-config --cflags --libs weston "$libweston" "${libweston/libweston/libweston-desktop}") ||
    fail "the weston module did not compile"
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
# Xwayland's socket goes where every X server's goes; an X server makes the directory at need.
[ -d /tmp/.X11-unix ] || mkdir -m 1777 /tmp/.X11-unix
weston --backend=headless-backend.so --width=1280 --height=1024 --socket=wayland-shisoku --idle-time=0 \
    --xwayland --debug --modules="$work/close_windows.so" --log="$work/weston.log" >/dev/null 2>&1 &
xsession_server=$!
wait_for "Wayland socket" test -S "$XDG_RUNTIME_DIR/wayland-shisoku"
wait_for "Xwayland display" grep -q 'xserver listening on display :' "$work/weston.log"
xwayland_display=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$work/weston.log")

# What the compositor shows: its scene graph, through its debug protocol.
scene() { WAYLAND_DISPLAY=wayland-shisoku timeout 10 weston-debug scene-graph 2>/dev/null; }
wayland_window_of() { scene | grep -A1 "role xdg_toplevel, PID $1, .* top-level window 'Form1' of $app_id," >"$work/view"; }

# start DISPLAY: the program in a Wayland session, with DISPLAY too if not empty.
start() {
    local display=(-u DISPLAY)
    [ -z "$1" ] || display=("DISPLAY=$1")
    xsession_run env -u QT_QPA_PLATFORM -u XDG_CURRENT_DESKTOP -u QT_SCALE_FACTOR -u QT_FONT_DPI \
        -u QT_STYLE_OVERRIDE "${display[@]}" WAYLAND_DISPLAY=wayland-shisoku XDG_SESSION_TYPE=wayland "$program"
}
# close_expecting_0: the compositor asks the window to close; the program ends with exit code 0.
close_expecting_0() {
    kill -USR2 "$xsession_server"
    xsession_exit_0
}

echo "== Wayland alone"
start ""
wait_for "Wayland window Form1 of the program" wayland_window_of "$xsession_program"
read -r x y x2 y2 < <(sed -n 's/.*position: (\(-*[0-9]*\), \(-*[0-9]*\)) -> (\(-*[0-9]*\), \(-*[0-9]*\)).*/\1 \2 \3 \4/p' "$work/view")
[ "$((x2 - x)) x $((y2 - y))" = "696 x 480" ] || fail "the window is $((x2 - x)) x $((y2 - y)), not 696 x 480"
echo "ok - a native Wayland window, Form1 of $app_id, 696 x 480"
close_expecting_0
echo "ok - closed, exit code 0"

echo "== Wayland and X11 ($xwayland_display)"
start "$xwayland_display"
pid=$xsession_program
window=$(DISPLAY=$xwayland_display timeout "$xsession_wait" xdotool search --sync --onlyvisible --name '^Form1$' | head -n 1) &&
    [ -n "$window" ] || fail "no X window Form1 on Xwayland"
DISPLAY=$xwayland_display xprop -id "$window" _NET_WM_PID | grep -qx "_NET_WM_PID(CARDINAL) = $pid" ||
    fail "the X window Form1 is not the program's"
DISPLAY=$xwayland_display xprop -id "$window" WM_NORMAL_HINTS | grep -q 'user specified location: 78, 193$' ||
    fail "the X window does not ask for its position 78,193: $(DISPLAY=$xwayland_display xprop -id "$window" WM_NORMAL_HINTS)"
! wayland_window_of "$pid" || fail "the program opened a Wayland window as well"
echo "ok - an X11 window of the program, placing itself at 78,193; no Wayland window"
close_expecting_0
echo "ok - closed, exit code 0"
