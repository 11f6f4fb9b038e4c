#include "wayland_backend.h"

#include <linux/input-event-codes.h>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <wayland-cursor.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "keyboard/evdev_keys.h"
#include "keyboard/virtual_key.h"
#include "runtime/gdi/font.h"
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"

namespace starlume {

namespace {

constexpr const char* kNamespace = "starlume";
// The pointer's image when it shows, from the cursor theme (XCURSOR_THEME, else the default), at
// XCURSOR_SIZE logical pixels, else this.
constexpr const char* kArrowCursor = "left_ptr";
constexpr int kCursorSize = 24;

int CursorSize() {
    const char* size = std::getenv("XCURSOR_SIZE");
    const int asked = size ? std::atoi(size) : 0;
    return asked > 0 ? asked : kCursorSize;
}

InputEvent::Button ButtonOf(uint32_t button) {
    switch (button) {
    case BTN_RIGHT: return InputEvent::Button::Right;
    case BTN_MIDDLE: return InputEvent::Button::Middle;
    default: return InputEvent::Button::Left;  // the side buttons too: any press must reach the saver
    }
}

}  // namespace

// A shared-memory buffer of one output, in the framebuffer's format.
struct WaylandBackend::Buffer {
    wl_buffer* buffer = nullptr;
    uint32_t* pixels = nullptr;
    size_t bytes = 0;
    int width = 0, height = 0;
    bool busy = false;  // the compositor holds it
    // The screen's buffers: what changed on the screen since the buffer last took its pixels,
    // all of it until it first does.
    bool wholeStale = true;
    TileGrid stale;

    void release() {
        if (buffer) wl_buffer_destroy(buffer);
        if (pixels) munmap(pixels, bytes);
        *this = Buffer{};
    }
};

struct WaylandBackend::Output {
    WaylandBackend* backend = nullptr;
    uint32_t name = 0;  // in the registry
    wl_output* output = nullptr;
    zxdg_output_v1* xdgOutput = nullptr;
    int scale = 1;
    POINT logical{0, 0};  // its top-left on the desktop, in the compositor's logical coordinates
    SIZE logicalSize{0, 0};
    SIZE mode{0, 0};  // the current mode, in device pixels
    bool ready = false;   // its first description is complete
    wl_surface* surface = nullptr;
    zwlr_layer_surface_v1* layer = nullptr;
    int width = 0, height = 0;  // the surface's size, logical
    Buffer buffers[2];           // the screen's output uses both; a black cover the first
    enum class Shown { Nothing, Black, Screen } shown = Shown::Nothing;  // what its surface shows at that size
};

namespace {

// A zero-filled (black) buffer of width x height pixels.
bool MakeBuffer(wl_shm* shm, int width, int height, WaylandBackend::Buffer& buffer,
                const wl_buffer_listener* listener) {
    const size_t bytes = static_cast<size_t>(width) * height * 4;
    const int fd = memfd_create("starlume-buffer", MFD_CLOEXEC);
    if (fd < 0) return false;
    if (ftruncate(fd, static_cast<off_t>(bytes)) != 0) {
        close(fd);
        return false;
    }
    void* pixels = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (pixels == MAP_FAILED) {
        close(fd);
        return false;
    }
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<int32_t>(bytes));
    buffer.buffer = wl_shm_pool_create_buffer(pool, 0, width, height, width * 4, WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    close(fd);
    buffer.pixels = static_cast<uint32_t*>(pixels);
    buffer.bytes = bytes;
    buffer.width = width;
    buffer.height = height;
    wl_buffer_add_listener(buffer.buffer, listener, &buffer);
    return true;
}

}  // namespace

struct WaylandBackend::Listeners {
    static void Global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
        static_cast<WaylandBackend*>(data)->bind(registry, name, interface, version);
    }
    static void GlobalRemove(void* data, wl_registry*, uint32_t name) {
        static_cast<WaylandBackend*>(data)->remove_global(name);
    }
    static constexpr wl_registry_listener kRegistry{Global, GlobalRemove};

    static void BufferRelease(void* data, wl_buffer*) { static_cast<Buffer*>(data)->busy = false; }
    static constexpr wl_buffer_listener kBuffer{BufferRelease};

