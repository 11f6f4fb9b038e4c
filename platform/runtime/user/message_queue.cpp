/*
 * Merges posted messages, the quit request, machine input, painting and timers into the single
 * stream that GetMessage and PeekMessage hand out. next_ready picks the next message in that
 * order; get presents the drawing and waits for the backend when there is none. Machine events
 * wait in pendingInput_ until translate_input turns them into messages, updating the key states in
 * keys_ and sending activation and cursor messages on the way. A key press's text is kept in
 * lastKeyText_ until translate posts it as characters, so TranslateMessage must get the message
 * just as it was retrieved and before the next key event is handled.
 */
#include "message_queue.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "runtime/gdi/gdi.h"
#include "runtime/kernel/strings.h"
#include "runtime/runtime.h"
#include "runtime/user/beep.h"
#include "runtime/user/caret.h"
#include "runtime/user/focus.h"
#include "runtime/user/geometry.h"
#include "runtime/user/paint.h"
#include "runtime/user/timer.h"
#include "runtime/user/window.h"
#include "runtime/user/window_pos.h"
#include "runtime/winapi.h"

namespace starlume {

namespace {

constexpr UINT kDoubleClickMs = 500;
constexpr uint64_t kBlinkWaitsForTimerMs = 60;
// Both bits share one byte of keys_ for each virtual key: held now, and flipped by each fresh
// press.
constexpr uint8_t kDown = 0x80, kToggled = 0x01;
constexpr UINT kNonClientOffset = WM_MOUSEMOVE - WM_NCMOUSEMOVE;  // WM_NC* = the client message - this

// mouse_message adds 1 to these for the release, and the same distance for each button to reach
// the double click.
UINT ButtonDownMessage(InputEvent::Button b) {
    switch (b) {
    case InputEvent::Button::Left: return WM_LBUTTONDOWN;
    case InputEvent::Button::Right: return WM_RBUTTONDOWN;
    case InputEvent::Button::Middle: return WM_MBUTTONDOWN;
    }
    return WM_LBUTTONDOWN;
}

UINT ButtonKey(InputEvent::Button b) {
    switch (b) {
    case InputEvent::Button::Left: return VK_LBUTTON;
    case InputEvent::Button::Right: return VK_RBUTTON;
    case InputEvent::Button::Middle: return VK_MBUTTON;
    }
    return VK_LBUTTON;
}

// A key message's lParam: repeat count 1, bit 29 while Alt is held, bit 30 when the key was down
// before (a repeat, or any release), bit 31 for a release.
LPARAM KeyData(const InputEvent& e, bool wasDown, bool up) {
    // Releasing a key with Alt held gives 1 + bit 29 + bit 30 + bit 31 = 0xE0000001.
    LPARAM data = 1;
    if (e.alt) data |= LPARAM{1} << 29;
    if (wasDown || up) data |= LPARAM{1} << 30;
    if (up) data |= LPARAM{1} << 31;
    return data;
}

// Typed characters pass through the queues: a taken entry is cleared before its slot is let go,
// and no other entry's copy is left behind in a slot that a removal vacates. The clearing is one
// the compiler keeps, though the entry's life ends just after.
template <typename Entry>
void Clear(Entry& entry) {
    // The bytes are overwritten in place, which is only valid for a type without pointers or a
    // destructor of its own to upset.
    static_assert(std::is_trivially_copyable_v<Entry>);
    SecureZeroMemory(&entry, sizeof entry);
}

template <typename Entry>
void TakeFront(std::deque<Entry>& queue) {
    // The queue must not be empty.
    Clear(queue.front());
    queue.pop_front();
}

template <typename Entry>
void Take(std::deque<Entry>& queue, typename std::deque<Entry>::iterator entry) {
    // Rotating moves the entry to the end and keeps the others in order: taking A from A B C gives
    // B C A, and the slot cleared and dropped is A's.
    std::rotate(entry, std::next(entry), queue.end());
    Clear(queue.back());
    queue.pop_back();
}

// The time is part of the comparison, so an earlier press of the same key isn't taken for the last
// one.
bool SameMessage(const MSG& a, const MSG& b) {
    return a.hwnd == b.hwnd && a.message == b.message && a.wParam == b.wParam && a.lParam == b.lParam &&
           a.time == b.time;
}

}  // namespace

MessageQueue::MessageQueue(Runtime& runtime) : runtime_(runtime) {
    // Room for the most changes the screen reports is set aside once, and present reuses the
    // buffer for each surface.
    changes_.reserve(runtime.gdi().screen().max_changes());
}

void MessageQueue::post(const MSG& msg) { posted_.push_back(msg); }

// Only the code is noted, so messages posted before or after still come first; a second call
// replaces the code.
void MessageQueue::post_quit(int code) { quitCode_ = code; }

void MessageQueue::remove_for(HWND hwnd) {
    const auto removed = std::remove_if(posted_.begin(), posted_.end(), [&](const MSG& m) { return m.hwnd == hwnd; });
    std::for_each(removed, posted_.end(), Clear<MSG>);  // what remove_if leaves there is copies
    posted_.erase(removed, posted_.end());
}

// A message without a window matches only when there is no filter.
bool MessageQueue::matches(const MSG& msg, HWND filter) const { return !filter || msg.hwnd == filter; }

// The time the wait must end even without input; empty when neither a timer nor the caret needs
// one. With the caret due at 1000 and a timer at 1055 the answer is 1055; with the timer at 1100,
// more than 60 ms later, it is 1000.
std::optional<uint64_t> MessageQueue::next_wake() const {
    std::optional<uint64_t> timer = runtime_.timers().next_due();
    std::optional<uint64_t> caret = runtime_.caret().next_change();
    if (!timer) return caret;
    if (!caret) return timer;
    // A blink due a little before a timer waits for it, so that the two are presented at once:
    // under the saver's frames, each 55 ms, the caret of the password prompt costs no present of
    // its own (its blinks come up to that much later).
    if (*caret <= *timer && *timer - *caret <= kBlinkWaitsForTimerMs) return *timer;
    return std::min(*timer, *caret);
}

// get calls this just before it waits, so the drawing done by a run of messages goes out together.
void MessageQueue::present() {
    Backend& backend = runtime_.backend();
    Framebuffer& screen = runtime_.gdi().screen();
    if (screen.has_changes()) {
        screen.take_changes(changes_);
        backend.present(screen, changes_);
    }
    for (Window* t : runtime_.windows().top_levels()) {
        // Windows with a surface of their own are presented one by one; the others are drawn on
        // the shared screen above.
        if (!t->ownSurface || !t->ownSurface->has_changes()) continue;
        t->ownSurface->take_changes(changes_);
        backend.present_window(t->handle, *t->ownSurface, changes_);
    }
}

bool MessageQueue::get(MSG& msg, HWND filter) {
    // Set when a wait ended on its deadline, which means a timer or blink is due and no input
    // came.
    bool justWaited = false;
    for (;;) {
        // Input that arrives while nothing else is ready ends the wait below; a wait that just
        // ended without input has asked the machine already.
        if (next_ready(msg, filter, true, justWaited ? InputCheck::Skip : InputCheck::IfOthersAreReady))
            return msg.message != WM_QUIT;
        present();
        // The deadline is worked out afresh each round, because the handlers run since the last
        // one may have set or ended timers.
        std::optional<InputEvent> event = runtime_.backend().wait_event(next_wake());
        if (event) pendingInput_.push_back(*event);
        justWaited = !event;
    }
}

// Asks the machine for input each time it gets past posted messages and quit, and neither waits
// nor presents.
bool MessageQueue::peek(MSG& msg, HWND filter, bool remove) { return next_ready(msg, filter, remove, InputCheck::Always); }

// With the current time as the deadline the backend has nothing to wait for; the loop ends at the
// first empty answer.
void MessageQueue::take_available_input() {
    Backend& backend = runtime_.backend();
    const uint64_t now = backend.now_ms();
    while (auto event = backend.wait_event(now)) pendingInput_.push_back(*event);
}

// Fills `msg` with the next message and returns true, or returns false when nothing is ready.
// Without `remove` the queues, the quit request and the timers are left as they are.
bool MessageQueue::next_ready(MSG& msg, HWND filter, bool remove, InputCheck check) {
    for (auto it = posted_.begin(); it != posted_.end(); ++it) {
        if (!matches(*it, filter)) continue;
        // Copied out first, since Take wipes the entry and makes the iterator invalid.
        msg = *it;
        if (remove) Take(posted_, it);
        return true;
    }
    // Reached only when no posted message matches. WM_QUIT is given out whatever the filter is.
    if (quitCode_) {
        msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(*quitCode_), 0, 0, {}};
        if (remove) quitCode_.reset();
        return true;
    }
    Backend& backend = runtime_.backend();
    const uint64_t now = backend.now_ms();
    runtime_.caret().blink(now);
    Window* painting = NextToPaint(runtime_.windows());
    // Kept as a handle, because the input handled below may destroy the window.
    HWND paintWindow = painting && (!filter || painting->handle == filter) ? painting->handle : nullptr;
    std::optional<uint64_t> due = runtime_.timers().next_due();
    bool othersReady = paintWindow || (due && *due <= now);
    // Input comes before paint and timers: ask the machine for what has arrived.
    if (check == InputCheck::Always || (check == InputCheck::IfOthersAreReady && othersReady)) take_available_input();
    while (!pendingInput_.empty()) {
        InputEvent input = pendingInput_.front();
        if (!remove) {
            // Peeking must not run the input's side effects twice; report the queue as busy.
            msg = MSG{runtime_.windows().active, WM_NULL, 0, 0, static_cast<DWORD>(now), {}};
            return true;
        }
        // Taken off before it is translated: translation sends messages, and a handler that runs a
        // message loop of its own must not meet the same event again.
        TakeFront(pendingInput_);
        if (translate_input(input, msg) && matches(msg, filter)) return true;
        // Input may have posted messages (characters): they come first.
        if (std::any_of(posted_.begin(), posted_.end(), [&](const MSG& m) { return matches(m, filter); }))
            return next_ready(msg, filter, remove, InputCheck::Skip);
    }
    // Input handling may have destroyed the window that was to be painted.
    if (Window* w = runtime_.windows().find(paintWindow); w && !IsRectEmpty(&w->update)) {
        // Nothing is taken off a queue here. WM_PAINT stays ready until the window's update
        // rectangle is emptied, so a handler that leaves it as it is gets the message again.
        msg = MSG{paintWindow, WM_PAINT, 0, 0, static_cast<DWORD>(now), {}};
        return true;
    }
    // Taking a timer applies the filter and fills in the message; a peek that leaves it there only
    // reports, below, that some timer is due, without its id or callback.
    if (remove) return runtime_.timers().take_due(now, filter, msg);
    if (!due || *due > now) return false;
    msg = MSG{filter, WM_TIMER, 0, 0, static_cast<DWORD>(now), {}};
    return true;
}

