#include "sdl_backend.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <utility>

#include "display_failure.h"
#include "keyboard/virtual_key.h"
#include "runtime/kernel/strings.h"
#include "surface_copy.h"
#include "x11_errors.h"
#include "x11_window.h"
#include "x11_window_hints.h"
#include "xwayland.h"

namespace starlume {

namespace {

constexpr const char* kDefaultTitle = "Starlume: Fireworks";
// The class (X11's WM_CLASS, Wayland's app id) by which desktops match the windows with the
// desktop entry and its icon, whatever the program file is called.
constexpr const char* kWindowClass = "starlume";
constexpr Uint32 kIdleWaitMs = 1000;
constexpr Uint64 kFullScreenAfterMs = 300;

// SDL's scancodes are the keys' USB HID usages; its keycodes what the layout prints on them.
UINT VirtualKey(const SDL_Keysym& key) { return VirtualKeyOf(static_cast<char32_t>(key.sym), key.scancode); }

InputEvent::Button ButtonOf(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_RIGHT: return InputEvent::Button::Right;
    case SDL_BUTTON_MIDDLE: return InputEvent::Button::Middle;
    default: return InputEvent::Button::Left;  // the side buttons too: any press must reach the saver
    }
}

InputEvent EventOf(InputEvent::Kind kind) {
    InputEvent event;
    event.kind = kind;
    return event;
}

// With no display SDL falls back to drivers that show nothing; the saver would run unseen, unless
// someone asked for them by name.
bool IsInvisible(const char* videoDriver) {
    return videoDriver && (std::strcmp(videoDriver, "offscreen") == 0 || std::strcmp(videoDriver, "dummy") == 0);
}

std::string TitleOf(const TopLevelWindow& window) {
    return window.title && *window.title ? Utf8FromWindows1252(window.title) : kDefaultTitle;
}


// Raises the window and gives it the machine's focus, even where no window manager hands it over.
void TakeFocus(SDL_Window* window) {
    SDL_RaiseWindow(window);
    SDL_SetWindowInputFocus(window);
}

}  // namespace

SdlBackend::SdlBackend(int (*x11DesktopScale)()) {
    // Ctrl+C and kill end the program as usual; as close requests the saver would refuse them.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Windows close when the program says so.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // The saver stays on the screen while its own dialogs have the focus.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // A click that comes with the focus reaches the window, as on Windows; SDL would drop it, and
    // the saver takes the focus back just as someone may click to end it.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // SDL reads the class from its environment only, its Wayland driver this X11 variable too;
    // one the user set stays.
    setenv("SDL_VIDEO_X11_WMCLASS", kWindowClass, 0);

    SDL_DisplayMode desktop;
    SDL_Rect bounds;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0 || SDL_GetDesktopDisplayMode(0, &desktop) != 0 ||
        SDL_GetDisplayBounds(0, &bounds) != 0) {
        error_ = DisplayFailure(DisplayKind::Any);
        return;
    }
    // SDL falls back on a driver that shows nothing when it can open no display.
    if (IsInvisible(SDL_GetCurrentVideoDriver()) && !std::getenv("SDL_VIDEODRIVER")) {
        error_ = DisplayFailure(DisplayKind::Any);
        return;
    }
    hasScreen_ = true;
    wayland_ = std::strcmp(SDL_GetCurrentVideoDriver(), "wayland") == 0;
    if (wayland_) {
        // SDL holds an idle inhibitor for its windows otherwise, and the desktop's idle tools
        // (which start the saver, and lock the session after it) would wait for ever.
        SDL_EnableScreenSaver();
    } else {
        // SDL draws the window surface through OpenGL otherwise, which costs far more than shared
        // memory when there is no graphics hardware. Wayland's driver has only that surface.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    if (std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0) {
        scale_ = x11DesktopScale();
        xwayland_ = XServerIsXwayland();
        // Dialogs come and go while SDL waits for events: see x11_errors.h.
        IgnoreErrorsOfStaleWakeups();
    }
    width_ = desktop.w;
    height_ = desktop.h;
    origin_ = POINT{bounds.x, bounds.y};
    // Keys arrive as key events only, without the system's input method in between, until a
    // window that takes typing shows.
    SDL_StopTextInput();
    int x = 0, y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    cursor_ = POINT{x - origin_.x, y - origin_.y};
}

