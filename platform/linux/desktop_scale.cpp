/*
 * Works out the dialogs' scale in two layers: X11DesktopScale gathers the raw settings from the
 * environment and the X server, and DesktopScale decides from their text alone, without touching
 * either. A setting that does not parse or is out of range falls through to the next.
 */
#include "desktop_scale.h"

#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "runtime/gdi/font.h"

namespace starlume {

namespace {

constexpr double kBaseDpi = 96;

std::string_view Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The whole text as one number, or nothing.
template <typename Number>
std::optional<Number> NumberOf(std::string_view text) {
    text = Trimmed(text);
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so `end` must be the text's end: 2x
    // is refused, not read as 2.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

int DesktopScale(std::optional<std::string_view> gdkScale, std::optional<std::string_view> xftDpi) {
    if (gdkScale)
        if (const std::optional<int> scale = NumberOf<int>(*gdkScale); scale && *scale >= 1 && *scale <= kMaxFontScale)
            return *scale;
    // from_chars also reads inf and nan, hence isfinite; clamping before the cast keeps a huge dpi
    // within int.
    if (xftDpi)
        if (const std::optional<double> dpi = NumberOf<double>(*xftDpi); dpi && std::isfinite(*dpi) && *dpi > 0)
            return static_cast<int>(std::clamp(std::floor(*dpi / kBaseDpi + 0.5), 1.0, double{kMaxFontScale}));
    return 1;
}

std::optional<std::string> XftDpiIn(std::string_view resources) {
    XrmInitialize();
    const std::string text(resources);
    XrmDatabase database = XrmGetStringDatabase(text.c_str());
    if (!database) return std::nullopt;
    char* type = nullptr;
    XrmValue value{};
    std::optional<std::string> dpi;
    // The value points into the database, so it is copied before XrmDestroyDatabase.
    if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr)
        dpi = std::string(value.addr, strnlen(value.addr, value.size));
    XrmDestroyDatabase(database);
    return dpi;
}

int X11DesktopScale() {
    const char* gdkScale = std::getenv("GDK_SCALE");
    std::optional<std::string> xftDpi;
    if (Display* display = XOpenDisplay(nullptr)) {
        // The resource string belongs to the display, so it is read before XCloseDisplay.
        if (const char* resources = XResourceManagerString(display)) xftDpi = XftDpiIn(resources);
        XCloseDisplay(display);
    }
    return DesktopScale(gdkScale ? std::optional<std::string_view>(gdkScale) : std::nullopt, xftDpi);
}

}  // namespace starlume
