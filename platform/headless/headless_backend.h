// A deterministic machine for tests and tools: a virtual screen of any size on which every window
// shows in the runtime's own frame, a virtual clock that moves only when the caller or a wait moves
// it, scripted input (which leaves no copy in the script once delivered), a clipboard in memory,
// and a sound device that plays nothing but knows how long each sound lasts. Asked to, it acts
// as a desktop instead: windows that do not cover the screen get surfaces of their own (the rule
// of DesktopSurfaceFor), for tests of that path.
#pragma once

#include <deque>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/backend.h"
#include "runtime/gdi/framebuffer.h"

namespace starlume {

class HeadlessSoundDevice : public SoundDevice {
public:
    explicit HeadlessSoundDevice(const uint64_t& clock) : clock_(clock) {}

    bool available() const override { return available_; }
    void play(const WaveSound& sound, bool loop) override;
    void stop() override { current_ = {}; }
    bool playing() override;
    void play_alert(const WaveSound& sound) override;

    void set_available(bool available) { available_ = available; }
    // The samples of the sound playing now, or nullptr.
    const uint8_t* playing_samples();
    int plays() const { return plays_; }
    // The alert beeps played, and whether the last is still sounding.
    int alerts() const { return alerts_; }
    bool alert_playing() const { return alert_.samples && clock_ < alert_.start + alert_.duration; }

private:
    struct Play {
        const uint8_t* samples = nullptr;
        uint64_t start = 0;
        uint64_t duration = 0;
        bool loop = false;
    };
    const uint64_t& clock_;
    Play current_;
    Play alert_;
    int alerts_ = 0;
    bool available_ = true;
    int plays_ = 0;
};

// Thrown when a message loop would wait for input that no script will ever give.
struct WaitForever : std::runtime_error {
    WaitForever() : std::runtime_error("the headless machine would wait forever: no timer and no scripted input") {}
};

// Thrown when, with no scripted input left, the program's waits have moved the clock on by the
// machine's whole patience: a window still waits for input (a dialog left open, its caret or a
// timer waking the loop), which only a person could give.
struct InputNeverCame : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class HeadlessBackend : public Backend {
public:
    HeadlessBackend(int width, int height, int64_t wallSecondsAtStart = 0);

    // How far the program's waits may move the clock on with no scripted input left before the
    // machine throws InputNeverCame: longer than any wait of a timer, a message box or a dialog
    // that is still to end by itself.
    static constexpr uint64_t kInputPatienceMs = 60'000;

    // Moves the virtual clock on.
    void advance(uint64_t ms) { now_ += ms; }
    // Input that arrives when the clock reaches `at_ms`.
    void script(uint64_t at_ms, const InputEvent& event);
    void script(uint64_t at_ms, const std::vector<InputEvent>& events);
    // A caller that runs the program a step at a time (a frame) has control again: the waits so
    // far were steps it asked for, and the patience starts again. Input delivered starts it too.
    void restart_patience() { waitedWithoutInput_ = 0; }
    // Whether scripted input is still to come.
    bool has_scripted_input() const { return !script_.empty(); }
    // Puts the pointer somewhere without a movement to report, as if it had moved before anyone looked.
    void place_pointer(int x, int y) { cursor_ = POINT{x, y}; }
    // From now on the pointer reaches `bounds`, as if monitors beside the screen were covered.
    void set_pointer_bounds(const RECT& bounds) { pointerBounds_ = bounds; }
    // From now on, shown windows get surfaces of their own as on a desktop.
    void act_as_desktop(bool on) { desktop_ = on; }
    // The desktop scale a runtime made from now on takes.
    void set_desktop_scale(int scale) { scale_ = scale; }
    // From now on, the screen's presents count the pixels they carry within `area`.
    void watch_presents(const PixelRect& area) {
        watched_ = area;
        watchedPixels_ = 0;
    }
    int64_t watched_pixels() const { return watchedPixels_; }

    int screen_width() const override { return width_; }
    int screen_height() const override { return height_; }
    int desktop_scale() const override { return scale_; }
    uint64_t now_ms() override { return now_; }
    int64_t wall_seconds() override { return wallStart_ + static_cast<int64_t>(now_ / 1000); }
    std::optional<InputEvent> wait_event(std::optional<uint64_t> deadline_ms) override;
    void present(Framebuffer&, const std::vector<PixelRect>& changes) override;
    void present_window(HWND hwnd, Framebuffer& surface, const std::vector<PixelRect>& changes) override;
    WindowSurface window_shown(const TopLevelWindow& window) override;
    void window_changed(const TopLevelWindow& window) override;
    void window_hidden(HWND hwnd) override { shown_.erase(hwnd); }
    void window_activated(HWND hwnd) override { activated_ = hwnd; }
    void set_cursor(PointerShape shape) override { cursorShape_ = shape; }
    POINT cursor_position() override { return cursor_; }
    RECT pointer_bounds() const override { return pointerBounds_ ? *pointerBounds_ : Backend::pointer_bounds(); }
    void warp_cursor(int x, int y) override;
    std::string clipboard_text() override { return clipboard_; }
    void set_clipboard_text(const std::string& text) override { clipboard_ = text; }
    HeadlessSoundDevice& sound() override { return sound_; }

    struct ShownWindow {
        RECT rect;
        bool topmost;
        std::string title;
        WindowSurface surface;
        bool coversScreen;
        int presents = 0;  // of its own surface
    };
    const std::map<HWND, ShownWindow>& shown_windows() const { return shown_; }
    HWND last_activated() const { return activated_; }
    PointerShape cursor_shape() const { return cursorShape_; }
    int presents() const { return presents_; }

private:
    std::string still_waiting() const;

    int width_, height_;
    int64_t wallStart_;
    uint64_t now_ = 0;
    uint64_t waitedWithoutInput_ = 0;  // by the program's waits since the last input, none to come
    std::deque<std::pair<uint64_t, InputEvent>> script_;
    std::map<HWND, ShownWindow> shown_;
    bool desktop_ = false;
    int scale_ = 1;
    HWND activated_ = nullptr;
    std::string clipboard_;
    POINT cursor_{0, 0};
    std::optional<RECT> pointerBounds_;
    PointerShape cursorShape_ = PointerShape::Arrow;
    int presents_ = 0;
    PixelRect watched_;
    int64_t watchedPixels_ = 0;
    HeadlessSoundDevice sound_{now_};
};

}  // namespace starlume
