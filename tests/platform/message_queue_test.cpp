// The message queue and timers with the Windows rules.
#include <gtest/gtest.h>

#include "headless/headless_backend.h"
#include "runtime/runtime.h"
#include "runtime/user/timer.h"
#include "runtime/winapi.h"
#include "support/saver_fixture.h"

namespace starlume::testing {
namespace {

std::vector<UINT> g_received;

LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    g_received.push_back(message);
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// Records as RecordingProc does, and refuses to give up activation.
LRESULT CALLBACK RefusingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    g_received.push_back(message);
    if (message == WM_NCACTIVATE && !wParam) return FALSE;
    return DefWindowProc(hwnd, message, wParam, lParam);
}

class QueueTest : public HeadlessTest<320, 240> {
protected:
    HWND hwnd = nullptr;

    void SetUp() override {
        WNDCLASS wc = {};
        wc.lpfnWndProc = RecordingProc;
        wc.lpszClassName = "QueueTestWindow";
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        RegisterClass(&wc);
        hwnd = CreateWindowEx(0, "QueueTestWindow", "", WS_POPUP | WS_VISIBLE, 0, 0, 320, 240, nullptr, nullptr, nullptr, nullptr);
        g_received.clear();
    }
    HWND make_window(WNDPROC procedure, LPCSTR className, DWORD exStyle, RECT r) {
        WNDCLASS wc = {};
        wc.lpfnWndProc = procedure;
        wc.lpszClassName = className;
        RegisterClass(&wc);
        return CreateWindowEx(exStyle, className, "", WS_POPUP | WS_VISIBLE, r.left, r.top, r.right - r.left,
                              r.bottom - r.top, nullptr, nullptr, nullptr, nullptr);
    }
    std::vector<UINT> drain() {
        std::vector<UINT> got;
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            got.push_back(msg.message);
            DispatchMessage(&msg);
        }
        return got;
    }
};

TEST_F(QueueTest, RetrievalOrderIsPostedQuitInputPaintTimer) {
    SetTimer(hwnd, 1, 55, nullptr);
    backend.advance(60);
    backend.script(0, input::KeyDown('A'));
    PostMessage(hwnd, WM_USER, 0, 0);
    PostQuitMessage(3);
    EXPECT_EQ(drain(), (std::vector<UINT>{WM_USER, WM_QUIT, WM_KEYDOWN, WM_PAINT, WM_TIMER}));
}

TEST_F(QueueTest, TimerTicksOnlyWhenTheQueueIsEmptyAndLateTicksCollapse) {
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));  // the first paint
    DispatchMessage(&msg);
    SetTimer(hwnd, 7, 55, nullptr);
    backend.advance(1000);  // eighteen periods late
    PostMessage(hwnd, WM_USER, 0, 0);
    EXPECT_EQ(drain(), (std::vector<UINT>{WM_USER, WM_TIMER}));  // one tick for all the missed ones
    // The next tick keeps the timer's beat: 55, 110, ... 1045.
    ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_TIMER));
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_EQ(backend.now_ms(), 1045u);
    ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(backend.now_ms(), 1100u);
    EXPECT_TRUE(KillTimer(hwnd, 7));
    EXPECT_FALSE(KillTimer(hwnd, 7));
}

// The active window goes out of sight first, and with no other window the program is left with
// no active window and no focus.
TEST_F(QueueTest, CloseDestroysTheWindowAndDestroyClearsItsTimersAndMessages) {
    SetTimer(hwnd, 1, 55, nullptr);
    PostMessage(hwnd, WM_USER, 0, 0);
    SendMessage(hwnd, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(g_received, (std::vector<UINT>{WM_CLOSE, WM_NCACTIVATE, WM_ACTIVATE, WM_ACTIVATEAPP, WM_KILLFOCUS,
                                             WM_DESTROY, WM_NCDESTROY}));
    EXPECT_EQ(GetActiveWindow(), nullptr);
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_FALSE(runtime.timers().next_due());
    EXPECT_TRUE(drain().empty());
    EXPECT_FALSE(PostMessage(hwnd, WM_USER, 0, 0));
}

TEST_F(QueueTest, MouseInputComesWithSetCursorAndFocusChangesAnnounceThemselves) {
    drain();
    g_received.clear();
    backend.script(0, input::Mouse(InputEvent::Kind::MouseMove, 10, 20));
    backend.script(0, input::Request(InputEvent::Kind::FocusLost));
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_MOUSEMOVE));
    EXPECT_EQ(msg.lParam, MAKELPARAM(10, 20));
    drain();
    EXPECT_EQ(g_received,
              (std::vector<UINT>{WM_NCHITTEST, WM_SETCURSOR, WM_NCACTIVATE, WM_ACTIVATE, WM_ACTIVATEAPP, WM_KILLFOCUS}));
    EXPECT_EQ(GetActiveWindow(), nullptr);
    EXPECT_EQ(GetFocus(), nullptr);
}

