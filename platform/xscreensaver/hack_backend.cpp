#include "hack_backend.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <ctime>

#include "sdl/display_failure.h"
#include "sdl/surface_copy.h"
#include "sdl/x11_errors.h"
#include "sdl/x11_window.h"

namespace starlume {

namespace {

constexpr const char* kTitle = "Starlume: Fireworks";
constexpr int kOwnWindowWidth = 640, kOwnWindowHeight = 480;
constexpr Uint32 kIdleWaitMs = 1000;

int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// The host may take its window away before its SIGTERM arrives (it ends the module, then itself):
// X then answers the module's drawing with errors, on which Xlib's own handler would end the
// program. Errors about that window end the display instead; any other goes on as before.
unsigned long g_foreignWindow = 0;
bool g_foreignWindowGone = false;
XErrorHandler g_previousXErrorHandler = nullptr;

int OnXError(Display* display, XErrorEvent* error) {
    if (g_foreignWindow && error->resourceid == g_foreignWindow &&
        (error->error_code == BadWindow || error->error_code == BadDrawable)) {
        g_foreignWindowGone = true;
        return 0;
    }
    return g_previousXErrorHandler ? g_previousXErrorHandler(display, error) : 0;
}

std::string WindowName(unsigned long xid) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%lx", xid);
    return text;
}

// The window to draw in, `xid` or the root window, asked on a connection of the module's own: a
// window that does not exist is then a message, where Xlib's handler behind SDL would end the
// program. Nothing when there is no such window or no display, with `error` saying which.
std::optional<unsigned long> ExistingWindow(std::optional<unsigned long> xid, std::string& error) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        error = DisplayFailure(DisplayKind::X11);
        return std::nullopt;
    }
    const unsigned long window = xid ? *xid : DefaultRootWindow(display);
    XErrorHandler previous = XSetErrorHandler(IgnoreXError);
    XWindowAttributes attributes;
    const bool exists = XGetWindowAttributes(display, window, &attributes) != 0;
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    if (!exists) {
        error = "there is no X window " + WindowName(window);
        return std::nullopt;
    }
    return window;
}

}  // namespace

HackBackend::HackBackend(std::optional<unsigned long> foreign, bool root) {
    // Another program's window is an X window: no other video driver can draw in it.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    // Otherwise SDL draws the window surface through OpenGL, which costs far more than X's shared
    // memory when there is no graphics hardware.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // SIGTERM, the host's way of ending its programs, is the module's to handle.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The host is the screen saver: SDL would otherwise hold it off while the module runs.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");

    std::optional<unsigned long> xid;
    if (foreign || root) {
        xid = ExistingWindow(foreign, error_);
        if (!xid) return;
    }
    // SDL's X11 driver is there only when it can open the display.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error_ = DisplayFailure(DisplayKind::X11);
        return;
    }
    IgnoreErrorsOfStaleWakeups();
    if (xid ? !open_foreign(*xid) : !(window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                                                 kOwnWindowWidth, kOwnWindowHeight,
                                                                 SDL_WINDOW_RESIZABLE))) {
        if (error_.empty()) error_ = SDL_GetError();
        return;
    }
    events_.use_connection_of(window_);
    SDL_GetWindowSize(window_, &windowWidth_, &windowHeight_);
    width_ = windowWidth_;
    height_ = windowHeight_;
}

bool HackBackend::open_foreign(unsigned long xid) {
    window_ = SDL_CreateWindowFrom(reinterpret_cast<const void*>(xid));
    if (!window_) return false;
    // SDL selects no events on a window it did not make. Its size changes and exposures are
    // selected here, on SDL's own connection, so that SDL's event loop turns them into window
    // events; the host's own selection on the window is its connection's, and stays as it is.
    Display* display = nullptr;
    Window xwindow;
    if (!XWindowOf(window_, display, xwindow)) {
        error_ = "SDL gives no X11 connection for window " + WindowName(xid);
        return false;
    }
    XSelectInput(display, xid, StructureNotifyMask | ExposureMask);
    XFlush(display);
    g_foreignWindow = xid;
    g_foreignWindowGone = false;
    g_previousXErrorHandler = XSetErrorHandler(OnXError);
    return true;
}

bool HackBackend::closed() const { return closed_ || g_foreignWindowGone; }

HackBackend::~HackBackend() {
    sound_.close();
    // SDL's video stays up with another program's window: putting it away sends requests to that
    // window, which may be gone by now, after SDL has put Xlib's own error handler back. The end of
    // the process, which comes next, releases all of it.
    if (g_foreignWindow) return;
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

void HackBackend::use_new_size() {
    width_ = windowWidth_;
    height_ = windowHeight_;
    // A surface made anew for the new size may be lent again.
    pixels_ = WindowPixels();
}

uint64_t HackBackend::now_ms() { return SDL_GetTicks64(); }

int64_t HackBackend::wall_seconds() { return static_cast<int64_t>(std::time(nullptr)); }

// The module takes no input: window events are handled here, and every wait ends with nothing.
std::optional<InputEvent> HackBackend::wait_event(std::optional<uint64_t> deadline_ms) {
    SDL_Event event;
    // Waiting to the deadline, not on SDL's timers: a wake-up sent to another program's window
    // never reaches this one.
    const uint64_t until = deadline_ms ? *deadline_ms : now_ms() + kIdleWaitMs;
    while (events_.next(event, until)) {
        if (event.type == SDL_WINDOWEVENT) on_window_event(event.window);
        if (event.type == SDL_QUIT) closed_ = true;
        if (!deadline_ms) break;
    }
    return std::nullopt;
}

void HackBackend::on_window_event(const SDL_WindowEvent& event) {
    switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:  // SDL makes the surface anew
        windowWidth_ = event.data1;
        windowHeight_ = event.data2;
        pixels_.mark_stale();
        break;
    case SDL_WINDOWEVENT_EXPOSED:  // the surface still holds what was presented
        if (!pixels_.stale()) SDL_UpdateWindowSurface(window_);
        break;
    case SDL_WINDOWEVENT_CLOSE: closed_ = true; break;
    default: break;
    }
}

// The display's window covers the screen: the screen draws in the window's surface from the first.
void HackBackend::lend_screen(Framebuffer& screen) {
    if (window_ && !new_size_pending()) pixels_.lend(window_, screen);
}

void HackBackend::present(Framebuffer& screen, const std::vector<PixelRect>& changes) {
    // Until the display starts again at a new size, what fits of the screen shows.
    if (window_) pixels_.present(window_, screen, changes, !new_size_pending());
}

// The display's window goes, and the screen with it next.
void HackBackend::window_hidden(HWND) { pixels_.take_back(); }

}  // namespace starlume
