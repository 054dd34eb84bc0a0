#!/usr/bin/env bash
# Checks a built rollgame .deb without installing it system-wide (CI runs this after `make deb`):
# its listing (root-owned files under /usr only, every file a desktop expects), its fields (the
# version --version says, library dependencies computed from the binary), then the package
# unpacked into a throw-away root: the validators, and the binary run from there with the
# installed assets and the man page rendered.
#   bash packaging/check_deb.sh build/rollgame_VERSION_ARCH.deb
set -euo pipefail
deb=${1:?usage: check_deb.sh PACKAGE.deb}
fail() { echo "check_deb: $deb: $*" >&2; exit 1; }

work=$(mktemp -d -t rollgame-deb-XXXXXX)
trap 'rm -rf "$work"' EXIT

listing=$(dpkg-deb -c "$deb")
desktop=$(grep -o '\./usr/share/applications/[^ ]*\.desktop$' <<<"$listing") ||
  fail "no desktop entry"
id=$(basename "$desktop" .desktop)
for path in ./usr/bin/rollgame ./usr/share/rollgame/CfgDataJson/ ./usr/share/rollgame/rasters/ \
  "./usr/share/metainfo/$id.metainfo.xml" ./usr/share/man/man6/rollgame.6.gz \
  "./usr/share/icons/hicolor/scalable/apps/$id.svg" \
  "./usr/share/icons/hicolor/"{48x48,64x64,128x128,256x256,512x512}"/apps/$id.png"; do
  grep -q " $path\$" <<<"$listing" || fail "the package lacks $path"
done
outside=$(awk '{print $6}' <<<"$listing" | grep -v -e '^\./$' -e '^\./usr/' || true)
[ -z "$outside" ] || fail "files outside /usr: $outside"
not_root=$(awk '$2 != "root/root"' <<<"$listing")
[ -z "$not_root" ] || fail "files not owned by root: $not_root"

version=$(dpkg-deb -f "$deb" Version)
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libsdl2-2.0-0 libsdl2-ttf-2.0-0; do
  grep -q "$lib (>=" <<<"$depends" || fail "Depends has no computed $lib: $depends"
done

root=$work/root
dpkg-deb -x "$deb" "$root"
out=$(desktop-file-validate "$root/usr/share/applications/$id.desktop" 2>&1) || fail "$out"
out=$(appstreamcli validate-tree --no-net --explain "$root/usr" 2>&1) || fail "$out"

mkdir "$work/home"
run() {
  env -u ROLLGAME_ASSETS -u ROLLGAME_DATA_DIR -u ROLLGAME_CONFIG_DIR -u ROLLGAME_CACHE_DIR \
    -u ROLLGAME_PREPARED_RASTERS -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_CACHE_HOME \
    HOME="$work/home" SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$root/usr/bin/rollgame" "$@"
}
[ "$(run --version)" = "rollgame $version" ] || fail "--version says '$(run --version)', not $version"
# Output is kept before it is searched: grep -q stopping early would fail the pipe.
out=$(run check) || fail "rollgame check failed: $out"
grep -q "in $root/usr/share/rollgame\$" <<<"$out" || fail "rollgame check did not read $root/usr/share/rollgame"
out=$(run play --headless --autoplay 50 --seed 1) || fail "autoplay failed: $out"
grep -q '^autoplay: 50 rolls' <<<"$out" || fail "autoplay did not run: $out"
out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$root/usr/share/man/man6/rollgame.6.gz")
grep -q '^COMMANDS' <<<"$out" || fail "the man page does not render"
echo "check_deb: $deb ($version, $id) unpacks, validates and runs"
