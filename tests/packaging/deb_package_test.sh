#!/usr/bin/env bash
# The Debian package as built from this build folder: what it holds and depends on, and that it
# works where it lands. It is unpacked with dpkg -x into a folder of its own, so the machine's
# own packages play no part; its starlume-render renders there, its man pages render, its
# desktop entry passes desktop-file-validate and names the icon it holds in the icon theme's sizes. Then dpkg -i installs it into a root of its own,
# whose package database holds only its dependencies as this machine has them; `man starlume` and
# `starlume --help` (which opens the settings, as every command line but the saver's own does)
# work from there, on a private Xvfb screen.
# Usage: deb_package_test.sh BUILD_DIR CPACK
set -euo pipefail
[[ $# -eq 2 ]] || { echo "usage: $0 BUILD_DIR CPACK" >&2; exit 2; }
build_dir=$(cd "$1" && pwd)
cpack=$2
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/x11_env.sh"
for tool in dpkg-deb dpkg-shlibdeps man desktop-file-validate identify readelf ldd; do
  command -v "$tool" >/dev/null || fatal "$tool is missing: apt-get install dpkg-dev man-db desktop-file-utils imagemagick"
done
x11_require Xvfb xdotool xprop
work=$(mktemp -d "${TMPDIR:-/tmp}/starlume-deb.XXXXXX")
at_exit rm -rf "$work"

"$cpack" --config "$build_dir/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 ||
  fatal "cpack failed: $(tail -n 5 "$work/cpack.log")"
debs=("$work"/out/starlume_*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || fatal "cpack wrote no single starlume_*.deb (found: ${debs[*]})"
deb=${debs[0]}

# --- What it says of itself ---
field() { dpkg-deb -f "$deb" "$1"; }
check "the package is named starlume" test "$(field Package)" = starlume
# The package names alone, without their versions.
depends=$(field Depends | tr ',' '\n' | awk '{print $1}')
# Each a package that the programs need at run time: the libraries they link, found from the
# programs themselves, and the dialogs' font.
for needed in fonts-liberation2 libx11-6 libxrandr2 libsdl2-2.0-0 libsdl2-ttf-2.0-0 libpng16-16 libgif7 libfontconfig1 libstdc++6 libc6; do
  check "it depends on $needed" grep -Fqx "$needed" <<<"$depends"
done
# The bitmap dialog font, without which the dialogs fall back to Liberation Sans.
check "it recommends fonts-wine (it recommends: $(field Recommends))" test "$(field Recommends)" = fonts-wine

# --- What it holds ---
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$work/contents"
programs=(/usr/bin/starlume /usr/bin/starlume-render /usr/libexec/xscreensaver/starlume-hack)
for path in "${programs[@]}" /usr/share/xscreensaver/config/starlume-hack.xml \
  /usr/share/man/man6/starlume.6.gz /usr/share/man/man6/starlume-hack.6.gz /usr/share/man/man1/starlume-render.1.gz \
  /usr/share/applications/starlume-settings.desktop /usr/share/doc/starlume/copyright \
  /usr/share/doc/starlume/help/starlume.html /usr/share/doc/starlume/help/control.html; do
  check "it holds $path" grep -qx "$path" "$work/contents"
done
ICON_SIZES=(16 22 24 32 48 64 128 256)
for size in "${ICON_SIZES[@]}"; do
  check "it holds the icon theme's ${size}x$size icon" grep -qx "/usr/share/icons/hicolor/${size}x$size/apps/starlume.png" "$work/contents"
done
check "everything it holds is under /usr, none under /usr/local" \
  bash -c '! grep -Ev "^/usr(/|$)" "$1" && ! grep -q "^/usr/local" "$1"' _ "$work/contents"

# --- Unpacked into a clean folder ---
root=$work/root
dpkg -x "$deb" "$root" || fatal "dpkg -x could not unpack $deb"
check "the licence is the MIT licence of the Starlume developers" \
  grep -q "Copyright (c) .* Starlume developers" "$root/usr/share/doc/starlume/copyright"
for program in "${programs[@]}"; do
  check "$program is stripped" bash -c '! readelf -S "$1" | grep -q "\.symtab"' _ "$root$program"
  check "every library $program links is found" bash -c '! ldd "$1" | grep -q "not found"' _ "$root$program"
done
check "the packaged starlume-hack takes its options" \
  bash -c '"$1" -sparks 50 -root -help >/dev/null' _ "$root/usr/libexec/xscreensaver/starlume-hack"

# The unpacked renderer draws what the build's own draws, frame for frame: the same seed gives the
# same pixels, and they are not a black screen.
render_args=(--width 320 --height 200 --frames 80 --seed 41)
"$root/usr/bin/starlume-render" "${render_args[@]}" --png "$work/packaged.png" >"$work/render.log" 2>&1 ||
  fatal "the packaged starlume-render failed: $(cat "$work/render.log")"
"$build_dir/starlume-render" "${render_args[@]}" --png "$work/built.png"
check "the packaged starlume-render writes a 320x200 PNG" test "$(identify -format %wx%h "$work/packaged.png")" = 320x200
check "the packaged starlume-render draws what the built one draws" cmp -s "$work/packaged.png" "$work/built.png"
check "the rendered frame shows fireworks, not a black screen" \
  test "$(identify -format '%[fx:maxima>0]' "$work/packaged.png")" = 1

for size in "${ICON_SIZES[@]}"; do
  icon=$root/usr/share/icons/hicolor/${size}x$size/apps/starlume.png
  check "the ${size}x$size icon is a PNG of that size, not a black square" \
    test "$(identify -format '%m %wx%h %[fx:maxima>0]' "$icon" 2>&1)" = "PNG ${size}x$size 1"
done

# Each man page renders with no warning from the formatter, under its own name.
for page in "$root"/usr/share/man/man*/*.gz; do
  name=$(basename "$page" .gz)
  program=${name%.*}
  if ! text=$(MANWIDTH=80 man --warnings -l "$page" 2>"$work/man.err"); then
    fail "man -l $name renders"
    continue
  fi
  check "man -l $name renders with no warnings" test ! -s "$work/man.err"
  check "man -l $name names $program and its synopsis" \
    bash -c 'grep -q "^NAME" <<<"$1" && grep -q "^SYNOPSIS" <<<"$1" && grep -Eq "^ +(/[^ ]+/)?$2 " <<<"$1"' _ "$text" "$program"
done
for program in "${programs[@]}"; do
  check "there is a man page for $program" bash -c 'ls "$1"/usr/share/man/man*/"$2".[0-9].gz >/dev/null 2>&1' _ "$root" "$(basename "$program")"
done

# --- Installed by dpkg -i into a root of its own ---
# Its database lists the packages this one depends on as this machine has them installed, so
# that dpkg weighs the dependencies against what is really here, and touches nothing else.
installed=$work/installed
mkdir -p "$installed/var/lib/dpkg/info" "$installed/var/lib/dpkg/updates"
: >"$installed/var/lib/dpkg/available"
for package in $depends; do
  dpkg-query -s "$package:$(dpkg --print-architecture)" 2>/dev/null || dpkg-query -s "$package" ||
    fatal "$package, which the package depends on, is not installed here"
  echo
done >"$installed/var/lib/dpkg/status"
dpkg --root="$installed" --force-not-root --log=/dev/null -i "$deb" >"$work/dpkg.log" 2>&1 ||
  fatal "dpkg -i failed: $(tail -n 5 "$work/dpkg.log")"
check "dpkg -i installs it, every dependency met" \
  bash -c 'dpkg --root="$1" -s starlume | grep -qx "Status: install ok installed"' _ "$installed"
check "dpkg knows /usr/bin/starlume as the package's" \
  bash -c 'dpkg --root="$1" -S /usr/bin/starlume | grep -q "^starlume: "' _ "$installed"
check "man starlume shows the installed page" \
  bash -c 'MANPATH="$1/usr/share/man" MANWIDTH=80 man starlume 2>/dev/null | grep -q "^NAME"' _ "$installed"
x11_init "$work/desktop"
x11_start_screen 800x600 "$DIR/xvfb.log"
STARLUME=$installed/usr/bin/starlume
start_program help --help
if focused_window "Starlume: Fireworks" >/dev/null; then
  pass "the installed starlume --help opens the settings window"
  check "its window's class is starlume, the desktop entry's StartupWMClass (WM_CLASS: $(xprop -id "$WINDOW" WM_CLASS))" \
    grep -q '= "starlume", "starlume"$' <(xprop -id "$WINDOW" WM_CLASS)
  keys Escape
  check "Escape closes it; it ends with exit code 1" ended_with help 1
else
  fail "the installed starlume --help opens the settings window (its output: $(cat "$DIR/help.log"))"
fi

desktop=$root/usr/share/applications/starlume-settings.desktop
check "the desktop entry passes desktop-file-validate" desktop-file-validate "$desktop"
check "the desktop entry is named Starlume: Fireworks settings" grep -qx "Name=Starlume: Fireworks settings" "$desktop"
check "the desktop entry opens configuration mode" grep -qx "Exec=starlume /c" "$desktop"
check "the desktop entry shows the icon theme's starlume icon" grep -qx "Icon=starlume" "$desktop"
check "the desktop entry is the one of windows of class starlume" grep -qx "StartupWMClass=starlume" "$desktop"
finish
