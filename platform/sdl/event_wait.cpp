#include "event_wait.h"

#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>
#include <climits>

#include "x11_window.h"

namespace starlume {

namespace {

int RemainingMs(std::optional<uint64_t> deadline_ms) {
    if (!deadline_ms) return -1;
    const uint64_t now = SDL_GetTicks64();
    return now >= *deadline_ms ? 0 : static_cast<int>(std::min<uint64_t>(*deadline_ms - now, INT_MAX));
}

bool TakeQueued(SDL_Event& event) { return SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1; }

}  // namespace

void EventWait::use_connection_of(SDL_Window* window) {
    Display* display = nullptr;
    Window xwindow;
    if (!display_ && XWindowOf(window, display, xwindow)) display_ = display;
}

bool EventWait::next(SDL_Event& event, std::optional<uint64_t> deadline_ms) {
    if (!display_) {
        if (!deadline_ms) return SDL_WaitEvent(&event);
        return SDL_WaitEventTimeout(&event, RemainingMs(deadline_ms));
    }
    for (;;) {
        if (TakeQueued(event)) return true;
        // What SDL's calls left in Xlib's buffer goes out before the wait; the flush may read
        // events into Xlib's queue, which the pump takes.
        XFlush(display_);
        SDL_PumpEvents();
        if (TakeQueued(event)) return true;
        const int timeout = RemainingMs(deadline_ms);
        if (timeout == 0) return false;
        pollfd connection{ConnectionNumber(display_), POLLIN, 0};
        if (poll(&connection, 1, timeout) <= 0) return false;  // the deadline, or a signal
    }
}

}  // namespace starlume