SdlBackend::~SdlBackend() {
    sound_.close();
    covers_.hide();
    for (auto& [hwnd, shown] : windows_) SDL_DestroyWindow(shown.window);
    for (auto& [hwnd, desktop] : desktop_) SDL_DestroyWindow(desktop.window);
    SDL_FreeCursor(arrow_);
    SDL_FreeCursor(ibeam_);
    SDL_Quit();
}

uint64_t SdlBackend::now_ms() { return SDL_GetTicks64(); }

int64_t SdlBackend::wall_seconds() { return static_cast<int64_t>(std::time(nullptr)); }

std::optional<InputEvent> SdlBackend::wait_event(std::optional<uint64_t> deadline_ms) {
    if (!hasScreen_) {
        // No input can ever come: wait out the deadline, or a while when there is none.
        SDL_Delay(deadline_ms ? RemainingMs(now_ms(), *deadline_ms) : kIdleWaitMs);
        return std::nullopt;
    }
    SDL_Event event;
    for (;;) {
        if (!events_.next(event, deadline_ms)) {
            if (!deadline_ms || now_ms() >= *deadline_ms) return std::nullopt;
            continue;  // woke a little early
        }
        if (auto input = translate(event)) return input;
    }
}

std::optional<InputEvent> SdlBackend::translate(const SDL_Event& event) {
    InputEvent input;
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:  // repeats come as further key-downs, as on Windows
        input.kind = event.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
        input.virtualKey = VirtualKey(event.key.keysym);
        input.alt = (event.key.keysym.mod & KMOD_ALT) != 0;
        input.shift = (event.key.keysym.mod & KMOD_SHIFT) != 0;
        input.control = (event.key.keysym.mod & KMOD_CTRL) != 0;
        break;
    case SDL_TEXTINPUT:
        input.kind = InputEvent::Kind::TextInput;
        static_assert(sizeof input.text >= sizeof event.text.text);
        std::memcpy(input.text, event.text.text, sizeof event.text.text);
        break;
    case SDL_MOUSEMOTION:
        if (ShownWindow* shown = find(event.motion.windowID); shown && !shown->pointerPlaced) return std::nullopt;
        cursor_ = screen_point(event.motion.windowID, event.motion.x, event.motion.y, input.window);
        input.kind = InputEvent::Kind::MouseMove;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        cursor_ = screen_point(event.button.windowID, event.button.x, event.button.y, input.window);
        input.kind = event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp;
        input.button = ButtonOf(event.button.button);
        break;
    case SDL_WINDOWEVENT:
        return on_window_event(event.window);
    case SDL_QUIT:
        return EventOf(InputEvent::Kind::Close);
    default:
        return std::nullopt;
    }
    input.x = cursor_.x;  // keys too: Windows stamps every input message with the pointer's place
    input.y = cursor_.y;
    // Over a cover the pointer is beyond the screen: its input goes to the screen's nearest point,
    // to the saver window, while GetCursorPos tells where it is on the desktop, as on Windows,
    // so that a move there counts as far as it goes.
    if (input.kind != InputEvent::Kind::KeyDown && input.kind != InputEvent::Kind::KeyUp && covers_.shown()) {
        input.x = std::clamp(input.x, 0, width_ - 1);
        input.y = std::clamp(input.y, 0, height_ - 1);
    }
    return input;
}

