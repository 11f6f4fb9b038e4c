// The real machine through SDL2: the saver window as a full-screen window on the primary screen,
// showing the screen's framebuffer by its changed parts; while it is shown, other windows are
// drawn on the screen over it. Without it (the settings dialog of configuration mode) each
// top-level window is a desktop window of its own, the size of its client area, with the desktop's
// frame and title. Keyboard, text, mouse, focus and close requests as input; the clipboard; sound.
#pragma once

#include <SDL.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "runtime/backend.h"
#include "runtime/gdi/framebuffer.h"
#include "event_wait.h"
#include "saver_covers.h"
#include "sdl_sound.h"
#include "surface_copy.h"

namespace starlume {

class SdlBackend : public Backend {
public:
    // x11DesktopScale gives the X11 desktop's scale for the dialogs; other video drivers have 1.
    explicit SdlBackend(int (*x11DesktopScale)());
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    bool has_screen() const override { return hasScreen_; }
    // Why there is no screen: the display that could not be opened (display_failure.h).
    const std::string& error() const { return error_; }
    int screen_width() const override { return width_; }
    int screen_height() const override { return height_; }
    // On X11 what the host's rule gives; 1 on other video drivers.
    int desktop_scale() const override { return scale_; }

    uint64_t now_ms() override;
    int64_t wall_seconds() override;
    std::optional<InputEvent> wait_event(std::optional<uint64_t> deadline_ms) override;
    void present(Framebuffer& screen, const std::vector<PixelRect>& changes) override;
    void present_window(HWND hwnd, Framebuffer& surface, const std::vector<PixelRect>& changes) override;
    WindowSurface window_shown(const TopLevelWindow& window) override;
    void lend_screen(Framebuffer& screen) override;
    void window_changed(const TopLevelWindow& window) override;
    void window_hidden(HWND hwnd) override;
    void window_activated(HWND hwnd) override;
    void set_cursor(PointerShape shape) override;
    POINT cursor_position() override { return cursor_; }
    RECT pointer_bounds() const override;
    void warp_cursor(int x, int y) override;
    std::string clipboard_text() override;
    void set_clipboard_text(const std::string& text) override;
    SdlSoundDevice& sound() override { return sound_; }

private:
    // A desktop window of its own, showing a runtime window's client area.
    struct DesktopWindow {
        SDL_Window* window = nullptr;
        RECT client{};  // where the runtime has its client area, screen coordinates
        HWND owner = nullptr;
        WindowPixels pixels;
        bool visible = false;  // hidden until its first present, which shows it (x11_window.h)
    };

    struct ShownWindow {
        SDL_Window* window = nullptr;
        WindowPixels pixels;  // the whole screen's, from its top-left
        bool visible = false;  // hidden until its first present, which shows it (x11_window.h)
        bool fullScreenPending = false;
        // The full-screen saver window: it holds the keyboard and the pointer while it is shown.
        bool holdsInput = false;
        // Its pointer positions are places on the screen. On Wayland not before the compositor has
        // made it full screen: before that they are places in the window it first had, and the
        // saver would take the first of them for where the pointer rests. On Xwayland not before
        // it goes full screen: until the compositor gives it the pointer, which it does as the
        // window maps, X tells where the pointer was when an X window last had it.
        bool pointerPlaced = true;
        Uint64 shownAt = 0;
    };

    SDL_Window* create_window(const TopLevelWindow& window, const PixelRect& area);
    void create_desktop_window(const TopLevelWindow& window);
    void keep_with_owner(const DesktopWindow& desktop);
    // A window is made hidden and shown at its first present, with that frame in it.
    void reveal(ShownWindow& shown, Framebuffer& screen, const std::vector<PixelRect>& changes);
    void reveal(HWND hwnd, DesktopWindow& desktop, Framebuffer& surface, const std::vector<PixelRect>& changes);
    ShownWindow* find(Uint32 windowId);
    static bool covers_display(SDL_Window* window);
    void fix_size(SDL_Window* window);
    // The runtime window a desktop window shows, or none.
    HWND desktop_window(Uint32 windowId);
    std::optional<InputEvent> translate(const SDL_Event& event);
    std::optional<InputEvent> on_window_event(const SDL_WindowEvent& event);
    // A pointer position in an SDL window, in screen coordinates; `window` the desktop window it
    // came through, if any.
    POINT screen_point(Uint32 windowId, int x, int y, HWND& window);
    // Text input is on while a window that may take typing shows (any but the full-screen saver's).
    void update_text_input();
    void present_window(ShownWindow& shown, Framebuffer& screen, const std::vector<PixelRect>& changes);

    bool hasScreen_ = false;
    // Wayland gives clients no positions: windows cannot be placed, nor the pointer read globally.
    bool wayland_ = false;
    // SDL's X11 driver on a Wayland desktop (xwayland.h).
    bool xwayland_ = false;
    std::string error_;
    int width_ = 0, height_ = 0;
    int scale_ = 1;
    POINT origin_{0, 0};  // where the primary display's top-left is among all displays
    POINT cursor_{0, 0};  // in screen coordinates, from the mouse events
    std::map<HWND, ShownWindow> windows_;  // the windows that cover the screen
    std::map<HWND, DesktopWindow> desktop_;
    std::set<HWND> onScreen_;  // drawn on the screen over a full-screen window
    HWND active_ = nullptr;    // the window the runtime made active last: it takes the focus when shown
    SDL_Cursor* arrow_ = nullptr;  // SDL's system cursors, made when first shown
    SDL_Cursor* ibeam_ = nullptr;
    SaverCovers covers_;  // the other displays, while the saver window shows
    EventWait events_;
    SdlSoundDevice sound_;
};

}  // namespace starlume
