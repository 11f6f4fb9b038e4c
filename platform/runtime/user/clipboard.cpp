/*
 * Converts text between Windows-1252 and the backend's UTF-8 by way of a local string, which is
 * overwritten before it is freed.
 */
#include "clipboard.h"

#include <string>

#include "runtime/backend.h"
#include "runtime/kernel/secure_text.h"
#include "runtime/kernel/strings.h"
#include "runtime/runtime.h"
#include "runtime/winapi.h"

namespace starlume {

namespace {

// SecureZeroMemory is never optimised away, as a plain memset on a string about to be freed may
// be.
void Clear(std::string& text) { SecureZeroMemory(text.data(), text.size()); }

}  // namespace

void SetClipboardText(std::string_view text) {
    std::string utf8 = Utf8FromWindows1252(text);
    Runtime::current().backend().set_clipboard_text(utf8);
    Clear(utf8);
}

void ReadClipboardText(SecureText& into) {
    std::string utf8 = Runtime::current().backend().clipboard_text();
    into.assign({});
    const char* p = utf8.c_str();
    // `p` points into `utf8`, so the string is cleared only after the loop. A character without a
    // Windows-1252 byte is dropped.
    for (char32_t c; NextUtf8Character(p, c);) {
        if (const int byte = Windows1252FromUnicode(c); byte >= 0) {
            const char character = static_cast<char>(byte);
            into.replace(into.size(), 0, std::string_view(&character, 1));
        }
    }
    Clear(utf8);
}

}  // namespace starlume
