#include "x11_window.h"

#include <X11/Xutil.h>

namespace starlume {

namespace {

// The surface's pixels in a pixmap of the window's depth, or None. SDL keeps a window's surface in
// the layout of the window's visual, so the pixels go to the server as SDL's own presents send them.
Pixmap PixmapOf(Display* display, Window xwindow, SDL_Surface* surface) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, xwindow, &attributes)) return None;
    XImage* image = XCreateImage(display, attributes.visual, attributes.depth, ZPixmap, 0,
                                 static_cast<char*>(surface->pixels), surface->w, surface->h, 32, surface->pitch);
    if (!image) return None;
    if (image->bits_per_pixel != surface->format->BitsPerPixel) {
        image->data = nullptr;  // the surface's, not the image's to free
        XDestroyImage(image);
        return None;
    }
    const Pixmap pixmap = XCreatePixmap(display, xwindow, surface->w, surface->h, attributes.depth);
    const GC gc = XCreateGC(display, pixmap, 0, nullptr);
    XPutImage(display, pixmap, gc, image, 0, 0, 0, 0, surface->w, surface->h);
    XFreeGC(display, gc);
    image->data = nullptr;
    XDestroyImage(image);
    return pixmap;
}

}  // namespace

bool XWindowOf(SDL_Window* window, Display*& display, Window& xwindow) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    display = info.info.x11.display;
    xwindow = info.info.x11.window;
    return true;
}

void ShowWithFirstFrame(SDL_Window* window) {
    Display* display;
    Window xwindow;
    SDL_Surface* surface = XWindowOf(window, display, xwindow) ? SDL_GetWindowSurface(window) : nullptr;
    if (surface && (!SDL_MUSTLOCK(surface) || SDL_LockSurface(surface) == 0)) {
        // The server holds the pixmap while it is the background; it goes with the window.
        if (const Pixmap frame = PixmapOf(display, xwindow, surface); frame != None) {
            XSetWindowBackgroundPixmap(display, xwindow, frame);
            XFreePixmap(display, frame);
        }
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    }
    SDL_ShowWindow(window);
}

void WithdrawBeforeDestroy(SDL_Window* window) {
    Display* display;
    Window xwindow;
    XWindowAttributes attributes;
    if (!XWindowOf(window, display, xwindow) || !XGetWindowAttributes(display, xwindow, &attributes)) return;
    // SDL sees it unmapped, and neither asks the window manager nor waits for the unmap.
    XWithdrawWindow(display, xwindow, XScreenNumberOfScreen(attributes.screen));
    XSync(display, False);
}

}  // namespace starlume
