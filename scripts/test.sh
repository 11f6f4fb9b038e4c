#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite: the unit tests, the
# end-to-end tests of the Linux programs under Xvfb, and the Windows build's tests under Wine.
source "$(dirname "$0")/lib.sh"
install_missing "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
build
ctest --test-dir "$BUILD_DIR" --output-on-failure -j2

WIN_BUILD_DIR=${STARLUME_WIN_BUILD_DIR:-$STARLUME_ROOT/build-win}
cmake -S "$STARLUME_ROOT" -B "$WIN_BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$STARLUME_ROOT/cmake/mingw-w64.cmake" -DSTARLUME_LINUX_BUILD="$BUILD_DIR" >/dev/null
cmake --build "$WIN_BUILD_DIR"
ctest --test-dir "$WIN_BUILD_DIR" --output-on-failure
