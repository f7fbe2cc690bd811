#!/usr/bin/env bash
# Runs accessibility_test.py on a private X server with its own session bus, on which the AT-SPI
# bus and registry start by D-Bus activation.
#
# Usage: accessibility_test.sh PROGRAM
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/e2e/xsession.sh
source "$here/../e2e/xsession.sh"

xsession_start openbox
# Debian's pyatspi is a module of the system Python, not of whatever python3 comes first on PATH.
XSESSION_WAIT=$xsession_wait dbus-run-session -- /usr/bin/python3 "$here/accessibility_test.py" "$1" 2> >(grep -v -e 'Failed to set fd limit' -e 'Activating service' -e 'Successfully activated' -e 'SpiRegistry daemon' >&2)
