#!/usr/bin/env bash
# The installed program in the Wayland session of a desktop that people use, started as its
# session starts it (a session bus of its own, the session's variables, the command of its
# desktop entry), on a screen of 1920 x 1080 and one of 1024 x 768:
#
#   wayland_desktop_test.sh gnome   mutter --wayland --headless, with its Xwayland (GNOME)
#   wayland_desktop_test.sh kde     kwin_wayland --virtual --xwayland, with the Breeze decoration
#                                   (Plasma)
#
# Each session runs the program twice over:
#   1. natively (WAYLAND_DISPLAY, no DISPLAY): Qt's Wayland plugin. The program cannot place itself
#      there; its window as the compositor shows it is checked, and the keyboard comes from the
#      compositor's own input injection: mutter's remote desktop interface (mutter_keyboard.py),
#      KWin's fake input protocol (fake_keyboard.c, built here). The display is read back through
#      the clipboard: mutter hands it to its Xwayland (xclip), KWin to its data control protocol
#      (wl-paste).
#        KWin (its windows seen by a script that KWin runs, loaded over D-Bus; its decoration
#      Breeze, by its support information): a Wayland window Form1 of the program, whose client
#      area is 696 x 480 inside KWin's frame, within the
#      screen; 12 + 5 = 17; the error box is a window of the program that KWin takes for the
#      calculator's dialog (transient for it; modal where KWin and Qt speak xdg-dialog), centred
#      over it, within the screen, with the keyboard, closed by Enter; the calculator's closeWindow() (the title bar's close button) ends the program
#      with exit code 0. Launched several times, as on X11.
#        mutter (what the program asks, in its WAYLAND_DEBUG log, and what mutter does, in its
#      MUTTER_DEBUG log): the program's window geometry, the window that mutter shows (its surface
#      less the shadow that Qt's Adwaita decoration of Qt 6.8 and later draws around it), is
#      696 x 480, and mutter's window is as large, within the screen; 12 + 5 = 17; the box is a
#      top-level whose parent is
#      the calculator's, modal where mutter and Qt speak xdg-dialog, placed by mutter over its
#      parent, with the keyboard, closed by Enter; Alt+F4 (mutter's close key) ends the program
#      with exit code 0.
#   2. under Xwayland (DISPLAY of the compositor's Xwayland as well): the program keeps to X11,
#      and desktop_test.sh's checks hold: the outer frame at 78,193, 696 x 480, the keyboard, the
#      box, exit code 0 on the window manager's close.
#
# An autopkgtest. The compositors run without the network, as root, in a container: KWin's binary
# carries a file capability that a container may refuse to execute, so a copy without it runs.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
desktop=$1
screens=(1920x1080 1024x768)

case $desktop in
    gnome) compositor=mutter compositor_package=mutter current=GNOME launches=1 ;;
    kde) compositor=kwin_wayland compositor_package=kwin-wayland current=KDE launches=6 ;;
    *) echo "wayland_desktop_test.sh: no desktop '$desktop' (gnome, kde)" >&2; exit 2 ;;
esac

