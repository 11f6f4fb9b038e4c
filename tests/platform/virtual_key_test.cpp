// The keyboard's keys as Windows virtual keys: letters and digits by what the layout prints,
// everything else by place, and Linux's evdev codes as those places.
#include "platform/keyboard/virtual_key.h"

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <map>

#include "platform/keyboard/evdev_keys.h"

namespace starlume {
namespace {

// Each case gives the character a key prints and its place, and expects the Windows key. A printed
// Latin letter or digit decides by itself: 'a' at the place 16 after A's is still 'A'. Other
// characters, such as a Cyrillic letter or '&', fall back on the place. Function keys count on
// from VK_F1, 0x70, so F12 is 0x70 + 11 = 0x7B and F24 is 0x70 + 23 = 0x87.
TEST(VirtualKey, LettersAndDigitsByWhatIsPrintedOtherKeysByPlace) {
    struct Case {
        const char* what;
        char32_t printed;
        unsigned usage;
        UINT virtualKey;
    } const cases[] = {
        {"a on a US layout", 'a', kUsageA, 'A'},
        {"a French layout's A, where US has Q", 'a', kUsageA + 16, 'A'},
        {"a Russian layout's letter takes its place's", U'\u0444', kUsageA, 'A'},
        {"the last letter's place", U'\u044f', kUsageZ, 'Z'},
        {"a printed digit", '7', kUsage1 + 6, '7'},
        {"a French layout's & over 1 takes its place's", '&', kUsage1, '1'},
        {"the 0 key's place", U'\u00e0', kUsage0, '0'},
        {"F1", 0, kUsageF1, VK_F1},
        {"F12", 0, kUsageF12, 0x7B},
        {"F13", 0, kUsageF13, 0x7C},
        {"F24", 0, kUsageF24, 0x87},
        {"keypad 1", '1', kUsageKeypad1, '1'},
        {"keypad 9 unprinted (Num Lock off)", 0, kUsageKeypad9, 0x69},
        {"keypad 0", 0, kUsageKeypad0, 0x60},
        {"Return", '\r', kUsageReturn, VK_RETURN},
        {"keypad Enter", '\r', kUsageKeypadEnter, VK_RETURN},
        {"Escape", 0x1B, kUsageEscape, VK_ESCAPE},
        {"right Alt", 0, kUsageRightAlt, VK_MENU},
        {"mode switch", 0, kUsageModeSwitch, VK_MENU},
        {"left Shift", 0, kUsageLeftShift, VK_SHIFT},
        {"the US semicolon's place, whatever is printed", U'\u00f6', kUsageSemicolon, 0xBA},
        {"the key beside left Shift on ISO boards", '<', kUsageNonUsBackslash, 0xE2},
        {"a usage the rule does not know", 0, 0x80, kVkUnmapped},
        {"no usage at all", 0, 0, kVkUnmapped},
    };
    for (const Case& c : cases) EXPECT_EQ(VirtualKeyOf(c.printed, c.usage), c.virtualKey) << c.what;
}

// Evdev numbers letters along the keyboard's rows and places count by the alphabet, so Q is
// expected 16 after A and M 12 after it. Codes without a place, also ones far out of range like
// 0xFFFF, give 0, which VirtualKeyOf turns into kVkUnmapped when nothing is printed.
TEST(EvdevKeys, PlacesOfLinuxKeyCodes) {
    struct Case {
        uint32_t code;
        unsigned usage;
    } const cases[] = {
        {KEY_A, kUsageA},           {KEY_Q, kUsageA + 16},      {KEY_M, kUsageA + 12},
        {KEY_Z, kUsageZ},           {KEY_1, kUsage1},           {KEY_9, kUsage9},
        {KEY_0, kUsage0},           {KEY_F1, kUsageF1},         {KEY_F10, kUsageF1 + 9},
        {KEY_F11, kUsageF1 + 10},   {KEY_F12, kUsageF12},       {KEY_F13, kUsageF13},
        {KEY_F24, kUsageF24},       {KEY_KP7, kUsageKeypad1 + 6}, {KEY_KP0, kUsageKeypad0},
        {KEY_KPENTER, kUsageKeypadEnter}, {KEY_ENTER, kUsageReturn}, {KEY_RIGHTALT, kUsageRightAlt},
        {KEY_LEFTMETA, kUsageLeftGui}, {KEY_102ND, kUsageNonUsBackslash}, {KEY_SYSRQ, kUsagePrintScreen},
        {KEY_MUTE, 0},              {KEY_RESERVED, 0},          {0xFFFF, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(UsageOfEvdevCode(c.code), c.usage) << "evdev code " << c.code;
}

// A slip in the table would give two keys one place, and one Windows key for both.
TEST(EvdevKeys, NoTwoCodesShareAPlace) {
    std::map<unsigned, uint32_t> codeOf;
    // Linux's key codes end at 0x2FF, so the loop tries them all.
    for (uint32_t code = 0; code < 0x300; ++code) {
        const unsigned usage = UsageOfEvdevCode(code);
        // 0 means no place and is shared by many codes, so it must not count as a clash.
        if (!usage) continue;
        // On a clash emplace keeps the first entry, which lets the message name both codes.
        auto [it, added] = codeOf.emplace(usage, code);
        EXPECT_TRUE(added) << "evdev codes " << it->second << " and " << code << " both give usage " << usage;
    }
    // Every letter, digit and function key of a full keyboard is among them.
    for (unsigned usage = kUsageA; usage <= kUsage0; ++usage) EXPECT_TRUE(codeOf.contains(usage)) << usage;
    // The loop relies on F1 to F12 having consecutive usages.
    for (unsigned usage = kUsageF1; usage <= kUsageF12; ++usage) EXPECT_TRUE(codeOf.contains(usage)) << usage;
}

}  // namespace
}  // namespace starlume
