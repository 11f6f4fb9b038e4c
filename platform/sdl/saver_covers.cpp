#include "saver_covers.h"

#include <SDL_syswm.h>

#include <algorithm>

#include "x11_window.h"

namespace starlume {

namespace {

constexpr const char* kCoverTitle = "Starlume monitor cover";

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

}  // namespace

bool SaverCovers::show(SDL_Window* saver, const SDL_Rect& primary) {
    hide();
    saver_ = saver;
    std::vector<SDL_Rect> covered;
    for (int display = 0; display < SDL_GetNumVideoDisplays(); ++display) {
        SDL_Rect bounds;
        // A display that mirrors the primary one, or another already covered, shows what is there.
        if (SDL_GetDisplayBounds(display, &bounds) != 0 || SDL_HasIntersection(&bounds, &primary) ||
            std::any_of(covered.begin(), covered.end(), [&](const SDL_Rect& r) { return SameRect(r, bounds); }))
            continue;
        // One that cannot be made leaves its display showing; the saver runs on. It shows black
        // from the start.
        SDL_Window* cover = SDL_CreateWindow(kCoverTitle, bounds.x, bounds.y, bounds.w, bounds.h,
                                             SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP |
                                                 SDL_WINDOW_SKIP_TASKBAR);
        if (!cover) continue;
        covered.push_back(bounds);
        covers_.push_back(cover);
        paint(cover);
        ShowWithFirstFrame(cover);
    }
    if (covers_.empty()) return false;
    // SDL's own capture of the pointer while a button is down would take the saver's grab over,
    // and let go of it once the button is up.
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
    // The pointer's image (hidden while the saver runs) goes on every window SDL has.
    SDL_SetCursor(nullptr);
    hold_input();
    return true;
}

void SaverCovers::hide() {
    Display* display;
    Window saver;
    if (shown() && XWindowOf(saver_, display, saver)) {
        XUngrabPointer(display, CurrentTime);  // the root window's grab outlasts the saver window
        XUngrabKeyboard(display, CurrentTime);
    }
    for (SDL_Window* cover : covers_) SDL_DestroyWindow(cover);
    if (shown()) SDL_ResetHint(SDL_HINT_MOUSE_AUTO_CAPTURE);
    covers_.clear();
    saver_ = nullptr;
}

bool SaverCovers::is_cover(Uint32 windowId) const {
    return std::any_of(covers_.begin(), covers_.end(),
                       [&](SDL_Window* cover) { return SDL_GetWindowID(cover) == windowId; });
}

void SaverCovers::go_full_screen() {
    for (SDL_Window* cover : covers_) SDL_SetWindowFullscreen(cover, SDL_WINDOW_FULLSCREEN_DESKTOP);
    hold_input();
}

void SaverCovers::on_window_event(const SDL_WindowEvent& event) {
    if (!shown()) return;
    if (is_cover(event.windowID)) {
        SDL_Window* cover = SDL_GetWindowFromID(event.windowID);
        switch (event.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED: paint(cover); break;
        // As on Windows, a cover is never the active window: the keys stay the saver window's.
        case SDL_WINDOWEVENT_FOCUS_GAINED: SDL_SetWindowInputFocus(saver_); break;
        default: break;
        }
    }
    if (event.event == SDL_WINDOWEVENT_FOCUS_GAINED || event.event == SDL_WINDOWEVENT_FOCUS_LOST ||
        event.event == SDL_WINDOWEVENT_SHOWN)
        hold_input();
}

// SDL lets go of both grabs whenever any of its windows gains or loses the focus, so the saver
// takes them itself, again after each such change; taking a grab that is held only renews it.
// Owner events: over the saver window and the covers the pointer's events are theirs, so that SDL
// reports each in its own window, where it is. The pointer's grab is the root window's, which SDL
// does not watch: the crossing events of a grab of one of its windows would make it take the
// pointer for inside that window. Where the windows are not X's (Wayland) there is nothing to take.
void SaverCovers::hold_input() {
    Display* display;
    Window saver;
    if (!XWindowOf(saver_, display, saver)) return;
    XGrabPointer(display, DefaultRootWindow(display), True, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                 GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
    XGrabKeyboard(display, saver, True, GrabModeAsync, GrabModeAsync, CurrentTime);
}

void SaverCovers::paint(SDL_Window* cover) {
    SDL_Surface* surface = SDL_GetWindowSurface(cover);
    if (!surface) return;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    SDL_UpdateWindowSurface(cover);
}

}  // namespace starlume
