#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite: the unit tests, the
# end-to-end tests of the Linux programs under Xvfb, and the Windows build's tests under Wine. The
# Windows build and its tests run even when the Linux ones failed; one line for each at the end,
# and exit code 1 when either failed.
#   scripts/test.sh --sanitize
# instead builds the Linux programs and tests with AddressSanitizer and UndefinedBehaviorSanitizer
# in build-sanitize and runs their unit and end-to-end tests, then builds the tests with
# ThreadSanitizer in build-tsan and runs the sound tests, whose devices play on threads of their own.
source "$(dirname "$0")/lib.sh"

if [[ $# -eq 1 && $1 == --sanitize ]]; then
  install_missing "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${SANITIZE_PACKAGES[@]}"
  ADDRESS_BUILD_DIR=${STARLUME_SANITIZE_BUILD_DIR:-$STARLUME_ROOT/build-sanitize}
  THREAD_BUILD_DIR=${STARLUME_TSAN_BUILD_DIR:-$STARLUME_ROOT/build-tsan}
  configure "$ADDRESS_BUILD_DIR" -DSTARLUME_SANITIZE=address,undefined
  cmake --build "$ADDRESS_BUILD_DIR"
  configure "$THREAD_BUILD_DIR" -DSTARLUME_SANITIZE=thread
  cmake --build "$THREAD_BUILD_DIR" --target starlume_tests
  # Both runs, whatever the first one finds.
  address=0 thread=0
  ctest --test-dir "$ADDRESS_BUILD_DIR" --output-on-failure -j2 || address=$?
  ctest --test-dir "$THREAD_BUILD_DIR" --output-on-failure -j2 -R '^(SoundTest|SdlSound)' || thread=$?
  echo "AddressSanitizer and UndefinedBehaviorSanitizer: $( ((address)) && echo FAILED || echo passed)"
  echo "ThreadSanitizer (sound tests): $( ((thread)) && echo FAILED || echo passed)"
  exit $((address || thread))
fi
[[ $# -eq 0 ]] || { echo "usage: $0 [--sanitize]" >&2; exit 2; }

install_missing "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
# Both builds and their tests, whatever the first finds.
linux=0 windows=0
build && ctest --test-dir "$BUILD_DIR" --output-on-failure -j2 || linux=1

WIN_BUILD_DIR=${STARLUME_WIN_BUILD_DIR:-$STARLUME_ROOT/build-win}
cmake -S "$STARLUME_ROOT" -B "$WIN_BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$STARLUME_ROOT/cmake/mingw-w64.cmake" -DSTARLUME_LINUX_BUILD="$BUILD_DIR" >/dev/null &&
  cmake --build "$WIN_BUILD_DIR" &&
  ctest --test-dir "$WIN_BUILD_DIR" --output-on-failure || windows=1
echo "Linux build and tests: $( ((linux)) && echo FAILED || echo passed)"
echo "Windows build and tests under Wine: $( ((windows)) && echo FAILED || echo passed)"
exit $((linux || windows))
