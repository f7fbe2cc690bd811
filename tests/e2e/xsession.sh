# A private X session for driving the real window: an Xvfb server on a free display, and
# optionally the openbox window manager. Source this file from bash; it sets DISPLAY (and a
# session bus address that leads nowhere) and stops everything it started (and the program
# started with xsession_run) on every exit.
#
#   xsession_start [openbox]   start the server (and the window manager), with a screen of
#                              $xsession_screen (default 1280x1024x24)
#   xsession_attach [openbox]  use the running server of DISPLAY instead (one that xvfb-run
#                              started, say), with the same environment (and window manager)
#   xsession_run PROGRAM...    start the program in the session; its pid in xsession_program
#   xsession_until COMMAND...  retry COMMAND every 0.1 s until it succeeds, for XSESSION_WAIT
#                              seconds at most (60 by default, what a loaded machine may take)
#   xsession_wait_for WHAT COMMAND...
#                              xsession_until, failing with "no WHAT" when the time is up, and
#                              at once when the program or the server ends meanwhile; a
#                              COMMAND may leave what it saw last in $seen for the message
#                              (xsession_wait_until returns 1 instead of failing at the end)
#   xsession_form1             wait until the window "Form1" is mapped; print its id
#   xsession_geometry ID       print "X Y WIDTH HEIGHT" of a window, X and Y on the screen
#   xsession_frame ID          print the id of the window manager's frame around ID (or ID)
#   xsession_click ID L T W H  click the middle of a control at Left Top Width Height in the
#                              client area of window ID
#   xsession_control NAME      print "Left Top Width Height" of the calculator's control NAME
#                              (Edit1, or a key: + - * / =) in its client area at 96 dpi
#   xsession_press ID NAME     click the control NAME of the calculator's window ID
#   xsession_display ID        print the display's text as a person reads it: click into it,
#                              select all, copy
#   xsession_sum ID A B        type A into the display (which must have the keyboard), click +,
#                              click into the display, type B, click =; print the display
#   xsession_clipboard         print the clipboard's text, waiting for its owner
#   xsession_close_expecting_0 close the active window with Alt+F4 (openbox's close command)
#                              and expect the program to end with exit code 0
#   xsession_exit_0            expect the program to end, soon, with exit code 0
#   fail MESSAGE               end the test as failed, with what the program wrote

xsession_dir=$(mktemp -d "${TMPDIR:-/tmp}/shisoku-x.XXXXXX")
# No session bus: an address where none listens. Without one, libdbus starts a bus of its own for
# the X display (dbus-launch --autolaunch, where dbus-x11 is installed), which outlives the
# program and keeps its output open; whatever waits for that output then waits for ever. A test
# that needs a bus starts one of its own (dbus-run-session), which takes this variable's place.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$xsession_dir/no-session-bus"
xsession_server=""
xsession_wm=""
xsession_program=""
xsession_wait=${XSESSION_WAIT:-60}

xsession_stop() {
    local pid
    for pid in "$xsession_program" "$xsession_wm" "$xsession_server"; do
        if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
            kill "$pid" 2>/dev/null || true
            wait "$pid" 2>/dev/null || true
        fi
    done
    rm -rf "$xsession_dir"
}
trap xsession_stop EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

fail() {
    echo "FAIL: $*" >&2
    if [ -s "$xsession_dir/program.log" ]; then
        echo "--- what the program wrote:" >&2
        cat "$xsession_dir/program.log" >&2
    fi
    exit 1
}

