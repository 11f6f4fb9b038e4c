/*
 * Turns an evdev key code into a HID usage, the form in which VirtualKeyOf takes a key's place.
 * Runs of keys that both numberings keep in the same order are computed by their offset; the rest
 * are looked up in one constant table. No state is kept, so a call depends on its argument alone.
 */
#include "evdev_keys.h"

#include <linux/input-event-codes.h>

#include <utility>

#include "virtual_key.h"

namespace starlume {

namespace {

// The letters lie in keyboard rows on evdev and in the alphabet's order on HID.
constexpr std::pair<uint32_t, unsigned> kUsages[] = {
    {KEY_A, kUsageA},          {KEY_B, kUsageA + 1},      {KEY_C, kUsageA + 2},      {KEY_D, kUsageA + 3},
    {KEY_E, kUsageA + 4},      {KEY_F, kUsageA + 5},      {KEY_G, kUsageA + 6},      {KEY_H, kUsageA + 7},
    {KEY_I, kUsageA + 8},      {KEY_J, kUsageA + 9},      {KEY_K, kUsageA + 10},     {KEY_L, kUsageA + 11},
    {KEY_M, kUsageA + 12},     {KEY_N, kUsageA + 13},     {KEY_O, kUsageA + 14},     {KEY_P, kUsageA + 15},
    {KEY_Q, kUsageA + 16},     {KEY_R, kUsageA + 17},     {KEY_S, kUsageA + 18},     {KEY_T, kUsageA + 19},
    {KEY_U, kUsageA + 20},     {KEY_V, kUsageA + 21},     {KEY_W, kUsageA + 22},     {KEY_X, kUsageA + 23},
    {KEY_Y, kUsageA + 24},     {KEY_Z, kUsageZ},
    {KEY_0, kUsage0},          {KEY_ENTER, kUsageReturn}, {KEY_KPENTER, kUsageKeypadEnter},
    {KEY_ESC, kUsageEscape},   {KEY_BACKSPACE, kUsageBackspace}, {KEY_TAB, kUsageTab},
    {KEY_SPACE, kUsageSpace},  {KEY_MINUS, kUsageMinus},  {KEY_EQUAL, kUsageEquals},
    {KEY_LEFTBRACE, kUsageLeftBracket}, {KEY_RIGHTBRACE, kUsageRightBracket},
    {KEY_BACKSLASH, kUsageBackslash},   {KEY_SEMICOLON, kUsageSemicolon},
    {KEY_APOSTROPHE, kUsageApostrophe}, {KEY_GRAVE, kUsageGrave},
    {KEY_COMMA, kUsageComma},  {KEY_DOT, kUsagePeriod},   {KEY_SLASH, kUsageSlash},
    {KEY_CAPSLOCK, kUsageCapsLock},     {KEY_F11, kUsageF1 + 10}, {KEY_F12, kUsageF12},
    {KEY_SYSRQ, kUsagePrintScreen},     {KEY_SCROLLLOCK, kUsageScrollLock}, {KEY_PAUSE, kUsagePause},
    {KEY_INSERT, kUsageInsert}, {KEY_HOME, kUsageHome},   {KEY_PAGEUP, kUsagePageUp},
    {KEY_DELETE, kUsageDelete}, {KEY_END, kUsageEnd},     {KEY_PAGEDOWN, kUsagePageDown},
    {KEY_RIGHT, kUsageRight},  {KEY_LEFT, kUsageLeft},    {KEY_DOWN, kUsageDown},        {KEY_UP, kUsageUp},
    {KEY_NUMLOCK, kUsageNumLock},       {KEY_KPSLASH, kUsageKeypadDivide},
    {KEY_KPASTERISK, kUsageKeypadMultiply}, {KEY_KPMINUS, kUsageKeypadMinus},
    {KEY_KPPLUS, kUsageKeypadPlus},     {KEY_KP0, kUsageKeypad0},  {KEY_KPDOT, kUsageKeypadPeriod},
    {KEY_KP1, kUsageKeypad1},  {KEY_KP2, kUsageKeypad1 + 1}, {KEY_KP3, kUsageKeypad1 + 2},
    {KEY_KP4, kUsageKeypad1 + 3}, {KEY_KP5, kUsageKeypad1 + 4}, {KEY_KP6, kUsageKeypad1 + 5},
    {KEY_KP7, kUsageKeypad1 + 6}, {KEY_KP8, kUsageKeypad1 + 7}, {KEY_KP9, kUsageKeypad9},
    {KEY_102ND, kUsageNonUsBackslash},  {KEY_COMPOSE, kUsageApplication},
    {KEY_LEFTCTRL, kUsageLeftControl},  {KEY_LEFTSHIFT, kUsageLeftShift},
    {KEY_LEFTALT, kUsageLeftAlt},       {KEY_LEFTMETA, kUsageLeftGui},
    {KEY_RIGHTCTRL, kUsageRightControl}, {KEY_RIGHTSHIFT, kUsageRightShift},
    {KEY_RIGHTALT, kUsageRightAlt},     {KEY_RIGHTMETA, kUsageRightGui},
};

}  // namespace

// Takes the bare evdev code, so an X keycode needs 8 taken off first: 38 becomes 30, which is
// KEY_A. The ranges and the table share no code, so their order does not affect the result. KEY_5
// is 4 past KEY_1 and gives 30 + 4 = 34.
unsigned UsageOfEvdevCode(uint32_t code) {
    // The digits 1 to 9 and F1 to F10 run in order on both.
    if (code >= KEY_1 && code <= KEY_9) return kUsage1 + (code - KEY_1);
    // Stops at F10 because evdev numbers F11 and F12 apart from it; those two come from the table.
    if (code >= KEY_F1 && code <= KEY_F10) return kUsageF1 + (code - KEY_F1);
    if (code >= KEY_F13 && code <= KEY_F24) return kUsageF13 + (code - KEY_F13);
    // A linear search; each code stands in the table once, so the first match is the only one.
    for (auto [evdev, usage] : kUsages)
        if (evdev == code) return usage;
    // No usage in KeyUsage is 0, so VirtualKeyOf finds no place for it and goes by what the key
    // prints, or gives kVkUnmapped.
    return 0;
}

}  // namespace starlume
