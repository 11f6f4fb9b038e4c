// The machine of starlume-hack: the screen is one X window at its size, the host locker's (another
// program's, which SDL draws in but selects no input on) or a window of the module's own. The
// module takes no input, hides no pointer and holds nothing: the host owns all of that. When the
// window takes a new size, the display starts again at that size (new_size_pending), as a screen
// of a fixed size is what the display is drawn for.
#pragma once

#include <SDL.h>

#include <optional>
#include <string>
#include <vector>

#include "runtime/backend.h"
#include "sdl/event_wait.h"
#include "sdl/sdl_sound.h"
#include "sdl/surface_copy.h"

namespace starlume {

class HackBackend : public Backend {
public:
    // Draws in the X window `foreign`, the root window when `root`, else in a window of its own.
    HackBackend(std::optional<unsigned long> foreign, bool root);
    ~HackBackend() override;
    HackBackend(const HackBackend&) = delete;
    HackBackend& operator=(const HackBackend&) = delete;

    bool has_screen() const override { return window_ != nullptr; }
    // Why there is no screen.
    const std::string& error() const { return error_; }
    int screen_width() const override { return width_; }
    int screen_height() const override { return height_; }

    // The window has a size other than the screen's; use_new_size makes it the screen's.
    bool new_size_pending() const { return windowWidth_ != width_ || windowHeight_ != height_; }
    void use_new_size();
    // The window of its own was closed, or the host's went away.
    bool closed() const;

    uint64_t now_ms() override;
    int64_t wall_seconds() override;
    std::optional<InputEvent> wait_event(std::optional<uint64_t> deadline_ms) override;
    void present(Framebuffer& screen, const std::vector<PixelRect>& changes) override;
    void present_window(HWND, Framebuffer&, const std::vector<PixelRect>&) override {}
    WindowSurface window_shown(const TopLevelWindow&) override { return WindowSurface::Screen; }
    void lend_screen(Framebuffer& screen) override;
    void window_changed(const TopLevelWindow&) override {}
    void window_hidden(HWND) override;
    void window_activated(HWND) override {}
    void set_cursor(PointerShape) override {}
    POINT cursor_position() override { return POINT{0, 0}; }
    void warp_cursor(int, int) override {}
    std::string clipboard_text() override { return {}; }
    void set_clipboard_text(const std::string&) override {}
    SdlSoundDevice& sound() override { return sound_; }

private:
    bool open_foreign(unsigned long xid);
    void on_window_event(const SDL_WindowEvent& event);

    SDL_Window* window_ = nullptr;
    std::string error_;
    int width_ = 0, height_ = 0;              // the screen the runtime draws on
    int windowWidth_ = 0, windowHeight_ = 0;  // the window, as its last change left it
    // The window's surface, which the screen draws in while it is laid out as the screen is.
    WindowPixels pixels_;
    bool closed_ = false;
    EventWait events_;
    SdlSoundDevice sound_;
};

}  // namespace starlume
