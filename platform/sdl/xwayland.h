// Whether the X server is Xwayland, the X server of a Wayland desktop. There the pointer position
// X reports goes stale while the pointer is over the desktop's own (Wayland) windows: X learns
// where it is only once the compositor gives one of Xwayland's windows the pointer.
#pragma once

namespace starlume {

// For the X server that DISPLAY names: the XWAYLAND extension (Xwayland 23.1 and later announce
// themselves by it), else outputs named XWAYLAND0, XWAYLAND1, ..., the names Xwayland gives its
// outputs where it has no such extension. False when no X server can be reached.
bool XServerIsXwayland();

}  // namespace starlume
