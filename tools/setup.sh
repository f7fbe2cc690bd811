# Shared set-up for tools/run and tools/test; source it, do not run it.
# Installs the Debian packages of tools/debian-packages.txt that are missing.

shisoku_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# shisoku_packages SCRIPT: the package names that SCRIPT ("run", "test" or "package") needs.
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

# shisoku_install_missing SCRIPT: install what SCRIPT needs and the machine lacks.
shisoku_install_missing() {
    local missing=() pkg
    for pkg in $(shisoku_packages "$1"); do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$pkg")
        fi
    done
    if [ ${#missing[@]} -eq 0 ]; then
        echo "setup: all ${1}-time Debian packages are installed"
        return 0
    fi
    echo "setup: installing missing Debian packages: ${missing[*]}"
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
    "${sudo[@]}" apt-get "${wait[@]}" update -q
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get "${wait[@]}" install -y -q --no-install-recommends "${missing[@]}"
}

# shisoku_with_display COMMAND...: runs COMMAND with a display, under xvfb-run when there is none.
shisoku_with_display() {
    if [ -z "${DISPLAY:-}" ]; then
        xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
    else
        "$@"
    fi
}
