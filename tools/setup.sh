# Shared set-up of the project's scripts; source it, do not run it. Installs the Debian packages of
# tools/debian-packages.txt that a script needs and the machine lacks, and holds what several of
# them do alike.

shisoku_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# shisoku_packages SCRIPT: the packages that SCRIPT ("run", "test", "package", ...) needs, one a
# line; a line "a|b" names alternatives, the first that the release has (as in a package's
# Depends, where Debian releases name a package differently), and an alternative may bound the
# version, as Depends does: "a(>=6.10~)|b(<<6.10~)" (no blanks).
shisoku_packages() {
    local want=$1
    sed -e 's/#.*//' "$shisoku_root/tools/debian-packages.txt" |
        while read -r name only; do
            [ -n "$name" ] || continue
            if [ -z "$only" ] || [[ " $only " == *" $want "* ]]; then
                echo "$name"
            fi
        done
}

# shisoku_within VERSION ALTERNATIVE: whether VERSION meets the bound of ALTERNATIVE ("name" has
# none; "name(>=6.10~)" one of dpkg's relations <<, <=, =, >=, >>).
shisoku_within() {
    local bound=${2#*\(}
    [ "$bound" != "$2" ] || return 0
    bound=${bound%\)}
    # dpkg takes the relations of a control file as they are written there.
    dpkg --compare-versions "$1" "${bound%%[0-9]*}" "${bound#"${bound%%[0-9]*}"}"
}

# shisoku_is_installed ALTERNATIVE: whether the package is installed, at a version within the
# alternative's bound.
shisoku_is_installed() {
    local version
    version=$(dpkg-query -W -f='${Status} ${Version}' "${1%%(*}" 2>/dev/null) || return 1
    [[ $version == "install ok installed "* ]] && shisoku_within "${version##* }" "$1"
}

# shisoku_available ALTERNATIVE: whether apt can install the package here (it has a candidate
# version, within the alternative's bound).
shisoku_available() {
    local candidate
    candidate=$(apt-cache policy "${1%%(*}" 2>/dev/null | sed -n 's/^ *Candidate: //p')
    [ -n "$candidate" ] && [ "$candidate" != "(none)" ] && shisoku_within "$candidate" "$1"
}

# shisoku_install_missing SCRIPT: install what SCRIPT needs and the machine lacks. Scripts that run
# side by side (tools/releases and tools/arm64-app in .ci/run) take turns: apt-get update does not
# wait for the lock on the package lists, and the second finds installed what the first installed.
shisoku_install_missing() {
    local lock= status
    shisoku_lock lock /run/lock/shisoku-setup.lock "another set-up" ||
        echo "setup: going on without the set-up's lock" >&2
    shisoku_install_missing_now "$1"
    status=$?
    [ -z "$lock" ] || exec {lock}>&-
    return $status
}

