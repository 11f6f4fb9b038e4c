// Profile values as both platforms' readers give them, and the form a writer stores so that every
// value reads back exactly. A reader trims blanks (space, tab, vertical tab, form feed) from both
// ends of the text after '=', then strips one pair of matching quotes (" or ') around what is left.
// A value whose ends that would change, such as a stored password that begins and ends with the
// same quote, is stored inside one more pair of double quotes, which the reader strips; any other
// value is stored as it is. Shared by our runtime's writer and the Win32 build's.
#pragma once

#include <string>
#include <string_view>

namespace starlume::profile {

inline bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

inline std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// What a reader gives for the text stored after a key's '='.
inline std::string_view ValueAsRead(std::string_view stored) {
    stored = Trimmed(stored);
    const bool quoted = stored.size() >= 2 && (stored.front() == '"' || stored.front() == '\'') &&
                        stored.back() == stored.front();
    return quoted ? stored.substr(1, stored.size() - 2) : stored;
}

// The text to store after '=' so that a read gives `value` exactly.
inline std::string StoredValue(std::string_view value) {
    if (ValueAsRead(value) == value) return std::string(value);
    std::string stored;
    stored.reserve(value.size() + 2);
    stored.push_back('"');
    stored.append(value);
    stored.push_back('"');
    return stored;
}

}  // namespace starlume::profile
