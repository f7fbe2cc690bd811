#!/usr/bin/env bash
# The Debian package as a user gets it: built from this checkout's files with dpkg-buildpackage
# (the binary packages, without the build-time tests, which this suite runs), its fields and files
# checked, lintian, installed with apt-get; then the installed program tested as the autopkgtests
# test it: 12 + 5 = 17 with real clicks under X (xvfb-run), a Wayland session, the hardening.
# The package is removed again afterwards, so the machine is left as it was found.
#
# Usage: package_test.sh APP_ID EXPECTED_FILE_LIST
set -euo pipefail
app_id=$1 expected=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tools/setup.sh
source "$here/../../tools/setup.sh"
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

if [ "$(id -u)" -ne 0 ]; then
    echo "SKIP: installing the package needs root"
    exit 77
fi
shisoku_lock_system_packages
if shisoku_installed; then
    echo "SKIP: shisoku is installed on this machine already; the test would replace and remove it"
    exit 77
fi

work=$(mktemp -d)
chmod 755 "$work" # apt's download user reads the package from here
installed=false
wait_lock=(-o DPkg::Lock::Timeout=600)
cleanup() {
    if $installed; then
        DEBIAN_FRONTEND=noninteractive apt-get "${wait_lock[@]}" purge -y -q shisoku >"$work/remove.log" 2>&1 ||
            { echo "apt-get purge failed:" >&2; cat "$work/remove.log" >&2; }
    fi
    rm -rf "$work"
}
trap cleanup EXIT

echo "== building the package"
version=$(dpkg-parsechangelog -l "$shisoku_root/debian/changelog" -S Version)
shisoku_export_tree "$work/shisoku-$version"
DEB_BUILD_OPTIONS="nocheck ${DEB_BUILD_OPTIONS:-}" shisoku_build_package "$work/shisoku-$version" -b \
    >"$work/build.log" 2>&1 || { tail -n 60 "$work/build.log"; fail "dpkg-buildpackage failed"; }
deb=$(echo "$work"/shisoku_"${version}"_*.deb)
[ -f "$deb" ] || fail "no shisoku_${version}_<architecture>.deb in $(ls "$work")"
chmod 644 "$deb"
dpkg-deb --field "$deb" Depends | grep -q 'fonts-vlgothic' || fail "the package does not depend on the window's font"
dpkg-deb --field "$deb" Depends | grep -q 'libqt6widgets6' || fail "dpkg-shlibdeps found no Qt dependency"
dpkg-deb --field "$deb" Recommends | grep -qx 'qt6-wayland' || fail "the package does not recommend Qt's Wayland plugin"
# The package holds the files that an installation holds.
diff -u <(sed "s/@APP_ID@/$app_id/" "$expected" | LC_ALL=C sort) \
    <(dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -n 's|^\./\(.*[^/]\)$|\1|p' | LC_ALL=C sort) ||
    fail "the package's files differ from $(basename "$expected") (- expected, + in the package)"

echo "== lintian"
lintian --fail-on error "$deb" 2> >(grep -v 'running with root privileges' >&2) || fail "lintian reports errors"

echo "== installing $(basename "$deb")"
installed=true
DEBIAN_FRONTEND=noninteractive apt-get "${wait_lock[@]}" install -y -q --no-install-recommends "$deb" \
    >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "apt-get install failed"; }
[ -x /usr/bin/shisoku ] || fail "/usr/bin/shisoku is not installed"

# The installed program, as the autopkgtests test it (from this checkout, as autopkgtest runs
# them from the source package).
cd "$shisoku_root"
for test in $(sed -n 's/^Tests: //p' debian/tests/control); do
    echo "== autopkgtest $test"
    "debian/tests/$test" || fail "the installed program fails the autopkgtest $test"
done
