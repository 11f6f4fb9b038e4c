// The whole-number scale the dialogs are drawn at on the X11 desktop, from the desktop's own
// settings (physical sizes that monitors report are too often wrong to go by):
//  1. GDK_SCALE, the desktop's integer scale, when it is a whole number from 1 to kMaxFontScale;
//  2. else Xft.dpi from the X server's resource database (what `xrdb -query` shows) divided by
//     96 and rounded to the nearest step, a half going up (144 dpi is 2, 143 is 1), at most
//     kMaxFontScale; a value that is not a positive number counts as absent;
//  3. else 1.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace starlume {

// The rule above; each setting absent (nullopt) or as its text reads.
int DesktopScale(std::optional<std::string_view> gdkScale, std::optional<std::string_view> xftDpi);

// Xft.dpi's value in a resource database's text (the RESOURCE_MANAGER property of the root
// window), through Xlib's resource manager; nullopt when the text names none.
std::optional<std::string> XftDpiIn(std::string_view resources);

// The rule for the X server that DISPLAY names: 1 when none can be reached.
int X11DesktopScale();

}  // namespace starlume
