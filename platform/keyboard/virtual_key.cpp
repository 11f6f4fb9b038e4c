/*
 * Chooses the Windows virtual-key code for a key from two facts: the character the layout prints
 * on it and its place as a HID usage. The tests run from the printed character to the place, and
 * the first that fits decides; the place is tried by ranges first, then in a table. Each input
 * gets some code, kVkUnmapped at the least.
 */
#include "virtual_key.h"

#include <utility>

namespace starlume {

namespace {

// Windows virtual-key codes beyond the few the runtime names.
constexpr UINT kVkPause = 0x13, kVkCapital = 0x14, kVkPrior = 0x21, kVkNext = 0x22, kVkEnd = 0x23, kVkHome = 0x24,
               kVkSnapshot = 0x2C, kVkInsert = 0x2D, kVkDelete = 0x2E, kVkLeftWin = 0x5B, kVkRightWin = 0x5C,
               kVkApps = 0x5D, kVkNumpad0 = 0x60, kVkMultiply = 0x6A, kVkAdd = 0x6B, kVkSubtract = 0x6D,
               kVkDecimal = 0x6E, kVkDivide = 0x6F, kVkF13 = 0x7C, kVkNumLock = 0x90, kVkScroll = 0x91,
               kVkOem1 = 0xBA, kVkOemPlus = 0xBB, kVkOemComma = 0xBC, kVkOemMinus = 0xBD, kVkOemPeriod = 0xBE,
               kVkOem2 = 0xBF, kVkOem3 = 0xC0, kVkOem4 = 0xDB, kVkOem5 = 0xDC, kVkOem6 = 0xDD, kVkOem7 = 0xDE,
               kVkOem102 = 0xE2;

// Keys other than letters, digits and function keys, by their place (US layout codes).
constexpr std::pair<unsigned, UINT> kKeysByPlace[] = {
    {kUsageReturn, VK_RETURN},        {kUsageKeypadEnter, VK_RETURN},
    {kUsageEscape, VK_ESCAPE},        {kUsageBackspace, VK_BACK},
    {kUsageTab, VK_TAB},              {kUsageSpace, VK_SPACE},
    {kUsageLeft, VK_LEFT},            {kUsageUp, VK_UP},
    {kUsageRight, VK_RIGHT},          {kUsageDown, VK_DOWN},
    {kUsageLeftShift, VK_SHIFT},      {kUsageRightShift, VK_SHIFT},
    {kUsageLeftControl, VK_CONTROL},  {kUsageRightControl, VK_CONTROL},
    {kUsageLeftAlt, VK_MENU},         {kUsageRightAlt, VK_MENU},
    {kUsageModeSwitch, VK_MENU},      {kUsageLeftGui, kVkLeftWin},
    {kUsageRightGui, kVkRightWin},    {kUsageApplication, kVkApps},
    {kUsageInsert, kVkInsert},        {kUsageDelete, kVkDelete},
    {kUsageHome, kVkHome},            {kUsageEnd, kVkEnd},
    {kUsagePageUp, kVkPrior},         {kUsagePageDown, kVkNext},
    {kUsageCapsLock, kVkCapital},     {kUsageNumLock, kVkNumLock},
    {kUsageScrollLock, kVkScroll},    {kUsagePause, kVkPause},
    {kUsagePrintScreen, kVkSnapshot}, {kUsageKeypad0, kVkNumpad0},
    {kUsageKeypadMultiply, kVkMultiply}, {kUsageKeypadPlus, kVkAdd},
    {kUsageKeypadMinus, kVkSubtract}, {kUsageKeypadPeriod, kVkDecimal},
    {kUsageKeypadDivide, kVkDivide},  {kUsageSemicolon, kVkOem1},
    {kUsageEquals, kVkOemPlus},       {kUsageComma, kVkOemComma},
    {kUsageMinus, kVkOemMinus},       {kUsagePeriod, kVkOemPeriod},
    {kUsageSlash, kVkOem2},           {kUsageGrave, kVkOem3},
    {kUsageLeftBracket, kVkOem4},     {kUsageBackslash, kVkOem5},
    {kUsageNonUsHash, kVkOem5},       {kUsageRightBracket, kVkOem6},
    {kUsageApostrophe, kVkOem7},      {kUsageNonUsBackslash, kVkOem102},
};

}  // namespace

// The order matters where print and place disagree: on a French layout the key at Q's place prints
// a, so ('a', 20) gives 'A', not 'Q'.
UINT VirtualKeyOf(char32_t printed, unsigned usage) {
    if (printed >= 'a' && printed <= 'z') return 'A' + (printed - 'a');
    if (printed >= 'A' && printed <= 'Z') return printed;
    // A printed digit wins over a keypad place as well, so the keypad codes come out only when
    // `printed` is no digit or letter.
    if (printed >= '0' && printed <= '9') return printed;
    if (usage >= kUsageA && usage <= kUsageZ) return 'A' + (usage - kUsageA);
    if (usage >= kUsage1 && usage <= kUsage9) return '1' + (usage - kUsage1);
    // HID puts 0 after 9 while ASCII puts it before 1, so the offset above cannot cover it.
    if (usage == kUsage0) return '0';
    if (usage >= kUsageF1 && usage <= kUsageF12) return VK_F1 + (usage - kUsageF1);
    if (usage >= kUsageF13 && usage <= kUsageF24) return kVkF13 + (usage - kUsageF13);
    // Keypad 5 is usage 93: 0x60 + 1 + (93 - 89) = 0x65. Keypad 0 follows 9 on HID and so is in
    // the table.
    if (usage >= kUsageKeypad1 && usage <= kUsageKeypad9) return kVkNumpad0 + 1 + (usage - kUsageKeypad1);
    // Left and right Shift, Control and Alt share one code here, so the side is lost.
    for (auto [place, virtualKey] : kKeysByPlace)
        if (place == usage) return virtualKey;
    return kVkUnmapped;
}

}  // namespace starlume
