// The one line the Linux programs give when they cannot open a display: the display that the
// environment names and that could not be opened, or that it names none.
#pragma once

#include <string>

namespace starlume {

enum class DisplayKind {
    Any,  // through SDL's choice: SDL_VIDEODRIVER when set, else Wayland's or X's display
    X11,  // an X display only: DISPLAY
};

// "no display: neither WAYLAND_DISPLAY nor DISPLAY is set", "cannot open the display :1", ...
std::string DisplayFailure(DisplayKind kind);

}  // namespace starlume
