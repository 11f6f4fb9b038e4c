/*
 * Chooses the next message for the program and turns machine input into window messages. Blocking
 * and peeking retrieval share one selection routine, which goes through the sources in a fixed
 * order; the blocking form presents the screen and sleeps only when that routine finds nothing.
 * Machine events wait in a queue of their own and are translated only when a message is being
 * removed, because translation sends messages that run window procedures. Those procedures can
 * change or destroy windows, so window state is looked up again afterwards. The API functions at
 * the end forward to the current runtime's queue.
 */
#include "message_queue.h"

#include <algorithm>

#include "runtime.h"
#include "winapi.h"

namespace starlume {

namespace {

constexpr LPARAM kHitClient = 1;

LPARAM ClientPoint(const Window& w, int x, int y) {
    // The offsets are cut to 16 bits, so a point left of or above the window keeps its negative
    // value in two's complement: x 5 with a left edge of 8 gives -3, stored as 0xFFFD.
    return MAKELPARAM(static_cast<WORD>(x - w.rect.left), static_cast<WORD>(y - w.rect.top));
}

UINT ButtonDownMessage(InputEvent::Button b) {
    switch (b) {
    case InputEvent::Button::Left: return WM_LBUTTONDOWN;
    case InputEvent::Button::Right: return WM_RBUTTONDOWN;
    case InputEvent::Button::Middle: return WM_MBUTTONDOWN;
    }
    return WM_LBUTTONDOWN;
}

// Key-down lParam: repeat count 1, and bit 29 when Alt is held.
LPARAM KeyData(const InputEvent& e, bool up) {
    LPARAM data = 1;
    if (e.alt) data |= LPARAM{1} << 29;
    // A release also sets bit 30, the key was down before, and bit 31, the key is going up.
    if (up) data |= (LPARAM{1} << 30) | (LPARAM{1} << 31);
    return data;
}

}  // namespace

MessageQueue::MessageQueue(Runtime& runtime) : runtime_(runtime) {
    // Reads the screen at once, so the runtime's GDI must be in place before the queue is
    // constructed.
    changes_.reserve(runtime.gdi().screen().max_changes());
}

void MessageQueue::post(const MSG& msg) { posted_.push_back(msg); }

// The code is held apart from the posted messages, so a quit waits until no posted message
// matches. A second call before it is retrieved replaces the code.
void MessageQueue::post_quit(int code) { quitCode_ = code; }

void MessageQueue::remove_for(HWND hwnd) {
    // Pending input needs no such clearing, since an event is tied to a window only when it is
    // translated.
    std::erase_if(posted_, [&](const MSG& m) { return m.hwnd == hwnd; });
}

// A null filter accepts everything; any other also turns away messages that have no window.
bool MessageQueue::matches(const MSG& msg, HWND filter) const { return !filter || msg.hwnd == filter; }

bool MessageQueue::get(MSG& msg, HWND filter) {
    bool justWaited = false;
    for (;;) {
        // Input that arrives while nothing else is ready ends the wait below; a wait that just
        // ended without input has asked the machine already.
        if (next_ready(msg, filter, true, justWaited ? InputCheck::Skip : InputCheck::IfOthersAreReady))
            return msg.message != WM_QUIT;
        Framebuffer& screen = runtime_.gdi().screen();
        // Changes are shown only when no message is ready, so drawing done over several messages
        // reaches the screen together.
        if (screen.has_changes()) {
            screen.take_changes(changes_);
            runtime_.backend().present(screen, changes_);
        }
        // The next timer's due time bounds the wait, so the following round can deliver that
        // timer.
        std::optional<InputEvent> event = runtime_.backend().wait_event(runtime_.timers().next_due());
        if (event) pendingInput_.push_back(*event);
        justWaited = !event;
    }
}

bool MessageQueue::peek(MSG& msg, HWND filter, bool remove) { return next_ready(msg, filter, remove, InputCheck::Always); }

bool MessageQueue::next_ready(MSG& msg, HWND filter, bool remove, InputCheck check) {
    for (auto it = posted_.begin(); it != posted_.end(); ++it) {
        if (!matches(*it, filter)) continue;
        msg = *it;
        if (remove) posted_.erase(it);
        return true;
    }
    if (quitCode_) {
        // Quit ignores the window filter. Peeking without removal leaves the code set, so it is
        // found again.
        msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(*quitCode_), 0, 0, {}};
        if (remove) quitCode_.reset();
        return true;
    }
    Backend& backend = runtime_.backend();
    // One reading of the clock serves the due check, the input poll and the message times, so they
    // agree within a call.
    uint64_t now = backend.now_ms();
    Window* painting = runtime_.windows().first_needing_paint();
    HWND paintWindow = painting && (!filter || painting->handle == filter) ? painting->handle : nullptr;
    std::optional<uint64_t> due = runtime_.timers().next_due();
    bool othersReady = paintWindow || (due && *due <= now);
    if (check == InputCheck::Always || (check == InputCheck::IfOthersAreReady && othersReady)) {
        // Input comes before paint and timers: ask the machine for what has arrived.
        while (auto event = backend.wait_event(now)) pendingInput_.push_back(*event);
    }
    while (!pendingInput_.empty()) {
        InputEvent input = pendingInput_.front();
        if (!remove) {
            // Peeking must not run the input's side effects twice; report the queue as busy.
            msg = MSG{runtime_.windows().active, WM_NULL, 0, 0, static_cast<DWORD>(now), {}};
            return true;
        }
        // Taken off the queue before translation: the window procedures that translation runs may
        // retrieve messages themselves and must not meet this event again.
        pendingInput_.pop_front();
        if (translate_input(input, msg) && matches(msg, filter)) return true;
    }
    // Input handling may have destroyed the window that was to be painted.
    if (Window* w = runtime_.windows().find(paintWindow); w && w->needsPaint) {
        // Nothing is dequeued for a paint. The message comes back on each retrieval that gets this
        // far until the window's needsPaint is cleared.
        msg = MSG{paintWindow, WM_PAINT, 0, 0, static_cast<DWORD>(now), {}};
        return true;
    }
    if (remove) return runtime_.timers().take_due(now, filter, msg);
    // The due time read earlier still holds here: without removal no input was translated, so no
    // window procedure has run since.
    if (!due || *due > now) return false;
    msg = MSG{filter, WM_TIMER, 0, 0, static_cast<DWORD>(now), {}};
    return true;
}