std::optional<InputEvent> SdlBackend::on_window_event(const SDL_WindowEvent& event) {
    covers_.on_window_event(event);
    ShownWindow* shown = find(event.windowID);
    const HWND desktopHwnd = desktop_window(event.windowID);
    DesktopWindow* desktop = desktopHwnd ? &desktop_.at(desktopHwnd) : nullptr;
    auto about = [&](InputEvent::Kind kind) {
        InputEvent input = EventOf(kind);
        input.window = desktopHwnd;
        return input;
    };
    switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:  // SDL made the surface anew
        if (shown) {
            shown->pixels.mark_stale();
            if (!shown->pointerPlaced) shown->pointerPlaced = covers_display(shown->window);
        }
        if (desktop) desktop->pixels.mark_stale();
        return std::nullopt;
    case SDL_WINDOWEVENT_EXPOSED:  // the surface still holds what was presented
        if (shown && !shown->pixels.stale()) SDL_UpdateWindowSurface(shown->window);
        if (desktop && !desktop->pixels.stale()) SDL_UpdateWindowSurface(desktop->window);
        return std::nullopt;
    case SDL_WINDOWEVENT_MOVED: {
        if (!desktop) return std::nullopt;
        const POINT at{event.data1 - origin_.x, event.data2 - origin_.y};
        if (at.x == desktop->client.left && at.y == desktop->client.top) return std::nullopt;
        const RECT& c = desktop->client;
        desktop->client = RECT{at.x, at.y, at.x + (c.right - c.left), at.y + (c.bottom - c.top)};
        InputEvent moved = about(InputEvent::Kind::Moved);
        moved.x = at.x;
        moved.y = at.y;
        return moved;
    }
    case SDL_WINDOWEVENT_FOCUS_GAINED: return about(InputEvent::Kind::FocusGained);
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // Focus that moved on to another of the program's windows did not leave the program.
        if (SDL_GetKeyboardFocus()) return std::nullopt;
        // Another program took the focus all the same (X lets any client set it, and SDL lets go of
        // its grabs then): the saver takes it back, and SDL grabs again once it has it.
        if (shown && shown->holdsInput) TakeFocus(shown->window);
        return about(InputEvent::Kind::FocusLost);
    case SDL_WINDOWEVENT_MINIMIZED:
        // None of the program's windows has a minimise box. A window manager that minimises one all
        // the same (openbox does not heed the Motif hints there) gets it back at once.
        if (desktop) SDL_RestoreWindow(desktop->window);
        return std::nullopt;
    case SDL_WINDOWEVENT_CLOSE: return about(InputEvent::Kind::Close);
    default: return std::nullopt;
    }
}

bool SdlBackend::covers_display(SDL_Window* window) {
    SDL_Rect bounds;
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    return SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &bounds) == 0 && width == bounds.w &&
           height == bounds.h;
}

HWND SdlBackend::desktop_window(Uint32 windowId) {
    for (auto& [hwnd, desktop] : desktop_)
        if (SDL_GetWindowID(desktop.window) == windowId) return hwnd;
    return nullptr;
}

SdlBackend::ShownWindow* SdlBackend::find(Uint32 windowId) {
    for (auto& [hwnd, shown] : windows_)
        if (SDL_GetWindowID(shown.window) == windowId) return &shown;
    return nullptr;
}

POINT SdlBackend::screen_point(Uint32 windowId, int x, int y, HWND& window) {
    window = desktop_window(windowId);
    if (window) {
        const RECT& client = desktop_.at(window).client;
        return POINT{client.left + x, client.top + y};
    }
    // On Xwayland the compositor puts the saver window on the output it likes, where it shows the
    // screen from its top-left corner: its place on the X screen is not the screen's.
    if (xwayland_ && find(windowId)) return POINT{x, y};
    int left = origin_.x, top = origin_.y;
    if (SDL_Window* window = SDL_GetWindowFromID(windowId)) SDL_GetWindowPosition(window, &left, &top);
    return POINT{x + left - origin_.x, y + top - origin_.y};
}

void SdlBackend::present(Framebuffer& screen, const std::vector<PixelRect>& changes) {
    for (auto& [hwnd, shown] : windows_) {
        if (!shown.visible) reveal(shown, screen, changes);
        present_window(shown, screen, changes);
    }
}

