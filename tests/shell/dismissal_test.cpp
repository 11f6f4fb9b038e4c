// The saver window's default behaviour: what ends it, what it refuses, and the pointer.
#include <gtest/gtest.h>

#include "headless/headless_backend.h"
#include "runtime/runtime.h"
#include "settings/settings.h"
#include "shell/dismissal.h"
#include "shell/shell.h"
#include "shell/shell_strings.h"
#include "support/saver_fixture.h"

namespace starlume::testing {
namespace {

class DismissalTest : public HeadlessTest<1280, 1024> {
protected:
    HWND hwnd = nullptr;

    void SetUp() override {
        ResetProgramState();
        AppInstance = runtime.instance();
        LoadShellStrings();
        WNDCLASS wc = {};
        wc.lpfnWndProc = DefaultSaverProc;
        wc.lpszClassName = "DismissalTestWindow";
        RegisterClass(&wc);
        hwnd = CreateWindowEx(WS_EX_TOPMOST, wc.lpszClassName, "", WS_POPUP | WS_VISIBLE, 0, 0, 1280, 1024, nullptr,
                              nullptr, AppInstance, nullptr);
        SaverWindow = hwnd;
        point(640, 512);
    }

    // A fresh saver window and fresh globals, for each case of a table.
    void restart() {
        DestroyWindow(hwnd);
        UnregisterClass("DismissalTestWindow", nullptr);
        SetUp();
    }
    void point(int x, int y) { backend.place_pointer(x, y); }
    LRESULT send(UINT message, WPARAM wParam = 0) { return SendMessage(hwnd, message, wParam, 0); }
    void protect() { dir.write(SETTINGS_FILE, "[Screen saver.Fireworks]\nPWProtected=1\n"); }
    // The password prompt that the next attempt brings is cancelled with Escape.
    void cancel_prompt() {
        backend.script(backend.now_ms() + 100, input::KeyDown(VK_ESCAPE));
    }
    // Whether a close request was waiting in the queue; everything else queued is handled.
    bool close_posted() {
        bool found = false;
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_CLOSE)
                found = true;
            else
                DispatchMessage(&msg);
        }
        return found;
    }
};

TEST_F(DismissalTest, FirstMovementOnlySetsTheAnchor) {
    send(WM_MOUSEMOVE);
    EXPECT_EQ(MouseAnchorSet, 1);
    EXPECT_EQ(MouseAnchor.x, 640);
    EXPECT_EQ(MouseAnchor.y, 512);
    EXPECT_FALSE(close_posted());
}

TEST_F(DismissalTest, MovementOfMoreThanThreePixelsDismisses) {
    struct Case {
        int dx, dy;
        bool dismisses;
    } cases[] = {{3, 0, false}, {2, 1, false}, {-1, -2, false}, {0, 0, false},
                 {2, 2, true},  {4, 0, true},  {-3, 1, true},   {0, -4, true}};
    for (const Case& c : cases) {
        restart();
        send(WM_MOUSEMOVE);
        point(640 + c.dx, 512 + c.dy);
        send(WM_MOUSEMOVE);
        EXPECT_EQ(close_posted(), c.dismisses) << c.dx << "," << c.dy;
    }
}

TEST_F(DismissalTest, SmallMovementsAddUpFromTheAnchor) {
    send(WM_MOUSEMOVE);
    for (int step = 1; step <= 3; ++step) {
        point(640 + step, 512);
        send(WM_MOUSEMOVE);
        ASSERT_FALSE(close_posted()) << step;
    }
    for (int i = 0; i < 10; ++i) {  // back and forth within 3 pixels never dismisses
        point(640 + (i % 2 ? 3 : -3), 512);
        send(WM_MOUSEMOVE);
    }
    EXPECT_FALSE(close_posted());
    point(644, 512);
    send(WM_MOUSEMOVE);
    EXPECT_TRUE(close_posted());
}

TEST_F(DismissalTest, KeysAndButtonsDismissAtOnce) {
    for (UINT message : {WM_KEYDOWN, WM_SYSKEYDOWN, WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN}) {
        restart();
        send(message, 'A');
        EXPECT_TRUE(close_posted()) << message;
    }
}

TEST_F(DismissalTest, ReleasesAndCharactersDoNotDismiss) {
    for (UINT message : {WM_KEYUP, WM_CHAR, WM_LBUTTONUP, WM_RBUTTONUP, WM_LBUTTONDBLCLK}) send(message, 'A');
    EXPECT_FALSE(close_posted());
}

TEST_F(DismissalTest, ButtonNudgesThePointerRightAndUp) {
    struct Case {
        int x, y, endX, endY;
        bool monitorOnTheLeft = false;  // another monitor of the saver's, 1280 pixels wide
    } cases[] = {{640, 512, 641, 511}, {1279, 1023, 1278, 1022}, {0, 0, 1, 0},
                 // On the other monitor the pointer stays where it was clicked, nudged as anywhere.
                 {-500, 300, -499, 299, true}, {-1280, 0, -1279, 0, true}, {0, 0, 1, 0, true}};
    for (const Case& c : cases) {
        restart();
        backend.set_pointer_bounds(RECT{c.monitorOnTheLeft ? -1280 : 0, 0, 1280, 1024});
        point(c.x, c.y);
        send(WM_LBUTTONDOWN);
        POINT p;
        GetCursorPos(&p);
        EXPECT_EQ(p.x, c.endX) << c.x << "," << c.y;
        EXPECT_EQ(p.y, c.endY) << c.x << "," << c.y;
    }
}