// Turns one machine event into the message Windows would deliver, sending the messages that
// Windows sends on the way (WM_SETCURSOR before mouse messages, activation on focus changes).
bool MessageQueue::translate_input(const InputEvent& e, MSG& msg) {
    WindowManager& windows = runtime_.windows();
    DWORD time = static_cast<DWORD>(runtime_.backend().now_ms());
    switch (e.kind) {
    case InputEvent::Kind::FocusLost:
        if (windows.active) Deactivate(windows.active, Deactivation::MayRefuse);
        return false;
    case InputEvent::Kind::FocusGained:
        // Activates the focus window only when no window is active, so regaining focus does not
        // disturb an existing activation.
        if (!windows.active && windows.focus) Activate(windows.focus);
        return false;
    case InputEvent::Kind::Close:
        // Takes the route of the system menu's Close command, which leaves the window procedure to
        // decide what closing means.
        if (windows.active) SendMessage(windows.active, WM_SYSCOMMAND, SC_CLOSE, 0);
        return false;
    case InputEvent::Kind::KeyDown:
    case InputEvent::Kind::KeyUp: {
        HWND target = windows.focus ? windows.focus : windows.active;
        if (!target) return false;
        bool up = e.kind == InputEvent::Kind::KeyUp;
        // F10 counts as a system key even without Alt, as on Windows.
        bool system = e.alt || e.virtualKey == VK_F10;
        UINT message = up ? (system ? WM_SYSKEYUP : WM_KEYUP) : (system ? WM_SYSKEYDOWN : WM_KEYDOWN);
        msg = MSG{target, message, e.virtualKey, KeyData(e, up), time, POINT{e.x, e.y}};
        return true;
    }
    case InputEvent::Kind::MouseMove:
    case InputEvent::Kind::ButtonDown:
    case InputEvent::Kind::ButtonUp: {
        // As on Windows, the mouse speaks to the window under the pointer, active or not.
        Window* w = windows.top_level_at(POINT{e.x, e.y});
        if (!w) return false;
        UINT message = WM_MOUSEMOVE;
        if (e.kind == InputEvent::Kind::ButtonDown) message = ButtonDownMessage(e.button);
        // Each button's up message directly follows its down message: WM_LBUTTONDOWN is 0x0201 and
        // WM_LBUTTONUP 0x0202.
        if (e.kind == InputEvent::Kind::ButtonUp) message = ButtonDownMessage(e.button) + 1;
        // Sent before the mouse message is returned, so the window can set its cursor first. Its
        // handler may destroy the window.
        SendMessage(w->handle, WM_SETCURSOR, reinterpret_cast<WPARAM>(w->handle), MAKELPARAM(kHitClient, message));
        if (!windows.find(w->handle)) return false;
        msg = MSG{w->handle, message, 0, ClientPoint(*w, e.x, e.y), time, POINT{e.x, e.y}};
        return true;
    }
    }
    return false;
}

}  // namespace starlume

using starlume::Runtime;

BOOL GetMessage(LPMSG msg, HWND hwnd, UINT, UINT) { return Runtime::current().queue().get(*msg, hwnd); }

BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT, UINT, UINT removeFlags) {
    return Runtime::current().queue().peek(*msg, hwnd, (removeFlags & PM_REMOVE) != 0);
}

// No character messages are made from keys; the program sees only the key messages themselves.
BOOL TranslateMessage(const MSG*) { return FALSE; }

LRESULT DispatchMessage(const MSG* msg) {
    if (!msg) return 0;
    // Tested before the window handle, so a timer with a callback runs even when it belongs to no
    // window. The callback replaces the window procedure for that message.
    if (msg->message == WM_TIMER && msg->lParam) {
        reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
        return 0;
    }
    if (!msg->hwnd) return 0;
    return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

void PostQuitMessage(int exitCode) { Runtime::current().queue().post_quit(exitCode); }