// On X the hidden window's surface is filled first; on Wayland it may take a buffer only once shown.
void SdlBackend::reveal(ShownWindow& shown, Framebuffer& screen, const std::vector<PixelRect>& changes) {
    if (!wayland_) shown.pixels.present(shown.window, screen, changes, true);
    ShowWithFirstFrame(shown.window);
    shown.visible = true;
    shown.pixels.mark_stale();
    shown.shownAt = SDL_GetTicks64();
    if (!shown.holdsInput) return;
    // The other displays are covered before the saver window takes the focus: without a window
    // manager SDL gives the focus to each window it shows.
    // Wayland puts every window where the compositor likes (the focused output), Xwayland's too:
    // no covers, which would go full screen over the saver window there.
    const bool covered =
        !wayland_ && !xwayland_ && covers_.show(shown.window, SDL_Rect{origin_.x, origin_.y, width_, height_});
    // The runtime makes a newly shown window the active one: the machine's focus follows.
    TakeFocus(shown.window);
    // The saver takes every key, whatever the desktop would do with it, and the pointer, as a
    // screen saver on X must, so that no other program gets them while it runs. SDL applies the
    // grabs while the window has the focus; with covers the saver holds the pointer itself.
    SDL_SetWindowKeyboardGrab(shown.window, SDL_TRUE);
    if (!covered) SDL_SetWindowMouseGrab(shown.window, SDL_TRUE);
}

void SdlBackend::reveal(HWND hwnd, DesktopWindow& desktop, Framebuffer& surface, const std::vector<PixelRect>& changes) {
    if (!wayland_) desktop.pixels.present(desktop.window, surface, changes, false);
    ShowWithFirstFrame(desktop.window);
    // SDL's Wayland driver tells the compositor a window's sizes and owner only once it is shown.
    if (wayland_) {
        fix_size(desktop.window);
        keep_with_owner(desktop);
    }
    desktop.visible = true;
    desktop.pixels.mark_stale();
    if (hwnd == active_) TakeFocus(desktop.window);
}

