// The stored form of a password.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "password/encoding_cases.h"
#include "password/password.h"

namespace {

// Checks the in-place password encoding from three sides: against the table worked out by hand,
// against a second statement of which bytes may be stored, and by properties such as kept length
// and ignored case. The accepted set is restated here so that the byte-level tests do not lean on
// the code they test.
bool Accepted(unsigned b) {
    return (b > 0x20 && b <= 0x7E && b != '=' && b != '[' && b != ']') || b == 0x91 || b == 0x92 || b >= 0xA0;
}

// The text must leave room for the terminator, which the cleared buffer supplies. The result is
// cut at the typed length, not at the first zero, so a form that came out shorter fails the
// comparison.
std::string Encoded(std::string text) {
    char buffer[PASSWORD_BUFFER_SIZE] = {};
    std::memcpy(buffer, text.data(), text.size());
    EncodePassword(buffer);
    return std::string(buffer, text.size());
}

TEST(PasswordEncoding, GivesTheStoredFormsWorkedOutByHand) {
    for (const EncodingCase& c : ENCODING_CASES) {
        SCOPED_TRACE(::testing::PrintToString(std::string(c.typed)));
        EXPECT_EQ(Encoded(c.typed), std::string(c.stored));
    }
}

TEST(PasswordEncoding, ScrambleStepTakesOnlyAcceptedBytes) {
    for (unsigned b = 0; b < 256; ++b) {
        for (unsigned value : {0x00u, 0x01u, 0x14u, 0xA5u, 0x1FFu}) {
            BYTE scrambled = static_cast<BYTE>(b);
            ScrambleByte(&scrambled, static_cast<WORD>(value));
            // Only the low byte of the value counts: 0x1FF must act as 0xFF. Byte 0x61 with 0xA5
            // gives 0xC4, which is taken; 0x85 with 0xA5 gives 0x20, so 0x85 stays.
            const unsigned t = b ^ (value & 0xFF);
            EXPECT_EQ(scrambled, Accepted(t) ? t : b) << "byte " << b << " value " << value;
        }
    }
}

// Over every text of one and two characters: same length, and any byte that changed is accepted.
TEST(PasswordEncoding, ChangesBytesOnlyIntoAcceptedOnesAndKeepsTheLength) {
    for (unsigned a = 1; a < 256; ++a) {
        // Starting at 0 covers the one-character texts, since a zero here ends the text after its
        // first byte.
        for (unsigned b = 0; b < 256; ++b) {
            char text[3] = {static_cast<char>(a), static_cast<char>(b), 0};
            const std::string typed(text);
            ScramblePassword(text);
            ASSERT_EQ(std::strlen(text), typed.size());
            for (size_t i = 0; i < typed.size(); ++i)
                ASSERT_TRUE(text[i] == typed[i] || Accepted(static_cast<unsigned char>(text[i]))) << a << " " << b;
        }
    }
}

TEST(PasswordEncoding, IgnoresCaseAsWindows1252HasIt) {
    const char* pairs[][2] = {{"Secret", "sECRET"}, {"\xC0\xC9\xDE", "\xE0\xE9\xFE"}, {"\x8A\x8C\x8E\x9F", "\x9A\x9C\x9E\xFF"}};
    for (auto& pair : pairs) EXPECT_EQ(Encoded(pair[0]), Encoded(pair[1])) << pair[0];
    // No capital in the code page: these stay apart from the letters they resemble.
    EXPECT_NE(Encoded("\xDF"), Encoded("SS"));
    // These two differ by 0x20, as a letter and its capital do, but neither is a letter.
    EXPECT_NE(Encoded("\xF7"), Encoded("\xD7"));
}

TEST(PasswordEncoding, LeavesAnEmptyTextAlone) {
    char text[PASSWORD_BUFFER_SIZE] = {};
    EncodePassword(text);
    EXPECT_EQ(text[0], 0);
}

}  // namespace
