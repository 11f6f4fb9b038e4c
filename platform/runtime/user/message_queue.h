// The thread's message queue and the input it routes. Retrieval order, as on Windows: sent
// messages run at once, then posted messages, the quit message, input, paint, timers; the caret's
// blink is made on the way. When nothing is there, the changed surfaces are presented and the
// backend waits for input, the next timer or the caret's next blink.
//
// Input, as Windows routes it:
//  - Mouse messages go to the window holding the capture, else to the deepest shown window under
//    the pointer in the highest top-level window there (or in the desktop window it came through),
//    with WM_NCHITTEST deciding the part and letting HTTRANSPARENT windows pass it on. A disabled
//    window there takes nothing: a disabled top-level window hears WM_SETCURSOR with HTERROR (its
//    default beeps and brings its modal dialog forward), a disabled child swallows it silently.
//    A click on a window whose top-level window is not active asks WM_MOUSEACTIVATE first; every
//    mouse message without a capture comes after WM_SETCURSOR. In the client area the message
//    carries client coordinates and the MK_ keys, a second click of a CS_DBLCLKS class within the
//    double-click time and SM_CXDOUBLECLK becomes WM_xBUTTONDBLCLK; elsewhere it is a WM_NC message
//    with the hit code and screen coordinates.
//  - Keys go to the focus window, or as WM_SYSKEYDOWN/UP to the active window when no window has
//    the focus; Alt (without Ctrl) and F10 make system keys. A disabled target gets nothing.
//    GetKeyState follows the keys and buttons as their messages are retrieved.
//  - TranslateMessage posts WM_CHAR (WM_SYSCHAR for a system key) for what the key typed: the
//    backend's text input that came with it, in Windows-1252; a character the code page lacks is
//    refused with a warning beep. Without text, Backspace, Tab, Enter and Escape give their control
//    characters, Ctrl+letter gives 1 to 26, and Alt+letter or digit its character. Text input that
//    came without a key goes to the focus window as WM_CHAR directly.
//  - The machine's focus: losing it deactivates the active window (which may refuse, see focus.h),
//    regaining it activates the window that was active (or the modal dialog of a disabled one);
//    a close request sends WM_SYSCOMMAND SC_CLOSE to the window, unless it is disabled.
//  - What is typed may be a password: input events, posted messages and a key's text leave no copy
//    in the queue's storage once they are taken or removed.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "runtime/backend.h"
#include "runtime/winapi_types.h"

namespace starlume {

class Runtime;

class MessageQueue {
public:
    explicit MessageQueue(Runtime& runtime);

    void post(const MSG& msg);
    void post_quit(int code);
    void remove_for(HWND hwnd);
    // Blocking retrieval; false for WM_QUIT.
    bool get(MSG& msg, HWND filter);
    // Non-blocking; true when a message was found.
    bool peek(MSG& msg, HWND filter, bool remove);

    // TranslateMessage: true for a key message.
    bool translate(const MSG& msg);
    // GetKeyState: the high bit while the key is down, the low bit toggled by each press.
    SHORT key_state(int virtualKey) const;

private:
    enum class InputCheck { Always, IfOthersAreReady, Skip };
    bool next_ready(MSG& msg, HWND filter, bool remove, InputCheck check);
    bool translate_input(const InputEvent& event, MSG& msg);
    bool key_message(const InputEvent& event, MSG& msg);
    bool mouse_message(const InputEvent& event, MSG& msg);
    void text_without_key(const InputEvent& event);
    // Posts one character message per Windows-1252 character of the UTF-8 text.
    void post_characters(HWND hwnd, UINT message, const char* text, LPARAM keyData);
    void take_available_input();
    std::optional<uint64_t> next_wake() const;
    void present();
    bool matches(const MSG& msg, HWND filter) const;
    WPARAM mouse_keys() const;

    struct Click {
        HWND hwnd = nullptr;
        UINT message = 0;
        uint64_t time = 0;
        POINT at{};
    };

    Runtime& runtime_;
    std::deque<MSG> posted_;
    std::deque<InputEvent> pendingInput_;
    std::optional<int> quitCode_;
    std::vector<PixelRect> changes_;
    uint8_t keys_[256] = {};
    Click lastClick_;
    // The last key-down retrieved and the text that came with it, for TranslateMessage.
    MSG lastKeyDown_{};
    char lastKeyText_[sizeof InputEvent::text] = {};
};

}  // namespace starlume
