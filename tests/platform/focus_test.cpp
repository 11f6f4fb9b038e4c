// Activation, the keyboard focus, enabling and the capture, with the Windows rules.
#include "window_fixture.h"

#include "runtime/user/beep.h"

namespace starlume::testing {
namespace {

class FocusTest : public WindowTest {};

TEST_F(FocusTest, ShowingATopLevelWindowActivatesItAndItsDefaultGivesItTheFocus) {
    HWND first = top(RECT{0, 0, 100, 100});
    EXPECT_EQ(messages_to(first),
              (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_SHOWWINDOW, WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE,
                                 WM_SETFOCUS}));
    Log().clear();
    HWND second = top(RECT{50, 50, 150, 150});
    // The old window hears of it first; the program stays active, so no WM_ACTIVATEAPP.
    std::vector<std::pair<HWND, UINT>> order;
    for (const Received& r : Log())
        if (r.message == WM_NCACTIVATE || r.message == WM_ACTIVATE || r.message == WM_KILLFOCUS ||
            r.message == WM_SETFOCUS || r.message == WM_ACTIVATEAPP)
            order.emplace_back(r.hwnd, r.message);
    const std::vector<std::pair<HWND, UINT>> expected = {{first, WM_NCACTIVATE}, {first, WM_ACTIVATE},
                                                         {second, WM_NCACTIVATE}, {second, WM_ACTIVATE},
                                                         {first, WM_KILLFOCUS},  {second, WM_SETFOCUS}};
    EXPECT_EQ(order, expected);
    EXPECT_EQ(GetActiveWindow(), second);
    EXPECT_EQ(GetFocus(), second);

