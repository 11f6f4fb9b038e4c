#!/usr/bin/env bash
# starlume-render as a person uses it: outputs, repeatability, and one clear message per error.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 BUILD_DIR" >&2; exit 2; }
BUILD_DIR=$(cd "$1" && pwd)
source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"
render="$BUILD_DIR/starlume-render"
[ -x "$render" ] || fatal "$render is missing: build the starlume-render target first"
work=$(mktemp -d)
at_exit rm -rf "$work"

printf '[Screen saver.Fireworks]\nNumRockets=3\nSmokeGrey=1\n' > "$work/settings.ini"
args=(--width 320 --height 240 --frames 300 --seed 99 --settings "$work/settings.ini")
"$render" "${args[@]}" --png "$work/a.png" --gif "$work/a.gif" --trace "$work/a.trace" ||
    fatal "starlume-render ${args[*]} with a PNG, a GIF and a trace failed"
"$render" "${args[@]}" --png "$work/b.png" --trace "$work/b.trace" ||
    fatal "starlume-render ${args[*]} with a PNG and a trace failed"
check "writes a PNG" test "$(head -c 8 "$work/a.png" | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a
check "writes a GIF" test "$(head -c 6 "$work/a.gif")" = GIF89a
check "same arguments give the same trace" cmp -s "$work/a.trace" "$work/b.trace"
check "same arguments give the same pixels" cmp -s "$work/a.png" "$work/b.png"
check "the trace starts with the creation" test "$(head -n 1 "$work/a.trace")" = create
check "the trace has every frame" grep -qx "frame 300" "$work/a.trace"
check "outputs leave no temporaries" test -z "$(find "$work" -name '.*.tmp')"
printf mine > "$work/c.png.tmp"
# The frames the renderer steps are no wait for input, however long the render: 66 s of virtual time here.
long_render() {
    "$render" --width 64 --height 48 --frames 1200 --png "$work/long.png" 2>"$work/long.err" ||
        { cat "$work/long.err" >&2; return 1; }
}
check "renders longer than the machine waits for input" long_render
check "renders beside a file named like its temporary" "$render" --frames 2 --png "$work/c.png"
check "a file named like a temporary is not touched" test "$(cat "$work/c.png.tmp")" = mine
ln -s settings.ini "$work/settings-link.ini"
check "renders with a settings file" \
    "$render" --width 64 --height 64 --frames 20 --seed 5 --settings "$work/settings.ini" --trace "$work/direct.trace"
check "renders with a settings file through a link" \
    "$render" --width 64 --height 64 --frames 20 --seed 5 --settings "$work/settings-link.ini" --trace "$work/link.trace"
check "settings are read through a link" cmp -s "$work/direct.trace" "$work/link.trace"

# A settings file of junk still renders, with the defaults for what it does not say.
head -c 2000 /dev/urandom > "$work/junk.ini"
check "junk settings still render" "$render" --width 64 --height 64 --frames 20 --settings "$work/junk.ini"

# A bad command line ends with status 2 and may show the usage; any other failure with status 1 and
# one line. FILE_LIMIT, when set, is the render's file size limit in kB.
usage_lines=$("$render" --help | wc -l)
expect_error() {  # expect_error NAME STATUS EXPECTED-TEXT ARGS...
    local name=$1 expected=$2 text=$3
    shift 3
    local out status=0 lines
    out=$( (if [ -n "${FILE_LIMIT:-}" ]; then ulimit -f "$FILE_LIMIT"; fi
            exec timeout 60 "$render" "$@") 2>&1 >/dev/null) || status=$?
    lines=$(printf '%s\n' "$out" | wc -l)
    if [ "$status" -eq "$expected" ] && { [ "$lines" -eq 1 ] || { [ "$status" -eq 2 ] && [ "$lines" -le $((usage_lines + 1)) ]; }; } &&
        grep -q -- "$text" <<<"$out"; then
        pass "$name"
    else
        fail "$name (exit $status: $out)"
    fi
}
expect_error "bad size" 2 "--width takes a whole number" --width 0
expect_error "size not a number" 2 "--height takes a whole number" --height 12x
expect_error "unknown option" 2 "unknown option --colour" --colour red
for option in --png --gif --trace --settings; do
    expect_error "empty $option" 2 "$option needs a file name" --frames 2 "$option" ''
