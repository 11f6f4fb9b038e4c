// What a window shows the moment it becomes viewable: on a screen without a window manager, waits
// for the first top-level window to be mapped and at once reads its pixels, before its program
// can draw anything after the map, and writes them to OUT as a binary PPM. Prints "ready" once it
// watches the screen (start the program after that), then the window's id and size, "0x... WxH".
// Exit code 1 when the display cannot be opened or a window was already shown.
//   x11-first-frame-probe OUT.ppm
// Built as the x11-first-frame-probe target (tests/CMakeLists.txt).
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <map>
#include <utility>

namespace {

// A window that is gone again, or takes no pixels, gives no image rather than an end.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

bool AnyWindowViewable(Display* display, Window root) {
    Window rootReturn = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, root, &rootReturn, &parent, &children, &count)) return false;
    bool viewable = false;
    for (unsigned i = 0; i < count && !viewable; ++i) {
        XWindowAttributes attributes;
        viewable = XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable;
    }
    if (children) XFree(children);
    return viewable;
}

// The channel of a pixel that `mask` selects, as 8 bits.
unsigned Channel(unsigned long pixel, unsigned long mask) {
    if (!mask) return 0;
    int shift = 0;
    while (!(mask & 1)) mask >>= 1, ++shift;
    const unsigned long value = (pixel >> shift) & mask;
    return static_cast<unsigned>(value * 255 / mask);
}

bool WritePpm(const char* path, XImage* image) {
    std::FILE* out = std::fopen(path, "wb");
    if (!out) return false;
    std::fprintf(out, "P6\n%d %d\n255\n", image->width, image->height);
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            const unsigned char rgb[3] = {static_cast<unsigned char>(Channel(pixel, image->red_mask)),
                                          static_cast<unsigned char>(Channel(pixel, image->green_mask)),
                                          static_cast<unsigned char>(Channel(pixel, image->blue_mask))};
            std::fwrite(rgb, 1, 3, out);
        }
    return std::fclose(out) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: x11-first-frame-probe OUT.ppm\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "x11-first-frame-probe: cannot open the display\n");
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);
    if (AnyWindowViewable(display, root)) {
        std::fprintf(stderr, "x11-first-frame-probe: a window is shown already\n");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    XSetErrorHandler(IgnoreErrors);
    // The sizes from the creation and configuration events, so that the read follows the map
    // without a round trip of its own in between.
    std::map<Window, std::pair<int, int>> sizes;
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == CreateNotify && event.xcreatewindow.parent == root)
            sizes[event.xcreatewindow.window] = {event.xcreatewindow.width, event.xcreatewindow.height};
        if (event.type == ConfigureNotify && event.xconfigure.event == root)
            sizes[event.xconfigure.window] = {event.xconfigure.width, event.xconfigure.height};
        if (event.type != MapNotify || event.xmap.event != root || !sizes.contains(event.xmap.window)) continue;
        const Window window = event.xmap.window;
        const auto [width, height] = sizes[window];
        XImage* image = XGetImage(display, window, 0, 0, width, height, AllPlanes, ZPixmap);
        if (!image) continue;  // an input-only window, or one unmapped again already
        const bool written = WritePpm(argv[1], image);
        XDestroyImage(image);
        if (!written) {
            std::fprintf(stderr, "x11-first-frame-probe: cannot write %s\n", argv[1]);
            return 1;
        }
        std::printf("0x%lx %dx%d\n", window, width, height);
        XCloseDisplay(display);
        return 0;
    }
}
