// Tells, a line each as they come, what happens to the top-level windows of the screen: "map ID"
// and "unmap ID" as the server maps and unmaps them, and "state ID add|remove|toggle ATOM..." for
// each request to the window manager to change a window's state (_NET_WM_STATE, sent to the root
// window whether or not a window manager runs). IDs as 0x...; "ready" first, once it watches. Runs
// until it is ended. Exit code 1 when the display cannot be opened.
//   x11-root-events-probe
// Built as the x11-root-events-probe target (tests/CMakeLists.txt).
#include <X11/Xlib.h>

#include <cstdio>

namespace {

void PrintStateRequest(Display* display, const XClientMessageEvent& message) {
    static const char* const kActions[] = {"remove", "add", "toggle"};
    const long action = message.data.l[0];
    std::printf("state 0x%lx %s", message.window, action >= 0 && action <= 2 ? kActions[action] : "?");
    for (int i = 1; i <= 2; ++i) {
        if (!message.data.l[i]) continue;
        char* name = XGetAtomName(display, static_cast<Atom>(message.data.l[i]));
        std::printf(" %s", name ? name : "?");
        if (name) XFree(name);
    }
    std::printf("\n");
}

}  // namespace

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "x11-root-events-probe: cannot open the display\n");
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify && event.xmap.event == root)
            std::printf("map 0x%lx\n", event.xmap.window);
        else if (event.type == UnmapNotify && event.xunmap.event == root && !event.xunmap.send_event)
            std::printf("unmap 0x%lx\n", event.xunmap.window);
        else if (event.type == ClientMessage && event.xclient.message_type == state && event.xclient.format == 32)
            PrintStateRequest(display, event.xclient);
        else
            continue;
        std::fflush(stdout);
    }
}