done
expect_error "unreadable settings" 1 "cannot read settings file $work/missing.ini: No such file" \
    --settings "$work/missing.ini"
# Settings are read from a regular file only; a FIFO is never opened, so it cannot hold the render.
mkfifo "$work/fifo.ini"
ln -s fifo.ini "$work/fifo-link.ini"
mkdir "$work/folder.ini"
for settings in "$work/fifo.ini" "$work/fifo-link.ini" "$work/folder.ini" /dev/null; do
    expect_error "settings $settings refused" 1 "cannot read settings file $settings: not a regular file" \
        --frames 2 --settings "$settings"
done
expect_error "unwritable PNG" 1 "$work/none/x.png" --frames 2 --png "$work/none/x.png"
expect_error "unwritable trace" 1 "$work/none/x.trace" --frames 2 --trace "$work/none/x.trace"
expect_error "unwritable GIF" 1 "$work/none/x.gif" --frames 2 --gif "$work/none/x.gif"
check "failed renders leave no files" test ! -e "$work/none"

# Every output is written or none is: whichever fails, at the start or partway, the others' files
# keep what they held and no temporary stays.
mkdir "$work/out" "$work/out/folder.gif"
printf old > "$work/out/kept"
out_as_it_was() { [ "$(ls -A "$work/out" | tr '\n' ' ')" = "folder.gif kept " ] && printf old | cmp -s - "$work/out/kept"; }
small=(--width 320 --height 240 --frames 300 --seed 99)
for outputs in "--trace --png $work/none/x.png" "--gif --png $work/none/x.png" "--png --gif $work/none/x.gif" \
    "--png --trace $work/none/x.trace" "--trace --gif $work/out/folder.gif" "--gif --trace $work/out/./kept"; do
    read -r good bad bad_file <<<"$outputs"
    expect_error "$good given with a bad $bad" 1 "$bad_file" "${small[@]}" "$good" "$work/out/kept" "$bad" "$bad_file"
    check "$good given with a bad $bad: nothing written" out_as_it_was
done
# The trace outgrows the limit partway through the render; the PNG alone would fit.
FILE_LIMIT=1024 expect_error "trace over the file size limit" 1 "$work/out/big.trace: cannot write: File too large" \
    "${small[@]}" --png "$work/out/kept" --trace "$work/out/big.trace"
check "trace over the file size limit: nothing written" out_as_it_was

# The profile folder of a render goes in TMPDIR: when it cannot be made, that is reported.
for tmpdir in "$work/missing" "$work/settings.ini"; do
    TMPDIR=$tmpdir expect_error "TMPDIR $tmpdir" 1 "TMPDIR" --frames 2 --trace "$work/out/kept" --png "$work/out/p.png"
    check "TMPDIR $tmpdir: nothing written" out_as_it_was
done

# A signal stops a render between frames: its temporaries and its profile folder go, and it ends
# by that signal. (env undoes the SIGINT that bash ignores in background jobs.)
trace_begun() {  # trace_begun FOLDER: waits until a render has written part of its trace there
    for _ in $(seq 1200); do
        [ -n "$(find "$1" -name '.*.trace.*.tmp' -size +0)" ] && return 0
        sleep 0.05
    done
    return 1
}
mkdir "$work/stopped" "$work/stopped-tmp"
for signal in TERM INT HUP; do
    TMPDIR="$work/stopped-tmp" env --default-signal=INT "$render" --width 320 --height 240 --frames 100000000 \
        --png "$work/stopped/x.png" --gif "$work/stopped/x.gif" --trace "$work/stopped/x.trace" 2>"$work/stopped.err" &
    pid=$!
    begun=no
    trace_begun "$work/stopped" && begun=yes
    kill -"$signal" "$pid"
    status=0
    wait "$pid" 2>/dev/null || status=$?  # bash's own report of the signal is not wanted here
    check "SIG$signal mid-render ends the render by the signal" \
        test "$begun $status" = "yes $((128 + $(kill -l "$signal")))"
    check "SIG$signal mid-render says so" grep -q "stopped by signal" "$work/stopped.err"
    check "SIG$signal mid-render leaves no temporaries" test -z "$(find "$work/stopped" "$work/stopped-tmp" -mindepth 1)"
