// Waiting for SDL's events on X11 with one pump of the X connection a wait. SDL's own wait pumps
// the connection twice and asks it once more before it sleeps, each time a read of the socket
// that finds nothing: here the queue is pumped once, then the wait sleeps on the connection itself
// until it can be read or the deadline comes. Other video drivers, and X11 before SDL has made or
// taken a window (whose connection it gives), wait through SDL.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>

struct _XDisplay;

namespace starlume {

class EventWait {
public:
    // Waits on the X connection of `window` from now on, if SDL draws it through X11.
    void use_connection_of(SDL_Window* window);
    // The next event, or false when the deadline (SDL_GetTicks64's scale) came first, or a little
    // before it; with none, waits as long as it takes.
    bool next(SDL_Event& event, std::optional<uint64_t> deadline_ms);

private:
    _XDisplay* display_ = nullptr;
};

}  // namespace starlume
