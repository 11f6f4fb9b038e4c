#include "x11_window_hints.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>

#include <vector>

#include "x11_window.h"

namespace starlume {

namespace {

// The Motif window manager's hints, as its property holds them: five 32-bit values (longs to Xlib).
constexpr long kHintsFunctions = 1L << 0, kHintsDecorations = 1L << 1;
constexpr long kFunctionMove = 1L << 2, kFunctionClose = 1L << 5;
constexpr long kDecorBorder = 1L << 1, kDecorTitle = 1L << 3, kDecorMenu = 1L << 4;

unsigned long ArgbOf(const IconPicture& picture, size_t i) {
    const unsigned long alpha = picture.alpha.empty() ? (picture.mask[i] ? 0 : 255) : picture.alpha[i];
    return alpha << 24 | picture.colour[i];
}

}  // namespace

void OfferDialogFunctions(SDL_Window* window) {
    Display* display;
    Window xwindow;
    if (!XWindowOf(window, display, xwindow)) return;
    const long hints[5] = {kHintsFunctions | kHintsDecorations, kFunctionMove | kFunctionClose,
                           kDecorBorder | kDecorTitle | kDecorMenu, 0, 0};
    const Atom property = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    XChangeProperty(display, xwindow, property, property, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(hints), 5);
    XFlush(display);
}

// Each image as its width, its height and its pixels, row after row, one ARGB value to a long.
void SetWindowIcons(SDL_Window* window, std::span<const IconPicture* const> icons) {
    Display* display;
    Window xwindow;
    if (icons.empty() || !XWindowOf(window, display, xwindow)) return;
    std::vector<unsigned long> data;
    for (const IconPicture* icon : icons) {
        data.push_back(static_cast<unsigned long>(icon->width));
        data.push_back(static_cast<unsigned long>(icon->height));
        for (size_t i = 0; i < icon->colour.size(); ++i) data.push_back(ArgbOf(*icon, i));
    }
    XChangeProperty(display, xwindow, XInternAtom(display, "_NET_WM_ICON", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
    XFlush(display);
}

}  // namespace starlume
