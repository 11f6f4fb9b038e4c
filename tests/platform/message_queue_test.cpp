// The message queue and timers with the Windows rules.
#include <gtest/gtest.h>

#include "runtime/headless_backend.h"
#include "runtime/runtime.h"
#include "runtime/winapi.h"
#include "support/saver_fixture.h"

namespace starlume::testing {
namespace {

std::vector<UINT> g_received;

LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    g_received.push_back(message);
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
    InputEvent key;
    key.kind = InputEvent::Kind::KeyDown;
    key.virtualKey = 'A';
    backend.script(0, key);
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

TEST_F(QueueTest, CloseDestroysTheWindowAndDestroyClearsItsTimersAndMessages) {
    SetTimer(hwnd, 1, 55, nullptr);
    PostMessage(hwnd, WM_USER, 0, 0);
    SendMessage(hwnd, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(g_received, (std::vector<UINT>{WM_CLOSE, WM_DESTROY, WM_NCDESTROY}));
    EXPECT_FALSE(runtime.timers().next_due());
    EXPECT_TRUE(drain().empty());
    EXPECT_FALSE(PostMessage(hwnd, WM_USER, 0, 0));
}

TEST_F(QueueTest, MouseInputComesWithSetCursorAndFocusChangesAnnounceThemselves) {
    drain();
    g_received.clear();
    InputEvent move;
    move.kind = InputEvent::Kind::MouseMove;
    move.x = 10;
    move.y = 20;
    backend.script(0, move);
    InputEvent lost;
    lost.kind = InputEvent::Kind::FocusLost;
    backend.script(0, lost);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_MOUSEMOVE));
    EXPECT_EQ(msg.lParam, MAKELPARAM(10, 20));
    drain();
    EXPECT_EQ(g_received, (std::vector<UINT>{WM_SETCURSOR, WM_NCACTIVATE, WM_ACTIVATE, WM_ACTIVATEAPP}));
    EXPECT_EQ(GetActiveWindow(), nullptr);
}

TEST_F(QueueTest, WaitingWithNothingToComeIsAnError) {
    drain();
    MSG msg;
    EXPECT_THROW(GetMessage(&msg, nullptr, 0, 0), WaitForever);
}

}  // namespace
}  // namespace starlume::testing