    static void OutputGeometry(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*,
                               const char*, int32_t) {}
    static void OutputMode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t) {
        Output& output = *static_cast<Output*>(data);
        if (flags & WL_OUTPUT_MODE_CURRENT) output.mode = SIZE{width, height};
    }
    static void OutputDone(void* data, wl_output*) {
        Output& output = *static_cast<Output*>(data);
        output.backend->output_ready(output);
    }
    static void OutputScale(void* data, wl_output*, int32_t factor) {
        static_cast<Output*>(data)->scale = std::max(1, factor);
    }
    static void OutputName(void*, wl_output*, const char*) {}
    static void OutputDescription(void*, wl_output*, const char*) {}
    static constexpr wl_output_listener kOutput{OutputGeometry, OutputMode,  OutputDone,
                                                OutputScale,    OutputName, OutputDescription};

    static void LogicalPosition(void* data, zxdg_output_v1*, int32_t x, int32_t y) {
        static_cast<Output*>(data)->logical = POINT{x, y};
    }
    static void LogicalSize(void* data, zxdg_output_v1*, int32_t width, int32_t height) {
        static_cast<Output*>(data)->logicalSize = SIZE{width, height};
    }
    static void XdgDone(void*, zxdg_output_v1*) {}
    static void XdgName(void*, zxdg_output_v1*, const char*) {}
    static void XdgDescription(void*, zxdg_output_v1*, const char*) {}
    static constexpr zxdg_output_v1_listener kXdgOutput{LogicalPosition, LogicalSize, XdgDone, XdgName,
                                                        XdgDescription};

    static void LayerConfigure(void* data, zwlr_layer_surface_v1*, uint32_t serial, uint32_t width, uint32_t height) {
        Output& output = *static_cast<Output*>(data);
        output.backend->configured(output, serial, width, height);
    }
    static void LayerClosed(void* data, zwlr_layer_surface_v1*) {
        Output& output = *static_cast<Output*>(data);
        output.backend->uncover(output);
    }
    static constexpr zwlr_layer_surface_v1_listener kLayer{LayerConfigure, LayerClosed};

    static void SeatCapabilities(void* data, wl_seat* seat, uint32_t capabilities) {
        auto& b = *static_cast<WaylandBackend*>(data);
        if ((capabilities & WL_SEAT_CAPABILITY_KEYBOARD) && !b.keyboard_) {
            b.keyboard_ = wl_seat_get_keyboard(seat);
            wl_keyboard_add_listener(b.keyboard_, &kKeyboard, &b);
        } else if (!(capabilities & WL_SEAT_CAPABILITY_KEYBOARD) && b.keyboard_) {
            wl_keyboard_release(b.keyboard_);
            b.keyboard_ = nullptr;
            b.repeatKey_.reset();
        }
        if ((capabilities & WL_SEAT_CAPABILITY_POINTER) && !b.pointer_) {
            b.pointer_ = wl_seat_get_pointer(seat);
            wl_pointer_add_listener(b.pointer_, &kPointer, &b);
        } else if (!(capabilities & WL_SEAT_CAPABILITY_POINTER) && b.pointer_) {
            wl_pointer_release(b.pointer_);
            b.pointer_ = nullptr;
            b.pointerOutput_ = nullptr;
        }
    }
    static void SeatName(void*, wl_seat*, const char*) {}
    static constexpr wl_seat_listener kSeat{SeatCapabilities, SeatName};

    static void Keymap(void* data, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size) {
        auto& b = *static_cast<WaylandBackend*>(data);
        if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1) {
            close(fd);
            return;
        }
        void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        close(fd);
        if (text == MAP_FAILED) return;
        // The text ends in its NUL, which the size counts.
        xkb_keymap* keymap = xkb_keymap_new_from_buffer(b.xkb_, static_cast<const char*>(text), strnlen(static_cast<const char*>(text), size),
                                                        XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
        munmap(text, size);
        if (!keymap) return;  // the keys go on with the keymap before
        xkb_state_unref(b.keyState_);
        xkb_keymap_unref(b.keymap_);
        b.keymap_ = keymap;
        b.keyState_ = xkb_state_new(keymap);
    }
    static void KeyboardEnter(void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) {}
    static void KeyboardLeave(void* data, wl_keyboard*, uint32_t, wl_surface*) {
        static_cast<WaylandBackend*>(data)->repeatKey_.reset();
    }
    static void Key(void* data, wl_keyboard*, uint32_t, uint32_t, uint32_t key, uint32_t state) {
        static_cast<WaylandBackend*>(data)->key(key, state == WL_KEYBOARD_KEY_STATE_PRESSED);
    }
    static void Modifiers(void* data, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched, uint32_t locked,
                          uint32_t group) {
        auto& b = *static_cast<WaylandBackend*>(data);
        if (b.keyState_) xkb_state_update_mask(b.keyState_, depressed, latched, locked, 0, 0, group);
    }
    static void RepeatInfo(void* data, wl_keyboard*, int32_t rate, int32_t delay) {
        auto& b = *static_cast<WaylandBackend*>(data);
        b.repeatRate_ = std::max(0, rate);
        b.repeatDelay_ = std::max(0, delay);
    }
    static constexpr wl_keyboard_listener kKeyboard{Keymap, KeyboardEnter, KeyboardLeave, Key, Modifiers, RepeatInfo};

    static void PointerEnter(void* data, wl_pointer*, uint32_t serial, wl_surface* surface, wl_fixed_t x,
                             wl_fixed_t y) {
        auto& b = *static_cast<WaylandBackend*>(data);
        b.pointerSerial_ = serial;
        b.pointerOutput_ = b.output_of(surface);
        b.show_cursor();
        if (b.pointerOutput_) b.pointer_at(*b.pointerOutput_, wl_fixed_to_double(x), wl_fixed_to_double(y));
    }
    static void PointerLeave(void* data, wl_pointer*, uint32_t, wl_surface*) {
        static_cast<WaylandBackend*>(data)->pointerOutput_ = nullptr;
    }
    static void Motion(void* data, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y) {
        auto& b = *static_cast<WaylandBackend*>(data);
        if (b.pointerOutput_) b.pointer_at(*b.pointerOutput_, wl_fixed_to_double(x), wl_fixed_to_double(y));
    }
    static void Button(void* data, wl_pointer*, uint32_t, uint32_t, uint32_t button, uint32_t state) {
        auto& b = *static_cast<WaylandBackend*>(data);
        InputEvent event;
        event.kind = state == WL_POINTER_BUTTON_STATE_PRESSED ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp;
        event.button = ButtonOf(button);
        b.push(event);
    }
    static void Axis(void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {}
    static void Frame(void*, wl_pointer*) {}
    static void AxisSource(void*, wl_pointer*, uint32_t) {}
    static void AxisStop(void*, wl_pointer*, uint32_t, uint32_t) {}
    static void AxisDiscrete(void*, wl_pointer*, uint32_t, int32_t) {}
    static void AxisValue120(void*, wl_pointer*, uint32_t, int32_t) {}
    static constexpr wl_pointer_listener kPointer{PointerEnter, PointerLeave, Motion,       Button,
                                                  Axis,         Frame,        AxisSource,   AxisStop,
                                                  AxisDiscrete, AxisValue120};
};

