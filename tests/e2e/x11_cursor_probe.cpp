// Says whether the X server's current pointer image is fully transparent: "hidden" when every
// pixel of it has alpha 0, otherwise "visible WxH" with the size of the image. Exit code 1 when
// the display or its XFixes extension cannot be reached.
// Built as the x11-cursor-probe target (tests/CMakeLists.txt).
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <cstdio>
#include <span>

namespace {

bool FullyTransparent(const XFixesCursorImage& image) {
    // XFixes hands the pixels as unsigned long, each holding one ARGB value.
    std::span pixels(image.pixels, static_cast<size_t>(image.width) * image.height);
    for (unsigned long argb : pixels)
        if ((argb >> 24) & 0xFF) return false;
    return true;
}

}  // namespace

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "x11-cursor-probe: cannot open the display\n");
        return 1;
    }
    int eventBase = 0, errorBase = 0;
    XFixesCursorImage* image =
        XFixesQueryExtension(display, &eventBase, &errorBase) ? XFixesGetCursorImage(display) : nullptr;
    if (!image) {
        std::fprintf(stderr, "x11-cursor-probe: the display gives no pointer image (XFixes)\n");
        XCloseDisplay(display);
        return 1;
    }
    if (FullyTransparent(*image))
        std::printf("hidden\n");
    else
        std::printf("visible %dx%d\n", static_cast<int>(image->width), static_cast<int>(image->height));
    XFree(image);
    XCloseDisplay(display);
    return 0;
}