// Turns one machine event into the message Windows would deliver, sending the messages that
// Windows sends on the way (WM_SETCURSOR before mouse messages, activation on focus changes).
bool MessageQueue::translate_input(const InputEvent& e, MSG& msg) {
    // True only when `msg` was filled; the other events have done their work by the messages sent
    // or posted here.
    WindowManager& windows = runtime_.windows();
    switch (e.kind) {
    case InputEvent::Kind::FocusLost: {
        // An event that names no window is meant for the active one. A loss reported for a window
        // that is no longer active is ignored, so it can't undo a newer activation.
        HWND lost = e.window ? e.window : windows.active;
        if (lost && lost == windows.active) Deactivate(lost, Deactivation::MayRefuse);
        return false;
    }
    case InputEvent::Kind::FocusGained: {
        // Without a window named, the program returns to the one that was active last.
        HWND gained = e.window ? e.window : windows.lastActive;
        Window* w = windows.find(gained);
        if (!w || gained == windows.active) return false;
        // A disabled window can't be activated, so the popup it owns, such as its modal dialog, is
        // activated in its place.
        if (WindowManager::takes_input(*w))
            Activate(gained);
        else
            ActivateEnabledPopupOf(gained);
        return false;
    }
    case InputEvent::Kind::Close: {
        Window* w = windows.find(e.window ? e.window : windows.active);
        // Sent as the system command, so the window's own handling of SC_CLOSE decides what
        // happens. A window that takes no input ignores the desktop's close.
        if (w && WindowManager::takes_input(*w)) SendMessage(w->handle, WM_SYSCOMMAND, SC_CLOSE, 0);
        return false;
    }
    case InputEvent::Kind::Moved:
        if (Window* w = windows.find(e.window)) MovedByDesktop(*w, POINT{e.x, e.y});
        return false;
    case InputEvent::Kind::KeyDown:
    case InputEvent::Kind::KeyUp:
        return key_message(e, msg);
    case InputEvent::Kind::TextInput:
        text_without_key(e);
        return false;
    case InputEvent::Kind::MouseMove:
    case InputEvent::Kind::ButtonDown:
    case InputEvent::Kind::ButtonUp:
        return mouse_message(e, msg);
    }
    return false;
}

