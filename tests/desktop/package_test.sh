#!/usr/bin/env bash
# The Debian package as a user meets it: build it from this build tree, check it with lintian,
# install it with apt-get, start the installed program under a private X server, compute 12 + 5 = 17
# with real clicks and typing, close the window as a user does (Alt+F4) and expect exit code 0.
# The package is removed again afterwards, so the machine is left as it was found.
#
# Usage: package_test.sh BUILD_DIR APP_ID
set -euo pipefail
build_dir=$(cd "$1" && pwd)
app_id=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/e2e/xsession.sh
source "$here/../e2e/xsession.sh"

if [ "$(id -u)" -ne 0 ]; then
    echo "SKIP: installing the package needs root"
    exit 77
fi
if dpkg-query -W -f='${Status}' shisoku 2>/dev/null | grep -q 'install ok installed'; then
    echo "SKIP: shisoku is installed on this machine already; the test would replace and remove it"
    exit 77
fi

work=$(mktemp -d)
chmod 755 "$work" # apt's download user reads the package from here
installed=false
cleanup() {
    xsession_stop
    if $installed; then
        DEBIAN_FRONTEND=noninteractive apt-get remove -y -q shisoku >"$work/remove.log" 2>&1 ||
            { echo "apt-get remove failed:" >&2; cat "$work/remove.log" >&2; }
    fi
    rm -rf "$work"
}
trap cleanup EXIT

echo "== building the package"
cpack --config "$build_dir/CPackConfig.cmake" -G DEB -B "$work/package" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; fail "cpack failed"; }
deb=$(echo "$work"/package/shisoku_*_amd64.deb)
[ -f "$deb" ] || fail "no shisoku_<version>_amd64.deb in $(ls "$work/package")"
chmod 644 "$deb"
dpkg-deb --field "$deb" Depends | grep -q 'fonts-vlgothic' || fail "the package does not depend on the window's font"
dpkg-deb --field "$deb" Depends | grep -q 'libqt6widgets6' || fail "dpkg-shlibdeps found no Qt dependency"

echo "== lintian"
lintian --fail-on error "$deb" 2> >(grep -v 'running with root privileges' >&2) || fail "lintian reports errors"

echo "== installing $(basename "$deb")"
installed=true
DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$deb" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; fail "apt-get install failed"; }
[ -x /usr/bin/shisoku ] || fail "/usr/bin/shisoku is not installed"

# Started as the menu starts it: the desktop entry's command, found on the PATH.
desktop_file=/usr/share/applications/$app_id.desktop
command=$(sed -n 's/^Exec=//p' "$desktop_file")
[ "$(command -v "$command")" = /usr/bin/shisoku ] || fail "Exec=$command of $desktop_file is not /usr/bin/shisoku"
echo "== running $command"
xsession_start openbox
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