std::unique_ptr<WaylandBackend> WaylandBackend::Open() {
    std::unique_ptr<WaylandBackend> backend(new WaylandBackend);
    if (!backend->connect()) return nullptr;
    return backend;
}

bool WaylandBackend::connect() {
    display_ = wl_display_connect(nullptr);
    if (!display_) return false;
    xkb_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    registry_ = wl_display_get_registry(display_);
    wl_registry_add_listener(registry_, &Listeners::kRegistry, this);
    // The globals, then what each bound one first tells (outputs, the seat).
    if (wl_display_roundtrip(display_) < 0 || !compositor_ || !shm_ || !layerShell_ || !xkb_) return false;
    if (wl_display_roundtrip(display_) < 0) return false;
    Output* screen = nullptr;
    for (auto& output : outputs_)
        if (output->ready && !screen) screen = output.get();
    if (!screen) return false;
    screenOutput_ = screen->name;
    // The size its cover will get, in device pixels; without xdg-output, its mode's.
    const bool logical = screen->logicalSize.cx > 0 && screen->logicalSize.cy > 0;
    width_ = logical ? screen->logicalSize.cx * screen->scale : screen->mode.cx;
    height_ = logical ? screen->logicalSize.cy * screen->scale : screen->mode.cy;
    changedSinceCommit_.resize(width_, height_);
    return width_ > 0 && height_ > 0;
}

