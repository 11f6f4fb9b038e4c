/*
 * Keeps the caret's wanted state apart from what is on the screen. Methods change the owner, hide
 * count, blink phase or lift count, then call sync, which inverts the pixels only when the wanted
 * state differs from drawn_. Since inverting is its own undo, the rectangle must stay the same
 * between drawing and erasing, so the caret is taken off before its place, size or owner changes.
 */
#include "caret.h"

#include <algorithm>

#include "runtime/backend.h"
#include "runtime/gdi/gdi.h"
#include "runtime/runtime.h"
#include "runtime/user/nonclient.h"
#include "runtime/user/paint.h"
#include "runtime/user/window.h"
#include "runtime/winapi.h"

namespace starlume {

namespace {
uint64_t Now() { return Runtime::current().backend().now_ms(); }
}  // namespace

void Caret::create(HWND owner, int width, int height) {
    // The old caret must go first, while its own size and position still describe the inverted
    // pixels.
    destroy();
    owner_ = owner;
    width_ = width > 0 ? width : kBorderWidth;
    height_ = height > 0 ? height : kBorderWidth;
    position_ = POINT{0, 0};
    hides_ = 1;
    blinkOn_ = true;
}

bool Caret::destroy() {
    if (!owner_) return false;
    // Forcing a hide makes sync erase the caret, which needs owner_ still set to find the window.
    hides_ = 1;
    sync();
    owner_ = nullptr;
    return true;
}

bool Caret::set_position(int x, int y) {
    if (!owner_) return false;
    // The hide count is only borrowed for the erase and then restored, so moving a hidden caret
    // leaves it hidden.
    const int saved = hides_;
    hides_ = 1;  // off at the old place
    sync();
    hides_ = saved;
    position_ = POINT{x, y};
    restart_blink();
    return true;
}

bool Caret::position(POINT& at) const {
    if (!owner_) return false;
    at = position_;
    return true;
}

bool Caret::hide(HWND hwnd) {
    if (!owns(hwnd)) return false;
    ++hides_;
    sync();
    return true;
}

bool Caret::show(HWND hwnd) {
    if (!owns(hwnd)) return false;
    // Hides add up: after two, the first show brings the count from 2 to 1 and draws nothing, the
    // second reaches 0. Further shows leave it at 0.
    if (hides_ > 0 && --hides_ == 0) restart_blink();
    return true;
}

void Caret::window_destroyed(HWND hwnd) {
    if (owner_ == hwnd) destroy();
}

void Caret::blink(uint64_t now_ms) {
    if (!owner_ || hides_ > 0 || now_ms < nextChange_) return;
    blinkOn_ = !blinkOn_;
    // Counted from now, not from the missed time: a change due at 1000 but made at 1700 sets the
    // next to 2230 with a blink time of 530, so delays cause no burst of catching up.
    nextChange_ = now_ms + blinkTime_;
    sync();
}

std::optional<uint64_t> Caret::next_change() const {
    if (!owner_ || hides_ > 0) return std::nullopt;
    return nextChange_;
}

void Caret::lift() {
    // Lifts nest, and the caret can return only when the last one is put back.
    ++lifts_;
    sync();
}

void Caret::put_back() {
    lifts_ = std::max(lifts_ - 1, 0);
    sync();
}

// A caret that appears or moves shows at once, and blinks from then on.
void Caret::restart_blink() {
    blinkOn_ = true;
    nextChange_ = Now() + blinkTime_;
    sync();
}

// A caret in a window out of sight is not drawn: what it covered repaints when the window goes.
void Caret::sync() {
    const Window* w = owner_ ? Runtime::current().windows().find(owner_) : nullptr;
    const bool wanted = w && hides_ == 0 && blinkOn_ && lifts_ == 0 && WindowManager::is_shown(*w);
    if (wanted != drawn_) invert();
}

void Caret::invert() {
    // The flag flips even when the window is no longer found, so a vanished owner does not leave
    // the caret marked as drawn.
    drawn_ = !drawn_;
    Runtime& rt = Runtime::current();
    Window* w = rt.windows().find(owner_);
    if (!w) return;
    HDC hdc = OpenWindowDC(*w, DcArea::Client);
    rt.gdi().invert_rect(hdc, RECT{position_.x, position_.y, position_.x + width_, position_.y + height_});
    rt.gdi().release_dc(hdc);
}

CaretLift::CaretLift() { Runtime::current().caret().lift(); }
CaretLift::~CaretLift() { Runtime::current().caret().put_back(); }

}  // namespace starlume

using starlume::Runtime;

BOOL CreateCaret(HWND hwnd, HBITMAP, int width, int height) {
    Runtime& rt = Runtime::current();
    if (!rt.windows().find(hwnd)) return FALSE;
    rt.caret().create(hwnd, width, height);
    return TRUE;
}

BOOL DestroyCaret() { return Runtime::current().caret().destroy(); }
BOOL SetCaretPos(int x, int y) { return Runtime::current().caret().set_position(x, y); }
BOOL GetCaretPos(LPPOINT point) { return point && Runtime::current().caret().position(*point); }
BOOL HideCaret(HWND hwnd) { return Runtime::current().caret().hide(hwnd); }
BOOL ShowCaret(HWND hwnd) { return Runtime::current().caret().show(hwnd); }
UINT GetCaretBlinkTime() { return Runtime::current().caret().blink_time(); }

BOOL SetCaretBlinkTime(UINT milliseconds) {
    if (milliseconds == 0) return FALSE;
    // A change already scheduled keeps its time; the new interval counts from the next one.
    Runtime::current().caret().set_blink_time(milliseconds);
    return TRUE;
}
