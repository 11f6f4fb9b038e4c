// Stands in for the host screen locker's window: makes a black top-level window of WIDTHxHEIGHT
// at the screen's top-left, shows it, prints its id (0x...) on a line of its own and keeps it
// until it is ended. It selects no input itself, so only the program under test draws in it.
//   x11-host-window-probe WIDTH HEIGHT
// Built as the x11-host-window-probe target (tests/CMakeLists.txt).
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: x11-host-window-probe WIDTH HEIGHT\n");
        return 2;
    }
    const int width = std::atoi(argv[1]), height = std::atoi(argv[2]);
    Display* display = XOpenDisplay(nullptr);
    if (!display || width <= 0 || height <= 0) {
        std::fprintf(stderr, "x11-host-window-probe: no display, or a size that is not one\n");
        return 1;
    }
    const int screen = DefaultScreen(display);
    XSetWindowAttributes attributes{};
    attributes.background_pixel = BlackPixel(display, screen);
    attributes.override_redirect = True;  // as a locker's window: placed where it is asked to be
    const Window window = XCreateWindow(display, RootWindow(display, screen), 0, 0, width, height, 0, CopyFromParent,
                                        InputOutput, CopyFromParent, CWBackPixel | CWOverrideRedirect, &attributes);
    XStoreName(display, window, "starlume host window");
    XMapRaised(display, window);
    XSync(display, False);
    std::printf("0x%lx\n", window);
    std::fflush(stdout);
    for (;;) pause();
}
