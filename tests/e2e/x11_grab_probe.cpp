// Says whether another client could take the keyboard and the pointer now, by trying to grab each
// on the root window (and letting go at once): "keyboard STATE pointer STATE", each "free" when the
// grab succeeded, "held" when another client holds it, or X's other answer. Exit code 1 when the
// display cannot be reached.
// Built as the x11-grab-probe target (tests/CMakeLists.txt).
#include <X11/Xlib.h>

#include <cstdio>

namespace {

const char* GrabAnswer(int status) {
    switch (status) {
    case GrabSuccess: return "free";
    case AlreadyGrabbed: return "held";
    case GrabNotViewable: return "not-viewable";
    case GrabInvalidTime: return "invalid-time";
    case GrabFrozen: return "frozen";
    default: return "unknown";
    }
}

}  // namespace

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "x11-grab-probe: cannot open the display\n");
        return 1;
    }
    Window root = DefaultRootWindow(display);
    int keyboard = XGrabKeyboard(display, root, False, GrabModeAsync, GrabModeAsync, CurrentTime);
    if (keyboard == GrabSuccess) XUngrabKeyboard(display, CurrentTime);
    int pointer = XGrabPointer(display, root, False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None, None,
                               CurrentTime);
    if (pointer == GrabSuccess) XUngrabPointer(display, CurrentTime);
    XSync(display, False);
    std::printf("keyboard %s pointer %s\n", GrabAnswer(keyboard), GrabAnswer(pointer));
    XCloseDisplay(display);
    return 0;
}