bool MessageQueue::key_message(const InputEvent& e, MSG& msg) {
    WindowManager& windows = runtime_.windows();
    const bool up = e.kind == InputEvent::Kind::KeyUp;
    const UINT key = e.virtualKey & 0xFF;
    // Read before the modifiers are set: when the key is Shift itself, the event's shift flag
    // would already mark it as held, and its first press would look like a repeat.
    const bool wasDown = (keys_[key] & kDown) != 0;
    auto hold = [&](UINT vk, bool down) { keys_[vk] = static_cast<uint8_t>(down ? keys_[vk] | kDown : keys_[vk] & ~kDown); };
    // The modifiers are taken from each event, so one pressed or released while another program
    // had the keyboard is put right at the next key.
    hold(VK_SHIFT, e.shift);
    hold(VK_CONTROL, e.control);
    hold(VK_MENU, e.alt);
    // Only a fresh press flips the toggle; a key that repeats while held must not.
    if (!up && !wasDown) keys_[key] ^= kToggled;
    // Comes after the modifiers, so that for a modifier key its own press or release has the last
    // word.
    hold(key, !up);

    // Text of an earlier key must not be attached to this one. It is dropped even if no window
    // takes this event.
    lastKeyDown_ = MSG{};
    SecureZeroMemory(lastKeyText_, sizeof lastKeyText_);
    HWND target = windows.focus ? windows.focus : windows.active;
    Window* w = windows.find(target);
    if (!w || !WindowManager::takes_input(*w)) return false;
    // Ctrl and Alt together are not a system key, since layouts with AltGr report it that way for
    // ordinary characters.
    const bool system = !windows.focus || (e.alt && !e.control) || key == VK_F10;
    const UINT message = up ? (system ? WM_SYSKEYUP : WM_KEYUP) : (system ? WM_SYSKEYDOWN : WM_KEYDOWN);
    msg = MSG{target, message, key, KeyData(e, wasDown, up), static_cast<DWORD>(runtime_.backend().now_ms()),
              POINT{e.x, e.y}};
    if (!up) {
        // The characters the key typed arrive just after it.
        take_available_input();
        // Only text directly behind the press belongs to it. Text that comes after another event
        // is handled later, as text without a key.
        if (!pendingInput_.empty() && pendingInput_.front().kind == InputEvent::Kind::TextInput) {
            std::memcpy(lastKeyText_, pendingInput_.front().text, sizeof lastKeyText_);
            // Ends the string even if the event's text filled the whole buffer.
            lastKeyText_[sizeof lastKeyText_ - 1] = '\0';
            TakeFront(pendingInput_);
        }
        // translate compares with this copy, and so gives the text only to this very message.
        lastKeyDown_ = msg;
    }
    return true;
}

