// Text in the program's 8-bit character set, Windows-1252: its characters in Unicode and in
// UTF-8 (the machine's encoding), its case rules as Windows applies them to that code page, and
// the string functions built on them (AnsiUpper, lstrcmpi, lstrlen, wsprintf, SecureZeroMemory).
// Beside them the rule for the names the runtime looks up (profile sections and keys, registered
// messages, window classes, resources), which ignores the case of ASCII letters only.
#pragma once

#include <string>
#include <string_view>

namespace starlume {

// The upper-case letter of `c` in Windows-1252, or `c` itself: a-z, the accented letters
// 0xE0-0xFE except the division sign 0xF7, and š œ ž ÿ to Š Œ Ž Ÿ. ß and µ have no capital there.
unsigned char Windows1252Upper(unsigned char c);

// The Unicode character of byte `c`. 0x80-0x9F hold the code page's own characters (euro sign,
// quotation marks, dashes, Š Œ Ž š œ ž Ÿ, ...); the five bytes it leaves undefined, 0x81, 0x8D,
// 0x8F, 0x90 and 0x9D, stand for the C1 controls of the same value, as Windows maps them, so that
// every byte survives the way to Unicode and back.
char32_t Windows1252ToUnicode(unsigned char c);

// The byte of `u` in Windows-1252, or -1 when the code page has no such character.
int Windows1252FromUnicode(char32_t u);

// The next character of UTF-8 text at `text`, moving it on; U+FFFD for a malformed sequence
// (one byte is taken then). False at the end of the text (its NUL).
bool NextUtf8Character(const char*& text, char32_t& c);
// Windows-1252 text as UTF-8, every byte of it.
std::string Utf8FromWindows1252(std::string_view text);

// The API's rule for text given back in a caller's buffer of `size` bytes (at least 1): as much
// of `text` as fits with its terminating zero. The count copied, without the zero.
size_t CopyToBuffer(std::string_view text, char* buffer, size_t size);

// A-Z to a-z; every other byte is itself.
inline char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
// Whether two names are the same but for the case of ASCII letters.
bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b);

}  // namespace starlume