WaylandBackend::~WaylandBackend() {
    sound_.close();
    if (!display_) return;
    for (auto& output : outputs_) release(*output);
    if (cursorSurface_) wl_surface_destroy(cursorSurface_);
    if (cursorTheme_) wl_cursor_theme_destroy(cursorTheme_);
    if (keyboard_) wl_keyboard_destroy(keyboard_);
    if (pointer_) wl_pointer_destroy(pointer_);
    if (seat_) wl_seat_destroy(seat_);
    if (xdgOutputs_) zxdg_output_manager_v1_destroy(xdgOutputs_);
    if (layerShell_) zwlr_layer_shell_v1_destroy(layerShell_);
    if (shm_) wl_shm_destroy(shm_);
    if (compositor_) wl_compositor_destroy(compositor_);
    if (registry_) wl_registry_destroy(registry_);
    wl_display_roundtrip(display_);
    wl_display_disconnect(display_);
    xkb_state_unref(keyState_);
    xkb_keymap_unref(keymap_);
    xkb_context_unref(xkb_);
}

void WaylandBackend::bind(wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
    auto take = [&](const wl_interface& type, uint32_t highest) {
        return wl_registry_bind(registry, name, &type, std::min(version, highest));
    };
    if (std::strcmp(interface, wl_compositor_interface.name) == 0 && version >= 4) {
        // damage_buffer came with version 4.
        compositor_ = static_cast<wl_compositor*>(take(wl_compositor_interface, 4));
    } else if (std::strcmp(interface, wl_shm_interface.name) == 0) {
        shm_ = static_cast<wl_shm*>(take(wl_shm_interface, 1));
    } else if (std::strcmp(interface, zwlr_layer_shell_v1_interface.name) == 0) {
        layerShell_ = static_cast<zwlr_layer_shell_v1*>(take(zwlr_layer_shell_v1_interface, 3));
    } else if (std::strcmp(interface, zxdg_output_manager_v1_interface.name) == 0) {
        xdgOutputs_ = static_cast<zxdg_output_manager_v1*>(take(zxdg_output_manager_v1_interface, 3));
        for (auto& output : outputs_) place(*output);
    } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && !seat_ && version >= 4) {
        // repeat_info came with version 4; the first seat is the one the saver listens to.
        seat_ = static_cast<wl_seat*>(take(wl_seat_interface, 5));
        seatName_ = name;
        wl_seat_add_listener(seat_, &Listeners::kSeat, this);
    } else if (std::strcmp(interface, wl_output_interface.name) == 0 && version >= 3) {
        // The scale came with version 2, release with 3.
        auto output = std::make_unique<Output>();
        output->backend = this;
        output->name = name;
        output->output = static_cast<wl_output*>(take(wl_output_interface, 3));
        wl_output_add_listener(output->output, &Listeners::kOutput, output.get());
        if (xdgOutputs_) place(*output);
        outputs_.push_back(std::move(output));
    }
}

void WaylandBackend::remove_global(uint32_t name) {
    if (name == seatName_ && seat_) {
        if (keyboard_) wl_keyboard_destroy(keyboard_);
        if (pointer_) wl_pointer_destroy(pointer_);
        wl_seat_destroy(seat_);
        keyboard_ = nullptr;
        pointer_ = nullptr;
        seat_ = nullptr;
        pointerOutput_ = nullptr;
        repeatKey_.reset();
        return;
    }
    auto it = std::find_if(outputs_.begin(), outputs_.end(), [&](auto& output) { return output->name == name; });
    if (it == outputs_.end()) return;
    Output& output = **it;
    if (pointerOutput_ == &output) pointerOutput_ = nullptr;
    release(output);
    outputs_.erase(it);
    if (name == screenOutput_) move_screen();
}

// The output's place on the desktop, from xdg-output.
void WaylandBackend::place(Output& output) {
    output.xdgOutput = zxdg_output_manager_v1_get_xdg_output(xdgOutputs_, output.output);
    zxdg_output_v1_add_listener(output.xdgOutput, &Listeners::kXdgOutput, &output);
}

// Its cover and its objects, as it goes.
void WaylandBackend::release(Output& output) {
    uncover(output);
    if (output.xdgOutput) zxdg_output_v1_destroy(output.xdgOutput);
    wl_output_release(output.output);
}