// Decodes UTF-8 and posts one message for each character as its Windows-1252 byte: U+00E9 becomes
// 0xE9 and the euro sign 0x80. A character without such a byte sounds a warning and is left out,
// while the rest still go through.
void MessageQueue::post_characters(HWND hwnd, UINT message, const char* text, LPARAM keyData) {
    const DWORD time = static_cast<DWORD>(runtime_.backend().now_ms());
    char32_t c;
    for (const char* p = text; NextUtf8Character(p, c);) {
        const int byte = Windows1252FromUnicode(c);
        if (byte < 0) {
            WarningBeep();
            continue;
        }
        posted_.push_back(MSG{hwnd, message, static_cast<WPARAM>(byte), keyData, time, {}});
    }
}

void MessageQueue::text_without_key(const InputEvent& e) {
    WindowManager& windows = runtime_.windows();
    Window* w = windows.find(windows.focus ? windows.focus : windows.active);
    // There is no key to describe, so the key data is just a repeat count of 1.
    if (w && WindowManager::takes_input(*w)) post_characters(w->handle, WM_CHAR, e.text, 1);
}

// Posts the characters of a key press. A release gives true without posting anything, and any
// other message gives false.
bool MessageQueue::translate(const MSG& msg) {
    const bool system = msg.message == WM_SYSKEYDOWN;
    if (msg.message != WM_KEYDOWN && !system) return msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP;
    const UINT character = system ? WM_SYSCHAR : WM_CHAR;
    if (SameMessage(msg, lastKeyDown_) && lastKeyText_[0]) {
        post_characters(msg.hwnd, character, lastKeyText_, msg.lParam);
        // Wiped once used, so translating the same message twice doesn't post the text twice.
        SecureZeroMemory(lastKeyText_, sizeof lastKeyText_);
        return true;
    }
    // Without text from the machine the character is worked out from the key and the modifiers now
    // held; keys not covered here post nothing.
    const UINT key = static_cast<UINT>(msg.wParam);
    const bool control = (keys_[VK_CONTROL] & kDown) != 0, alt = (keys_[VK_MENU] & kDown) != 0;
    const bool shift = (keys_[VK_SHIFT] & kDown) != 0;
    int c = -1;
    switch (key) {
    case VK_BACK: c = control ? 0x7F : 0x08; break;
    case VK_TAB: c = 0x09; break;
    case VK_RETURN: c = control ? 0x0A : 0x0D; break;
    case VK_ESCAPE: c = 0x1B; break;
    default:
        // Ctrl+C gives 'C' - 'A' + 1 = 3. With Alt, F gives 'f', or 'F' with Shift; digits and
        // space give themselves.
        if (control && !alt && key >= 'A' && key <= 'Z') c = static_cast<int>(key - 'A' + 1);
        else if (system && key >= 'A' && key <= 'Z') c = static_cast<int>(shift ? key : key - 'A' + 'a');
        else if (system && ((key >= '0' && key <= '9') || key == VK_SPACE)) c = static_cast<int>(key);
    }
    if (c >= 0) posted_.push_back(MSG{msg.hwnd, character, static_cast<WPARAM>(c), msg.lParam, msg.time, msg.pt});
    return true;
}

