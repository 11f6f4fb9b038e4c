#include "password.h"

// The byte mixed into the first character that each pass visits. Any fixed value serves, but a
// stored password is recognised only if it was encoded with this one.
static const BYTE CHAIN_START_BYTE = 0xA5;

// The values a scramble step may produce, as inclusive ranges.
static const struct {
    BYTE first, last;
} ACCEPTED_BYTES[] = {
    {0x21, 0x3C}, {0x3E, 0x5A}, {0x5C, 0x5C}, {0x5E, 0x7E}, {0x91, 0x92}, {0xA0, 0xFF},
};

static BOOL IsAcceptedByte(BYTE b) {
    for (unsigned i = 0; i < sizeof ACCEPTED_BYTES / sizeof ACCEPTED_BYTES[0]; ++i)
        if (b >= ACCEPTED_BYTES[i].first && b <= ACCEPTED_BYTES[i].last) return TRUE;
    return FALSE;
}

void ScrambleByte(BYTE* b, WORD value) {
    BYTE t = static_cast<BYTE>(*b ^ (value & 0xFF));
    if (IsAcceptedByte(t)) *b = t;
}

// A forward pass and, for two or more characters, a backward one. Each position is mixed with the
// length, its own index and the byte the pass visited just before (already rewritten), so that
// every character depends on both neighbours.
void ScramblePassword(LPSTR text) {
    BYTE* s = reinterpret_cast<BYTE*>(text);
    int n = lstrlen(text);
    for (int pass = 0; pass < (n >= 2 ? 2 : n); ++pass) {
        int first = pass == 0 ? 0 : n - 1;
        int step = pass == 0 ? 1 : -1;
        for (int j = first; j >= 0 && j < n; j += step) {
            BYTE b = s[j];
            ScrambleByte(&b, static_cast<WORD>(n));
            if (j == first) {
                ScrambleByte(&b, CHAIN_START_BYTE);
            } else {
                ScrambleByte(&b, static_cast<WORD>(j));
                ScrambleByte(&b, s[j - step]);
            }
            s[j] = b;
        }
    }
}

void EncodePassword(LPSTR text) {
    AnsiUpper(text);
    ScramblePassword(text);
}
