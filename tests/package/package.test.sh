#!/usr/bin/env bash
# Installs the built game under a scratch prefix and checks what lands where, validates the desktop entry and the
# AppStream metainfo, starts the installed game headless on its installed content, then makes the Debian package
# and checks its file list and dependencies.
#   package.test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/velmora-package-XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "package test: $*" >&2
    failures=$((failures + 1))
}

app=org.velmora.Velmora
icon_sizes=(16 22 24 32 48 64 128 256 512)
# Every path below is relative to the prefix.
expected=(
    bin/velmora
    share/velmora/assets/mainScene/MainLayer.csb
    share/velmora/assets/sound/main_bgmusic.mp3
    share/velmora/assets/eatScene/eatSceneAni.xml
    share/applications/$app.desktop
    share/metainfo/$app.metainfo.xml
)
for size in "${icon_sizes[@]}"; do
    expected+=("share/icons/hicolor/${size}x${size}/apps/velmora.png")
done

# A PNG's width and height are the two big-endian words at bytes 16 to 23.
png_size() {
    od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8 }'
}

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" || fail "cmake --install failed: $(tail -5 "$work/install.log")"
for path in "${expected[@]}"; do
    [[ -f $prefix/$path ]] || fail "cmake --install did not put $path under the prefix"
done
[[ -x $prefix/bin/velmora ]] || fail "bin/velmora is not executable"
for size in "${icon_sizes[@]}"; do
    file=$prefix/share/icons/hicolor/${size}x${size}/apps/velmora.png
    [[ -f $file ]] && [[ $(png_size "$file") == "${size}x${size}" ]] ||
        fail "the ${size}x${size} icon is $( [[ -f $file ]] && png_size "$file" || echo missing)"
done

if ! report=$(desktop-file-validate "$prefix/share/applications/$app.desktop" 2>&1) || [[ -n $report ]]; then
    fail "desktop-file-validate: $report"
fi
grep -qx 'Exec=velmora' "$prefix/share/applications/$app.desktop" || fail "the desktop entry does not run velmora"
grep -qx 'Icon=velmora' "$prefix/share/applications/$app.desktop" || fail "the desktop entry does not show the icon"
if ! report=$(appstreamcli validate --no-net --no-color "$prefix/share/metainfo/$app.metainfo.xml" 2>&1); then
    fail "appstreamcli validate: $report"
fi

# The installed game, started from another folder, reads the content installed under its prefix and not the
# build tree's: a picture taken out of the installed content is missing from its menu.
rm -f "$prefix/share/velmora/assets/mainScene/btn_cake.png"
mkdir -p "$work/run"
printf 'frames 2\n' >"$work/run/menu.txt"
if ! (cd "$work/run" && "$prefix/bin/velmora" --headless --data-dir "$work/data" --script menu.txt >"$work/run.log" 2>&1); then
    fail "the installed game did not run: $(tail -5 "$work/run.log")"
fi
grep -q 'no assets folder' "$work/run.log" && fail "the installed game found no content: $(grep 'no assets' "$work/run.log")"
grep -q 'cannot find the picture "mainScene/btn_cake.png"' "$work/run.log" ||
    fail "the installed game does not read the content under its prefix"
[[ $(grep -c 'cannot find the picture' "$work/run.log") == 1 ]] ||
    fail "the installed game misses other pictures: $(grep 'cannot find' "$work/run.log")"

# The package holds the same files under /usr and names the libraries the game links.
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/deb" >"$work/cpack.log" 2>&1) ||
    fail "cpack failed: $(tail -5 "$work/cpack.log")"
deb=$(find "$work/deb" -maxdepth 1 -name 'velmora_*.deb' | head -1)
if [[ -z $deb ]]; then
    fail "cpack made no velmora_*.deb: $(ls "$work/deb" 2>&1)"
else
    listing=$(dpkg-deb -c "$deb" | awk '{ print $NF }' | sed 's|^\./||')
    for path in "${expected[@]}"; do
        grep -qx "usr/$path" <<<"$listing" || fail "the package lacks /usr/$path"
    done
    outside=$(grep -v '^usr/' <<<"$listing" | grep -v '^$' || true)
    [[ -z $outside ]] || fail "the package puts files outside /usr: $outside"
    depends=$(dpkg-deb -f "$deb" Depends)
    for library in libsdl2-2.0-0 libsdl2-mixer-2.0-0 libpng16-16 libexpat1 libgles2 libegl1 libbox2d2 libgl1-mesa-dri; do
        grep -q "\\b$library\\b" <<<"$depends" || fail "the package does not depend on $library (Depends: $depends)"
    done
    [[ $(dpkg-deb -f "$deb" Package) == velmora ]] || fail "the package is not called velmora"
    [[ $(dpkg-deb -f "$deb" Section) == games ]] || fail "the package is not in the games section"
fi

exit $((failures > 0))