done

# --- Dialogs: the program's own dialogs driven by scripted keys, pictured as a PNG ---
"$render" --dialog 2003 --keys "Tab Tab Tab 4 9 Return" --png "$work/refused.png"
check "a dialog with a refused entry renders a 640x480 picture" test "$(identify -format %wx%h "$work/refused.png")" = 640x480
"$render" --dialog 2003 --scale 2 --png "$work/settings-2.png"
check "at --scale 2 the dialog's screen is 1280x960" test "$(identify -format %wx%h "$work/settings-2.png")" = 1280x960
"$render" --dialog 2003 --png "$work/settings.png"
check "the refused entry's Error box is on the picture" test "$(compare -metric AE "$work/settings.png" "$work/refused.png" null: 2>&1)" -gt 1000
# --crop keeps the dialog's own pixels: the full picture's non-black box, less at most the frame's
# one-pixel black outline at each side, cut out of the full picture.
"$render" --dialog 2003 --keys "Tab Tab Tab 4 9 Return" --crop --png "$work/refused-crop.png"
read -r crop_w crop_h <<<"$(identify -format '%w %h' "$work/refused-crop.png")"
IFS='x+' read -r box_w box_h box_x box_y <<<"$(convert "$work/refused.png" -format %@ info:)"
outline=$(((crop_w - box_w) / 2))
check "--crop keeps the dialog and its box, with no black margin (${crop_w}x${crop_h} for content ${box_w}x${box_h})" \
    test "$outline" -ge 0 -a "$outline" -le 1 -a $((crop_h - box_h)) -eq $((2 * outline)) -a "$crop_w" -lt 640
check "--crop's pixels are the full picture's" test "$(compare -metric AE "$work/refused-crop.png" \
    "$work/refused.png[${crop_w}x${crop_h}+$((box_x - outline))+$((box_y - outline))]" null: 2>&1)" = 0
# A dialog run reads the files it is given and writes only copies of its own: the settings file and
# the control.ini beside it keep their bytes and times whatever the script stores.
mkdir "$work/mine"
printf '[Screen saver.Fireworks]\nNumRockets=3\nSound=1\n' > "$work/mine/settings.ini"
printf '[ScreenSaver]\nPassword=STORED\n' > "$work/mine/control.ini"
touch -d '2001-02-03 04:05:06' "$work/mine/settings.ini" "$work/mine/control.ini"
cp -p "$work/mine/settings.ini" "$work/settings.ini.was"
cp -p "$work/mine/control.ini" "$work/control.ini.was"
as_it_was() {  # as_it_was FILE KEPT: FILE has KEPT's bytes and modification time
    cmp -s "$1" "$2" && [ "$(stat -c %Y "$1")" = "$(stat -c %Y "$2")" ]
}
mine=(--dialog 2003 --settings "$work/mine/settings.ini")
"$render" "${mine[@]}" --png "$work/mine-settings.png"
check "the dialog shows the values of the settings file it is given" \
    test "$(compare -metric AE "$work/mine-settings.png" "$work/settings.png" null: 2>&1)" -gt 0
"$render" "${mine[@]}" --keys "Tab Tab Tab 1 0 0 Return" --png "$work/mine-ok.png"
check "OK with a changed entry leaves the settings file as it was" as_it_was "$work/mine/settings.ini" "$work/settings.ini.was"
"$render" --dialog 2000 --png "$work/password-new.png"
"$render" --dialog 2000 --settings "$work/mine/settings.ini" --png "$work/password-change.png"
check "the Change Password dialog reads the password kept beside the settings file" \
    test "$(compare -metric AE "$work/password-new.png" "$work/password-change.png" null: 2>&1)" -gt 0
"$render" --dialog 2000 --settings "$work/mine/settings.ini" --keys "Tab Tab a Tab a Return" --png "$work/password-set.png"
check "a new password set in a script leaves control.ini as it was" as_it_was "$work/mine/control.ini" "$work/control.ini.was"
check "nothing else is written beside the given files" test "$(ls -A "$work/mine" | tr '\n' ' ')" = "control.ini settings.ini "

