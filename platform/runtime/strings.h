// Text in the program's 8-bit character set, Windows-1252: its case rules, as Windows applies them
// to that code page, and the string functions built on them (AnsiUpper, lstrcmpi, lstrlen,
// wsprintf, SecureZeroMemory). Beside them the rule for the names the runtime looks up (profile
// sections and keys, registered messages, window classes, resources), which ignores the case of
// ASCII letters only.
#pragma once

#include <string_view>

namespace starlume {

// The upper-case letter of `c` in Windows-1252, or `c` itself: a-z, the accented letters
// 0xE0-0xFE except the division sign 0xF7, and š œ ž ÿ to Š Œ Ž Ÿ. ß and µ have no capital there.
unsigned char Windows1252Upper(unsigned char c);

// A-Z to a-z; every other byte is itself.
inline char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
// Whether two names are the same but for the case of ASCII letters.
bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b);

}  // namespace starlume
