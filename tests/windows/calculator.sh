#!/usr/bin/env bash
# The Windows program end to end under Wine, in a private X server with openbox: a copy of the
# built shisoku.exe named MyCalc.Old.exe, driven by real typing and clicks (xdotool), its display
# and its error boxes read as a person reads them (Ctrl+C, then the clipboard, which Wine shares
# with X).
#
#   calculator.sh PART PROGRAM.exe LAUNCH.exe REGIONAL.exe WINE_RUN...
#
# PART is one of:
#   keys           12 + 5 = 17 and on from it; Alt+F4 ends the program with exit code 0
#   boxes          each kind of error box: its caption, its text, one OK; the calculator takes no
#                  click while it is up and works on after it
#   separator      the user's regional decimal symbol read at start-up; changed while the program
#                  runs as the control panel changes it (SetLocaleInfo and the broadcast
#                  WM_SETTINGCHANGE)
#   show_commands  started as a shortcut set to "Maximised" (3), "Minimised" (7) and "Normal" (1)
#   density        the window at 192 dpi (Wine's LogPixels): its layout scaled, 12 + 5 = 17
#   title          a file name outside the code page (電卓ABC.Old.exe, under Wine's code page 1252):
#                  the box's caption 電卓abc, which the ANSI GetModuleFileNameA would make ??abc
# WINE_RUN is the command that runs a Windows program (tools/wine-run PREFIX DLL_DIR). The Wine
# prefix's regional decimal symbol and density are set first, so a part finds them as it wants
# them whatever ran before.
#
# Where Wine differs from Windows: Wine draws no frame of its own around a window that the window
# manager decorates (openbox draws it, and Qt measures it as Wine reports it); Wine has no Japanese
# fonts of Windows (VL PGothic from the system's fonts takes the place of MS PGothic). What is
# checked here holds on Windows as on Wine.
set -euo pipefail
part=$1 program=$2 launch=$3 regional=$4
shift 4
wine_run=("$@")
source "$(dirname "$0")/wine_session.sh"
prefix=$wine_prefix

# The prefix's settings: the decimal symbol "." and 96 dpi unless the part says otherwise.
registry() { win reg add "$1" /v "$2" /t "$3" /d "$4" /f >/dev/null 2>&1 || fail "reg add $1 $2 failed"; }
settings() {
    registry 'HKCU\Control Panel\International' sDecimal REG_SZ "$1"
    registry 'HKCU\Control Panel\Desktop' LogPixels REG_DWORD "$2"
    WINEPREFIX=$prefix timeout 60 wineserver -k 2>/dev/null || true
}

xsession_start openbox
# Qt's own platform on Windows: nothing of the Linux session's reaches the program.
unset QT_QPA_PLATFORM
cp "$program" "$xsession_dir/MyCalc.Old.exe"
calculator=$xsession_dir/MyCalc.Old.exe

# start [LAUNCH_SHOW]: starts the calculator (through the launcher with that show command).
start() {
    if [ -n "${1:-}" ]; then
        xsession_run "${wine_run[@]}" "$launch" "$1" "$(winepath "$calculator")"
    else
        xsession_run "${wine_run[@]}" "$calculator"
    fi
}
winepath() { WINEPREFIX=$prefix command winepath -w "$1" 2>/dev/null; }

form1() { wine_form1; }

# The controls at the density: the layout's edges scaled by the font's height (12 pixels at 96
# dpi, VL PGothic's too at 12 pixels and 24 at 24).
scale=1
control_at() {
    local l t w h
    read -r l t w h < <(xsession_control "$1")
    echo $((l * scale)) $((t * scale)) $((w * scale)) $((h * scale))
}
press() {
    local geometry
    geometry=$(control_at "$1")
    # shellcheck disable=SC2086
    xsession_click "$window" $geometry
}
enter() { press Edit1; xdotool key ctrl+a; xdotool type --delay 20 "$1"; }
# The display's text as a person reads it; Windows' clipboard has CR LF at the line ends.
display() {
    press Edit1
    xdotool key ctrl+a ctrl+c
    xsession_clipboard | tr -d '\r'
}
sum() { enter "$1"; press +; enter "$2"; press =; display; }

