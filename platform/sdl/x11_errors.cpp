#include "x11_errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace starlume {

namespace {

XErrorHandler g_nextHandler = nullptr;

int DropStaleWakeupErrors(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
    return g_nextHandler ? g_nextHandler(display, error) : 0;
}

}  // namespace

void IgnoreErrorsOfStaleWakeups() {
    // Once: a second handler in front would hand errors on to the first, and so to itself.
    [[maybe_unused]] static const bool installed = [] {
        g_nextHandler = XSetErrorHandler(DropStaleWakeupErrors);
        return true;
    }();
}

}  // namespace starlume
