#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite: the unit tests, the
# end-to-end tests of the Linux program under Xvfb, and the Windows build's tests under Wine.
source "$(dirname "$0")/lib.sh"
install_missing "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
build
ctest --test-dir "$BUILD_DIR" --output-on-failure -j2
for test in "$STARLUME_ROOT"/tests/e2e/*_test.sh; do
    echo "== $(basename "$test")"
    bash "$test" "$BUILD_DIR"
done