shisoku_install_missing_now() {
    local missing=() line pkg found
    for line in $(shisoku_packages "$1"); do
        found=
        for pkg in ${line//|/ }; do
            shisoku_is_installed "$pkg" && found=1 && break
        done
        [ -n "$found" ] || missing+=("$line")
    done
    if [ ${#missing[@]} -eq 0 ]; then
        echo "setup: all ${1}-time Debian packages are installed"
        return 0
    fi
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null; then
            echo "setup: not root and no sudo; install these packages by hand: ${missing[*]}" >&2
            return 1
        fi
        sudo=(sudo)
    fi
    # Another install (a package test, a second checkout's set-up) may hold the lock on the
    # system's packages for a while: wait for it rather than fail.
    local wait=(-o DPkg::Lock::Timeout=600)
    echo "setup: updating the package lists for: ${missing[*]}"
    "${sudo[@]}" apt-get "${wait[@]}" update -q
    # Of alternatives, the first that this release has; where it has none, the first, for apt to
    # report.
    local chosen=()
    for line in "${missing[@]}"; do
        found=
        for pkg in ${line//|/ }; do
            shisoku_available "$pkg" && found=$pkg && break
        done
        found=${found:-${line%%|*}}
        chosen+=("${found%%(*}")
    done
    echo "setup: installing missing Debian packages: ${chosen[*]}"
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get "${wait[@]}" install -y -q --no-install-recommends "${chosen[@]}"
}

# shisoku_with_display COMMAND...: runs COMMAND with a display, under xvfb-run when there is none.
# The server runs with -noreset: without it, an X server resets when its last client leaves, and
# drops every client that connects meanwhile ("cannot open display"), which a loaded machine
# makes likely: one of the tests' short clients (xdpyinfo, xprop) ends, the next one starts.
shisoku_with_display() {
    if [ -z "${DISPLAY:-}" ]; then
        xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$@"
    else
        "$@"
    fi
}

# shisoku_side_by_side: how many of CI's big steps that need nothing of each other (the releases
# of tools/releases, and tools/arm64-app) run at once on this machine (SHISOKU_SIDE_BY_SIDE sets
# the number); the rule and its reason: docs/ci.md.
shisoku_side_by_side() {
    local steps=${SHISOKU_SIDE_BY_SIDE:-$(($(nproc) / 2))}
    echo $((steps < 1 ? 1 : steps))
}

# shisoku_export_tree DEST [COMMIT]: the project's files into DEST, as git tracks them: those of
# COMMIT, or without one those of the working tree with its changes. Outside a git checkout (an
# unpacked source package), everything but the build directories.
shisoku_export_tree() {
    local dest=$1 commit=${2:-}
    mkdir -p "$dest"
    if [ -n "$commit" ]; then
        git -C "$shisoku_root" archive "$commit" | tar -x -C "$dest"
    elif git -C "$shisoku_root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        # A file deleted but not yet committed is left out.
        git -C "$shisoku_root" ls-files -z | (cd "$shisoku_root" && tar --null -T - --ignore-failed-read -cf - 2>/dev/null) |
            tar -x -C "$dest"
    else
        tar -C "$shisoku_root" --exclude=./build --exclude='./build-*' -cf - . | tar -x -C "$dest"
    fi
}

# shisoku_build_package SOURCE_DIR [DPKG-BUILDPACKAGE OPTION...]: build the packages of the source
# tree SOURCE_DIR (unsigned) into its parent directory, with at most 6 jobs unless DEB_BUILD_OPTIONS
# says otherwise.
shisoku_build_package() {
    local source_dir=$1 options=${DEB_BUILD_OPTIONS:-}
    shift
    [[ " $options " == *" parallel="* ]] || options="$options parallel=6"
    (cd "$source_dir" && DEB_BUILD_OPTIONS=${options# } dpkg-buildpackage -us -uc "$@")
}

# shisoku_lock VAR FILE WHAT: wait up to 30 minutes for the lock FILE, which WHAT holds elsewhere,
# and hold it on the descriptor that VAR names until that is closed or the shell ends. FILE is
# opened for reading, so that a user shares the lock whose file root made. Fails where FILE cannot
# be opened or the wait runs out.
shisoku_lock() {
    local -n shisoku_lock_fd_=$1
    { [ -e "$2" ] || : >>"$2"; } 2>/dev/null && { exec {shisoku_lock_fd_}<"$2"; } 2>/dev/null || return 1
    flock -n "$shisoku_lock_fd_" && return 0
    echo "setup: waiting for $3 to end" >&2
    flock -w 1800 "$shisoku_lock_fd_"
}

# shisoku_lock_system_packages: hold, until the calling shell ends, the lock that the scripts and
# tests which install shisoku into the system take, so that they do so one at a time.
shisoku_lock_system_packages() {
    shisoku_lock shisoku_lock_fd /run/lock/shisoku-system-package.lock "another install of shisoku"
}

# shisoku_installed: whether the package shisoku is installed on this machine.
shisoku_installed() {
    shisoku_is_installed shisoku
}

# shisoku_wait_for_dpkg: wait (up to 10 minutes) until no one installs or removes packages, for the
# tools that do not wait for dpkg's lock themselves (autopkgtest).
shisoku_wait_for_dpkg() {
    local tries
    for tries in $(seq 600); do
        if [ -z "$(ls -A /var/lib/dpkg/updates 2>/dev/null)" ] && python3 -c '
import fcntl, sys
for name in ("/var/lib/dpkg/lock-frontend", "/var/lib/dpkg/lock"):
    with open(name, "a") as lock:
        try:
            fcntl.lockf(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
        except OSError:
            sys.exit(1)
'; then
            return 0
        fi
        [ "$tries" -gt 1 ] || echo "setup: waiting for another install to end" >&2
        sleep 1
    done
    return 1
}