# box_copies CAPTION MESSAGE: the box that has the focus shows MESSAGE, captioned CAPTION, with one
# OK button, as Ctrl+C copies a Windows message box (tried again while the box comes up).
box_copies() {
    local seen expected tries
    expected=$(printf -- '%s\n' '---------------------------' "$1" '---------------------------' "$2" \
        '---------------------------' 'OK   ' '---------------------------')
    for tries in $(seq 50); do
        echo -n | xclip -selection clipboard
        xdotool key ctrl+c
        seen=$(xsession_clipboard | tr -d '\r')
        [ "$seen" = "$expected" ] && return 0
        sleep 0.2
    done
    fail "box text: expected [$expected], saw [$seen]"
}

# expect_box MESSAGE: a box captioned Mycalc shows MESSAGE (box_copies); the calculator takes no
# click meanwhile; Enter closes it.
expect_box() {
    local box
    box=$(timeout "$xsession_wait" xdotool search --sync --onlyvisible --name '^Mycalc$' | head -n 1) ||
        fail "no box captioned Mycalc for: $1"
    xdotool windowactivate --sync "$box" 2>/dev/null || true
    box_copies Mycalc "$1"
    # A click on "=" while the box is up does nothing: no second box, the first one stays.
    press =
    sleep 0.5
    [ "$(xdotool search --onlyvisible --name '^Mycalc$' | wc -l)" -eq 1 ] || fail "a click reached the calculator under the box"
    xdotool windowactivate --sync "$box" 2>/dev/null || true
    xdotool key Return
    xsession_until box_gone || fail "Enter did not close the box"
}
box_gone() { ! xdotool search --onlyvisible --name '^Mycalc$' >/dev/null 2>&1; }
calculator_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$window" ]; }

net_state() { xprop -id "$1" _NET_WM_STATE 2>/dev/null || true; }
wm_state() { xprop -id "$1" WM_STATE 2>/dev/null | sed -n 's/.*window state: *//p'; }

case $part in
keys)
    settings . 96
    start
    form1
    shown=$(sum 12 5)
    [ "$shown" = 17 ] || fail "12 + 5 = shows '$shown', not 17"
    echo "ok - 12 + 5 = 17"
    press '*'
    enter 2
    press =
    shown=$(display)
    [ "$shown" = 34 ] || fail "17 * 2 = shows '$shown', not 34"
    echo "ok - * takes 17 from the display: 17 * 2 = 34"
    xsession_close_expecting_0
    echo "ok - Alt+F4 ends the program with exit code 0"
    ;;
boxes)
    settings . 96
    start
    form1
    enter abc
    press +
    expect_box "'abc' は浮動小数点数ではありません."
    [ "$(display)" = abc ] || fail "the display lost the rejected text"
    echo "ok - a rejected text: the conversion message, captioned Mycalc"
    enter 8
    press /
    enter 0.0
    press =
    expect_box "0 による浮動小数点数除算."
    echo "ok - 8 / 0.0 =: the division by zero"
    enter 2
    press =
    [ "$(display)" = 4 ] || fail "8 / 2 = after the box does not show 4"
    echo "ok - after the box the calculator works on: 2 = completes 8 / 2 = 4"
    enter 0
    press /
    enter 0.0
    press =
    expect_box "不正な浮動小数点数演算命令."
    echo "ok - 0 / 0.0 =: the invalid operation"
    # The division still waits: 1 = completes it (0 / 1) and starts afresh.
    enter 1
    press =
    enter 1e308
    press '*'
    enter 10
    press =
    expect_box "浮動小数点数のオーバーフロー."
    [ "$(display)" = 10 ] || fail "the display did not keep 10 after the overflow"
    echo "ok - 1e308 * 10 =: the overflow, the display keeps 10"
    enter 1e400
    press =
    expect_box "浮動小数点数のオーバーフロー."
    [ "$(display)" = 1e400 ] || fail "the display did not keep 1e400"
    echo "ok - 1e400 =: the overflow, the display keeps 1e400"
    xdotool windowactivate --sync "$window" 2>/dev/null || true
    xsession_close_expecting_0
    echo "ok - closed with exit code 0"
    ;;