TEST_F(DismissalTest, AfterTheClosePostedEveryTriggerAnswersZero) {
    send(WM_KEYDOWN, 'A');
    ASSERT_TRUE(close_posted());
    EXPECT_EQ(send(WM_KEYDOWN, 'B'), 0);
    EXPECT_EQ(send(WM_NCACTIVATE, 0), TRUE);  // default processing while closing
    point(600, 512);
    send(WM_RBUTTONDOWN);
    POINT p;
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 601);  // the click still nudges
    EXPECT_FALSE(close_posted());
}

TEST_F(DismissalTest, SystemCommandsToSaveAndCloseAreRefused) {
    struct Case {
        WPARAM command;
        bool closes;
    } cases[] = {{SC_SCREENSAVE, false}, {SC_CLOSE, false}, {SC_CLOSE | 1, true}, {SC_SCREENSAVE | 2, false},
                 {SC_MOVE, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(send(WM_SYSCOMMAND, c.command), 0);
        // The default processing of a close command asks the window to close.
        EXPECT_EQ(close_posted(), c.closes) << std::hex << c.command;
    }
}

TEST_F(DismissalTest, LosingActivationIsAMovementTest) {
    for (UINT message : {WM_ACTIVATE, WM_ACTIVATEAPP}) {
        restart();
        send(message, 0);
        EXPECT_EQ(MouseAnchorSet, 1);
        EXPECT_FALSE(close_posted());
        send(message, 0);
        EXPECT_FALSE(close_posted());  // the pointer has not moved
        point(700, 512);
        send(message, 0);
        EXPECT_TRUE(close_posted());
    }
    restart();
    send(WM_ACTIVATE, WA_ACTIVE);
    EXPECT_EQ(MouseAnchorSet, 0);
}

// Win32 puts the minimised flag in WM_ACTIVATE's high word; the state is the low word alone.
TEST_F(DismissalTest, ActivationStateIsTheLowWordOfWParam) {
    constexpr WPARAM kClickActive = 2, kMinimised = 1;
    struct Case {
        UINT message;
        WPARAM wParam;
        bool movementTest;
    } cases[] = {{WM_ACTIVATE, WA_INACTIVE, true},
                 {WM_ACTIVATE, MAKELONG(WA_INACTIVE, kMinimised), true},
                 {WM_ACTIVATE, WA_ACTIVE, false},
                 {WM_ACTIVATE, MAKELONG(WA_ACTIVE, kMinimised), false},
                 {WM_ACTIVATE, MAKELONG(kClickActive, kMinimised), false},
                 {WM_ACTIVATEAPP, FALSE, true},
                 {WM_ACTIVATEAPP, TRUE, false}};
    for (const Case& c : cases) {
        restart();
        send(c.message, c.wParam);
        EXPECT_EQ(MouseAnchorSet, c.movementTest ? 1 : 0) << std::hex << c.message << " " << c.wParam;
    }
}

TEST_F(DismissalTest, WindowKeepsActivationWhileNoAttemptRuns) {
    EXPECT_EQ(send(WM_NCACTIVATE, 0), 0);
    EXPECT_EQ(send(WM_NCACTIVATE, 1), TRUE);
}

TEST_F(DismissalTest, PointerIsHiddenOverTheWindow) {
    send(WM_SETCURSOR);
    EXPECT_EQ(backend.cursor_shape(), PointerShape::Hidden);
}

TEST_F(DismissalTest, DestructionEndsTheMessageLoop) {
    DestroyWindow(hwnd);
    MSG msg;
    EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.wParam, 0u);
}

// A protected saver whose prompt cannot run stays; the refusal clears the anchor only when a
// movement asked.
TEST_F(DismissalTest, RefusedAttemptKeepsTheSaverAndClearsTheAnchorAfterAMovement) {
    protect();
    send(WM_MOUSEMOVE);
    point(700, 512);
    cancel_prompt();
    send(WM_MOUSEMOVE);
    EXPECT_FALSE(close_posted());
    EXPECT_EQ(Dismissing, 0);
    EXPECT_EQ(MouseAnchorSet, 0);
    EXPECT_EQ(GetFocus(), hwnd);

    send(WM_MOUSEMOVE);  // a new anchor
    cancel_prompt();
    send(WM_KEYDOWN, 'A');
    EXPECT_FALSE(close_posted());
    EXPECT_EQ(MouseAnchorSet, 1);

    dir.write(SETTINGS_FILE, "[Screen saver.Fireworks]\nPWProtected=0\n");  // read at every attempt
    send(WM_KEYDOWN, 'A');
    EXPECT_TRUE(close_posted());
}

}  // namespace
}  // namespace starlume::testing