// A held key makes the result negative, as callers testing the sign expect; held and toggled
// together give 0xFF81, which is -127.
SHORT MessageQueue::key_state(int virtualKey) const {
    const uint8_t state = keys_[virtualKey & 0xFF];
    return static_cast<SHORT>(((state & kDown) ? 0xFF80 : 0) | (state & kToggled));
}

// mouse_message updates the button first, so a press includes its own flag and a release doesn't.
WPARAM MessageQueue::mouse_keys() const {
    WPARAM keys = 0;
    if (keys_[VK_LBUTTON] & kDown) keys |= MK_LBUTTON;
    if (keys_[VK_RBUTTON] & kDown) keys |= MK_RBUTTON;
    if (keys_[VK_MBUTTON] & kDown) keys |= MK_MBUTTON;
    if (keys_[VK_SHIFT] & kDown) keys |= MK_SHIFT;
    if (keys_[VK_CONTROL] & kDown) keys |= MK_CONTROL;
    return keys;
}

bool MessageQueue::mouse_message(const InputEvent& e, MSG& msg) {
    WindowManager& windows = runtime_.windows();
    const DWORD time = static_cast<DWORD>(runtime_.backend().now_ms());
    const POINT p{e.x, e.y};
    UINT message = WM_MOUSEMOVE;
    // The button's state is recorded before a target is sought, so it stays right even when no
    // window takes the event.
    if (e.kind != InputEvent::Kind::MouseMove) {
        const bool down = e.kind == InputEvent::Kind::ButtonDown;
        message = ButtonDownMessage(e.button) + (down ? 0 : 1);
        const UINT button = ButtonKey(e.button);
        keys_[button] = static_cast<uint8_t>(down ? keys_[button] | kDown : keys_[button] & ~kDown);
    }
    const bool buttonDown = e.kind == InputEvent::Kind::ButtonDown;

    // A capturing window gets the event as a client message wherever the pointer is, without hit
    // test, activation or WM_SETCURSOR. Its coordinates may then be negative or beyond its client
    // area.
    HWND target = windows.capture;
    LRESULT hit = HTCLIENT;
    if (!target) {
        Window* top = nullptr;
        // An event for a window that no longer exists is dropped; one that names no window is
        // searched for among all on the screen.
        if (e.window && !(top = windows.find(e.window))) return false;
        PointTarget found = WindowAtPoint(p, top, DisabledWindows::Refuse);
        if (!found.window) return false;
        // The mouse message itself goes nowhere, but a disabled top-level window hears
        // WM_SETCURSOR with HTERROR and the mouse message in the high word, by which it can tell a
        // click from a move. A disabled child hears nothing here.
        if (found.refused) {
            if (!found.window->is_child())
                SendMessage(found.window->handle, WM_SETCURSOR, reinterpret_cast<WPARAM>(found.window->handle),
                            MAKELPARAM(HTERROR, message));
            return false;
        }
        target = found.window->handle;
        hit = found.hit;
        if (buttonDown) {
            HWND root = windows.root(*found.window).handle;
            if (windows.active != root) {
                // The window under the pointer decides whether the click activates its top-level
                // window. The two "eat" answers also swallow the click, so no button message
                // follows.
                const LRESULT answer =
                    SendMessage(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(root), MAKELPARAM(hit, message));
                if (answer == MA_ACTIVATE || answer == MA_ACTIVATEANDEAT) Activate(root, WA_CLICKACTIVE);
                if (answer == MA_ACTIVATEANDEAT || answer == MA_NOACTIVATEANDEAT) return false;
            }
        }
        // The activation messages may have destroyed the target.
        if (!windows.find(target)) return false;
        SendMessage(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELPARAM(hit, message));
    }
    Window* w = windows.find(target);
    if (!w) return false;

    if (hit != HTCLIENT) {
        // Moves to the matching WM_NC message: WM_LBUTTONDOWN 0x201 less 0x160 is WM_NCLBUTTONDOWN
        // 0xA1. It carries the hit code and screen coordinates, and takes no part in double
        // clicks.
        msg = MSG{target, message - kNonClientOffset, static_cast<WPARAM>(hit), MAKELPARAM(p.x, p.y), time, p};
        return true;
    }
    if (buttonDown) {
        // The second press must hit the same window with the same button, within 500 ms and half
        // the metric either way: a width of 4 allows 2 to each side. The unsigned subtraction
        // stays right when the millisecond count wraps.
        const bool doubled = (w->windowClass->style & CS_DBLCLKS) && lastClick_.hwnd == target &&
                             lastClick_.message == message && time - lastClick_.time <= kDoubleClickMs &&
                             std::abs(p.x - lastClick_.at.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                             std::abs(p.y - lastClick_.at.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
        // Forgotten after a double click, so a third quick press counts as a first one again.
        lastClick_ = doubled ? Click{} : Click{target, message, time, p};
        // The distance is 2 for each button: 0x201 becomes 0x203, and the right button's 0x204
        // becomes 0x206.
        if (doubled) message += WM_LBUTTONDBLCLK - WM_LBUTTONDOWN;
    }
    msg = MSG{target, message, mouse_keys(), MAKELPARAM(p.x - w->client.left, p.y - w->client.top), time, p};
    return true;
}

}  // namespace starlume

using starlume::Runtime;

// The range of message numbers is ignored; only the window filters.
BOOL GetMessage(LPMSG msg, HWND hwnd, UINT, UINT) { return Runtime::current().queue().get(*msg, hwnd); }

BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT, UINT, UINT removeFlags) {
    // Of the flags only PM_REMOVE has an effect.
    return Runtime::current().queue().peek(*msg, hwnd, (removeFlags & PM_REMOVE) != 0);
}

BOOL TranslateMessage(const MSG* msg) { return msg && Runtime::current().queue().translate(*msg); }

LRESULT DispatchMessage(const MSG* msg) {
    if (!msg) return 0;
    // A timer with a callback runs it in place of the window procedure, and does so even without a
    // window. Any other message without a window is dropped below.
    if (msg->message == WM_TIMER && msg->lParam) {
        reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
        return 0;
    }
    if (!msg->hwnd) return 0;
    return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

void PostQuitMessage(int exitCode) { Runtime::current().queue().post_quit(exitCode); }

SHORT GetKeyState(int virtualKey) { return Runtime::current().queue().key_state(virtualKey); }

// The state as the queue last saw it: the runtime learns of keys only through its input events.
SHORT GetAsyncKeyState(int virtualKey) { return Runtime::current().queue().key_state(virtualKey); }

UINT GetDoubleClickTime() { return starlume::kDoubleClickMs; }
