#!/usr/bin/env bash
# The installed package as a user meets it, on the X server of DISPLAY (xvfb-run's) under openbox:
# the program started as the menu starts it, by the command of its desktop entry, its window the
# desktop entry's and with the application's icon, 12 + 5 = 17 through real clicks and typing, and
# the window closed as a user does (Alt+F4) with exit code 0. The autopkgtest "calculator".
#
# Usage: xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" calculator_test.sh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/e2e/xsession.sh
source "$here/../e2e/xsession.sh"

desktop_file=$(dpkg -L shisoku | grep '^/usr/share/applications/.*\.desktop$') ||
    fail "the installed package shisoku has no desktop entry"
command=$(sed -n 's/^Exec=//p' "$desktop_file")
[ "$(command -v "$command")" = /usr/bin/shisoku ] || fail "Exec=$command of $desktop_file is not /usr/bin/shisoku"

echo "== running $command"
xsession_attach openbox
xsession_run "$command"
window=$(xsession_form1) && [ -n "$window" ] || fail "no visible window titled Form1"

# The window is the program's: its class names the desktop entry's StartupWMClass, and it shows the
# application's icon.
wm_class=$(sed -n 's/^StartupWMClass=//p' "$desktop_file")
xprop -id "$window" WM_CLASS | grep -q "\"$wm_class\"\$" ||
    fail "WM_CLASS ($(xprop -id "$window" WM_CLASS)) does not name $wm_class of $desktop_file"
# The sizes built into the program; a window without an icon gets openbox's 48 x 48 one.
icon_sizes=$(xprop -len 100000000 -id "$window" _NET_WM_ICON | grep -a -o 'Icon ([0-9]* x [0-9]*)' |
    sed 's/Icon (\([0-9]*\) x .*/\1/' | sort -n | tr '\n' ' ')
[ "$icon_sizes" = "16 24 32 48 64 " ] || fail "the window's icon has the sizes '$icon_sizes'"

xsession_press "$window" Edit1
shown=$(xsession_sum "$window" 12 5)
[ "$shown" = 17 ] || fail "12 + 5 = shows '$shown', not 17"
echo "12 + 5 = $shown"

echo "== closing the window"
xdotool windowactivate --sync "$window" 2>/dev/null || true
xsession_close_expecting_0
echo "exit code 0"