# Help asked for in a script is told on stdout and never opened: no page is written for the
# desktop's browser and no opener starts (a recording one stands first on PATH).
mkdir -p "$work/help/home" "$work/help/cache" "$work/help/bin"
printf '#!/bin/sh\necho "$@" >> "%s"\n' "$work/help/opener-calls" > "$work/help/bin/xdg-open"
chmod +x "$work/help/bin/xdg-open"
# F1 reaches the settings dialog through the program's hook; each dialog's Help button too.
for case in "2003 F1 starlume.hlp 1304" "2003 Tab Tab Tab Tab Tab Tab Tab Tab Tab space starlume.hlp 1304" \
    "2000 Tab Tab space control.hlp 9000"; do
    read -r -a words <<<"$case"
    dialog=${words[0]} context=${words[-1]} file=${words[-2]}
    keys="${words[*]:1:${#words[@]}-3}"
    said=$(HOME="$work/help/home" XDG_CACHE_HOME="$work/help/cache" PATH="$work/help/bin:$PATH" \
        "$render" --dialog "$dialog" --keys "$keys" --png "$work/help.png" 2>&1) || said="exit $?: $said"
    check "dialog $dialog, keys \"$keys\": the request is told on stdout ($said)" test "$said" = "help $file $context"
    check "dialog $dialog, keys \"$keys\": nothing is written in HOME or XDG_CACHE_HOME" \
        test -z "$(find "$work/help/home" "$work/help/cache" -mindepth 1)"
    sleep 0.2  # an opener, if one was started, has written its line by now
    check "dialog $dialog, keys \"$keys\": no opener is started" test ! -e "$work/help/opener-calls"
done

# With stdout closed the request cannot be told: that is a failure, and the picture is not written.
status=0
"$render" --dialog 2003 --keys F1 --png "$work/untold.png" >&- 2>"$work/untold.err" || status=$?
check "F1 with stdout closed ends with exit code 1 (exit $status: $(cat "$work/untold.err"))" \
    test "$status" = 1 -a "$(wc -l <"$work/untold.err")" = 1
check "F1 with stdout closed writes no picture" test ! -e "$work/untold.png"

# Without a font the dialogs would show no text: the render says so and writes no picture. No
# font: fontconfig knows none, and no data folder holds the bitmap dialog font.
echo '<fontconfig></fontconfig>' > "$work/no-fonts.conf"
for dialog in 2003 2000; do
    FONTCONFIG_FILE="$work/no-fonts.conf" XDG_DATA_DIRS="$work/no-data" expect_error "dialog $dialog without a font" 1 "the dialog cannot be drawn: no font" \
        --dialog "$dialog" --png "$work/no-font.png"
done
check "without a font no picture is written" test ! -e "$work/no-font.png"
expect_error "no such dialog" 2 "--dialog takes 2000, 2001, 2002 or 2003" --dialog 9 --png "$work/x.png"
expect_error "a dialog needs a PNG" 2 "--dialog needs --png" --dialog 2003
expect_error "a dialog has no trace" 2 "with --png only" --dialog 2003 --png "$work/x.png" --trace "$work/x.trace"
expect_error "keys need a dialog" 2 "--keys drives a dialog" --keys Tab --png "$work/x.png"
expect_error "an unknown key" 2 'unknown key "Tabb"' --dialog 2000 --keys "Tab Tabb" --png "$work/x.png"
expect_error "a click without its point" 2 "cannot read the click" --dialog 2000 --keys "click:12" --png "$work/x.png"
expect_error "a crop needs a dialog" 2 "--crop drives a dialog" --crop --png "$work/x.png"
expect_error "a scale needs a dialog" 2 "--scale drives a dialog" --scale 2 --png "$work/x.png"
expect_error "a scale out of range" 2 "--scale takes a whole number from 1 to 8" --dialog 2003 --scale 9 --png "$work/x.png"
expect_error "a scaled screen too large" 2 "a screen of 12000x9000 is too large" --dialog 2003 --scale 3 --width 4000 --height 3000 --png "$work/x.png"
check "refused dialog runs leave no picture" test ! -e "$work/x.png"

finish
