#!/usr/bin/env bash
# Installs what is missing, builds Starlume, and shows the fireworks: full-screen on this desktop
# when there is one (move the mouse or press a key to end it), otherwise rendered to an animation.
source "$(dirname "$0")/lib.sh"
install_missing "${BUILD_PACKAGES[@]}"
build --target starlume starlume-render

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec "$BUILD_DIR/starlume" /s
fi
mkdir -p "$STARLUME_ROOT/out"
"$BUILD_DIR/starlume-render" --width 640 --height 360 --frames 400 --gif-every 2 \
    --gif "$STARLUME_ROOT/out/fireworks.gif" --png "$STARLUME_ROOT/out/fireworks.png"
echo "No display here: the fireworks are in $STARLUME_ROOT/out/fireworks.gif (last frame: out/fireworks.png)"
