// The machine's clipboard as the runtime's text sees it, in Windows-1252. The backend's clipboard
// holds UTF-8; the conversion both ways is made here, and nothing else in the runtime uses the
// backend's clipboard.
//  - Text put on the clipboard goes as its UTF-8.
//  - Text read from it comes in Windows-1252, the characters the code page has not left out. It
//    comes into a SecureText, and what it passed through on the way is cleared, so that a password
//    pasted leaves no copy of itself behind; so does what is put on it.
#pragma once

#include <string_view>

namespace starlume {

class SecureText;

void SetClipboardText(std::string_view text);
// Replaces `into`'s text with the clipboard's (empty when it holds none).
void ReadClipboardText(SecureText& into);

}  // namespace starlume
