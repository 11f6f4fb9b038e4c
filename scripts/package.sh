#!/usr/bin/env bash
# Installs what is missing, builds Starlume and writes its Debian package into out/
# (out/starlume_VERSION_ARCH.deb); `sudo dpkg -i` it, or `sudo apt install ./out/starlume_*.deb`
# to get its dependencies too.
source "$(dirname "$0")/lib.sh"
[[ $# -eq 0 ]] || { echo "usage: $0" >&2; exit 2; }
install_missing "${BUILD_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}"
build
mkdir -p "$STARLUME_ROOT/out"
# CPack's scratch folder goes into the build folder, the package alone into out/.
rm -f "$BUILD_DIR"/package/starlume_*.deb
cpack --config "$BUILD_DIR/CPackConfig.cmake" -G DEB -B "$BUILD_DIR/package" >/dev/null
package=$(find "$BUILD_DIR/package" -maxdepth 1 -name 'starlume_*.deb' -print -quit)
[[ -n $package ]] || { echo "$0: cpack wrote no package into $BUILD_DIR/package" >&2; exit 1; }
mv -f "$package" "$STARLUME_ROOT/out/"
echo "$STARLUME_ROOT/out/$(basename "$package")"
