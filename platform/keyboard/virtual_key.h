// The Windows virtual key of a key on the real keyboard, one rule for every backend: letters and
// digits by what the layout prints on them, as Windows does; other keys by their place, told as a
// USB HID keyboard usage (the codes SDL's scancodes are; evdev_keys.h gives them for Linux's
// evdev codes, which Wayland and X send).
#pragma once

#include <cstdint>

#include "runtime/winapi_types.h"

namespace starlume {

// USB HID keyboard usages the rule names.
enum KeyUsage : uint16_t {
    kUsageA = 4, kUsageZ = 29, kUsage1 = 30, kUsage9 = 38, kUsage0 = 39,
    kUsageReturn = 40, kUsageEscape = 41, kUsageBackspace = 42, kUsageTab = 43, kUsageSpace = 44,
    kUsageMinus = 45, kUsageEquals = 46, kUsageLeftBracket = 47, kUsageRightBracket = 48,
    kUsageBackslash = 49, kUsageNonUsHash = 50, kUsageSemicolon = 51, kUsageApostrophe = 52,
    kUsageGrave = 53, kUsageComma = 54, kUsagePeriod = 55, kUsageSlash = 56, kUsageCapsLock = 57,
    kUsageF1 = 58, kUsageF12 = 69, kUsagePrintScreen = 70, kUsageScrollLock = 71, kUsagePause = 72,
    kUsageInsert = 73, kUsageHome = 74, kUsagePageUp = 75, kUsageDelete = 76, kUsageEnd = 77,
    kUsagePageDown = 78, kUsageRight = 79, kUsageLeft = 80, kUsageDown = 81, kUsageUp = 82,
    kUsageNumLock = 83, kUsageKeypadDivide = 84, kUsageKeypadMultiply = 85, kUsageKeypadMinus = 86,
    kUsageKeypadPlus = 87, kUsageKeypadEnter = 88, kUsageKeypad1 = 89, kUsageKeypad9 = 97,
    kUsageKeypad0 = 98, kUsageKeypadPeriod = 99, kUsageNonUsBackslash = 100, kUsageApplication = 101,
    kUsageF13 = 104, kUsageF24 = 115,
    kUsageLeftControl = 224, kUsageLeftShift = 225, kUsageLeftAlt = 226, kUsageLeftGui = 227,
    kUsageRightControl = 228, kUsageRightShift = 229, kUsageRightAlt = 230, kUsageRightGui = 231,
    // Beyond the HID page: the mode-switch key, under the number SDL gives it.
    kUsageModeSwitch = 257,
};

// Any key must reach the saver, so a key without a Windows code still gets one.
constexpr UINT kVkUnmapped = 0xFF;

// `printed`: the character the layout prints on the key, unshifted (0 when none); `usage`: its
// place. A key of a non-Latin layout, whose letters are not Latin, gets the letter of its place.
UINT VirtualKeyOf(char32_t printed, unsigned usage);

}  // namespace starlume
