#!/usr/bin/env bash
# Start-up where no window can be shown: with DISPLAY naming no server, or with no display at
# all, the program writes one line on stderr that names the display and says what to do, and
# ends with exit status 1: no abort, no core file (core files are allowed for the run). With
# QT_QPA_PLATFORM naming another platform (offscreen) it starts as usual.
#   no_display.sh PROGRAM
set -euo pipefail
program=$(realpath "$1")
work=$(mktemp -d "${TMPDIR:-/tmp}/shisoku-nodisplay.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
ulimit -c unlimited 2>/dev/null || true

fail() { echo "FAIL: $*" >&2; exit 1; }
# No session bus, and none started for a display (see xsession.sh).
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-session-bus"

# A display number that no server has: neither its socket nor its lock file exists.
number=
for n in $(seq 500 599); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
        number=$n
        break
    fi
done
[ -n "$number" ] || fail "no free display number between 500 and 599"

# expect_one_line WHAT NAMED ENV...: the program started with ENV ends with status 1 and one
# line on stderr that contains NAMED, and leaves no core file.
expect_one_line() {
    local what=$1 named=$2 status=0
    shift 2
    env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE "$@" "$program" >out 2>err </dev/null || status=$?
    [ "$status" -eq 1 ] || fail "$what: exit status $status, not 1; stderr: $(cat err)"
    [ "$(wc -l <err)" -eq 1 ] || fail "$what: stderr is not one line: $(cat err)"
    grep -qF -- "$named" err || fail "$what: stderr does not name $named: $(cat err)"
    grep -q 'desktop session' err || fail "$what: stderr does not say what to do: $(cat err)"
    [ ! -s out ] || fail "$what: wrote to stdout: $(cat out)"
    if compgen -G 'core*' >/dev/null; then
        fail "$what: left a core file"
    fi
    echo "ok - $what: status 1, one line: $(cat err)"
}

expect_one_line "DISPLAY naming no server" "\":$number\"" DISPLAY=":$number"
expect_one_line "no DISPLAY at all" "DISPLAY is not set" -u DISPLAY

# On the offscreen platform no display is needed: the program runs until it is ended.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work" \
    timeout 3 "$program" >out 2>err </dev/null || status=$?
[ "$status" -eq 124 ] || fail "offscreen: the program ended by itself with status $status: $(cat err)"
echo "ok - QT_QPA_PLATFORM=offscreen: the program starts without a display"