// The screen's output went: the screen goes to the first output left, whose cover shows it from
// now on, or, when none is left, to the next output that comes.
void WaylandBackend::move_screen() {
    screenOutput_ = 0;
    for (auto& output : outputs_)
        if (output->ready && !screenOutput_) screenOutput_ = output->name;
    Output* screen = screen_output();
    if (!screen) return;
    // Its cover takes the screen in two buffers, each wholly at first.
    for (Buffer& buffer : screen->buffers) buffer.wholeStale = true;
    if (screen->layer) configured(*screen, 0, screen->width, screen->height);
    wl_display_flush(display_);
}

// wl_output.done: the output's description is complete, first or after a change.
void WaylandBackend::output_ready(Output& output) {
    output.ready = true;
    if (!screen_output()) screenOutput_ = output.name;
    if (saverWindow_ && !output.layer) {
        cover(output);
    } else if (output.surface) {
        // A new scale: the buffers take the size it gives.
        wl_surface_set_buffer_scale(output.surface, output.scale);
        configured(output, 0, output.width, output.height);
    }
}

void WaylandBackend::cover(Output& output) {
    output.surface = wl_compositor_create_surface(compositor_);
    wl_surface_set_buffer_scale(output.surface, output.scale);
    output.layer = zwlr_layer_shell_v1_get_layer_surface(layerShell_, output.surface, output.output,
                                                         ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, kNamespace);
    zwlr_layer_surface_v1_add_listener(output.layer, &Listeners::kLayer, &output);
    // The whole output: size 0x0, attached to every edge, pushed aside by no panel.
    zwlr_layer_surface_v1_set_size(output.layer, 0, 0);
    zwlr_layer_surface_v1_set_anchor(output.layer, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                                                       ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
    zwlr_layer_surface_v1_set_exclusive_zone(output.layer, -1);
    zwlr_layer_surface_v1_set_keyboard_interactivity(output.layer, ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE);
    wl_surface_commit(output.surface);
}

void WaylandBackend::uncover(Output& output) {
    for (Buffer& buffer : output.buffers) buffer.release();
    if (output.layer) zwlr_layer_surface_v1_destroy(output.layer);
    if (output.surface) wl_surface_destroy(output.surface);
    output.layer = nullptr;
    output.surface = nullptr;
    output.width = output.height = 0;
    output.shown = Output::Shown::Nothing;
}

// A size from the compositor (serial 0: the output's scale changed): buffers of another size are
// made anew at it and shown, black, or the screen on the screen's output. A size the surface
// shows already (sway tells a cover its size three times as it maps) changes nothing on the
// screen: the surface takes the acknowledgement with a bare commit.
void WaylandBackend::configured(Output& output, uint32_t serial, uint32_t width, uint32_t height) {
    if (!output.layer) return;
    if (serial) zwlr_layer_surface_v1_ack_configure(output.layer, serial);
    const int pixelWidth = static_cast<int>(width) * output.scale, pixelHeight = static_cast<int>(height) * output.scale;
    output.width = static_cast<int>(width);
    output.height = static_cast<int>(height);
    if (pixelWidth <= 0 || pixelHeight <= 0) return;
    const bool isScreen = output.name == screenOutput_;
    for (int i = 0; i < (isScreen ? 2 : 1); ++i) {
        Buffer& buffer = output.buffers[i];
        if (buffer.width == pixelWidth && buffer.height == pixelHeight) continue;
        buffer.release();
        if (!MakeBuffer(shm_, pixelWidth, pixelHeight, buffer, &Listeners::kBuffer)) return;
        buffer.stale.resize(width_, height_);
        output.shown = Output::Shown::Nothing;
    }
    if (isScreen) {
        // The screen keeps the size it began with: on an output of another size it is centred.
        screenOffset_ = POINT{(pixelWidth - width_) / 2, (pixelHeight - height_) / 2};
        if (screen_ && output.shown != Output::Shown::Screen) {
            commit_screen(output);
            return;
        }
    }
    if (output.shown != Output::Shown::Nothing) {
        wl_surface_commit(output.surface);
        return;
    }
    Buffer& black = output.buffers[0];
    wl_surface_attach(output.surface, black.buffer, 0, 0);
    wl_surface_damage_buffer(output.surface, 0, 0, INT32_MAX, INT32_MAX);
    wl_surface_commit(output.surface);
    black.busy = true;
    output.shown = Output::Shown::Black;
}

void WaylandBackend::set_cursor(PointerShape shape) {
    const bool visible = shape != PointerShape::Hidden;
    cursorVisible_ = visible;
    show_cursor();
    wl_display_flush(display_);
}

// The pointer's image on the cover it is in: none while hidden, else the theme's arrow at that
// output's scale (none when the theme has no arrow).
void WaylandBackend::show_cursor() {
    if (!pointer_ || !pointerOutput_) return;
    wl_cursor_image* image = cursorVisible_ ? arrow_image(pointerOutput_->scale) : nullptr;
    if (!image) {
        wl_pointer_set_cursor(pointer_, pointerSerial_, nullptr, 0, 0);
        return;
    }
    // An image of a size the scale does not divide is shown at scale 1 (larger) rather than refused.
    const int scale = image->width % cursorThemeScale_ == 0 && image->height % cursorThemeScale_ == 0 ? cursorThemeScale_ : 1;
    if (!cursorSurface_) cursorSurface_ = wl_compositor_create_surface(compositor_);
    wl_surface_set_buffer_scale(cursorSurface_, scale);
    wl_surface_attach(cursorSurface_, wl_cursor_image_get_buffer(image), 0, 0);
    wl_surface_damage_buffer(cursorSurface_, 0, 0, static_cast<int32_t>(image->width), static_cast<int32_t>(image->height));
    wl_surface_commit(cursorSurface_);
    wl_pointer_set_cursor(pointer_, pointerSerial_, cursorSurface_, static_cast<int32_t>(image->hotspot_x) / scale,
                          static_cast<int32_t>(image->hotspot_y) / scale);
}

// The theme's arrow in device pixels of that scale, the theme loaded anew when the scale differs
// from the last one's.
wl_cursor_image* WaylandBackend::arrow_image(int scale) {
    if (!cursorTheme_ || cursorThemeScale_ != scale) {
        if (cursorTheme_) wl_cursor_theme_destroy(cursorTheme_);
        cursorTheme_ = wl_cursor_theme_load(std::getenv("XCURSOR_THEME"), CursorSize() * scale, shm_);
        cursorThemeScale_ = scale;
    }
    wl_cursor* arrow = cursorTheme_ ? wl_cursor_theme_get_cursor(cursorTheme_, kArrowCursor) : nullptr;
    return arrow && arrow->image_count > 0 ? arrow->images[0] : nullptr;
}

WaylandBackend::Output* WaylandBackend::screen_output() const {
    for (auto& output : outputs_)
        if (output->name == screenOutput_) return output.get();
    return nullptr;
}

WaylandBackend::Output* WaylandBackend::output_of(wl_surface* surface) {
    for (auto& output : outputs_)
        if (output->surface == surface) return output.get();
    return nullptr;
}

int WaylandBackend::desktop_scale() const {
    Output* screen = screen_output();
    return std::clamp(screen ? screen->scale : 1, 1, kMaxFontScale);
}

uint64_t WaylandBackend::now_ms() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000 + static_cast<uint64_t>(now.tv_nsec) / 1000000;
}

