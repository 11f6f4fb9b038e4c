/*
 * Runs a machine on a virtual clock, with a sorted script for input and counters where a screen
 * would be. Waiting drives it: wait_event either delivers the front entry of the script or moves
 * the clock to the deadline. The sound device holds a reference to that same clock and works out
 * from it whether a sound still runs. The window calls keep a map by window handle, which the
 * desktop rule and the error text read.
 */
#include "headless_backend.h"

#include <algorithm>

#include "runtime/winapi.h"

namespace starlume {

void HeadlessSoundDevice::play(const WaveSound& sound, bool loop) {
    current_ = Play{sound.samples, clock_, sound.duration_ms(), loop};
    ++plays_;
}

// Kept apart from current_, so that an alert neither cuts off the sound in progress nor counts in
// playing().
void HeadlessSoundDevice::play_alert(const WaveSound& sound) {
    alert_ = Play{sound.samples, clock_, sound.duration_ms(), false};
    ++alerts_;
}

bool HeadlessSoundDevice::playing() {
    if (!current_.samples) return false;
    // A sound that does not loop is dropped at the first query after its end: 500 ms begun at 1000
    // still plays at 1499 and is gone at 1500.
    if (!current_.loop && clock_ >= current_.start + current_.duration) current_ = {};
    return current_.samples != nullptr;
}

const uint8_t* HeadlessSoundDevice::playing_samples() { return playing() ? current_.samples : nullptr; }

HeadlessBackend::HeadlessBackend(int width, int height, int64_t wallSecondsAtStart)
    : width_(width), height_(height), wallStart_(wallSecondsAtStart) {}

void HeadlessBackend::script(uint64_t at_ms, const InputEvent& event) {
    // The upper bound places an event behind those already set for the same time, so events
    // scripted together keep their order.
    auto later = std::upper_bound(script_.begin(), script_.end(), at_ms,
                                  [](uint64_t t, const auto& entry) { return t < entry.first; });
    script_.insert(later, {at_ms, event});
}

void HeadlessBackend::script(uint64_t at_ms, const std::vector<InputEvent>& events) {
    for (const InputEvent& event : events) script(at_ms, event);
}

std::optional<InputEvent> HeadlessBackend::wait_event(std::optional<uint64_t> deadline_ms) {
    // Input due exactly at the deadline wins over the timeout. Without a deadline the front entry
    // is delivered however far off it is.
    if (!script_.empty() && (!deadline_ms || script_.front().first <= *deadline_ms)) {
        // A copy, so that the returned event keeps its text when the stored one is wiped.
        auto [at, event] = script_.front();
        // No copy of what was typed stays behind in the script's storage.
        SecureZeroMemory(script_.front().second.text, sizeof script_.front().second.text);
        script_.pop_front();
        // An overdue entry does not turn the clock back: one set for 3000 and fetched at 5000
        // leaves it at 5000.
        now_ = std::max(now_, at);
        waitedWithoutInput_ = 0;
        if (event.kind == InputEvent::Kind::MouseMove || event.kind == InputEvent::Kind::ButtonDown ||
            event.kind == InputEvent::Kind::ButtonUp)
            cursor_ = POINT{event.x, event.y};
        return event;
    }
    if (!deadline_ms) throw WaitForever();
    if (*deadline_ms > now_) {
        if (script_.empty()) {
            waitedWithoutInput_ += *deadline_ms - now_;
            // Waits add up until input arrives: 60,000 ms in all still passes, one more throws,
            // before the clock moves.
            if (waitedWithoutInput_ > kInputPatienceMs) throw InputNeverCame(still_waiting());
        }
        now_ = *deadline_ms;
    }
    return std::nullopt;
}

std::string HeadlessBackend::still_waiting() const {
    std::string waiting = "a window still waits for input";
    if (auto active = shown_.find(activated_); active != shown_.end() && !active->second.title.empty())
        waiting += " (the active window is \"" + active->second.title + "\")";
    return waiting + ": no scripted input is left, and " + std::to_string(kInputPatienceMs / 1000) +
           " s of virtual time passed without any";
}

void HeadlessBackend::present(Framebuffer&, const std::vector<PixelRect>& changes) {
    ++presents_;
    for (const PixelRect& change : changes) {
        const PixelRect seen = Intersection(change, watched_);
        if (!seen.empty()) watchedPixels_ += static_cast<int64_t>(seen.right - seen.left) * (seen.bottom - seen.top);
    }
}

void HeadlessBackend::present_window(HWND hwnd, Framebuffer&, const std::vector<PixelRect>&) {
    if (auto it = shown_.find(hwnd); it != shown_.end()) ++it->second.presents;
}

WindowSurface HeadlessBackend::window_shown(const TopLevelWindow& window) {
    WindowSurface surface = WindowSurface::Screen;
    if (desktop_) {
        // Worked out before this window enters the map below, so a window shown for the first time
        // does not count as covering itself.
        const bool covered = std::any_of(shown_.begin(), shown_.end(), [](const auto& entry) { return entry.second.coversScreen; });
        surface = DesktopSurfaceFor(window, covered, width_, height_);
    }
    // Showing a window again replaces its entry, so its present count restarts at 0.
    shown_[window.hwnd] =
        ShownWindow{window.rect, window.topmost, window.title, surface, CoversScreen(window, width_, height_)};
    return surface;
}

void HeadlessBackend::window_changed(const TopLevelWindow& window) {
    auto it = shown_.find(window.hwnd);
    if (it == shown_.end()) return;
    it->second.rect = window.rect;
    it->second.title = window.title;
    it->second.coversScreen = CoversScreen(window, width_, height_);
}

void HeadlessBackend::warp_cursor(int x, int y) {
    // Moving the pointer makes a mouse movement, as on Windows.
    InputEvent move;
    move.kind = InputEvent::Kind::MouseMove;
    move.x = x;
    move.y = y;
    cursor_ = POINT{x, y};
    script(now_, move);
}

}  // namespace starlume
