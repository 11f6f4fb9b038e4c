# Shared by the setup scripts: installing what is missing, and building.
set -euo pipefail

STARLUME_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${STARLUME_BUILD_DIR:-$STARLUME_ROOT/build}

# libclang-rt-dev: FuzzedDataProvider.h, which the fuzz targets' seed replays (fuzz/) include.
# fonts-liberation2, fonts-wine: the dialogs' fonts, which the unit tests draw with.
BUILD_PACKAGES=(g++ cmake ninja-build pkg-config libwayland-dev libxkbcommon-dev libwayland-bin wayland-protocols binutils-mingw-w64-x86-64 libsdl2-dev libpng-dev libgif-dev libgtest-dev libbenchmark-dev libsdl2-ttf-dev libfontconfig-dev libx11-dev libxrandr-dev libasound2-dev fonts-liberation2 fonts-wine
                libclang-rt-dev)
# dpkg-shlibdeps, which finds the Debian package's library dependencies (scripts/package.sh).
PACKAGE_PACKAGES=(dpkg-dev)
TEST_PACKAGES=(xvfb xdotool openbox x11-utils x11-xserver-utils imagemagick sox libxfixes-dev g++-mingw-w64-x86-64-win32 wine wine64
               "${PACKAGE_PACKAGES[@]}" desktop-file-utils man-db libxml2-utils xscreensaver-data xscreensaver
               sway grim swayidle wayland-utils jq)
# The Wayland saver test's desktop background and the other window it maps.
TEST_PACKAGES+=(swaybg weston)
# The saver on GNOME's compositor, headless, and the remote desktop keyboard the test drives it with.
TEST_PACKAGES+=(mutter dbus-daemon python3-dbus)
# The saver as an X client on sway, through the X server sway starts.
TEST_PACKAGES+=(xwayland)
# The peers of the X11 benchmarks, pyro and fireworkx (bench/x11_cpu_bench.sh, bench/x11_frame_cost_bench.sh).
TEST_PACKAGES+=(xscreensaver-data-extra)
# The headless benchmark's instruction count (bench/headless_frame_bench.sh).
TEST_PACKAGES+=(valgrind)
# pgrep: the program that a run's timeout started, for signals sent to it alone.
TEST_PACKAGES+=(procps)
# The sanitizers' run-time libraries for g++ (scripts/test.sh --sanitize).
SANITIZE_PACKAGES=(libasan8 libubsan1 libtsan2)
# clang (scripts/fuzz.sh), whose libFuzzer and sanitizers come with libclang-rt-dev, a build package.
FUZZ_PACKAGES=(clang)

# Installs the Debian packages that are not installed yet.
install_missing() {
    local missing=()
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# configure DIR [CMAKE_OPTION...]: DIR set up for a RelWithDebInfo build of the Linux programs.
configure() {
    local dir=$1
    shift
    cmake -S "$STARLUME_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
}

build() {
    configure "$BUILD_DIR" && cmake --build "$BUILD_DIR" "$@"
}
