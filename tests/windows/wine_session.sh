# A private X session with openbox for a Windows program under Wine (tests/e2e/xsession.sh, whose
# helpers it adds to). Source it from bash after setting wine_run to the command that runs a Windows
# program (tools/wine-run PREFIX DLL_DIR); it stops the prefix's Wine server too on every exit.
#
#   win PROGRAM...   run a Windows program under wine_run
#   wine_form1       wait until the window "Form1" is mapped and visible; set window to its id
#
# Wine maps and unmaps windows of its own at a program's start, and a search of the X windows can
# meet one that is gone (xdotool ends with BadWindow): the search is tried again until the time is up.

source "$(dirname "${BASH_SOURCE[0]}")/../e2e/xsession.sh"
# A failure leaves a picture of the screen as it was, in SHISOKU_FAIL_SCREENSHOT where that is set.
eval "$(declare -f fail | sed '1s/^fail/xsession_fail/')"
fail() {
    [ -z "${SHISOKU_FAIL_SCREENSHOT:-}" ] || import -window root "$SHISOKU_FAIL_SCREENSHOT" 2>/dev/null || true
    xsession_fail "$@"
}

wine_prefix=${wine_run[1]}
windows_stop() {
    xsession_stop
    WINEPREFIX=$wine_prefix timeout 60 wineserver -k 2>/dev/null || true
}
trap windows_stop EXIT

win() { "${wine_run[@]}" "$@"; }

wine_form1() {
    window=
    xsession_wait_until "a visible window titled Form1" wine_form1_found || fail "no visible window titled Form1"
}
wine_form1_found() {
    window=$(xdotool search --onlyvisible --name '^Form1$' 2>/dev/null | head -n 1)
    [ -n "$window" ]
}
