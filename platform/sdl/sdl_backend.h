// The real machine through SDL2: the saver window as a full-screen window on the primary screen,
// keyboard, mouse and focus as input, the framebuffer presented by its changed parts, and sound.
#pragma once

#include <SDL.h>

#include <map>
#include <string>
#include <vector>

#include "runtime/backend.h"
#include "sdl_sound.h"

namespace starlume {

class SdlBackend : public Backend {
public:
    SdlBackend();
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    bool has_screen() const override { return hasScreen_; }
    // Why there is no screen, as SDL tells it.
    const std::string& error() const { return error_; }
    int screen_width() const override { return width_; }
    int screen_height() const override { return height_; }

    uint64_t now_ms() override;
    int64_t wall_seconds() override;
    std::optional<InputEvent> wait_event(std::optional<uint64_t> deadline_ms) override;
    void present(Framebuffer& screen, const std::vector<PixelRect>& changes) override;
    void window_shown(HWND hwnd, const RECT& rect, bool topmost) override;
    void window_hidden(HWND hwnd) override;
    void set_cursor_visible(bool visible) override;
    POINT cursor_position() override { return cursor_; }
    void warp_cursor(int x, int y) override;
    SdlSoundDevice& sound() override { return sound_; }

private:
    struct ShownWindow {
        SDL_Window* window = nullptr;
        PixelRect area;          // on the screen, clipped to it
        bool wholeStale = true;  // its surface does not hold the window's pixels yet
        bool fullScreenPending = false;
        // The full-screen saver window: it holds the keyboard and the pointer while it is shown.
        bool holdsInput = false;
        Uint64 shownAt = 0;
        // The screen's framebuffer draws in this window's surface, or nullptr.
        Framebuffer* borrower = nullptr;
        // Cleared once the surface has gone invalid while lent: it may do so again at any time
        // (a resizing window manager, drivers that flip buffers), so the window copies from then on.
        bool mayLend = true;
    };

    SDL_Window* create_window(HWND hwnd, const PixelRect& area, bool wholeScreen, bool topmost);
    ShownWindow* find(Uint32 windowId);
    std::optional<InputEvent> translate(const SDL_Event& event);
    std::optional<InputEvent> on_window_event(const SDL_WindowEvent& event);
    POINT screen_point(Uint32 windowId, int x, int y);
    void present_window(ShownWindow& shown, Framebuffer& screen, const std::vector<PixelRect>& changes);
    void present_copied(ShownWindow& shown, Framebuffer& screen, const std::vector<PixelRect>& changes);
    void collect_parts(ShownWindow& shown, const Framebuffer& screen, const std::vector<PixelRect>& changes,
                       const PixelRect& visible, SDL_Surface* copyInto);
    bool send_parts(ShownWindow& shown);
    static void take_back_surface(ShownWindow& shown);

    bool hasScreen_ = false;
    std::string error_;
    int width_ = 0, height_ = 0;
    POINT origin_{0, 0};  // where the primary display's top-left is among all displays
    POINT cursor_{0, 0};  // in screen coordinates, from the mouse events
    std::map<HWND, ShownWindow> windows_;
    std::vector<SDL_Rect> updateRects_;  // reused by every present
    SdlSoundDevice sound_;
};

}  // namespace starlume
