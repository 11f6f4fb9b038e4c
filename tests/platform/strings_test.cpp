// Windows-1252 text: its characters in Unicode and UTF-8, case rules and the comparison built on
// them; the ASCII rule for names.
#include <gtest/gtest.h>
#include <iconv.h>

#include <optional>
#include <vector>

#include "runtime/kernel/strings.h"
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

// The C library's own Windows-1252 table, as a second opinion: the Unicode character of `byte`,
// or none where the code page leaves the byte undefined.
std::optional<char32_t> LibraryWindows1252ToUnicode(unsigned char byte) {
    const iconv_t converter = iconv_open("UTF-32LE", "WINDOWS-1252");
    EXPECT_NE(converter, reinterpret_cast<iconv_t>(-1));
    char in[1] = {static_cast<char>(byte)};
    unsigned char out[4] = {};
    char* inPointer = in;
    char* outPointer = reinterpret_cast<char*>(out);
    size_t inLeft = 1, outLeft = 4;
    const bool converted = iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft) != static_cast<size_t>(-1);
    iconv_close(converter);
    if (!converted) return std::nullopt;
    return char32_t(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
}

TEST(Windows1252, EveryByteHasTheLibrarysCharacterAndTheUndefinedOnesKeepTheirValue) {
    int undefined = 0;
    for (unsigned c = 0; c < 256; ++c) {
        const auto byte = static_cast<unsigned char>(c);
        const std::optional<char32_t> expected = LibraryWindows1252ToUnicode(byte);
        if (!expected) ++undefined;
        EXPECT_EQ(Windows1252ToUnicode(byte), expected.value_or(c)) << c;
        EXPECT_EQ(Windows1252FromUnicode(Windows1252ToUnicode(byte)), static_cast<int>(c)) << c;
    }
    EXPECT_EQ(undefined, 5);  // 0x81, 0x8D, 0x8F, 0x90, 0x9D
    EXPECT_EQ(Windows1252ToUnicode(0x80), U'\u20AC');
    EXPECT_EQ(Windows1252ToUnicode(0x9F), U'\u0178');
    EXPECT_EQ(Windows1252ToUnicode(0x8D), U'\u008D');
}

TEST(Windows1252, CharactersOutsideTheCodePageHaveNoByte) {
    // The C1 controls whose bytes the code page gives to other characters, and characters beyond it.
    for (char32_t u : {U'\u0080', U'\u008A', U'\u009F', U'\u0100', U'\u0162', U'\u20AD', U'\uFFFD', char32_t(0x110000)})
        EXPECT_EQ(Windows1252FromUnicode(u), -1) << static_cast<unsigned>(u);
    EXPECT_EQ(Windows1252FromUnicode(U'\u20AC'), 0x80);
    EXPECT_EQ(Windows1252FromUnicode(U'\u00E9'), 0xE9);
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

TEST(Utf8, DecodesEachCharacterAndMarksMalformedBytes) {
    struct Case {
        const char* text;
        std::vector<char32_t> characters;
    } cases[] = {
        {"a\xC3\xA9", {'a', 0xE9}},
        {"\xE2\x82\xAC", {0x20AC}},
        {"\xF0\x9F\x98\x80", {0x1F600}},
        {"\xC3", {0xFFFD}},                  // cut short at the end
        {"\xC3" "a", {0xFFFD, 'a'}},         // cut short by another character
        {"\xC0\xAF", {0xFFFD, 0xFFFD}},     // an overlong form
        {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},  // a surrogate
        {"\x80", {0xFFFD}},
        {"", {}},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> got, expected(c.characters.begin(), c.characters.end());
        char32_t u;
        for (const char* p = c.text; NextUtf8Character(p, u);) got.push_back(u);
        EXPECT_EQ(got, expected) << c.text;
    }
    EXPECT_EQ(Utf8FromWindows1252("Caf\xE9 \x80"), "Caf\xC3\xA9 \xE2\x82\xAC");
    EXPECT_EQ(Utf8FromWindows1252({}), "");
    EXPECT_EQ(Utf8FromWindows1252(std::string_view("\xE9t\xE9", 1)), "\xC3\xA9") << "the view's bytes, no more";
    EXPECT_EQ(Utf8FromWindows1252(std::string_view("a\0b", 3)), std::string("a\0b", 3)) << "a NUL is a byte like another";
}

}  // namespace
}  // namespace starlume
