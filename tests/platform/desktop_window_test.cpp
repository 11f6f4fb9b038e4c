// Top-level windows that a desktop shows as windows of their own (configuration mode): each draws
// its client area on a surface of its own and takes the input that comes through it, while windows
// shown over a full-screen one stay on the screen.
#include "runtime/user/window.h"
#include "window_fixture.h"

namespace starlume::testing {
namespace {

class DesktopTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        backend.act_as_desktop(true);
    }
    Framebuffer* surface(HWND hwnd) { return runtime.windows().find(hwnd)->ownSurface.get(); }
    // Runs the message loop until it would wait, so that changed surfaces are presented.
    void settle() {
        SetTimer(nullptr, 77, 10, nullptr);
        MSG msg;
        while (GetMessage(&msg, nullptr, 0, 0) && !(msg.message == WM_TIMER && msg.wParam == 77))
            DispatchMessage(&msg);
        KillTimer(nullptr, 77);
    }
};

TEST_F(DesktopTest, ADesktopWindowDrawsItsClientAreaOnItsOwnSurfaceWithoutAFrame) {
    HWND dialog = top(RECT{100, 100, 300, 250}, WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU, nullptr,
                      WS_EX_DLGMODALFRAME, "Teal", "Settings");
    HWND control = child(dialog, 1, RECT{10, 10, 60, 30}, WS_CHILD | WS_VISIBLE, "White");
    ASSERT_EQ(backend.shown_windows().at(dialog).surface, WindowSurface::OwnSurface);
    Framebuffer* own = surface(dialog);
    ASSERT_NE(own, nullptr);
    RECT client;
    GetClientRect(dialog, &client);
    EXPECT_EQ(own->width(), client.right);
    EXPECT_EQ(own->height(), client.bottom);
    settle();
    EXPECT_EQ(own->pixel(0, 0), kTeal);  // the client area's corner: no frame drawn into it
    EXPECT_EQ(own->pixel(15, 15), kWhite);
    EXPECT_EQ(own->pixel(60, 30), kTeal);
    EXPECT_TRUE(filled(RECT{0, 0, 640, 480}, 0));  // nothing on the screen
    EXPECT_GT(backend.shown_windows().at(dialog).presents, 0);

    // Drawing in a child lands on the surface, clipped to the child.
    HDC hdc = GetDC(control);
    RECT everything{-100, -100, 500, 500};
    FillRect(hdc, &everything, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(control, hdc);
    EXPECT_EQ(own->pixel(10, 10), kBlack);
    EXPECT_EQ(own->pixel(59, 29), kBlack);
    EXPECT_EQ(own->pixel(60, 29), kTeal);
    EXPECT_TRUE(filled(RECT{0, 0, 640, 480}, 0));

    // Two desktop windows at the same place do not clip each other: the desktop stacks them.
    HWND second = top(RECT{100, 100, 300, 250}, WS_POPUP | WS_VISIBLE | WS_CAPTION, nullptr, 0, "White");
    settle();
    hdc = GetDC(dialog);
    FillRect(hdc, &everything, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(dialog, hdc);
    EXPECT_EQ(own->pixel(100, 100), kBlack);
    EXPECT_EQ(surface(second)->pixel(50, 50), kWhite);
}

TEST_F(DesktopTest, InputThroughADesktopWindowReachesItsWindowsWhateverLiesOnTheScreen) {
    HWND dialog = top(RECT{100, 100, 300, 250}, WS_POPUP | WS_VISIBLE | WS_BORDER);
    HWND control = child(dialog, 1, RECT{10, 10, 60, 30});
    HWND above = top(RECT{0, 0, 640, 480}, WS_POPUP);  // would cover it on a screen
    ShowWindow(above, SW_SHOWNA);
    drain();
    InputEvent click = input::Mouse(InputEvent::Kind::ButtonDown, 101 + 15, 101 + 15);
    click.window = dialog;
    backend.script(0, click);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, control);
    EXPECT_EQ(msg.lParam, MAKELPARAM(5, 5));

    // The desktop's close button on a window its dialog disabled does nothing.
    HWND modal = top(RECT{150, 150, 250, 200}, WS_POPUP | WS_VISIBLE | WS_CAPTION, dialog);
    EnableWindow(dialog, FALSE);
    InputEvent close = input::Request(InputEvent::Kind::Close, dialog);
    backend.script(0, close);
    drain();
    EXPECT_TRUE(IsWindow(dialog));
    // The machine's focus arriving at the disabled window brings its dialog forward.
    SetActiveWindow(above);
    backend.script(0, input::Request(InputEvent::Kind::FocusGained, dialog));
    drain();
    EXPECT_EQ(GetActiveWindow(), modal);
    EXPECT_EQ(backend.last_activated(), modal);
    close.window = modal;
    backend.script(0, close);
    drain();
    EXPECT_FALSE(IsWindow(modal));
}

TEST_F(DesktopTest, TheDesktopMovingAWindowMovesItWithoutRepaintingAndResizingMakesANewSurface) {
    HWND dialog = top(RECT{100, 100, 300, 250}, WS_POPUP | WS_VISIBLE | WS_CAPTION);
    HWND control = child(dialog, 1, RECT{10, 10, 60, 30});
    drain();
    Log().clear();
    backend.script(0, input::Moved(dialog, 201, 119 + 50));
    drain();
    RECT r;
    GetWindowRect(dialog, &r);
    EXPECT_EQ((std::vector<LONG>{r.left, r.top, r.right, r.bottom}), (std::vector<LONG>{200, 150, 400, 300}));
    GetWindowRect(control, &r);
    EXPECT_EQ((std::vector<LONG>{r.left, r.top}), (std::vector<LONG>{211, 179}));
    EXPECT_EQ(messages_to(dialog), (std::vector<UINT>{WM_MOVE}));
    EXPECT_EQ(count(control, WM_PAINT), 0u);

    MoveWindow(dialog, 200, 150, 300, 200, TRUE);
    EXPECT_EQ(surface(dialog)->width(), 298);
    EXPECT_EQ(surface(dialog)->height(), 200 - 1 - 18 - 1);
    EXPECT_EQ(backend.shown_windows().at(dialog).rect.right, 500);
}

// A device context left open on a desktop window that goes out of sight draws nothing anywhere.
TEST_F(DesktopTest, ADeviceContextOutlivingItsSurfaceDrawsNothing) {
    HWND dialog = top(RECT{100, 100, 300, 250}, WS_POPUP | WS_VISIBLE | WS_CAPTION);
    settle();
    HDC hdc = GetDC(dialog);
    ShowWindow(dialog, SW_HIDE);
    RECT everything{-100, -100, 500, 500};
    EXPECT_TRUE(FillRect(hdc, &everything, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))));
    MoveTo(hdc, 0, 0);
    LineTo(hdc, 300, 300);
    EXPECT_TRUE(ReleaseDC(dialog, hdc));
    EXPECT_TRUE(filled(RECT{0, 0, 640, 480}, 0));
}

// While a window covers the whole screen (the saver), windows shown over it stay on the screen,
// in the runtime's frame: the password prompt to come.
TEST_F(DesktopTest, WindowsOverAFullScreenWindowStayOnTheScreen) {
    HWND saver = top(RECT{0, 0, 640, 480}, WS_POPUP | WS_VISIBLE, nullptr, WS_EX_TOPMOST, "Black");
    HWND prompt = top(RECT{200, 150, 440, 330}, WS_POPUP | WS_VISIBLE | WS_CAPTION, saver, 0, "White");
    EXPECT_EQ(backend.shown_windows().at(saver).surface, WindowSurface::Screen);
    EXPECT_EQ(backend.shown_windows().at(prompt).surface, WindowSurface::Screen);
    EXPECT_EQ(surface(prompt), nullptr);
    drain();
    EXPECT_EQ(pixel(200, 150), kBlack);   // its border
    EXPECT_EQ(pixel(210, 160), kNavy);    // its caption, active
    EXPECT_EQ(pixel(300, 250), kWhite);
}

}  // namespace
}  // namespace starlume::testing
