#!/usr/bin/env bash
# The installer under Wine, in a new prefix, with openbox: for all users and for the current user
# in turn, a silent installation (/S), the program started from where it went (with only the DLLs
# that came with it) computing 12 + 5 = 17 and ending with exit code 0, and the silent removal by
# the command that the list of installed programs holds. After the installation the Start menu
# entry, the entry in the list and the files are there; after the removal the prefix holds the
# same files and keys as before.
#
#   install.sh SETUP.exe WINE_RUN PREFIX      (WINE_RUN: tools/wine-run; PREFIX made anew)
#
# Wine differs from Windows here in that every user is an administrator: the installer does not
# ask for rights before an installation for all users.
set -euo pipefail
setup=$(realpath "$1") wine_run=$(realpath "$2") prefix=$(realpath -m "$3")
wine_run=("$wine_run" "$prefix" -)
source "$(dirname "$0")/wine_session.sh"
settle() { WINEPREFIX=$prefix timeout -k 10 300 wineserver --wait; }
uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall\shisoku'

# What an installation may leave behind: the files of the prefix's drive C: but for Windows' own
# and the temporary ones, and the entries of the lists of installed programs.
snapshot() {
    (cd "$prefix/drive_c" && find . -path ./windows -prune -o -ipath '*/temp' -prune -o -print | LC_ALL=C sort)
    local hive
    for hive in HKLM HKCU; do
        { win reg query "$hive\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall" /s 2>/dev/null || true; } | tr -d '\r'
    done
}

WINEPREFIX=$prefix timeout 60 wineserver -k 2>/dev/null || true
rm -rf "$prefix" "$prefix".*
xsession_start openbox
unset QT_QPA_PLATFORM
win reg query HKCU >/dev/null 2>&1 || true # the prefix, made
settle
before=$(snapshot)

for mode in AllUsers CurrentUser; do
    win "$setup" /S "/$mode" || fail "$mode: the installer ended with exit code $?"
    settle
    case $mode in
        AllUsers) hive=HKLM ;;
        CurrentUser) hive=HKCU ;;
    esac
    location=$(win reg query "$hive\\$uninstall_key" /v InstallLocation 2>/dev/null | tr -d '\r' | sed -n 's/.*REG_SZ *//p')
    [ -n "$location" ] || fail "$mode: no entry in $hive's list of installed programs"
    quiet=$(win reg query "$hive\\$uninstall_key" /v QuietUninstallString | tr -d '\r' | sed -n 's/.*REG_SZ *//p')
    directory=$(WINEPREFIX=$prefix winepath -u "$location" 2>/dev/null)
    for file in shisoku.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll platforms/qwindows.dll \
        styles/qwindowsvistastyle.dll uninstall.exe; do
        [ -e "$directory/$file" ] || fail "$mode: $location has no $file"
    done
    added=$(comm -13 <(echo "$before" | LC_ALL=C sort) <(snapshot | LC_ALL=C sort))
    grep -q "Start Menu/Programs/shisoku.lnk$" <<<"$added" || fail "$mode: no Start menu entry; added: $added"
    echo "ok - $mode: installed into $location, with its Start menu entry and its entry in $hive's list"

    xsession_run win "$location\\shisoku.exe"
    wine_form1
    # Into the display first: a key typed before Qt has activated the window would be lost.
    xsession_press "$window" Edit1
    shown=$(xsession_sum "$window" 12 5 | tr -d '\r')
    [ "$shown" = 17 ] || fail "$mode: the installed program shows '$shown' for 12 + 5 =, not 17"
    xsession_close_expecting_0
    echo "ok - $mode: the installed program computes 12 + 5 = 17 and ends with exit code 0"

    # The command as Windows' list of programs runs it: the uninstaller, quoted, and its options.
    eval "win $quiet" || fail "$mode: the uninstaller ended with exit code $?"
    settle
    left=$(diff <(echo "$before") <(snapshot) || true)
    [ -z "$left" ] || fail "$mode: the removal left a difference: $left"
    echo "ok - $mode: the uninstaller leaves the prefix as it was"
done
