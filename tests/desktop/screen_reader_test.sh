#!/usr/bin/env bash
# Runs screen_reader_test.py: Orca and the program on a private X server with openbox, inside a
# session bus of their own on which the AT-SPI bus and registry start by D-Bus activation, so that
# nothing they start outlives the test. Orca's preferences and debug output go to the session's
# own directory. Skips (77) without Orca, or while another Orca of this user runs: Orca starts
# only once a user.
#
# Usage: screen_reader_test.sh PROGRAM
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
command -v orca >/dev/null || { echo "skipped: Orca is not installed"; exit 77; }
if pgrep -u "$(id -u)" -x orca >/dev/null; then
    echo "skipped: another Orca of this user is running"
    exit 77
fi
# shellcheck source=tests/e2e/xsession.sh
source "$here/../e2e/xsession.sh"

xsession_start openbox
export HOME="$xsession_dir/home" XDG_DATA_HOME="$xsession_dir/home/.local/share" LANG=C.UTF-8
unset LANGUAGE LC_ALL LC_MESSAGES
mkdir -p "$XDG_DATA_HOME"
# Debian's pyatspi and Orca are modules of the system Python, not of whatever python3 comes first.
status=0
XSESSION_WAIT=$xsession_wait dbus-run-session -- /usr/bin/python3 "$here/screen_reader_test.py" "$1" "$xsession_dir/orca.log" \
    2> >(grep -v -e 'Failed to set fd limit' -e 'Activating service' -e 'Successfully activated' -e 'SpiRegistry daemon' >&2) ||
    status=$?
if [ "$status" -ne 0 ]; then
    echo "--- what Orca spoke:" >&2
    grep -o "SPEECH OUTPUT: .*" "$xsession_dir/orca.log" >&2 || true
    echo "--- what the program wrote:" >&2
    cat "$xsession_dir/orca.log.program" >&2 || true
fi
exit "$status"
