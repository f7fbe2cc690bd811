# Debian chroots for tools/releases and tools/arm64-app; source it, do not run it. As root.
#
# A chroot is made fresh with debootstrap from the machine's own Debian mirror (its apt
# sources), from a base tarball that is kept between runs in $shisoku_cache (debootstrap
# --make-tarball, made again after a week). The packages that apt downloads into a chroot are
# kept there too, one directory for each release, so that a later run installs the same
# packages without fetching them again; every package is still installed by the project's own
# set-up, in a chroot that has none of them.
#
# Every command runs in namespaces of its own: a mount namespace (proc, dev, a tmpfs on
# dev/shm, none of them seen outside), a PID namespace (nothing that the command starts
# outlives it) and an IPC namespace; offline, a network namespace with only its loopback up, so
# that no X server or session bus of the chroot meets one of the machine's or of another
# chroot (X servers listen on abstract sockets, which belong to the network namespace).

shisoku_cache=${SHISOKU_CACHE:-/var/cache/shisoku}

# shisoku_mirror [LABEL]: the URI of the machine's apt sources for the Debian archive (LABEL
# Debian, the default) or its security archive (Debian-Security); empty where there is none.
shisoku_mirror() {
    apt-get indextargets --format '$(REPO_URI)' 'Created-By: Packages' "Label: ${1:-Debian}" 2>/dev/null |
        sed 's,/*$,,' | head -n 1
}

# shisoku_chroot_make SUITE ROOT [ARCH]: a fresh minbase chroot of SUITE in ROOT, from the cached
# base tarball (made first where it is missing or older than a week), with apt sources of the
# machine's mirror: SUITE, and for a stable release its -updates and -security suites.
shisoku_chroot_make() {
    local suite=$1 root=$2 arch=${3:-$(dpkg --print-architecture)}
    local mirror security tarball
    mirror=$(shisoku_mirror Debian)
    mirror=${mirror:-http://deb.debian.org/debian}
    security=$(shisoku_mirror Debian-Security)
    mkdir -p "$shisoku_cache/debootstrap"
    tarball=$shisoku_cache/debootstrap/$suite-$arch.tgz
    (
        # One run at a time makes a release's tarball; the others wait and take it.
        flock 9
        if [ -z "$(find "$tarball" -mtime -7 2>/dev/null)" ]; then
            local work
            work=$(mktemp -d "$shisoku_cache/debootstrap/$suite.XXXXXX")
            debootstrap --arch="$arch" --variant=minbase --make-tarball="$work/base.tgz" "$suite" "$work/root" "$mirror" ||
                { rm -rf "$work"; exit 1; }
            mv "$work/base.tgz" "$tarball"
            rm -rf "$work"
        fi
    ) 9>"$tarball.lock" || return 1
    shisoku_chroot_remove "$root" || return 1
    mkdir -p "$(dirname "$root")"
    debootstrap --arch="$arch" --variant=minbase --unpack-tarball="$tarball" "$suite" "$root" "$mirror" || return 1

    {
        echo "deb $mirror $suite main"
        case $suite in
            sid | unstable) ;;
            *)
                echo "deb $mirror $suite-updates main"
                [ -z "$security" ] || echo "deb $security $suite-security main"
                ;;
        esac
    } >"$root/etc/apt/sources.list"
    # A mirror's copy of unstable can be past its Release file's Valid-Until; the chroot lasts for
    # one run.
    echo 'Acquire::Check-Valid-Until "false";' >"$root/etc/apt/apt.conf.d/50shisoku-valid-until"
    # The chroot lasts for one run: dpkg need not wait for each file to reach the disk, apt needs
    # no translations.
    echo force-unsafe-io >"$root/etc/dpkg/dpkg.cfg.d/50shisoku-unsafe-io"
    echo 'Acquire::Languages "none";' >"$root/etc/apt/apt.conf.d/50shisoku-languages"
    # No service starts in the chroot.
    printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
    chmod 755 "$root/usr/sbin/policy-rc.d"
    # The machine's name resolves (sudo asks), as do the mirror's.
    cp /etc/hosts "$root/etc/hosts"
    cp -L /etc/resolv.conf "$root/etc/resolv.conf"
    mkdir -p "$root/run/lock" "$root/src"
}

# shisoku_chroot_remove ROOT: remove a chroot, once nothing is mounted inside it.
shisoku_chroot_remove() {
    local root=$1
    [ -e "$root" ] || return 0
    if awk -v root="$(realpath "$root")/" 'index($2 "/", root) == 1 { found = 1 } END { exit !found }' /proc/mounts; then
        echo "chroot: $root still has file systems mounted inside it; not removing it" >&2
        return 1
    fi
    rm -rf --one-file-system "$root"
}

# shisoku_chroot_run [--offline] [--apt-cache NAME] ROOT COMMAND...: run COMMAND in ROOT as
# root, with a clean environment (PATH, HOME, LANG and the variables named in
# $shisoku_chroot_env), in namespaces of its own. --apt-cache NAME keeps apt's downloads in
# $shisoku_cache/apt/NAME.
shisoku_chroot_run() {
    local net=() cache=""
    while :; do
        case $1 in
            --offline) net=(--net); shift ;;
            --apt-cache) cache=$shisoku_cache/apt/$2; shift 2 ;;
            *) break ;;
        esac
    done
    local root=$1
    shift
    [ -z "$cache" ] || mkdir -p "$cache/partial"
    local env=(PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 TERM=dumb) name
    for name in ${shisoku_chroot_env:-}; do
        [ -z "${!name+set}" ] || env+=("$name=${!name}")
    done
    # The shell stays the PID namespace's first process (chroot is not its last command, so not
    # exec'd), which reaps what the command's children leave. As that first process, a command
    # would get no signal that it has not asked for: xvfb-run would wait for ever for its
    # server's SIGUSR1.
    unshare --mount --pid --fork --ipc "${net[@]}" --propagation private -- bash -c '
        set -e
        root=$1 cache=$2 offline=$3
        shift 3
        [ "$offline" = 0 ] || ip link set lo up
        mount -t proc proc "$root/proc"
        mount --rbind /dev "$root/dev"
        mount -t tmpfs -o mode=1777 shm "$root/dev/shm"
        mount --rbind /sys "$root/sys"
        [ -z "$cache" ] || mount --bind "$cache" "$root/var/cache/apt/archives"
        chroot "$root" /usr/bin/env -i "$@"
        exit $?
    ' chroot "$root" "$cache" "${#net[@]}" "${env[@]}" "$@"
}