xsession_until() {
    local deadline=$((SECONDS + xsession_wait))
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

xsession_wait_until() {
    local what=$1 deadline=$((SECONDS + xsession_wait))
    shift
    seen=""
    until "$@"; do
        [ -z "$xsession_program" ] || kill -0 "$xsession_program" 2>/dev/null ||
            fail "the program ended while waiting for $what"
        [ -z "$xsession_server" ] || kill -0 "$xsession_server" 2>/dev/null ||
            fail "the display server ended while waiting for $what"
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}
xsession_wait_for() {
    xsession_wait_until "$@" || fail "no $1 within $xsession_wait s${seen:+ (last seen: $seen)}"
}

xsession_start() {
    # -displayfd: the server picks a free display and writes its number once it accepts clients.
    Xvfb -displayfd 3 -screen 0 "${xsession_screen:-1280x1024x24}" -nolisten tcp -noreset 3>"$xsession_dir/display" \
        >"$xsession_dir/xvfb.log" 2>&1 &
    xsession_server=$!
    if ! xsession_until xsession_server_ready; then
        cat "$xsession_dir/xvfb.log" >&2
        echo "Xvfb did not start" >&2
        return 1
    fi
    export DISPLAY=":$(cat "$xsession_dir/display")"
    xsession_prepare "$@"
}

xsession_server_ready() {
    grep -q '^[0-9][0-9]*$' "$xsession_dir/display" 2>/dev/null && return 0
    # A server that ended will not become ready: stop waiting.
    kill -0 "$xsession_server" 2>/dev/null || xsession_wait=0
    return 1
}

xsession_attach() {
    [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1 || { echo "no X server at DISPLAY=${DISPLAY:-}" >&2; return 1; }
    xsession_prepare "$@"
}

xsession_prepare() {
    # The program's environment: X11 through Qt's xcb plugin, nothing inherited that scales or
    # themes it, no session of the user's.
    unset WAYLAND_DISPLAY XDG_SESSION_TYPE XDG_CURRENT_DESKTOP QT_SCALE_FACTOR QT_FONT_DPI \
        QT_SCREEN_SCALE_FACTORS QT_STYLE_OVERRIDE SESSION_MANAGER
    export QT_QPA_PLATFORM=xcb
    export XDG_RUNTIME_DIR="$xsession_dir/runtime" XDG_CONFIG_HOME="$xsession_dir/config" \
        XDG_CACHE_HOME="$xsession_dir/cache"
    mkdir -m 700 -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME"

    if [ "${1:-}" = openbox ]; then
        openbox --sm-disable >"$xsession_dir/openbox.log" 2>&1 &
        xsession_wm=$!
        # Ready once it has announced itself on the root window.
        xsession_until xsession_wm_ready && return 0
        cat "$xsession_dir/openbox.log" >&2
        return 1
    fi
}

xsession_wm_ready() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

xsession_run() {
    "$@" >"$xsession_dir/program.log" 2>&1 &
    xsession_program=$!
}

xsession_form1() {
    timeout "$xsession_wait" xdotool search --sync --onlyvisible --name '^Form1$' | head -n 1
}

xsession_geometry() {
    xwininfo -id "$1" | awk '
        /Absolute upper-left X:/ { x = $NF }
        /Absolute upper-left Y:/ { y = $NF }
        /^ *Width:/ { w = $NF }
        /^ *Height:/ { h = $NF }
        END { print x, y, w, h }'
}

xsession_frame() {
    local window=$1 parent root
    root=$(xwininfo -root | awk '/Window id:/ { print $4 }')
    while :; do
        parent=$(xwininfo -tree -id "$window" | awk '/Parent window id:/ { print $4 }')
        if [ -z "$parent" ] || [ "$((parent))" -eq "$((root))" ]; then
            echo "$window"
            return 0
        fi
        window=$parent
    done
}

xsession_click() {
    local client_x client_y x y X Y
    read -r client_x client_y _ < <(xsession_geometry "$1")
    x=$((client_x + $2 + $4 / 2))
    y=$((client_y + $3 + $5 / 2))
    # mousemove --sync waits for the pointer to move, which it does not when already there.
    eval "$(xdotool getmouselocation --shell)"
    if [ "$X" != "$x" ] || [ "$Y" != "$y" ]; then
        xdotool mousemove --sync "$x" "$y"
    fi
    xdotool click 1
}

xsession_control() {
    case $1 in
        Edit1) echo 168 40 121 20 ;;
        +) echo 104 96 75 25 ;;
        -) echo 208 96 75 25 ;;
        '*') echo 296 96 75 25 ;;
        /) echo 392 96 75 25 ;;
        =) echo 352 40 75 25 ;;
        *) fail "the calculator has no control '$1'" ;;
    esac
}

xsession_press() {
    local geometry
    geometry=$(xsession_control "$2")
    # shellcheck disable=SC2086
    xsession_click "$1" $geometry
}

xsession_display() {
    xsession_press "$1" Edit1
    xdotool key ctrl+a ctrl+c
    xsession_clipboard
}

xsession_sum() {
    xdotool type --delay 20 "$2"
    xsession_press "$1" +
    xsession_press "$1" Edit1
    xdotool type --delay 20 "$3"
    xsession_press "$1" =
    xsession_display "$1"
}

xsession_clipboard() {
    xsession_until xsession_clipboard_read || true
    cat "$xsession_dir/clipboard"
}

xsession_clipboard_read() {
    timeout 5 xclip -o -selection clipboard >"$xsession_dir/clipboard" 2>/dev/null && [ -s "$xsession_dir/clipboard" ]
}

xsession_close_expecting_0() {
    xdotool key alt+F4
    xsession_exit_0
}

xsession_exit_0() {
    local status=0
    timeout "$xsession_wait" tail --pid="$xsession_program" -f /dev/null || fail "the program did not end on close"
    wait "$xsession_program" || status=$?
    xsession_program=""
    [ "$status" -eq 0 ] || fail "the program ended with exit code $status"
}
