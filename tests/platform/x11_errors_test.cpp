// The X error handler in front of SDL's: the BadWindow of a wakeup sent to a window destroyed in
// the meantime is dropped; every other error reaches the handler that was there before, once.
#include "platform/sdl/x11_errors.h"

#include <gtest/gtest.h>
// After gtest, whose names Xlib's macros (None, Bool) would otherwise replace.
#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace starlume {
namespace {

int g_reachedBefore = 0;

int HandlerBefore(Display*, XErrorEvent*) {
    ++g_reachedBefore;
    return 0;
}

TEST(X11Errors, OnlyBadWindowOfSendEventIsDroppedAndASecondCallChangesNothing) {
    XErrorHandler xlibDefault = XSetErrorHandler(HandlerBefore);
    IgnoreErrorsOfStaleWakeups();
    IgnoreErrorsOfStaleWakeups();
    XErrorHandler installed = XSetErrorHandler(xlibDefault);
    ASSERT_NE(installed, HandlerBefore);

    struct Case {
        unsigned char errorCode, requestCode;
        int reachesBefore;
    } const cases[] = {
        {BadWindow, X_SendEvent, 0},
        {BadWindow, X_ChangeProperty, 1},
        {BadWindow, X_ConfigureWindow, 1},
        {BadValue, X_SendEvent, 1},
        {BadDrawable, X_PutImage, 1},
    };
    for (const Case& c : cases) {
        XErrorEvent error{};
        error.error_code = c.errorCode;
        error.request_code = c.requestCode;
        error.resourceid = 0x400002;
        g_reachedBefore = 0;
        EXPECT_EQ(installed(nullptr, &error), 0);
        EXPECT_EQ(g_reachedBefore, c.reachesBefore)
            << "error " << int(c.errorCode) << " of request " << int(c.requestCode);
    }
}

}  // namespace
}  // namespace starlume
