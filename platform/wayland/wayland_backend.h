// The saver on a Wayland compositor that offers layer surfaces: while the saver window shows, one
// overlay-layer surface on each output, anchored to its four edges so that it covers the whole
// output above every window, holding the keyboard for itself. The fireworks show on the first
// output the compositor lists (the screen, in device pixels at the output's scale); the others
// are black, and so is each output added while the saver runs; a removed output's cover goes with
// it, and when that output showed the fireworks, they go on, centred, on the first output left
// (the screen keeps the size it began with: the saver knows no other). Every other window
// (the password prompt) is drawn on the screen over the saver window. The screen reaches the
// compositor in shared-memory buffers, two for the screen's output, committing only what changed;
// the keys through the keymap the compositor sends, repeated here at its rate; the pointer in the
// desktop's space, from where xdg-output puts each output, known once a surface has it, its image
// the cursor theme's arrow while the runtime shows it (over the prompt), else none. Nothing
// keeps the compositor from going idle: its own idle and lock tools work as ever. Saver mode only:
// there are no windows of their own, no clipboard.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "runtime/backend.h"
#include "runtime/gdi/framebuffer.h"
#include "runtime/gdi/tile_grid.h"
#include "sdl/sdl_sound.h"

struct wl_buffer;
struct wl_compositor;
struct wl_cursor_image;
struct wl_cursor_theme;
struct wl_display;
struct wl_keyboard;
struct wl_output;
struct wl_pointer;
struct wl_registry;
struct wl_seat;
struct wl_shm;
struct wl_surface;
struct xkb_context;
struct xkb_keymap;
struct xkb_state;
struct zwlr_layer_shell_v1;
struct zwlr_layer_surface_v1;
struct zxdg_output_manager_v1;
struct zxdg_output_v1;

namespace starlume {

class WaylandBackend : public Backend {
public:
    // The compositor WAYLAND_DISPLAY names; nothing when there is none, when it offers no layer
    // surfaces or has no output.
    static std::unique_ptr<WaylandBackend> Open();
    ~WaylandBackend() override;
    WaylandBackend(const WaylandBackend&) = delete;
    WaylandBackend& operator=(const WaylandBackend&) = delete;

    int screen_width() const override { return width_; }
    int screen_height() const override { return height_; }
    // The screen's output's whole-number scale.
    int desktop_scale() const override;

    uint64_t now_ms() override;
    int64_t wall_seconds() override;
    std::optional<InputEvent> wait_event(std::optional<uint64_t> deadline_ms) override;
    void present(Framebuffer& screen, const std::vector<PixelRect>& changes) override;
    void present_window(HWND, Framebuffer&, const std::vector<PixelRect>&) override {}
    WindowSurface window_shown(const TopLevelWindow& window) override;
    void window_changed(const TopLevelWindow&) override {}
    void window_hidden(HWND hwnd) override;
    void window_activated(HWND) override {}
    // Shown in any shape, the pointer is the cursor theme's arrow over the covers; hidden, it has no
    // image.
    void set_cursor(PointerShape shape) override;
    POINT cursor_position() override { return cursor_; }
    // Wayland lets no client move the pointer: GetCursorPos reads the place back until it moves.
    void warp_cursor(int x, int y) override { cursor_ = POINT{x, y}; }
    RECT pointer_bounds() const override;
    std::string clipboard_text() override { return {}; }
    void set_clipboard_text(const std::string&) override {}
    SdlSoundDevice& sound() override { return sound_; }

    // The listeners' entries, for the protocol's callbacks.
    struct Buffer;
    struct Output;
    struct Listeners;

private:
    WaylandBackend() = default;
    bool connect();
    void bind(wl_registry* registry, uint32_t name, const char* interface, uint32_t version);
    void remove_global(uint32_t name);
    void place(Output& output);
    void release(Output& output);
    void output_ready(Output& output);
    void move_screen();
    void cover(Output& output);
    void uncover(Output& output);
    void configured(Output& output, uint32_t serial, uint32_t width, uint32_t height);
    void commit_screen(Output& output);
    Output* output_of(wl_surface* surface);
    Output* screen_output() const;
    POINT origin_of(const Output& output) const;
    void pointer_at(Output& output, double x, double y);
    void show_cursor();
    wl_cursor_image* arrow_image(int scale);
    void key(uint32_t code, bool down);
    void push(InputEvent event);
    // Reads and handles what the compositor sent, waiting up to timeoutMs (-1: forever).
    void dispatch(int timeoutMs);

    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    wl_compositor* compositor_ = nullptr;
    wl_shm* shm_ = nullptr;
    wl_seat* seat_ = nullptr;
    uint32_t seatName_ = 0;
    wl_keyboard* keyboard_ = nullptr;
    wl_pointer* pointer_ = nullptr;
    zwlr_layer_shell_v1* layerShell_ = nullptr;
    zxdg_output_manager_v1* xdgOutputs_ = nullptr;
    std::vector<std::unique_ptr<Output>> outputs_;  // in the order the compositor listed them
    uint32_t screenOutput_ = 0;  // the registry name of the fireworks' output; 0 while there is none
    POINT screenOffset_{0, 0};   // where the screen's top-left is in that output's buffers

    xkb_context* xkb_ = nullptr;
    xkb_keymap* keymap_ = nullptr;
    xkb_state* keyState_ = nullptr;
    int repeatRate_ = 0, repeatDelay_ = 0;  // per second, milliseconds; a rate of 0 repeats nothing
    std::optional<uint32_t> repeatKey_;
    uint64_t repeatAt_ = 0;

    Output* pointerOutput_ = nullptr;  // the output whose surface has the pointer
    uint32_t pointerSerial_ = 0;
    bool cursorVisible_ = false;  // until the runtime sets a cursor: the covers show none
    wl_cursor_theme* cursorTheme_ = nullptr;  // loaded at cursorThemeScale_ when first shown
    int cursorThemeScale_ = 1;
    wl_surface* cursorSurface_ = nullptr;
    POINT cursor_{0, 0};  // in screen coordinates, across the desktop

    int width_ = 0, height_ = 0;
    Framebuffer* screen_ = nullptr;  // the runtime's screen, once presented
    bool screenBehind_ = false;      // it changed while the compositor held both buffers
    TileGrid changedSinceCommit_;    // of the screen, since its output's last commit
    HWND saverWindow_ = nullptr;  // while it shows, the outputs are covered
    std::set<HWND> onScreen_;  // drawn on the screen over the saver window; they take typing
    std::deque<InputEvent> events_;
    SdlSoundDevice sound_;
};

}  // namespace starlume
