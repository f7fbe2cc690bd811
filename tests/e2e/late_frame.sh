#!/usr/bin/env bash
# The outer frame at 78,193 and 696 x 480 under a window manager that frames the window as KWin
# does (a title bar of 41 pixels) and tells the program its framed position early or late, or its
# frame's extents first wrong and then right (late_frame_wm): the window fits its client area to
# the frame without sending back a position that the window manager has not yet told it, and fits
# it again to the frame that the window manager amends, so that it lands where it was designed in
# every order.
#   late_frame.sh WINDOW_MANAGER early|late|amended PROGRAM
set -euo pipefail
wm=$1 order=$2 program=$3
source "$(dirname "$0")/xsession.sh"

xsession_start
"$wm" "$order" >"$xsession_dir/wm.log" 2>&1 &
xsession_wm=$!
xsession_until xsession_wm_ready || { cat "$xsession_dir/wm.log" >&2; fail "the window manager did not start"; }
xsession_run "$program"
window=$(xsession_form1) && [ -n "$window" ] || fail "no window named Form1 appeared"

# Fitted once the client is the outer size less the title bar; then the frame is where it stays.
client=""
fitted() {
    client=$(xsession_geometry "$window")
    [ "${client#* * }" = "696 439" ]
}
xsession_until fitted || fail "the client area is '$client', never fitted to 696 x 439"
frame=$(xsession_frame "$window")
[ "$frame" != "$window" ] || fail "the window manager put no frame around the window"
outer=$(xsession_geometry "$frame")
[ "$outer" = "78 193 696 480" ] || fail "outer frame at $outer (client $client), not 78 193 696 480 ($order order)"
echo "ok - outer frame at 78,193, 696 x 480, client at ${client% * *} ($order order)"
