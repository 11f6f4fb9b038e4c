// Windows-1252 text: case rules and the comparison built on them.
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

}  // namespace
}  // namespace starlume
