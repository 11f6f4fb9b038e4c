/*
 * Words the failure from environment variables alone, without trying a display itself; an unset
 * variable and an empty one count the same.
 */
#include "display_failure.h"

#include <cstdlib>

namespace starlume {

namespace {

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

std::string DisplayFailure(DisplayKind kind) {
    const std::string x11 = Variable("DISPLAY");
    if (kind == DisplayKind::X11) return x11.empty() ? "no display: DISPLAY is not set" : "cannot open the display " + x11;
    const std::string driver = Variable("SDL_VIDEODRIVER");
    if (!driver.empty()) return "cannot open a display with SDL_VIDEODRIVER=" + driver;
    const std::string wayland = Variable("WAYLAND_DISPLAY");
    if (wayland.empty() && x11.empty()) return "no display: neither WAYLAND_DISPLAY nor DISPLAY is set";
    // Exactly one of the two is empty here, so joining them yields the other: no Wayland name and
    // ":0" give "cannot open the display :0".
    if (wayland.empty() || x11.empty()) return "cannot open the display " + wayland + x11;
    return "cannot open the display " + wayland + " or " + x11;
}

}  // namespace starlume
