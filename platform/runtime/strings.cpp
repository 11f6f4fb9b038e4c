/*
 * Implements case mapping and comparison for single-byte text, plus a few Windows string
 * functions. AnsiUpper and lstrcmpi share the Windows-1252 table, while name lookups fold ASCII
 * letters only.
 */
#include "strings.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "winapi.h"

unsigned char starlume::Windows1252Upper(unsigned char c) {
    // Capitals lie 0x20 below their small letters here, so 0xE9 becomes 0xC9; the switch takes
    // those that break the pattern.
    if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) return static_cast<unsigned char>(c - 0x20);
    switch (c) {
    case 0x9A: return 0x8A;  // š Š
    case 0x9C: return 0x8C;  // œ Œ
    case 0x9E: return 0x8E;  // ž Ž
    case 0xFF: return 0x9F;  // ÿ Ÿ
    default: return c;
    }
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

// Null compares as an empty string. Bytes are unsigned, so accented letters sort after ASCII.
int lstrcmpi(LPCSTR a, LPCSTR b) {
    const auto* x = reinterpret_cast<const unsigned char*>(a ? a : "");
    const auto* y = reinterpret_cast<const unsigned char*>(b ? b : "");
    for (;; ++x, ++y) {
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
    // vsnprintf returns the untruncated length: 3000 is reported as 1023, the characters actually
    // stored.
    return written < 0 ? 0 : std::min<int>(written, kLimit - 1);
}

PVOID SecureZeroMemory(PVOID memory, SIZE_T size) {
    // Unlike a plain memset, explicit_bzero is not optimized away when the memory is never read
    // again.
    if (memory) ::explicit_bzero(memory, size);
    return memory;
}
