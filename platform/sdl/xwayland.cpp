/*
 * Decides over a connection of its own, opened and closed within the call, and looks through the
 * RandR outputs only when the extension is absent.
 */
#include "xwayland.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <cstring>

namespace starlume {

namespace {

bool HasXwaylandOutput(Display* display) {
    // The Current call returns the configuration the server already has, without making it poll
    // the hardware.
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, DefaultRootWindow(display));
    if (!resources) return false;
    bool found = false;
    for (int i = 0; i < resources->noutput && !found; ++i) {
        XRROutputInfo* output = XRRGetOutputInfo(display, resources, resources->outputs[i]);
        if (!output) continue;
        // Only the first eight characters count, so XWAYLAND0 and XWAYLAND12 both match.
        found = std::strncmp(output->name, "XWAYLAND", 8) == 0;
        XRRFreeOutputInfo(output);
    }
    XRRFreeScreenResources(resources);
    return found;
}

}  // namespace

bool XServerIsXwayland() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    int opcode = 0, event = 0, error = 0;
    const bool xwayland = XQueryExtension(display, "XWAYLAND", &opcode, &event, &error) ||
                          (XRRQueryExtension(display, &event, &error) && HasXwaylandOutput(display));
    XCloseDisplay(display);
    return xwayland;
}

}  // namespace starlume
