// What the runtime needs from the machine: a screen, a clock, input, a place to show pixels and a
// sound device. The headless backend fakes all of them deterministically; the SDL backend is real.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "framebuffer.h"
#include "winapi_types.h"

namespace starlume {

// One input event from the machine, in screen coordinates.
struct InputEvent {
    enum class Kind { KeyDown, KeyUp, MouseMove, ButtonDown, ButtonUp, FocusLost, FocusGained, Close };
    enum class Button { Left, Right, Middle };
    Kind kind = Kind::MouseMove;
    UINT virtualKey = 0;  // keys: the Windows virtual-key code
    bool alt = false;     // keys: Alt was held
    int x = 0, y = 0;     // mouse: the pointer position
    Button button = Button::Left;
};

// A decoded WAVE sound, pointing into the caller's image.
struct WaveSound {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    const uint8_t* samples = nullptr;
    size_t bytes = 0;

    uint64_t duration_ms() const;
};

// Plays one sound at a time in the background.
class SoundDevice {
public:
    virtual ~SoundDevice() = default;
    virtual bool available() const = 0;
    virtual void play(const WaveSound& sound, bool loop) = 0;
    virtual void stop() = 0;
    virtual bool playing() = 0;
};

class Backend {
public:
    virtual ~Backend() = default;

    // False when there is no screen to show windows on: creating a window then fails.
    virtual bool has_screen() const { return true; }
    virtual int screen_width() const = 0;
    virtual int screen_height() const = 0;

    virtual uint64_t now_ms() = 0;       // monotonic milliseconds
    virtual int64_t wall_seconds() = 0;  // the time of day in whole seconds

    // Next input event, waiting until `deadline_ms` (now_ms() scale) or forever when none is given.
    // Returns nothing when the deadline passed first.
    virtual std::optional<InputEvent> wait_event(std::optional<uint64_t> deadline_ms) = 0;

    // Shows the changed parts of the screen. A backend may lend the screen memory of its own to
    // draw in (Framebuffer::use_storage), taking it back before that memory goes.
    virtual void present(Framebuffer& screen, const std::vector<PixelRect>& changes) = 0;

    // A top-level window appeared or went away (the backend may show a real window for it).
    virtual void window_shown(HWND hwnd, const RECT& rect, bool topmost) = 0;
    virtual void window_hidden(HWND hwnd) = 0;

    virtual void set_cursor_visible(bool visible) = 0;
    virtual POINT cursor_position() = 0;
    virtual void warp_cursor(int x, int y) = 0;

    virtual SoundDevice& sound() = 0;
};

}  // namespace starlume
