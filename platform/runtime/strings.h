// Text in the program's 8-bit character set, Windows-1252: its case rules, as Windows applies them
// to that code page, and the string functions built on them (AnsiUpper, lstrcmpi).
#pragma once

namespace starlume {

// The upper-case letter of `c` in Windows-1252, or `c` itself: a-z, the accented letters
// 0xE0-0xFE except the division sign 0xF7, and š œ ž ÿ to Š Œ Ž Ÿ. ß and µ have no capital there.
unsigned char Windows1252Upper(unsigned char c);

}  // namespace starlume
