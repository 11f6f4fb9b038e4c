// Tells about the X server's current pointer image.
//   x11-cursor-probe         "hidden" when every pixel of it has alpha 0, otherwise "visible WxH"
//                            with the size of the image
//   x11-cursor-probe SHAPE   "SHAPE" when it is the image of the cursor font's SHAPE (xterm,
//                            left_ptr) as this display's cursor library draws it, otherwise "other"
// For a SHAPE the probe maps, for a moment, a window of that cursor under the pointer to read its
// image. Exit code 1 when the display or its XFixes extension cannot be reached, 2 for an unknown
// SHAPE.
// Built as the x11-cursor-probe target (tests/CMakeLists.txt).
#include <X11/Xlib.h>
#include <X11/cursorfont.h>
#include <X11/extensions/Xfixes.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <span>
#include <vector>

namespace {

struct Shape {
    const char* name;
    unsigned int glyph;
};
constexpr Shape kShapes[] = {{"xterm", XC_xterm}, {"left_ptr", XC_left_ptr}};

// XFixes hands the pixels as unsigned long, each holding one ARGB value.
std::span<const unsigned long> PixelsOf(const XFixesCursorImage& image) {
    return {image.pixels, static_cast<size_t>(image.width) * image.height};
}

bool FullyTransparent(const XFixesCursorImage& image) {
    for (unsigned long argb : PixelsOf(image))
        if ((argb >> 24) & 0xFF) return false;
    return true;
}

bool SameImage(const XFixesCursorImage& a, const XFixesCursorImage& b) {
    if (a.width != b.width || a.height != b.height || a.xhot != b.xhot || a.yhot != b.yhot) return false;
    const auto pa = PixelsOf(a), pb = PixelsOf(b);
    return std::equal(pa.begin(), pa.end(), pb.begin());
}

// The image the pointer shows over a window of `glyph`'s cursor, mapped where the pointer is.
XFixesCursorImage* ImageOfShape(Display* display, unsigned int glyph) {
    const Window root = DefaultRootWindow(display);
    Window rootReturn = 0, child = 0;
    int x = 0, y = 0, windowX = 0, windowY = 0;
    unsigned int buttons = 0;
    XQueryPointer(display, root, &rootReturn, &child, &x, &y, &windowX, &windowY, &buttons);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.cursor = XCreateFontCursor(display, glyph);
    const Window probe = XCreateWindow(display, root, x, y, 1, 1, 0, 0, InputOnly, CopyFromParent,
                                       CWOverrideRedirect | CWCursor, &attributes);
    XMapRaised(display, probe);
    XSync(display, False);
    XFixesCursorImage* image = XFixesGetCursorImage(display);
    XDestroyWindow(display, probe);
    XFreeCursor(display, attributes.cursor);
    XSync(display, False);
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    const Shape* shape = nullptr;
    if (argc == 2) {
        for (const Shape& s : kShapes)
            if (std::strcmp(argv[1], s.name) == 0) shape = &s;
        if (!shape) {
            std::fprintf(stderr, "x11-cursor-probe: unknown shape %s\n", argv[1]);
            return 2;
        }
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "x11-cursor-probe: cannot open the display\n");
        return 1;
    }
    int eventBase = 0, errorBase = 0;
    XFixesCursorImage* image =
        XFixesQueryExtension(display, &eventBase, &errorBase) ? XFixesGetCursorImage(display) : nullptr;
    XFixesCursorImage* reference = image && shape ? ImageOfShape(display, shape->glyph) : nullptr;
    if (!image || (shape && !reference)) {
        std::fprintf(stderr, "x11-cursor-probe: the display gives no pointer image (XFixes)\n");
        XCloseDisplay(display);
        return 1;
    }
    if (shape)
        std::printf("%s\n", SameImage(*image, *reference) ? shape->name : "other");
    else if (FullyTransparent(*image))
        std::printf("hidden\n");
    else
        std::printf("visible %dx%d\n", static_cast<int>(image->width), static_cast<int>(image->height));
    if (reference) XFree(reference);
    XFree(image);
    XCloseDisplay(display);
    return 0;
}