// A window that answers FALSE to WM_NCACTIVATE keeps activation when the machine's focus goes
// elsewhere, and hears no more of it; one that goes out of sight loses activation all the same,
// to the window still shown.
TEST_F(QueueTest, RefusedDeactivationKeepsTheWindowActive) {
    HWND refusing = make_window(RefusingProc, "RefusingWindow", 0, RECT{0, 0, 320, 240});
    drain();
    ASSERT_EQ(GetActiveWindow(), refusing);
    g_received.clear();
    backend.script(0, input::Request(InputEvent::Kind::FocusLost));
    drain();
    EXPECT_EQ(GetActiveWindow(), refusing);
    EXPECT_EQ(g_received, (std::vector<UINT>{WM_NCACTIVATE}));

    g_received.clear();
    backend.script(0, input::Request(InputEvent::Kind::FocusGained));  // nothing to announce: it never went
    drain();
    EXPECT_TRUE(g_received.empty());

    ShowWindow(refusing, SW_HIDE);
    EXPECT_EQ(GetActiveWindow(), hwnd);
    EXPECT_EQ(GetFocus(), hwnd);
    EXPECT_EQ(g_received, (std::vector<UINT>{WM_SHOWWINDOW, WM_NCACTIVATE, WM_ACTIVATE, WM_NCACTIVATE, WM_ACTIVATE,
                                             WM_KILLFOCUS, WM_SETFOCUS}));
}

// After the focus went elsewhere no window is active; moves and clicks still reach the top-level
// window under the pointer: a topmost one above newer ones, a newer one above older ones. A click
// activates the window it reaches, after asking it (WM_MOUSEACTIVATE), and raises it.
TEST_F(QueueTest, MouseInputGoesToTheWindowUnderThePointerWhateverIsActive) {
    HWND banner = make_window(RecordingProc, "BannerWindow", WS_EX_TOPMOST, RECT{0, 0, 320, 40});
    HWND panel = make_window(RecordingProc, "PanelWindow", 0, RECT{20, 10, 120, 110});
    backend.script(0, input::Request(InputEvent::Kind::FocusLost));
    drain();
    ASSERT_EQ(GetActiveWindow(), nullptr);
    struct Case {
        int x, y;
        HWND to;
        int clientX, clientY;
    } cases[] = {{50, 20, banner, 50, 20}, {50, 60, panel, 30, 50}, {119, 109, panel, 99, 99},
                 {200, 200, hwnd, 200, 200}, {5, 60, hwnd, 5, 60},
                 // activated by the clicks, the oldest window rose above the newer one
                 {119, 109, hwnd, 119, 109}};
    for (const Case& c : cases) {
        for (auto kind : {InputEvent::Kind::MouseMove, InputEvent::Kind::ButtonDown}) {
            g_received.clear();
            const bool asks = kind == InputEvent::Kind::ButtonDown && GetActiveWindow() != c.to;
            backend.script(0, input::Mouse(kind, c.x, c.y));
            MSG msg;
            ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) << c.x << "," << c.y;
            EXPECT_EQ(msg.hwnd, c.to) << c.x << "," << c.y;
            EXPECT_EQ(msg.message, static_cast<UINT>(kind == InputEvent::Kind::MouseMove ? WM_MOUSEMOVE : WM_LBUTTONDOWN));
            EXPECT_EQ(msg.lParam, MAKELPARAM(c.clientX, c.clientY)) << c.x << "," << c.y;
            if (!asks) {
                EXPECT_EQ(g_received, (std::vector<UINT>{WM_NCHITTEST, WM_SETCURSOR})) << c.x << "," << c.y;
            } else {
                ASSERT_GE(g_received.size(), 3u);
                EXPECT_EQ(g_received[1], static_cast<UINT>(WM_MOUSEACTIVATE)) << c.x << "," << c.y;
                EXPECT_EQ(g_received.back(), static_cast<UINT>(WM_SETCURSOR)) << c.x << "," << c.y;
            }
            if (kind == InputEvent::Kind::ButtonDown) {
                EXPECT_EQ(GetActiveWindow(), c.to) << c.x << "," << c.y;
            }
        }
    }
    // Beyond every window the input has nowhere to go.
    backend.script(0, input::Mouse(InputEvent::Kind::MouseMove, 320, 100));
    std::vector<UINT> left = drain();  // the repaint that the raised window asked for, nothing else
    EXPECT_EQ(left, (std::vector<UINT>{WM_PAINT}));
}

TEST_F(QueueTest, WaitingWithNothingToComeIsAnError) {
    drain();
    MSG msg;
    EXPECT_THROW(GetMessage(&msg, nullptr, 0, 0), WaitForever);
}

}  // namespace
}  // namespace starlume::testing
