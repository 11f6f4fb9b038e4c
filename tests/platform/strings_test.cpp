// Windows-1252 text: case rules and the comparison built on them; the ASCII rule for names.
#include <gtest/gtest.h>

#include "runtime/strings.h"
#include "runtime/winapi.h"

namespace starlume {
namespace {

TEST(Windows1252, UpperCasesExactlyTheLettersWithACapitalInTheCodePage) {
    for (unsigned c = 0; c < 256; ++c) {
        unsigned expected = c;
        if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) expected = c - 0x20;
        if (c == 0x9A || c == 0x9C || c == 0x9E) expected = c - 0x10;
        if (c == 0xFF) expected = 0x9F;
        EXPECT_EQ(Windows1252Upper(static_cast<unsigned char>(c)), expected) << c;
    }
}

TEST(Windows1252, AnsiUpperWorksInPlaceAndCompareIgnoresCase) {
    char text[] = "caf\xE9 \xFF\xF7\xDF";
    EXPECT_EQ(AnsiUpper(text), text);
    EXPECT_STREQ(text, "CAF\xC9 \x9F\xF7\xDF");
    EXPECT_EQ(lstrcmpi("caf\xE9", "CAF\xC9"), 0);
    EXPECT_LT(lstrcmpi("abc", "ABD"), 0);
    EXPECT_GT(lstrcmpi("abcd", "ABC"), 0);
    EXPECT_EQ(lstrcmpi(nullptr, ""), 0);
    EXPECT_EQ(lstrlen("caf\xE9"), 4);
}

TEST(AsciiNames, EqualIgnoringAsciiCaseFoldsOnlyAsciiLetters) {
    struct Case {
        std::string_view a, b;
        bool equal;
    };
    const Case cases[] = {
        {"ScreenSaver.Help", "SCREENSAVER.help", true},
        {"", "", true},
        {"abc", "abcd", false},   // a prefix is not the name
        {"abcd", "abc", false},
        {"caf\xE9", "CAF\xC9", false},  // accented letters keep their case
        {"[\\]^_@", "{|}~\x7F`", false},  // the bytes beside the letters are not letters
        {"AZ", "az", true},
        {std::string_view("a\0b", 3), std::string_view("A\0B", 3), true},
        {std::string_view("a\0b", 3), "a", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.a << "\" ~ \"" << c.b << '"');
        EXPECT_EQ(EqualIgnoringAsciiCase(c.a, c.b), c.equal);
        EXPECT_EQ(EqualIgnoringAsciiCase(c.b, c.a), c.equal);
    }
}

}  // namespace
}  // namespace starlume