int64_t WaylandBackend::wall_seconds() { return static_cast<int64_t>(std::time(nullptr)); }

void WaylandBackend::present(Framebuffer& screen, const std::vector<PixelRect>& changes) {
    screen_ = &screen;
    Output* output = screen_output();
    if (!output || !output->surface) return;
    for (const PixelRect& change : changes) {
        changedSinceCommit_.mark(change);
        for (Buffer& buffer : output->buffers)
            if (!buffer.wholeStale) buffer.stale.mark(change);
    }
    commit_screen(*output);
}

// The screen into a free buffer of its output, by the tiles that buffer has not caught up with
// (with two buffers, what changed in the last two commits), the compositor told of the tiles that
// changed since its last one.
void WaylandBackend::commit_screen(Output& output) {
    Buffer* free = nullptr;
    for (Buffer& buffer : output.buffers)
        if (buffer.buffer && !buffer.busy && !free) free = &buffer;
    if (!screen_) return;
    // The compositor holds both: the screen follows once it lets one go.
    screenBehind_ = !free;
    if (!free) return;
    Buffer& buffer = *free;
    // The screen's pixels that the buffer holds, in the screen's coordinates.
    const POINT at = screenOffset_;
    const PixelRect whole = Intersection(screen_->area(), PixelRect{-at.x, -at.y, buffer.width - at.x, buffer.height - at.y});
    auto copy = [&](const PixelRect& change) {
        const PixelRect part = Intersection(change, whole);
        if (part.empty()) return;
        const size_t rowBytes = static_cast<size_t>(part.right - part.left) * 4;
        for (int y = part.top; y < part.bottom; ++y)
            std::memcpy(buffer.pixels + static_cast<size_t>(y + at.y) * buffer.width + part.left + at.x,
                        screen_->pixels() + static_cast<size_t>(y) * screen_->width() + part.left, rowBytes);
    };
    if (buffer.wholeStale) {
        // What was shown before may have been anything (the black of a cover that this output had).
        copy(whole);
        wl_surface_damage_buffer(output.surface, 0, 0, INT32_MAX, INT32_MAX);
    } else {
        buffer.stale.for_each_run(copy);
        changedSinceCommit_.for_each_run([&](const PixelRect& change) {
            const PixelRect part = Intersection(change, whole);
            if (!part.empty())
                wl_surface_damage_buffer(output.surface, part.left + at.x, part.top + at.y, part.right - part.left,
                                         part.bottom - part.top);
        });
    }
    buffer.wholeStale = false;
    buffer.stale.clear();
    changedSinceCommit_.clear();
    wl_surface_attach(output.surface, buffer.buffer, 0, 0);
    wl_surface_commit(output.surface);
    buffer.busy = true;
    output.shown = Output::Shown::Screen;
    wl_display_flush(display_);
}