# One session for each screen, each under a session bus of its own.
# A session that fails does not keep the next from running: each tells what it saw.
if [ $# -eq 1 ]; then
    status=0
    for screen in "${screens[@]}"; do
        echo "== $desktop ($compositor) on a screen of $screen"
        dbus-run-session -- "$0" "$desktop" "$screen" || status=1
    done
    exit "$status"
fi
screen=$2
screen_width=${screen%x*} screen_height=${screen#*x}

# The session's own bus, which the helpers would replace with none.
bus=$DBUS_SESSION_BUS_ADDRESS
# shellcheck source=tests/e2e/xsession.sh
source "$here/../e2e/xsession.sh"
# shellcheck source=tests/desktop/desktop_session.sh
source "$here/desktop_session.sh"
export DBUS_SESSION_BUS_ADDRESS=$bus
work=$xsession_dir
command=$(desktop_command)

# fail, with what the program wrote less the Wayland messages of its log.
fail() {
    echo "FAIL: $*" >&2
    if [ -s "$work/program.log" ]; then
        echo "--- what the program wrote:" >&2
        grep -v -E '^\[ *[0-9.:]*\] ' "$work/program.log" >&2 || true
    fi
    [ ! -s "$work/compositor.log" ] || { echo "--- the end of $compositor's log:" >&2; tail -n 30 "$work/compositor.log" >&2; }
    exit 1
}

# fail_on WHAT: a fault that the test reports as it goes on to the checks after it; the session
# fails at its end.
faults=0
fail_on() {
    echo "FAIL: $*" >&2
    faults=$((faults + 1))
}

quietly() { "$@" >/dev/null 2>&1; }

# The session: nothing of the user's, nothing that scales or themes the program; the compositor
# in a runtime directory of its own. Its Xwayland's socket goes where every X server's goes.
unset DISPLAY WAYLAND_DISPLAY XAUTHORITY QT_SCALE_FACTOR QT_FONT_DPI QT_SCREEN_SCALE_FACTORS \
    QT_STYLE_OVERRIDE SESSION_MANAGER
export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache
mkdir -m 700 "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME"
[ -d /tmp/.X11-unix ] || mkdir -m 1777 /tmp/.X11-unix
desktop_environment "$current" wayland
socket=wayland-shisoku
dbus-update-activation-environment XDG_CURRENT_DESKTOP XDG_SESSION_TYPE XDG_RUNTIME_DIR WAYLAND_DISPLAY="$socket"

# The keyboard of the native window: xdotool's key names as Linux key codes (a US layout, which
# both compositors have by default), pressed and released by the compositor's own injection.
declare -A key_codes=([Tab]=15 [space]=57 [Return]=28 [shift]=42 [ctrl]=29 [alt]=56 [F4]=62
    [a]=30 [b]=48 [c]=46 [0]=11)
for digit in 1 2 3 4 5 6 7 8 9; do key_codes[$digit]=$((digit + 1)); done
# events KEY...: the CODE:STATE words of KEYs; "shift+Tab" holds Shift while Tab goes down and up.
events() {
    local key part parts i words=()
    for key in "$@"; do
        IFS=+ read -r -a parts <<<"$key"
        for part in "${parts[@]}"; do
            [ -n "${key_codes[$part]:-}" ] || fail "the test has no key code for '$part'"
            words+=("${key_codes[$part]}:1")
        done
        for ((i = ${#parts[@]} - 1; i >= 0; i--)); do words+=("${key_codes[${parts[i]}]}:0"); done
    done
    echo "${words[@]}"
}
native_keys() {
    # shellcheck disable=SC2046
    "${compositor%_wayland}_inject" $(events "$@")
}
native_type() {
    # shellcheck disable=SC2046
    "${compositor%_wayland}_inject" $(events $(echo "$1" | grep -o .))
}

# The program's Wayland requests and events, in its log (WAYLAND_DEBUG); the libwayland of
# Debian 12 writes objects as interface@id, later ones as interface#id. (Read from the file: a
# grep -q at the end of a pipe would end the pipe's writer early, and pipefail takes it for a
# failure.)
client_log=$work/program.log
# dialog_protocol: the compositor offers the program xdg-dialog (xdg_wm_dialog_v1), by which a
# client tells it that a window is a modal dialog.
dialog_protocol() {
    grep -a -q 'global(.*"xdg_wm_dialog_v1"' "$client_log"
}
# within_screen X Y WIDTH HEIGHT: the rectangle lies on the screen.
within_screen() {
    awk -v x="$1" -v y="$2" -v w="$3" -v h="$4" -v sw="$screen_width" -v sh="$screen_height" \
        'BEGIN { exit !(x >= 0 && y >= 0 && x + w <= sw && y + h <= sh) }'
}
# centred_across BOX CALCULATOR, centred BOX CALCULATOR: the box's rectangle ("X Y WIDTH HEIGHT")
# is centred over the calculator's across (and down), to a pixel. (KWin 6 has fractional
# coordinates: the arithmetic is awk's.)
centred_across() {
    awk -v box="$1" -v calc="$2" -v down="${3:-0}" 'BEGIN {
        split(box, b, " "); split(calc, c, " ")
        dx = (2 * b[1] + b[3]) - (2 * c[1] + c[3]); dy = (2 * b[2] + b[4]) - (2 * c[2] + c[4])
        exit !(dx >= -2 && dx <= 2 && (!down || (dy >= -2 && dy <= 2))) }'
}
centred() { centred_across "$1" "$2" 1; }

# --- GNOME: mutter ---------------------------------------------------------------------------
# Its log (MUTTER_DEBUG's topics) tells where it puts each window (Wn) and which has the focus;
# mutter 43 names windows by number alone, later ones with the title beside.
start_mutter() {
    MUTTER_DEBUG=geometry,placement,focus mutter --wayland --headless --virtual-monitor "$screen" \
        --wayland-display="$socket" >"$work/compositor.log" 2>&1 &
    xsession_server=$!
    xsession_wait_for "Wayland socket of mutter" test -S "$XDG_RUNTIME_DIR/$socket"
    xsession_wait_for "Xwayland display of mutter" grep -q 'Using public X11 display :' "$work/compositor.log"
    xwayland_display=$(sed -n 's/.*Using public X11 display \(:[0-9]*\).*/\1/p' "$work/compositor.log")
    # Mutter's Xwayland takes clients with the key of the file that it gave Xwayland.
    xwayland_auth=$(ls "$XDG_RUNTIME_DIR"/.mutter-Xwaylandauth.* 2>/dev/null | head -n 1)
    xsession_wait_for "remote desktop interface of mutter" quietly gdbus introspect --session \
        --dest org.gnome.Mutter.RemoteDesktop --object-path /org/gnome/Mutter/RemoteDesktop
    coproc keyboard { exec python3 "$here/mutter_keyboard.py" 2>"$work/keyboard.log"; }
    local reply=""
    read -r -t "$xsession_wait" reply <&"${keyboard[0]}" || true
    [ "$reply" = ready ] || fail "no remote desktop session of mutter: $(cat "$work/keyboard.log")"
    # Mutter gives its seat the session's keyboard at the session's first key, which its clients
    # then learn of (wl_seat.capabilities) while the key is already down: Shift, before any client.
    mutter_inject 42:1 42:0
}
mutter_inject() {
    local reply=""
    echo "$*" >&"${keyboard[1]}"
    read -r -t "$xsession_wait" reply <&"${keyboard[0]}" || true
    [ "$reply" = "done" ] || fail "mutter's remote desktop session took no keys: $(cat "$work/keyboard.log")"
}

# mutter_windows: "Wn X Y WIDTH HEIGHT" of each window that mutter placed since the launch, in
# the order it took them, where its constraints last put them.
mutter_windows() {
    tail -n +"$log_start" "$work/compositor.log" | sed -n \
        -e 's/.*GEOMETRY: Constraining \(W[0-9]*\)[ ].*/window \1/p' \
        -e 's/.*info->current is \(-*[0-9]*\),\(-*[0-9]*\) +*\([0-9]*\)[x,]\([0-9]*\) after constrain_partially_onscreen.*/rect \1 \2 \3 \4/p' |
        awk '$1 == "window" { w = $2; if (!(w in seen)) { seen[w] = 1; order[++n] = w } }
             $1 == "rect" && w != "" { rect[w] = $2 " " $3 " " $4 " " $5 }
             END { for (i = 1; i <= n; i++) if (order[i] in rect) print order[i], rect[order[i]] }'
}
mutter_focus() {
    tail -n +"$log_start" "$work/compositor.log" | sed -n 's/.*FOCUS: \* Focus --> \([^ ]*\).*/\1/p' | tail -n 1
}
toplevel_titled() {
    sed -n 's/.*-> \(xdg_toplevel[@#][0-9]*\)\.set_title("'"$1"'").*/\1/p' "$client_log" | tail -n 1
}
xdg_surface_of() {
    sed -n "s/.*-> \(xdg_surface[@#][0-9]*\)\.get_toplevel(new id $1).*/\1/p" "$client_log" | tail -n 1
}
window_geometry_of() {
    local surface
    surface=$(xdg_surface_of "$1")
    [ -n "$surface" ] && sed -n "s/.*-> $surface\.set_window_geometry(\(.*\))\$/\1/p" "$client_log" | tail -n 1 | tr -d ' '
}
# mutter_focused W TOPLEVEL: mutter has given its window W the keyboard focus, and the program
# has the keyboard on the surface of its top-level TOPLEVEL (wl_keyboard.enter, no leave since).
mutter_focused() {
    local xdg_surface surface
    [ "$(mutter_focus)" = "$1" ] || return 1
    xdg_surface=$(xdg_surface_of "$2")
    surface=$(sed -n "s/.*-> xdg_wm_base[@#][0-9]*\.get_xdg_surface(new id $xdg_surface, \(wl_surface[@#][0-9]*\)).*/\1/p" "$client_log" | tail -n 1)
    [ -n "$surface" ] && grep -a -E 'wl_keyboard[@#][0-9]+\.(enter|leave)\(' "$client_log" | tail -n 1 | grep -q "\.enter([0-9]*, $surface,"
}
# mutter_calculator_shown: the program's top-level Form1 has a window geometry of 696 x 480 (X,Y,
# WIDTH,HEIGHT in its surface: with Qt 6.4's own decoration at 0,0, the whole surface; with the
# Adwaita decoration of Qt 6.8 and later inside the transparent shadow that it draws around the
# window, whose width the offset tells), and mutter has put the first window of the launch (W, at
# X Y, WIDTH x HEIGHT) at that size, within the screen.
mutter_calculator_shown() {
    calc_height=""
    toplevel=$(toplevel_titled Form1) && [ -n "$toplevel" ] || return 1
    geometry=$(window_geometry_of "$toplevel") && [ -n "$geometry" ] || return 1
    read -r calc_id calc_x calc_y calc_width calc_height < <(mutter_windows | head -n 1) || return 1
    seen="the program's window geometry $geometry, mutter's window $calc_id $calc_width x $calc_height at $calc_x,$calc_y"
    IFS=, read -r shadow_x shadow_y width height <<<"$geometry"
    [ "$width x $height" = "696 x 480" ] && [ "$calc_width x $calc_height" = "696 x 480" ] &&
        within_screen "$calc_x" "$calc_y" "$calc_width" "$calc_height"
}
mutter_calculator_placed() { mutter_calculator_shown || [ -n "$calc_height" ]; }
mutter_box_shown() {
    box_toplevel=$(toplevel_titled shisoku) && [ -n "$box_toplevel" ] || return 1
    read -r box_id box_x box_y box_width box_height < <(mutter_windows | sed -n 2p) || return 1
    [ -n "$box_height" ]
}
mutter_box_closed() {
    grep -a -q -- "-> $box_toplevel\.destroy()" "$client_log"
}

mutter_native_launch() {
    local launch=$1 result dialog
    log_start=$(($(wc -l <"$work/compositor.log") + 1))
    xsession_run env -u DISPLAY WAYLAND_DEBUG=1 "$command"
    # A window geometry of another size is reported, and the checks go on with the window as it
    # is: what the keyboard and the box do tells as much as its size.
    if xsession_wait_until "window of the program as mutter shows it at 696 x 480" mutter_calculator_shown; then
        echo "ok - native: the program's window geometry $geometry (x, y, width, height in its surface); mutter's window $calc_id at $calc_x,$calc_y, $calc_width x $calc_height"
        [ "$shadow_x,$shadow_y" = 0,0 ] ||
            echo "note - native: Qt's decoration draws a shadow of $shadow_x pixels around the window: the surface is $((width + 2 * shadow_x)) x $((height + 2 * shadow_y)), $((2 * shadow_x)) x $((2 * shadow_y)) larger than the window"
    else
        [ -n "$calc_height" ] || fail "no window of the program that mutter placed within $xsession_wait s"
        fail_on "native: the window as mutter shows it is not 696 x 480: $seen"
    fi
    if [ "$launch" -eq 1 ]; then
        xsession_wait_for "keyboard focus of mutter on the calculator" mutter_focused "$calc_id" "$toplevel"
        result=$(sum_by_keyboard)
        [ "$result" = 17 ] || fail "native: 12 + 5 = by the keyboard shows '$result', not 17"
        echo "ok - native: 12 + 5 = 17 by mutter's remote desktop keyboard"
        # Where the calculator is before the box: its first rectangle in mutter's log can be the
        # one from before mutter placed it (0,0), and by now mutter has placed it.
        mutter_calculator_placed
        placed=$seen

        error_by_keyboard
        xsession_wait_for "error box" mutter_box_shown
        grep -a -q -- "-> $box_toplevel\.set_parent($toplevel)" "$client_log" ||
            fail "native: the box's top-level $box_toplevel does not have the calculator's $toplevel for its parent"
        if dialog_protocol; then
            dialog=$(sed -n "s/.*get_xdg_dialog(new id \(xdg_dialog_v1[@#][0-9]*\), $box_toplevel).*/\1/p" "$client_log" | tail -n 1)
            [ -n "$dialog" ] && grep -a -q -- "-> $dialog\.set_modal()" "$client_log" ||
                fail "native: mutter offers xdg-dialog, but the program did not make the box a modal dialog of it"
            echo "ok - native: the box is the calculator's child (xdg_toplevel.set_parent) and modal (xdg_dialog_v1.set_modal)"
        else
            echo "ok - native: the box is the calculator's child (xdg_toplevel.set_parent)"
            echo "note - native: mutter $(mutter --version | sed -n 's/^mutter //p' | head -n 1) offers no xdg-dialog protocol: no client can tell it that the box is modal"
        fi
        within_screen "$box_x" "$box_y" "$box_width" "$box_height" ||
            fail "native: mutter put the box ($box_width x $box_height at $box_x,$box_y) partly off the screen $screen"
        if grep -q "Centered window $box_id .*over transient parent" <(tail -n +"$log_start" "$work/compositor.log"); then
            # Mutter centres a dialog over its parent across, and a third of the way down ("visually").
            centred_across "$box_x $box_y $box_width $box_height" "$calc_x $calc_y $calc_width $calc_height" &&
                [ "$box_y" -ge "$calc_y" ] && [ $((box_y + box_height)) -le $((calc_y + calc_height)) ] ||
                fail "native: the box at $box_x,$box_y ${box_width}x$box_height is not over the calculator at $calc_x,$calc_y ${calc_width}x$calc_height"
            echo "ok - native: mutter placed the box over the calculator, centred across (${box_width} x ${box_height} at $box_x,$box_y; its window geometry $(window_geometry_of "$box_toplevel"))"
        else
            echo "note - native: mutter placed the box as an ordinary window, not over the calculator (${box_width} x ${box_height} at $box_x,$box_y; its window geometry $(window_geometry_of "$box_toplevel"))"
        fi
        xsession_wait_for "keyboard focus of mutter on the box" mutter_focused "$box_id" "$box_toplevel"
        desktop_keys Return
        xsession_wait_for "the box's close on Enter" mutter_box_closed
        xsession_wait_for "keyboard focus of mutter on the calculator again" mutter_focused "$calc_id" "$toplevel"
        mutter_calculator_placed && [ "$seen" = "$placed" ] || fail "native: after the box, $seen, not $placed"
    fi
    # Alt+F4, mutter's close key: the program ends with exit code 0.
    desktop_keys alt+F4
    xsession_exit_0
    grep -a -q "[0-9]\] .*$toplevel\.close()" "$client_log" || fail "native: the program ended, but mutter had not asked it to close"
}

# --- KDE: KWin ---------------------------------------------------------------------------------
start_kwin() {
    # KWin's Qt platform plugin serves a program named kwin_wayland only.
    mkdir "$work/bin"
    cp /usr/bin/kwin_wayland "$work/bin/kwin_wayland"
    # What KWin starts once its Xwayland is there tells the session's display.
    printf '#!/bin/sh\necho "$DISPLAY ${XAUTHORITY:-}" >"%s"\n' "$work/xwayland.tmp" >"$work/bin/session-display"
    printf 'mv "%s" "%s"\n' "$work/xwayland.tmp" "$work/xwayland" >>"$work/bin/session-display"
    chmod +x "$work/bin/session-display"
    # X11 programs may emulate input (xdotool's XTEST under Xwayland): from KWin 6.5 on, Xwayland
    # hands XTEST to KWin through libei, and KWin asks the user first, unless System Settings'
    # "Legacy X11 App Support" allows it always (this setting of kwinrc; older KWins ignore it).
    printf '[Xwayland]\nXwaylandEisNoPrompt=true\n' >"$XDG_CONFIG_HOME/kwinrc"
    # The fake input protocol for everyone (as KWin's tests have it); the scripts' print() in the log.
    KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 QT_LOGGING_RULES='kwin_scripting.debug=true' \
        "$work/bin/kwin_wayland" --virtual --xwayland --socket "$socket" --width "$screen_width" \
        --height "$screen_height" "$work/bin/session-display" >"$work/compositor.log" 2>&1 &
    xsession_server=$!
    xsession_wait_for "Wayland socket of KWin" test -S "$XDG_RUNTIME_DIR/$socket"
    xsession_wait_for "KWin's scripting on the session bus" quietly gdbus introspect --session --dest org.kde.KWin --object-path /Scripting
    xsession_wait_for "Xwayland display of KWin" test -s "$work/xwayland"
    read -r xwayland_display xwayland_auth <"$work/xwayland"
    # The frame is Breeze's, KDE's own, as KWin's support information (its debug console's) tells.
    decoration=$(gdbus call --session --dest org.kde.KWin --object-path /KWin --method org.kde.KWin.supportInformation |
        sed 's/\\n/\n/g' | sed -n '/^Decoration$/,/^$/s/^Plugin: //p')
    [ "$decoration" = org.kde.breeze ] || fail "KWin's decoration is '$decoration', not Breeze (org.kde.breeze, kwin-style-breeze)"

    # The keyboard: our client of the fake input protocol.
    local xml=/usr/share/plasma-wayland-protocols/fake-input.xml wayland_client
    wayland_client=$(pkg-config --cflags --libs wayland-client) || fail "no wayland-client for pkg-config (libwayland-dev)"
    wayland-scanner client-header "$xml" "$work/fake-input-client-protocol.h" &&
        wayland-scanner private-code "$xml" "$work/fake-input-protocol.c" || fail "wayland-scanner did not read $xml"
    # shellcheck disable=SC2086
    cc -Wall -Wextra -Werror -I"$work" -o "$work/fake_keyboard" "$here/fake_keyboard.c" "$work/fake-input-protocol.c" \
        $wayland_client || fail "the fake input client did not build"
}
# The display's text, copied by the program: KWin hands a Wayland client's clipboard to its
# Xwayland only while an X11 window is active, but lets a client read it through its data
# control protocol (wlr's, and from KWin 6.7 the ext one, as Klipper reads it), which wl-paste
# speaks.
kwin_clipboard_read() {
    timeout 5 wl-paste --no-newline >"$work/clipboard" 2>/dev/null && [ -s "$work/clipboard" ]
}
kwin_inject() {
    WAYLAND_DISPLAY=$socket "$work/fake_keyboard" "$@" 2>>"$work/keyboard.log" ||
        fail "KWin took no keys: $(cat "$work/keyboard.log")"
}

# kwin_windows [close]: the program's windows as KWin has them, one line each in $work/windows:
#   CAPTION|ID|X11 WINDOW (0 for Wayland)|FRAME X Y W H|CLIENT X Y W H|TRANSIENT|PARENT ID|MODAL|ACTIVE
# by a script that KWin runs once; "close" also closes the calculator as its close button does.
probes=0
kwin_windows() {
    local token="probe$((++probes))" name script id
    name=shisoku-$token script=$work/$token.js
    cat >"$script" <<EOF
// KWin 5 has clientList, activeClient and no clientGeometry (the buffer of a window that KWin
// decorates is its client area); KWin 6 windowList, activeWindow and clientGeometry.
var windows = workspace.windowList ? workspace.windowList() : workspace.clientList();
var active = workspace.activeWindow !== undefined ? workspace.activeWindow : workspace.activeClient;
function rect(r) { return r ? [r.x, r.y, r.width, r.height].join(" ") : "none"; }
for (var i = 0; i < windows.length; i++) {
    var w = windows[i];
    if (w.pid != $xsession_program)
        continue;
    print("shisoku $token " + [w.caption, w.internalId, w.windowId || 0, rect(w.frameGeometry),
        rect(w.clientGeometry || w.bufferGeometry), w.transient, w.transientFor ? w.transientFor.internalId : "none",
        w.modal, w === active].join("|"));
    if ("${1:-}" == "close" && w.caption == "Form1")
        w.closeWindow();
}
print("shisoku $token end");
EOF
    id=$(gdbus call --session --dest org.kde.KWin --object-path /Scripting --method org.kde.kwin.Scripting.loadScript \
        "$script" "$name" | tr -dc '0-9') || return 1
    # KWin 6 has a script's D-Bus object at /Scripting/ScriptID, KWin 5 at /ID.
    quietly gdbus call --session --dest org.kde.KWin --object-path "/Scripting/Script$id" --method org.kde.kwin.Script.run ||
        quietly gdbus call --session --dest org.kde.KWin --object-path "/$id" --method org.kde.kwin.Script.run || return 1
    xsession_until grep -q "shisoku $token end" "$work/compositor.log" || return 1
    gdbus call --session --dest org.kde.KWin --object-path /Scripting --method org.kde.kwin.Scripting.unloadScript "$name" >/dev/null
    rm -f "$script"
    sed -n "s/.*shisoku $token \(.*|.*\)/\1/p" "$work/compositor.log" >"$work/windows"
}
# kwin_window CAPTION: read the window's fields into the variables below.
kwin_window() {
    kwin_windows || return 1
    IFS='|' read -r _ id x11 frame client transient parent modal active < <(grep "^$1|" "$work/windows") || return 1
}
kwin_calculator_shown() {
    kwin_window Form1 || return 1
    calc=$id calc_frame=$frame calc_client=$client calc_active=$active
    seen="client area $client, frame $frame, X11 window $x11"
    read -r calc_x calc_y calc_width calc_height <<<"$frame"
    [ "$x11" = 0 ] && [[ $client == *" 696 480" ]] && kwin_frame_around "$frame" "$client" &&
        within_screen "$calc_x" "$calc_y" "$calc_width" "$calc_height"
}
# kwin_frame_around FRAME CLIENT: KWin's frame holds the client area.
kwin_frame_around() {
    awk -v frame="$1" -v client="$2" 'BEGIN {
        split(frame, f, " "); split(client, c, " ")
        exit !(f[1] <= c[1] && f[2] <= c[2] && f[1] + f[3] >= c[1] + c[3] && f[2] + f[4] >= c[2] + c[4]) }'
}
kwin_calculator_active() { kwin_calculator_shown && [ "$calc_active" = true ]; }
kwin_box_shown() {
    kwin_window shisoku || return 1
    box_frame=$frame box_parent=$parent box_transient=$transient box_modal=$modal box_is_active=$active
    read -r box_x box_y box_width box_height <<<"$frame"
}
kwin_box_active() { kwin_box_shown && [ "$box_is_active" = true ]; }
kwin_box_gone() { kwin_windows && ! grep -q '^shisoku|' "$work/windows"; }

kwin_native_launch() {
    local launch=$1 result
    xsession_run env -u DISPLAY WAYLAND_DEBUG=1 "$command"
    xsession_wait_for "Wayland window Form1 of the program with a client area of 696 x 480 in KWin's frame" kwin_calculator_shown
    [ "$launch" -gt 1 ] ||
        echo "ok - native: a Wayland window Form1, client area $calc_client, KWin's frame $calc_frame (x y width height)"
    if [ "$launch" -eq 1 ]; then
        xsession_wait_for "the calculator's activation by KWin" kwin_calculator_active
        result=$(sum_by_keyboard)
        [ "$result" = 17 ] || fail "native: 12 + 5 = by the keyboard shows '$result', not 17"
        echo "ok - native: 12 + 5 = 17 by KWin's fake input keyboard"

        error_by_keyboard
        xsession_wait_for "error box" kwin_box_shown
        [ "$box_transient" = true ] && [ "$box_parent" = "$calc" ] ||
            fail "native: the box is not the calculator's dialog (transient $box_transient, for $box_parent, not $calc)"
        local kind="modal dialog"
        if dialog_protocol; then
            [ "$box_modal" = true ] || fail "native: KWin offers xdg-dialog, but does not take the box for modal"
        else
            kind=dialog
            echo "note - native: KWin $(dpkg-query -W -f '${Version}' kwin-wayland) offers no xdg-dialog protocol: no client can tell it that the box is modal (KWin's modal: $box_modal)"
        fi
        # KWin may place the box after it has mapped it: its place is waited for.
        kwin_box_placed() {
            kwin_box_shown && centred "$box_frame" "$calc_frame" && within_screen "$box_x" "$box_y" "$box_width" "$box_height"
        }
        xsession_until kwin_box_placed ||
            fail "native: the box's frame $box_frame is not centred over the calculator's $calc_frame on the screen $screen"
        echo "ok - native: the error box: the calculator's $kind, centred over it (KWin's frame $box_frame)"
        xsession_wait_for "the box's activation by KWin" kwin_box_active
        desktop_keys Return
        xsession_wait_for "the box's close on Enter" kwin_box_gone
        xsession_wait_for "the calculator's activation after the box" kwin_calculator_active
    fi
    # The calculator's closeWindow(), as its title bar's close button: exit code 0.
    kwin_windows close || fail "KWin's script did not run"
    xsession_exit_0
}

# --- the session -------------------------------------------------------------------------------
started=$SECONDS
"start_${compositor%_wayland}"
echo "ok - $compositor $(dpkg-query -W -f '${Version}' "$compositor_package") on a screen of $screen, Xwayland at $xwayland_display${decoration:+, decoration $decoration}"

# Natively: the test's own X clients (xclip) reach the Xwayland, the program does not.
export DISPLAY=$xwayland_display
[ -z "$xwayland_auth" ] || export XAUTHORITY=$xwayland_auth
export WAYLAND_DISPLAY=$socket
desktop_type() { native_type "$@"; }
desktop_keys() { native_keys "$@"; }
! declare -F "${compositor%_wayland}_clipboard_read" >/dev/null ||
    xsession_clipboard_read() { "${compositor%_wayland}_clipboard_read"; }
# (Each launch counted: bash leaves a function on an error of its arithmetic, set -e or not.)
done_launches=0
for launch in $(seq "$launches"); do
    "${compositor%_wayland}_native_launch" "$launch"
    done_launches=$((done_launches + 1))
done
[ "$done_launches" -eq "$launches" ] || fail "native: $done_launches of $launches launches went through"
echo "ok - native: $launches launch(es), exit code 0 on the compositor's close ($((SECONDS - started)) s so far)"

# Under Xwayland: desktop_test.sh's checks with xdotool.
echo "== $desktop (${compositor}'s Xwayland $xwayland_display) on a screen of $screen"
desktop_type() { x11_type "$@"; }
desktop_keys() { x11_keys "$@"; }
xsession_clipboard_read() { x11_clipboard_read; }
xsession_until xdpyinfo >/dev/null 2>&1 || fail "no X server at $xwayland_display"
x11_launches "$launches" "$screen"
[ "$faults" -eq 0 ] || fail "$faults fault(s) on $desktop's Wayland, a screen of $screen (see above)"
echo "ok - $desktop on Wayland, a screen of $screen: $((SECONDS - started)) s"
