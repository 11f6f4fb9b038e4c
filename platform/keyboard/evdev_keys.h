// The place of a key that Linux's input layer numbers (evdev codes, what Wayland's wl_keyboard
// sends; X's keycodes are these plus 8), as the USB HID usage virtual_key.h takes.
#pragma once

#include <cstdint>

namespace starlume {

// 0 for a code with no HID usage the keyboard rule knows.
unsigned UsageOfEvdevCode(uint32_t code);

}  // namespace starlume