WindowSurface WaylandBackend::window_shown(const TopLevelWindow& window) {
    if (!saverWindow_ && CoversScreen(window, width_, height_)) {
        saverWindow_ = window.hwnd;
        for (auto& output : outputs_)
            if (output->ready) cover(*output);
        wl_display_flush(display_);
    } else if (window.hwnd != saverWindow_)
        onScreen_.insert(window.hwnd);
    return WindowSurface::Screen;
}

void WaylandBackend::window_hidden(HWND hwnd) {
    onScreen_.erase(hwnd);
    if (hwnd != saverWindow_) return;
    // The saver is over: the desktop shows again.
    saverWindow_ = nullptr;
    for (auto& output : outputs_) uncover(*output);
    pointerOutput_ = nullptr;
    wl_display_flush(display_);
}

RECT WaylandBackend::pointer_bounds() const {
    const Output* screen = screen_output();
    RECT bounds{0, 0, width_, height_};
    if (!screen) return bounds;
    for (auto& output : outputs_) {
        if (!output->surface || !output->width) continue;
        const POINT origin = origin_of(*output);
        bounds.left = std::min<LONG>(bounds.left, origin.x);
        bounds.top = std::min<LONG>(bounds.top, origin.y);
        bounds.right = std::max<LONG>(bounds.right, origin.x + output->width * screen->scale);
        bounds.bottom = std::max<LONG>(bounds.bottom, origin.y + output->height * screen->scale);
    }
    return bounds;
}

// An output's top-left on the desktop: in the screen's device pixels, counted from the screen's
// top-left, over the outputs' logical places.
POINT WaylandBackend::origin_of(const Output& output) const {
    const Output* screen = screen_output();
    const int scale = screen ? screen->scale : 1;
    const POINT logical = screen ? screen->logical : POINT{0, 0};
    return POINT{(output.logical.x - logical.x) * scale - screenOffset_.x, (output.logical.y - logical.y) * scale - screenOffset_.y};
}

// A position on an output's surface, on the desktop, from that output's top-left.
void WaylandBackend::pointer_at(Output& output, double x, double y) {
    const Output* screen = screen_output();
    const int scale = screen ? screen->scale : 1;
    const POINT origin = origin_of(output);
    cursor_ = POINT{origin.x + static_cast<LONG>(std::floor(x * scale)), origin.y + static_cast<LONG>(std::floor(y * scale))};
    InputEvent event;
    event.kind = InputEvent::Kind::MouseMove;
    push(event);
}

