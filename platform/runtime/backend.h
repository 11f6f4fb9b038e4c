// What the runtime needs from the machine: a screen, a clock, input, a place to show pixels, a
// clipboard and a sound device. The headless backend fakes all of them deterministically; the SDL
// backend is real.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/winapi_types.h"

namespace starlume {

class Framebuffer;
struct PixelRect;

// The wait until deadline, in the int milliseconds that poll and SDL_Delay take: 0 once it has passed.
inline int RemainingMs(uint64_t now, uint64_t deadline) {
    return now >= deadline ? 0 : static_cast<int>(std::min<uint64_t>(deadline - now, INT_MAX));
}

// One input event from the machine, in screen coordinates.
struct InputEvent {
    enum class Kind {
        KeyDown,
        KeyUp,
        TextInput,  // the characters a key (or an input method) typed, in `text`
        MouseMove,
        ButtonDown,
        ButtonUp,
        FocusLost,
        FocusGained,
        Close,  // the machine asks the window to close
        Moved,  // the desktop moved `window`: its client area's top-left is now (x, y)
    };
    enum class Button { Left, Right, Middle };
    Kind kind = Kind::MouseMove;
    UINT virtualKey = 0;  // keys: the Windows virtual-key code
    bool alt = false;     // keys: the modifiers held
    bool shift = false;
    bool control = false;
    int x = 0, y = 0;     // mouse: the pointer position
    Button button = Button::Left;
    char text[32] = {};   // text input: UTF-8, NUL-terminated
    // The desktop window of its own that the event came through; none for the screen, where the
    // runtime finds the window by the pointer's position (or takes the active one).
    HWND window = nullptr;
};

// A shown top-level window, as the backend knows it.
struct TopLevelWindow {
    HWND hwnd = nullptr;
    RECT rect{};    // the whole window, screen coordinates
    RECT client{};  // its client area, screen coordinates
    HWND owner = nullptr;
    bool topmost = false;
    bool captioned = false;  // it has a caption: as a desktop window it gets the desktop's frame
    const char* title = "";  // Windows-1252
};

// Where a shown top-level window's pixels go: onto the screen, in the runtime's own frame, or into a
// surface of its own the size of its client area, which the backend shows as a desktop window with
// the desktop's frame.
enum class WindowSurface { Screen, OwnSurface };

// The system cursors the program shows (IDC_ARROW, IDC_IBEAM), or none.
enum class PointerShape { Hidden, Arrow, IBeam };

// The desktop's rule, for backends with desktop windows: a window that covers the whole screen
// (the saver) is the screen; while one is shown, every other window is drawn on the screen above
// it; otherwise each window becomes a desktop window of its own.
inline bool CoversScreen(const TopLevelWindow& window, int screenWidth, int screenHeight) {
    const RECT& r = window.rect;
    return r.left <= 0 && r.top <= 0 && r.right >= screenWidth && r.bottom >= screenHeight;
}
inline WindowSurface DesktopSurfaceFor(const TopLevelWindow& window, bool screenIsCovered, int screenWidth,
                                       int screenHeight) {
    if (screenIsCovered || CoversScreen(window, screenWidth, screenHeight)) return WindowSurface::Screen;
    return WindowSurface::OwnSurface;
}

// A decoded WAVE sound, pointing into the caller's image.
struct WaveSound {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    const uint8_t* samples = nullptr;
    size_t bytes = 0;

    uint64_t duration_ms() const;
};

// Plays one sound at a time in the background, and beside it, on a second voice mixed over the
// first, the alert beep: a beep neither stops nor waits for the sound that plays, and the next
// beep starts it again.
class SoundDevice {
public:
    virtual ~SoundDevice() = default;
    virtual bool available() const = 0;
    virtual void play(const WaveSound& sound, bool loop) = 0;
    virtual void stop() = 0;
    virtual bool playing() = 0;
    virtual void play_alert(const WaveSound& sound) = 0;
};

class Backend {
public:
    virtual ~Backend() = default;

    // False when there is no screen to show windows on: creating a window then fails.
    virtual bool has_screen() const { return true; }
    virtual int screen_width() const = 0;
    virtual int screen_height() const = 0;
    // The whole-number scale the desktop asks windows to be drawn at (1 to kMaxFontScale, font.h):
    // the runtime's fonts, frames and dialogs are that many times larger, in screen pixels.
    virtual int desktop_scale() const { return 1; }

    virtual uint64_t now_ms() = 0;       // monotonic milliseconds
    virtual int64_t wall_seconds() = 0;  // the time of day in whole seconds

    // Next input event, waiting until `deadline_ms` (now_ms() scale) or forever when none is given.
    // Returns nothing when the deadline passed first.
    virtual std::optional<InputEvent> wait_event(std::optional<uint64_t> deadline_ms) = 0;

    // Shows the changed parts of the screen. A backend may lend the screen memory of its own to
    // draw in (Framebuffer::use_storage), taking it back before that memory goes.
    virtual void present(Framebuffer& screen, const std::vector<PixelRect>& changes) = 0;
    // Shows the changed parts of a window that has a surface of its own.
    virtual void present_window(HWND hwnd, Framebuffer& surface, const std::vector<PixelRect>& changes) = 0;

    // A top-level window came into sight; the backend says where its pixels go.
    virtual WindowSurface window_shown(const TopLevelWindow& window) = 0;
    // Next after window_shown of a window on the screen, before anything is drawn for it: a
    // backend that lends the screen memory of its own (see present) may do so now, so that the
    // picture is never drawn elsewhere first.
    virtual void lend_screen(Framebuffer&) {}
    // A shown top-level window moved, changed size or took a new text.
    virtual void window_changed(const TopLevelWindow& window) = 0;
    virtual void window_hidden(HWND hwnd) = 0;
    // The runtime made the window active: the machine's focus follows it where it can.
    virtual void window_activated(HWND hwnd) = 0;

    // The pointer's image over the program's windows: SetCursor's system cursor, or none (hidden).
    virtual void set_cursor(PointerShape shape) = 0;
    virtual POINT cursor_position() = 0;
    virtual void warp_cursor(int x, int y) = 0;
    // Where the pointer can be put, in screen coordinates: the screen, or the whole desktop while
    // other monitors are part of the saver (reaching left of or above the screen's origin too).
    virtual RECT pointer_bounds() const { return RECT{0, 0, screen_width(), screen_height()}; }

    // The machine's clipboard, as UTF-8 text (empty when it holds none).
    virtual std::string clipboard_text() = 0;
    virtual void set_clipboard_text(const std::string& text) = 0;

    virtual SoundDevice& sound() = 0;
};

}  // namespace starlume
