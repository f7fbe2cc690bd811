#!/usr/bin/env bash
# `cmake --install` into a staging directory (DESTDIR) with the prefix /usr, as the package installs:
# the installed files are exactly those of installed-files.txt, and the desktop entry and the AppStream
# metainfo pass their validators (appstreamcli also checks the metainfo against the entry and the icon),
# and the screenshot that the metainfo shows is the repository's docs/screenshot.png.
#
# Usage: install_test.sh SOURCE_DIR BUILD_DIR APP_ID EXPECTED_FILE_LIST
set -euo pipefail
source_dir=$1 build_dir=$2 app_id=$3 expected=$4

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stage=$work/root
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

DESTDIR=$stage cmake --install "$build_dir" --prefix /usr >/dev/null
(cd "$stage" && find . -type f -printf '%P\n' | LC_ALL=C sort) >"$work/installed"
diff -u <(sed "s/@APP_ID@/$app_id/" "$expected" | LC_ALL=C sort) "$work/installed" ||
    fail "the installed files differ from $(basename "$expected") (- expected, + installed)"

for size in 16 24 32 48 64 128 256; do
    png=$stage/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png
    file -b "$png" | grep -q "PNG image data, $size x $size," || fail "$png is not a $size x $size PNG"
done

desktop_file=$stage/usr/share/applications/$app_id.desktop
desktop-file-validate "$desktop_file" || fail "desktop-file-validate rejects $app_id.desktop"
for entry in 'Name=shisoku' 'Name\[ja\]=四則' 'Comment=Calculator for the four basic arithmetic operations' \
    'Comment\[ja\]=四則演算の電卓' 'Exec=shisoku' "Icon=$app_id" 'Categories=Utility;Calculator;'; do
    grep -qx "$entry" "$desktop_file" || fail "$app_id.desktop lacks $entry"
done

metainfo=$stage/usr/share/metainfo/$app_id.metainfo.xml
appstreamcli validate --no-net "$metainfo" ||
    fail "appstreamcli rejects $app_id.metainfo.xml"
appstreamcli validate-tree --no-net "$stage" || fail "appstreamcli rejects the installed tree"
grep -q '<image type="source">https://.*/docs/screenshot.png</image>' "$metainfo" ||
    fail "the metainfo shows no docs/screenshot.png"
file -b "$source_dir/docs/screenshot.png" | grep -q '^PNG image data' || fail "docs/screenshot.png is no PNG"
echo "installed files, desktop entry and metainfo are valid"
