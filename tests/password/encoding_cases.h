// Typed passwords and their stored forms, worked out by hand from the encoding's rules (upper
// case by Windows-1252, a forward and a backward pass of three steps, chain start byte 0xA5).
// Both builds must give these bytes: the unit tests check our runtime's, the Wine checks Windows'.
#pragma once

struct EncodingCase {
    const char* typed;
    const char* stored;
};

inline constexpr EncodingCase ENCODING_CASES[] = {
    {"", ""},
    {"\x61", "\xE5"},
    {"\x41", "\xE5"},
    {"\x61\x62", "\x41\xA5"},
    {"\x73\x65\x63\x72\x65\x74", "\xB2\x44\xF1\xF4\x53\xB4"},
    {"\x53\x65\x43\x72\x45\x74", "\xB2\x44\xF1\xF4\x53\xB4"},
    {"\x31\x32\x33\x34\x35\x36\x37\x38\x39\x30\x31\x32\x33\x34\x35\x36\x37\x38\x39\x30", "\x31\x32\x33\x23\x35\x36\x37\x38\x39\x30\x31\x32\x33\x2D\x35\x36\x37\x29\x39\x23"},
    {"\xE0\xE9\xFE\xF7\xFF", "\x65\xE3\x4A\x39\xCE"},
    {"\x9A\x9C\x9E\xDF\xB5", "\x2A\xA7\xD8\xF2\xE0"},
    {"\x70\x3D\x5B\x78\x5D", "\xC5\x30\xFD\xA4\xFC"},
    {"\x20\x01\x7E", "\xFB\xD8\xF9"},
    {"\x85", "\x85"},  // every step would give a refused byte: it stays as typed
    {"\x90", "\x34"},  // 0x90 ^ 1 = 0x91 is taken, then ^ 0xA5
};

// Typed passwords whose stored forms begin and end with the same quote, some of them nothing but a
// pair of quotes (which would read back as no password at all), among ordinary ones: each must
// read back from control.ini as it was stored.
inline constexpr const char* STORED_PASSWORD_CASES[] = {
    "secret", "a", "12345678901234567890",
    "nrz6d5t", "my5zm", "co66udst",        // stored as "...", '...' and '...'
    " !", "\"!", "'&",                     // stored as "", "" and ''
    "qprrd2lkugce4adj0gn1",                // twenty characters, stored as "..."
};