separator)
    # The user's own decimal symbol "," (the registry's sDecimal), read at start-up.
    settings , 96
    start
    form1
    [ "$(sum 1,5 1)" = 2,5 ] || fail "1,5 + 1 = does not show 2,5 with the user's symbol ','"
    echo "ok - the user's symbol ',' at start-up: 1,5 + 1 = 2,5"
    enter 1.5
    press +
    expect_box "'1.5' は浮動小数点数ではありません."
    echo "ok - with ',', 1.5 is no number"
    # Changed back as the control panel changes it, and announced. Windows' GetLocaleInfo gives the
    # running program the new symbol from then on; Wine's reads each of the user's settings once
    # in a process and gives the old one (the reading again on the announcement is proven by
    # windows.regional_watch). What holds on both: the program takes the announcement and works on.
    win "$regional" . || fail "the regional settings could not be changed"
    win reg query 'HKCU\Control Panel\International' /v sDecimal | tr -d '\r' | grep -q 'sDecimal.*REG_SZ *\.$' ||
        fail "sDecimal is not '.' in the registry"
    [ "$(sum 12 5)" = 17 ] || fail "after the announcement 12 + 5 = does not show 17"
    echo "ok - the settings change announced: the program works on"
    xsession_close_expecting_0
    ;;
show_commands)
    settings . 96
    start 3
    form1
    xsession_until eval '[[ $(net_state "$window") == *_NET_WM_STATE_MAXIMIZED_VERT*_NET_WM_STATE_MAXIMIZED_HORZ* ||
        $(net_state "$window") == *_NET_WM_STATE_MAXIMIZED_HORZ*_NET_WM_STATE_MAXIMIZED_VERT* ]]' ||
        fail "show command 3: the window is not maximised ($(net_state "$window"))"
    [ "$(sum 12 5)" = 17 ] || fail "maximised: 12 + 5 = does not show 17"
    echo "ok - show command 3 opens the window maximised, and it works"
    xsession_close_expecting_0

    start 7
    window=
    xsession_until eval 'window=$(xdotool search --name "^Form1$" | head -n 1); [ -n "$window" ] && [ "$(wm_state "$window")" = Iconic ]' ||
        fail "show command 7: no minimised window Form1 (state: $(wm_state "${window:-0}"))"
    sleep 1
    [ "$(wm_state "$window")" = Iconic ] || fail "show command 7: the window did not stay minimised"
    [ "$(($(xdotool getwindowfocus)))" != "$((window))" ] || fail "show command 7: the window has the focus"
    echo "ok - show command 7 starts it minimised and not active"
    wmctrl -i -c "$window"
    xsession_exit_0
    echo "ok - closed from the window manager while minimised: exit code 0"

    start 1
    form1
    [[ $(net_state "$window") != *MAXIMIZED* ]] || fail "show command 1: the window is maximised"
    [ "$(wm_state "$window")" = Normal ] || fail "show command 1: the window is not in the normal state"
    echo "ok - show command 1 shows it normally"
    xsession_close_expecting_0
    ;;
density)
    # At 192 dpi the layout is twice as large and the window keeps its size: "=" (at 704 of a
    # client 696 wide) lies beyond the horizontal scroll bar's view. The keyboard takes the focus
    # there (Shift+Tab from the field wraps to "="), which scrolls it into view; Enter clicks it.
    settings . 192
    scale=2
    start
    form1
    enter 12
    press +
    enter 5
    xdotool key shift+Tab Return
    # Tab from "=" wraps to the field, which scrolls back into view with all its text selected.
    echo -n | xclip -selection clipboard
    xdotool key Tab ctrl+c
    shown=$(xsession_clipboard | tr -d '\r')
    [ "$shown" = 17 ] || fail "at 192 dpi: 12 + 5 = through the scaled layout shows '$shown', not 17"
    echo "ok - at 192 dpi the layout is scaled by 2: 12 + 5 = 17 through it, = reached by the keyboard"
    xsession_close_expecting_0
    settings . 96
    ;;
title)
    # English, whose code page (1252) has no kanji, as a Western Windows has it.
    export LC_ALL=C.UTF-8
    settings . 96
    cp "$program" "$xsession_dir/電卓ABC.Old.exe"
    calculator=$xsession_dir/電卓ABC.Old.exe
    start
    form1
    enter x
    press +
    # The box takes the focus as it comes up: Ctrl+C goes to it.
    box_copies 電卓abc "'x' は浮動小数点数ではありません."
    echo "ok - the caption of 電卓ABC.Old.exe is 電卓abc"
    xdotool key Return
    # The close goes to the calculator, not to the box on its way out.
    xsession_until calculator_active || fail "Enter did not close the box"
    xsession_close_expecting_0
    ;;
*)
    fail "no part $part"
    ;;
esac