void WaylandBackend::key(uint32_t code, bool down) {
    if (!keyState_) return;
    const xkb_keycode_t keycode = code + 8;  // xkb numbers keys 8 above evdev
    const xkb_layout_index_t layout = xkb_state_key_get_layout(keyState_, keycode);
    const xkb_keysym_t* syms = nullptr;
    const int count = xkb_keymap_key_get_syms_by_level(keymap_, keycode, layout, 0, &syms);
    const char32_t printed = count > 0 ? xkb_keysym_to_utf32(syms[0]) : 0;
    InputEvent event;
    event.kind = down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
    event.virtualKey = VirtualKeyOf(printed, UsageOfEvdevCode(code));
    event.alt = xkb_state_mod_name_is_active(keyState_, XKB_MOD_NAME_ALT, XKB_STATE_MODS_EFFECTIVE) > 0;
    event.shift = xkb_state_mod_name_is_active(keyState_, XKB_MOD_NAME_SHIFT, XKB_STATE_MODS_EFFECTIVE) > 0;
    event.control = xkb_state_mod_name_is_active(keyState_, XKB_MOD_NAME_CTRL, XKB_STATE_MODS_EFFECTIVE) > 0;
    push(event);
    if (!down) {
        if (repeatKey_ == code) repeatKey_.reset();
        return;
    }
    // Typing goes to the windows over the saver (the password prompt); control characters come
    // from the key itself.
    if (!onScreen_.empty()) {
        InputEvent text;
        text.kind = InputEvent::Kind::TextInput;
        xkb_state_key_get_utf8(keyState_, keycode, text.text, sizeof text.text);
        const auto first = static_cast<unsigned char>(text.text[0]);
        if (first >= 0x20 && first != 0x7F) push(text);
    }
    if (repeatRate_ > 0 && xkb_keymap_key_repeats(keymap_, keycode)) {
        repeatKey_ = code;
        repeatAt_ = now_ms() + static_cast<uint64_t>(repeatDelay_);
    }
}

void WaylandBackend::push(InputEvent event) {
    event.x = cursor_.x;  // keys too: Windows stamps every input message with the pointer's place
    event.y = cursor_.y;
    // Over a cover the pointer is beyond the screen: its input goes to the screen's nearest point,
    // to the saver window, while GetCursorPos tells where it is on the desktop.
    if (event.kind != InputEvent::Kind::KeyDown && event.kind != InputEvent::Kind::KeyUp && width_ > 0 && height_ > 0) {
        event.x = std::clamp(event.x, 0, width_ - 1);
        event.y = std::clamp(event.y, 0, height_ - 1);
    }
    events_.push_back(event);
}

std::optional<InputEvent> WaylandBackend::wait_event(std::optional<uint64_t> deadline_ms) {
    for (;;) {
        if (!events_.empty()) {
            InputEvent event = events_.front();
            events_.pop_front();
            return event;
        }
        const uint64_t now = now_ms();
        if (repeatKey_ && now >= repeatAt_) {
            const uint32_t code = *repeatKey_;
            key(code, true);  // a repeat is a further key-down, as on Windows
            repeatAt_ = now + std::max(1, 1000 / std::max(1, repeatRate_));
            continue;
        }
        if (deadline_ms && now >= *deadline_ms) return std::nullopt;
        std::optional<uint64_t> wake = deadline_ms;
        if (repeatKey_) wake = wake ? std::min(*wake, repeatAt_) : repeatAt_;
        dispatch(wake ? RemainingMs(now, *wake) : -1);
    }
}

void WaylandBackend::dispatch(int timeoutMs) {
    while (wl_display_prepare_read(display_) != 0) wl_display_dispatch_pending(display_);
    wl_display_flush(display_);
    pollfd descriptor{wl_display_get_fd(display_), POLLIN, 0};
    const int ready = poll(&descriptor, 1, timeoutMs);
    if (ready > 0)
        wl_display_read_events(display_);
    else
        wl_display_cancel_read(display_);
    if (wl_display_dispatch_pending(display_) < 0 || wl_display_get_error(display_) != 0) {
        // The compositor is gone, and the session with it: nothing of the saver can be seen or end it.
        std::fprintf(stderr, "starlume: the Wayland connection was lost (%s)\n", std::strerror(wl_display_get_error(display_)));
        std::exit(1);
    }
    if (screenBehind_)
        if (Output* screen = screen_output(); screen && screen->surface) commit_screen(*screen);
}

}  // namespace starlume