void SdlBackend::present_window(ShownWindow& shown, Framebuffer& screen, const std::vector<PixelRect>& changes) {
    shown.pixels.present(shown.window, screen, changes, true);
    // Going full screen waits ~100 ms for a window manager's answer, which never comes on a bare
    // X server: the window is made at full size first and switches once its first frames are up.
    if (shown.fullScreenPending && SDL_GetTicks64() >= shown.shownAt + kFullScreenAfterMs) {
        shown.fullScreenPending = false;
        // SDL makes the surface anew on the switch, even at the same size: the picture is taken
        // back first, and the next present lends the new surface.
        shown.pixels.take_back();
        SDL_SetWindowFullscreen(shown.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        shown.pointerPlaced = true;
        covers_.go_full_screen();
        shown.pixels.mark_stale();
    }
}

WindowSurface SdlBackend::window_shown(const TopLevelWindow& window) {
    const HWND hwnd = window.hwnd;
    if (!hasScreen_ || windows_.contains(hwnd) || desktop_.contains(hwnd) || onScreen_.contains(hwnd))
        return desktop_.contains(hwnd) ? WindowSurface::OwnSurface : WindowSurface::Screen;
    const PixelRect screen{0, 0, width_, height_};
    const WindowSurface surface = DesktopSurfaceFor(window, !windows_.empty(), width_, height_);
    if (surface == WindowSurface::OwnSurface) {
        create_desktop_window(window);
    } else if (CoversScreen(window, width_, height_)) {
        // Without a real window the runtime's window still works; it is only not seen.
        if (SDL_Window* sdlWindow = create_window(window, screen))
            windows_.emplace(hwnd, ShownWindow{.window = sdlWindow,
                                               .pixels = {},
                                               .fullScreenPending = !wayland_,
                                               .holdsInput = true,
                                               .pointerPlaced = !wayland_ && !xwayland_});
    } else {
        onScreen_.insert(hwnd);
    }
    update_text_input();
    return desktop_.contains(hwnd) ? WindowSurface::OwnSurface : WindowSurface::Screen;
}

// The screen's framebuffer draws in the saver window's surface from its first frame on.
void SdlBackend::lend_screen(Framebuffer& screen) {
    // Once one window has it, the screen draws in storage not its own, and no other lends.
    for (auto& [hwnd, shown] : windows_) shown.pixels.lend(shown.window, screen);
}

SDL_Window* SdlBackend::create_window(const TopLevelWindow& window, const PixelRect& area) {
    Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS;
    if (window.topmost) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    // A Wayland compositor always has a window manager, which would tile a window first and
    // move the pointer's place in it once it goes full screen.
    if (wayland_) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Made at its final place and size: with no window manager, nothing moves or grows it later.
    SDL_Window* sdlWindow = SDL_CreateWindow(TitleOf(window).c_str(), area.left + origin_.x, area.top + origin_.y,
                                             area.right - area.left, area.bottom - area.top, flags);
    if (!sdlWindow) return nullptr;
    SetWindowIcons(sdlWindow, ProgramIconPictures());
    events_.use_connection_of(sdlWindow);
    return sdlWindow;
}

// At the client area's place and size; the desktop adds its frame around it for a captioned window.
void SdlBackend::create_desktop_window(const TopLevelWindow& window) {
    const RECT& c = window.client;
    // Shown at its first present, carrying what window managers read when they take a window on.
    Uint32 flags = SDL_WINDOW_HIDDEN | (window.captioned ? 0 : SDL_WINDOW_BORDERLESS);
    if (window.topmost) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    // The program's desktop windows are its dialogs and message boxes: on X11 window managers
    // place and decorate them as dialogs, kept with their owner and never maximised.
    SDL_SetHint(SDL_HINT_X11_WINDOW_TYPE, "_NET_WM_WINDOW_TYPE_DIALOG");
    SDL_Window* sdlWindow = SDL_CreateWindow(TitleOf(window).c_str(), c.left + origin_.x, c.top + origin_.y,
                                             std::max<int>(c.right - c.left, 1), std::max<int>(c.bottom - c.top, 1),
                                             flags);
    SDL_ResetHint(SDL_HINT_X11_WINDOW_TYPE);
    if (!sdlWindow) return;
    SetWindowIcons(sdlWindow, ProgramIconPictures());
    if (window.captioned) OfferDialogFunctions(sdlWindow);
    events_.use_connection_of(sdlWindow);
    const DesktopWindow& desktop =
        desktop_.emplace(window.hwnd, DesktopWindow{.window = sdlWindow, .client = c, .owner = window.owner, .pixels = {}})
            .first->second;
    // On X before the map, where window managers place a window by its owner.
    keep_with_owner(desktop);
}

// An owned window stays with its owner, above it (X11's transient windows, Wayland's parents).
void SdlBackend::keep_with_owner(const DesktopWindow& desktop) {
    if (auto owner = desktop_.find(desktop.owner); owner != desktop_.end())
        SDL_SetWindowModalFor(desktop.window, owner->second.window);
}

void SdlBackend::window_changed(const TopLevelWindow& window) {
    auto it = desktop_.find(window.hwnd);
    if (it == desktop_.end()) return;
    DesktopWindow& desktop = it->second;
    const RECT& c = window.client;
    if (c.right - c.left != desktop.client.right - desktop.client.left ||
        c.bottom - c.top != desktop.client.bottom - desktop.client.top)
    {
        SDL_SetWindowSize(desktop.window, std::max<int>(c.right - c.left, 1), std::max<int>(c.bottom - c.top, 1));
        fix_size(desktop.window);
    }
    if (c.left != desktop.client.left || c.top != desktop.client.top)
        SDL_SetWindowPosition(desktop.window, c.left + origin_.x, c.top + origin_.y);
    desktop.client = c;
    SDL_SetWindowTitle(desktop.window, TitleOf(window).c_str());
}

// The program's windows have the sizes it gives them. SDL's Wayland driver tells the compositor
// none, so a tiling one would tile them: a window whose least and greatest sizes are one floats.
void SdlBackend::fix_size(SDL_Window* window) {
    if (!wayland_) return;
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    SDL_SetWindowMinimumSize(window, width, height);
    SDL_SetWindowMaximumSize(window, width, height);
}

void SdlBackend::window_hidden(HWND hwnd) {
    onScreen_.erase(hwnd);
    if (active_ == hwnd) active_ = nullptr;
    if (auto it = windows_.find(hwnd); it != windows_.end()) {
        if (it->second.holdsInput) covers_.hide();
        it->second.pixels.take_back();
        WithdrawBeforeDestroy(it->second.window);
        SDL_DestroyWindow(it->second.window);
        windows_.erase(it);
    } else if (auto desktop = desktop_.find(hwnd); desktop != desktop_.end()) {
        SDL_DestroyWindow(desktop->second.window);
        desktop_.erase(desktop);
    } else {
        return;
    }
    update_text_input();
    // Without a window manager the focus would go nowhere: give it to the newest window left.
    if (SDL_GetKeyboardFocus()) return;
    if (!windows_.empty())
        SDL_SetWindowInputFocus(windows_.rbegin()->second.window);
    else if (!desktop_.empty())
        SDL_SetWindowInputFocus(desktop_.rbegin()->second.window);
}

void SdlBackend::window_activated(HWND hwnd) {
    active_ = hwnd;
    auto it = desktop_.find(hwnd);
    // One not shown yet takes the focus when it shows.
    if (it != desktop_.end() && it->second.visible && SDL_GetKeyboardFocus() != it->second.window)
        TakeFocus(it->second.window);
}

void SdlBackend::present_window(HWND hwnd, Framebuffer& surface, const std::vector<PixelRect>& changes) {
    auto it = desktop_.find(hwnd);
    if (it == desktop_.end()) return;
    DesktopWindow& desktop = it->second;
    if (!desktop.visible) reveal(hwnd, desktop, surface, changes);
    // A desktop that resized the window shows what fits of the client area.
    desktop.pixels.present(desktop.window, surface, changes, false);
}

void SdlBackend::update_text_input() {
    if (!desktop_.empty() || !onScreen_.empty())
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

std::string SdlBackend::clipboard_text() {
    if (!hasScreen_) return {};
    char* text = SDL_GetClipboardText();
    std::string copy = text ? text : "";
    SDL_free(text);
    return copy;
}

void SdlBackend::set_clipboard_text(const std::string& text) {
    if (hasScreen_) SDL_SetClipboardText(text.c_str());
}

void SdlBackend::set_cursor(PointerShape shape) {
    if (!hasScreen_) return;
    SDL_ShowCursor(shape == PointerShape::Hidden ? SDL_DISABLE : SDL_ENABLE);
    if (shape == PointerShape::Hidden) return;
    SDL_Cursor*& cursor = shape == PointerShape::IBeam ? ibeam_ : arrow_;
    if (!cursor)
        cursor = SDL_CreateSystemCursor(shape == PointerShape::IBeam ? SDL_SYSTEM_CURSOR_IBEAM : SDL_SYSTEM_CURSOR_ARROW);
    if (cursor) SDL_SetCursor(cursor);
}

RECT SdlBackend::pointer_bounds() const {
    if (!covers_.shown()) return Backend::pointer_bounds();
    SDL_Rect desktop{origin_.x, origin_.y, width_, height_};
    for (int display = 0; display < SDL_GetNumVideoDisplays(); ++display) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(display, &bounds) == 0) SDL_UnionRect(&desktop, &bounds, &desktop);
    }
    return RECT{desktop.x - origin_.x, desktop.y - origin_.y, desktop.x + desktop.w - origin_.x, desktop.y + desktop.h - origin_.y};
}

void SdlBackend::warp_cursor(int x, int y) {
    if (hasScreen_) {
        SDL_WarpMouseGlobal(x + origin_.x, y + origin_.y);
        // SDL learns of the move from its own events; without them, destroying a full-screen
        // window would put the pointer back where SDL last saw it.
        SDL_PumpEvents();
    }
    cursor_ = POINT{x, y};
}

}  // namespace starlume
