/*
 * Converts and compares byte text in Windows-1252 and backs the Win32 string calls with the same
 * rules. One table of 32 code points drives both directions between bytes and Unicode, and the
 * UTF-8 writer goes through it as well. The API comparisons fold case with the code page's
 * capitals, while runtime names go through an ASCII-only fold, so the two can disagree about
 * accented letters. Nothing here keeps state between calls.
 */
#include "strings.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "runtime/winapi.h"

unsigned char starlume::Windows1252Upper(unsigned char c) {
    // Capitals lie 0x20 below their small letters, so é 0xE9 becomes É 0xC9. Without the exception
    // for 0xF7 the division sign would turn into the multiplication sign 0xD7.
    if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) return static_cast<unsigned char>(c - 0x20);
    switch (c) {
    case 0x9A: return 0x8A;  // š Š
    case 0x9C: return 0x8C;  // œ Œ
    case 0x9E: return 0x8E;  // ž Ž
    case 0xFF: return 0x9F;  // ÿ Ÿ
    default: return c;
    }
}

namespace {

// 0x80-0x9F; 0 where the code page defines nothing.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // € ‚ ƒ „ … † ‡
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // ˆ ‰ Š ‹ Œ Ž
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // ‘ ’ “ ” • – —
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // ˜ ™ š › œ ž Ÿ
};

}  // namespace

char32_t starlume::Windows1252ToUnicode(unsigned char c) {
    if (c < 0x80 || c >= 0xA0) return c;
    const char16_t u = kWindows1252High[c - 0x80];
    return u ? u : c;
}

int starlume::Windows1252FromUnicode(char32_t u) {
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return static_cast<int>(u);
    for (int i = 0; i < 32; ++i) {
        const char16_t mapped = kWindows1252High[i];
        // A zero entry matches only its own byte value: U+0081 gives 0x81, but U+0080 gives -1,
        // because that slot belongs to the euro sign.
        if (mapped ? mapped == u : u == char32_t(0x80 + i)) return 0x80 + i;
    }
    return -1;
}

bool starlume::NextUtf8Character(const char*& text, char32_t& c) {
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    if (!p || !*p) return false;
    // Length 0 marks a byte that cannot start a sequence: a stray continuation byte, or 0xF8 and
    // above.
    int length = *p < 0x80 ? 1 : (*p & 0xE0) == 0xC0 ? 2 : (*p & 0xF0) == 0xE0 ? 3 : (*p & 0xF8) == 0xF0 ? 4 : 0;
    char32_t value = length == 1 ? *p : length == 2 ? (*p & 0x1F) : length == 3 ? (*p & 0x0F) : (*p & 0x07);
    for (int i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80) {  // a NUL ends the sequence too
            length = 0;
            break;
        }
        value = (value << 6) | (p[i] & 0x3F);
    }
    // The smallest value each length may encode, indexed by length. It rejects overlong forms: C0
    // 80 decodes to 0, below 0x80, and so counts as malformed.
    constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (length == 0 || value < kShortest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        // Taking a single byte lets decoding resume at the next one. E2 82 followed by the NUL
        // gives two U+FFFD, one for each byte.
        c = 0xFFFD;
        text += 1;
        return true;
    }
    c = value;
    text += length;
    return true;
}

std::string starlume::Utf8FromWindows1252(std::string_view text) {
    std::string out;
    for (const char byte : text) {
        const char32_t c = Windows1252ToUnicode(static_cast<unsigned char>(byte));  // every character of the code page lies in the first plane
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            // The euro sign, U+20AC, becomes E2 82 AC.
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

bool starlume::EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

LPSTR AnsiUpper(LPSTR text) {
    for (char* p = text; p && *p; ++p) *p = static_cast<char>(starlume::Windows1252Upper(static_cast<unsigned char>(*p)));
    return text;
}

int lstrlen(LPCSTR text) {
    int n = 0;
    while (text && text[n]) ++n;
    return n;
}

int lstrcmpi(LPCSTR a, LPCSTR b) {
    const auto* x = reinterpret_cast<const unsigned char*>(a ? a : "");
    const auto* y = reinterpret_cast<const unsigned char*>(b ? b : "");
    for (;; ++x, ++y) {
        // Bytes are compared unsigned after folding, so the order is that of the code page, not of
        // a dictionary: '_' (0x5F) sorts after 'a', which folds to 0x41.
        const int difference = starlume::Windows1252Upper(*x) - starlume::Windows1252Upper(*y);
        if (difference != 0 || !*x) return difference;
    }
}

int wsprintf(LPSTR buffer, LPCSTR format, ...) {
    constexpr size_t kLimit = 1024;  // the most wsprintf writes, as on Windows
    va_list args;
    va_start(args, format);
    int written = std::vsnprintf(buffer, kLimit, format, args);
    va_end(args);
    // vsnprintf returns the length the whole text would have had, so a result of 1500 characters
    // is reported as the 1023 actually stored.
    return written < 0 ? 0 : std::min<int>(written, kLimit - 1);
}

size_t starlume::CopyToBuffer(std::string_view text, char* buffer, size_t size) {
    const size_t copied = std::min(text.size(), size - 1);
    std::copy_n(text.data(), copied, buffer);
    buffer[copied] = '\0';
    return copied;
}

PVOID SecureZeroMemory(PVOID memory, SIZE_T size) {
    // explicit_bzero is used because a plain memset just before storage is freed may be optimised
    // away. SecureText passes null here while it has no storage.
    if (memory) ::explicit_bzero(memory, size);
    return memory;
}