    // SW_SHOWNA shows without activating.
    HWND third = top(RECT{0, 0, 10, 10}, WS_POPUP);
    ShowWindow(third, SW_SHOWNA);
    EXPECT_TRUE(IsWindowVisible(third));
    EXPECT_EQ(GetActiveWindow(), second);
}

TEST_F(FocusTest, SetFocusMovesTheFocusWithKillBeforeSetAndActivatesTheTopLevelWindowFirst) {
    HWND dialog = top(RECT{0, 0, 200, 200});
    HWND a = child(dialog, 1, RECT{0, 0, 10, 10});
    HWND b = child(dialog, 2, RECT{20, 0, 30, 10});
    HWND other = top(RECT{300, 300, 400, 400});
    ASSERT_EQ(GetActiveWindow(), other);

    Log().clear();
    EXPECT_EQ(SetFocus(a), other);
    EXPECT_EQ(GetActiveWindow(), dialog);
    EXPECT_EQ(GetFocus(), a);
    EXPECT_EQ(messages_to(a), (std::vector<UINT>{WM_SETFOCUS}));
    EXPECT_EQ(Log().back().wParam, reinterpret_cast<WPARAM>(dialog));  // the focus passed through the dialog

    Log().clear();
    EXPECT_EQ(SetFocus(b), a);
    EXPECT_EQ(messages(), (std::vector<UINT>{WM_KILLFOCUS, WM_SETFOCUS}));
    EXPECT_EQ(Log()[0].hwnd, a);
    EXPECT_EQ(Log()[0].wParam, reinterpret_cast<WPARAM>(b));
    EXPECT_EQ(Log()[1].hwnd, b);
    EXPECT_EQ(Log()[1].wParam, reinterpret_cast<WPARAM>(a));

    Log().clear();
    EXPECT_EQ(SetFocus(b), b);  // already there: nothing is said
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(SetFocus(nullptr), b);
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(messages(), (std::vector<UINT>{WM_KILLFOCUS}));
    EXPECT_EQ(SetFocus(reinterpret_cast<HWND>(0x999)), nullptr);
}

// Disabling the window with the focus, or one around it, leaves the focus nowhere; a disabled
// window takes neither the focus nor activation.
TEST_F(FocusTest, DisabledWindowsTakeNoFocusAndDisablingTheFocusLeavesItNowhere) {
    HWND dialog = top(RECT{0, 0, 200, 200});
    HWND group = child(dialog, 1, RECT{0, 0, 100, 100});
    HWND edit = child(group, 2, RECT{0, 0, 50, 20});
    SetFocus(edit);
    Log().clear();
    EXPECT_FALSE(EnableWindow(group, FALSE));  // it was enabled
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(messages(), (std::vector<UINT>{WM_CANCELMODE, WM_KILLFOCUS, WM_ENABLE}));
    EXPECT_EQ(Log().back().wParam, static_cast<WPARAM>(FALSE));
    EXPECT_FALSE(IsWindowEnabled(group));
    EXPECT_TRUE(IsWindowEnabled(edit));  // its own flag
    EXPECT_EQ(SetFocus(edit), nullptr);  // inside a disabled window
    EXPECT_EQ(GetFocus(), nullptr);

    Log().clear();
    EXPECT_TRUE(EnableWindow(group, FALSE));  // already disabled: nothing changes
    EXPECT_TRUE(Log().empty());
    EXPECT_TRUE(EnableWindow(group, TRUE));
    EXPECT_EQ(messages(), (std::vector<UINT>{WM_ENABLE}));
    EXPECT_EQ(SetFocus(edit), nullptr);
    EXPECT_EQ(GetFocus(), edit);

    HWND other = top(RECT{300, 0, 400, 100});
    EnableWindow(dialog, FALSE);
    EXPECT_EQ(SetActiveWindow(dialog), nullptr);
    EXPECT_EQ(GetActiveWindow(), other);
}

// When the active window goes out of sight or away, its owner becomes active; with no owner the
// highest shown window; with no window at all, none.
TEST_F(FocusTest, ActivationPassesToTheOwnerThenToTheHighestWindowThenToNone) {
    HWND back = top(RECT{0, 0, 640, 480});
    HWND owner = top(RECT{10, 10, 300, 300});
    HWND dialog = top(RECT{50, 50, 200, 200}, WS_POPUP | WS_VISIBLE, owner);
    HWND topmost = top(RECT{500, 0, 600, 50}, WS_POPUP, nullptr, WS_EX_TOPMOST);
    ShowWindow(topmost, SW_SHOWNA);
    ASSERT_EQ(GetActiveWindow(), dialog);
    SetActiveWindow(back);
    SetActiveWindow(dialog);  // the owner lies below the back window now

    DestroyWindow(dialog);
    EXPECT_EQ(GetActiveWindow(), owner);
    EXPECT_EQ(GetFocus(), owner);
    ShowWindow(owner, SW_HIDE);
    EXPECT_EQ(GetActiveWindow(), topmost);  // the highest shown window
    DestroyWindow(topmost);
    EXPECT_EQ(GetActiveWindow(), back);
    Log().clear();
    DestroyWindow(back);
    EXPECT_EQ(GetActiveWindow(), nullptr);
    EXPECT_EQ(count(back, WM_ACTIVATEAPP), 1u);
}

// A click on a window that its modal dialog disabled brings the dialog forward, with a beep, and
// reaches nothing.
TEST_F(FocusTest, AClickOnADisabledOwnerActivatesItsDialogWithABeep) {
    HWND owner = top(RECT{0, 0, 400, 400});
    HWND dialog = top(RECT{100, 100, 300, 300}, WS_POPUP | WS_VISIBLE | WS_CAPTION, owner);
    EnableWindow(owner, FALSE);
    HWND elsewhere = top(RECT{500, 0, 600, 100});
    ASSERT_EQ(GetActiveWindow(), elsewhere);
    const long beeps = WarningBeeps();
    Log().clear();
    click(20, 20);
    std::vector<UINT> got = drain();
    EXPECT_EQ(GetActiveWindow(), dialog);
    EXPECT_EQ(WarningBeeps(), beeps + 1);
    EXPECT_EQ(count(owner, WM_LBUTTONDOWN) + count(owner, WM_LBUTTONUP), 0u);
    EXPECT_EQ(std::count(got.begin(), got.end(), static_cast<UINT>(WM_LBUTTONDOWN)), 0);
    EXPECT_EQ(Log()[0].hwnd, owner);
    EXPECT_EQ(Log()[0].message, static_cast<UINT>(WM_SETCURSOR));
    EXPECT_EQ(static_cast<SHORT>(LOWORD(Log()[0].lParam)), HTERROR);
}

// The machine's focus leaving and coming back: the window that was active is active again.
TEST_F(FocusTest, RegainingTheMachinesFocusActivatesTheWindowThatWasActive) {
    HWND a = top(RECT{0, 0, 100, 100});
    HWND b = top(RECT{200, 0, 300, 100});
    SetActiveWindow(a);
    backend.script(0, input::Request(InputEvent::Kind::FocusLost));
    drain();
    EXPECT_EQ(GetActiveWindow(), nullptr);
    EXPECT_EQ(GetFocus(), nullptr);
    Log().clear();
    backend.script(0, input::Request(InputEvent::Kind::FocusGained));
    drain();
    EXPECT_EQ(GetActiveWindow(), a);
    EXPECT_EQ(GetFocus(), a);
    EXPECT_EQ(messages_to(a), (std::vector<UINT>{WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS}));
    EXPECT_TRUE(messages_to(b).empty());
}

TEST_F(FocusTest, TheCaptureChangesHandsWithNoticeAndEndsWithItsWindow) {
    HWND a = top(RECT{0, 0, 100, 100});
    HWND b = child(a, 1, RECT{0, 0, 10, 10});
    EXPECT_EQ(SetCapture(a), nullptr);
    Log().clear();
    EXPECT_EQ(SetCapture(b), a);
    EXPECT_EQ(messages(), (std::vector<UINT>{WM_CAPTURECHANGED}));
    EXPECT_EQ(Log()[0].hwnd, a);
    EXPECT_EQ(GetCapture(), b);
    EnableWindow(b, FALSE);  // WM_CANCELMODE: the default lets go
    EXPECT_EQ(GetCapture(), nullptr);
    EnableWindow(b, TRUE);
    SetCapture(b);
    ShowWindow(b, SW_HIDE);
    EXPECT_EQ(GetCapture(), nullptr);
    SetCapture(a);
    DestroyWindow(a);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_TRUE(ReleaseCapture());
}

}  // namespace
}  // namespace starlume::testing
