// The caret: one per program, as on Windows, owned by the window that made it. It starts hidden
// (ShowCaret makes it appear), its hides and shows count up and down, and while it shows it
// blinks every GetCaretBlinkTime milliseconds (530 unless set) on the runtime's clock: the message
// queue wakes for each change and makes it when it looks for messages. It is drawn by inverting
// the pixels under it in the owner's visible client area, so that drawing it twice gives the
// picture back. BeginPaint on the owner takes it off and EndPaint puts it back; a window that draws
// with GetDC over the caret hides it first (HideCaret), as on Windows.
#pragma once

#include <cstdint>
#include <optional>

#include "runtime/winapi_types.h"

namespace starlume {

class Caret {
public:
    // A new caret for the window, hidden, at (0, 0); any caret before it is destroyed.
    void create(HWND owner, int width, int height);
    bool destroy();
    bool set_position(int x, int y);
    bool position(POINT& at) const;
    // `hwnd` must own the caret; none stands for whichever window does.
    bool hide(HWND hwnd);
    bool show(HWND hwnd);
    void window_destroyed(HWND hwnd);

    // Makes the blink's next change if it is due at `now_ms`.
    void blink(uint64_t now_ms);
    // When the blink changes next, while the caret shows.
    std::optional<uint64_t> next_change() const;
    UINT blink_time() const { return blinkTime_; }
    void set_blink_time(UINT ms) { blinkTime_ = ms; }

    // Takes the caret off the screen while windows change place or paint; put_back undoes it.
    void lift();
    void put_back();

private:
    bool owns(HWND hwnd) const { return owner_ && (!hwnd || hwnd == owner_); }
    void restart_blink();
    // Draws or undraws the caret so that the screen shows what its state says.
    void sync();
    void invert();

    HWND owner_ = nullptr;
    int width_ = 1, height_ = 1;
    POINT position_{0, 0};
    int hides_ = 1;
    bool blinkOn_ = true;  // the blink's phase: showing or not
    bool drawn_ = false;   // the pixels under it are inverted now
    int lifts_ = 0;
    uint64_t nextChange_ = 0;
    UINT blinkTime_ = 530;
};

// Keeps the caret off the screen for as long as it lives.
class CaretLift {
public:
    CaretLift();
    ~CaretLift();
    CaretLift(const CaretLift&) = delete;
    CaretLift& operator=(const CaretLift&) = delete;
};

}  // namespace starlume
