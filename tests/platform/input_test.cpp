// Input as Windows routes it: the mouse to the window under the pointer or holding the capture,
// the frame's parts, double clicks; keys to the focus; characters from TranslateMessage.
#include "window_fixture.h"

#include "runtime/user/beep.h"

namespace starlume::testing {
namespace {

// Feeds scripted machine events to the runtime and checks which window gets which message, with
// what parameters, and what was sent to windows on the way. An event is scripted into the backend,
// PeekMessage turns it into a message, and the window procedures note what they receive in one
// shared log. A test that wants the effect of a message, such as closing, dispatches it itself;
// otherwise fetching it is enough. This procedure serves the window that lets the mouse through:
// it answers the hit test and leaves the rest to the recording one.
LRESULT CALLBACK TransparentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCHITTEST) return HTTRANSPARENT;
    return RecordingProc(hwnd, message, wParam, lParam);
}

class InputTest : public WindowTest {
protected:
    // The one message the event becomes, and what it was sent on the way.
    std::optional<MSG> retrieve(const InputEvent& e) {
        // Afterwards the log holds only what was sent while this event was fetched, such as
        // WM_NCHITTEST and WM_SETCURSOR, and any paint dispatched meanwhile.
        Log().clear();
        // Due at the current time, so the next PeekMessage finds it without the clock moving.
        backend.script(backend.now_ms(), e);
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // Paint requests are no part of the event: they are dispatched, so that the windows
            // get painted, and the search goes on. The event's own message is returned
            // undispatched; a caller who needs its effect dispatches it.
            if (msg.message != WM_PAINT) return msg;
            DispatchMessage(&msg);
        }
        // The queue ran dry, so the event became no message at all; tests of swallowed input rely
        // on this.
        return std::nullopt;
    }
    // The characters that TranslateMessage and the queue make of the events, as (message, code).
    std::vector<std::pair<UINT, WPARAM>> typed(const std::vector<InputEvent>& events) {
        // All events are scripted before the first is fetched, so a key's text is already waiting
        // when the key is translated.
        for (const InputEvent& e : events) backend.script(backend.now_ms(), e);
        std::vector<std::pair<UINT, WPARAM>> got;
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // The character is queued as a message of its own, and a later turn of this loop picks
            // it up.
            TranslateMessage(&msg);
            if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR) got.emplace_back(msg.message, msg.wParam);
            DispatchMessage(&msg);
        }
        return got;
    }
};

TEST_F(InputTest, TheMouseReachesTheDeepestShownChildUnderItInClientCoordinates) {
    // The border is one pixel wide, so the client area starts at 101, 101, which is why the cases
    // below begin with 101.
    HWND dialog = top(RECT{100, 100, 400, 300}, WS_POPUP | WS_VISIBLE | WS_BORDER);
    HWND panel = child(dialog, 1, RECT{10, 10, 210, 110});
    HWND button = child(panel, 2, RECT{20, 20, 80, 40});
    child(panel, 3, RECT{100, 20, 160, 40}, WS_CHILD);  // hidden
    drain();
    struct Case {
        int x, y;
        HWND to;
        // The button lies at 10 + 20 inside the dialog's client area, so the screen point 136, 137
        // is its own 5, 6. Over the hidden control the panel gets the message, with the panel's
        // coordinates.
        int clientX, clientY;
    } cases[] = {
        {101 + 10 + 20 + 5, 101 + 10 + 20 + 6, button, 5, 6},
        {101 + 10 + 110, 101 + 10 + 25, panel, 110, 25},  // over the hidden control
        {101 + 250, 101 + 150, dialog, 250, 150},
    };
    for (const Case& c : cases) {
        auto msg = retrieve(input::Mouse(InputEvent::Kind::MouseMove, c.x, c.y));
        ASSERT_TRUE(msg) << c.x << "," << c.y;
        EXPECT_EQ(msg->hwnd, c.to);
        EXPECT_EQ(msg->message, static_cast<UINT>(WM_MOUSEMOVE));
        EXPECT_EQ(msg->lParam, MAKELPARAM(c.clientX, c.clientY));
        // WM_SETCURSOR goes to the same window and is the last thing sent before the move itself
        // is handed out.
        EXPECT_EQ(messages_to(c.to).back(), static_cast<UINT>(WM_SETCURSOR));
    }
    // The border is the frame: a non-client message with screen coordinates.
    auto msg = retrieve(input::Mouse(InputEvent::Kind::ButtonDown, 100, 200));
    ASSERT_TRUE(msg);
    EXPECT_EQ(msg->hwnd, dialog);
    EXPECT_EQ(msg->message, static_cast<UINT>(WM_NCLBUTTONDOWN));
    EXPECT_EQ(msg->wParam, static_cast<WPARAM>(HTBORDER));
    EXPECT_EQ(msg->lParam, MAKELPARAM(100, 200));
}

TEST_F(InputTest, ADisabledChildSwallowsTheClickAndATransparentOneLetsItThrough) {
    HWND dialog = top(RECT{0, 0, 300, 200});
    HWND disabled = child(dialog, 1, RECT{10, 10, 60, 30}, WS_CHILD | WS_VISIBLE | WS_DISABLED);
    // The point 15, 15 used below lies in this control as well as in its disabled parent, so the
    // search must stop at the parent.
    child(disabled, 11, RECT{0, 0, 20, 10});  // inside the disabled control: never reached
    WNDCLASS wc = {};
    wc.lpfnWndProc = TransparentProc;
    wc.lpszClassName = "Transparent";
    RegisterClass(&wc);
    HWND below = child(dialog, 2, RECT{100, 10, 200, 100});
    HWND group = child(dialog, 3, RECT{90, 0, 210, 110}, WS_CHILD | WS_VISIBLE, "Transparent");
    SetWindowPos(group, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);  // above the control it holds
    drain();

    for (auto kind : {InputEvent::Kind::ButtonDown, InputEvent::Kind::MouseMove}) {
        // No message comes out: the click does not fall through to the dialog behind the disabled
        // control.
        EXPECT_FALSE(retrieve(input::Mouse(kind, 15, 15)));
        EXPECT_EQ(messages(), (std::vector<UINT>{WM_NCHITTEST}));  // the dialog's; then not even WM_SETCURSOR
        EXPECT_EQ(Log()[0].hwnd, dialog);
    }
    // 150, 50 lies in both siblings. The group is asked first and answers HTTRANSPARENT, so the
    // search goes on to the control beneath it.
    auto msg = retrieve(input::Mouse(InputEvent::Kind::ButtonDown, 150, 50));
    ASSERT_TRUE(msg);
    EXPECT_EQ(msg->hwnd, below);
    msg = retrieve(input::Mouse(InputEvent::Kind::ButtonDown, 95, 5));  // the group alone: the dialog
    ASSERT_TRUE(msg);
    EXPECT_EQ(msg->hwnd, dialog);
}

TEST_F(InputTest, TheCaptureGetsEveryMouseMessageWithoutSetCursor) {
    HWND left = top(RECT{0, 0, 100, 100});
    HWND right = top(RECT{200, 0, 300, 100});
    SetCapture(left);
    // The point is over the other window, yet the message goes to the capture. Its coordinates are
    // the capturing window's, here equal to the screen's because that window starts at 0, 0.
    auto msg = retrieve(input::Mouse(InputEvent::Kind::MouseMove, 250, 50));
    ASSERT_TRUE(msg);
    EXPECT_EQ(msg->hwnd, left);
    EXPECT_EQ(msg->lParam, MAKELPARAM(250, 50));
    msg = retrieve(input::Mouse(InputEvent::Kind::ButtonUp, 700, -20));  // beyond the screen too
    ASSERT_TRUE(msg);
    EXPECT_EQ(msg->hwnd, left);
    // The signed macros are needed: each coordinate is 16 bits of lParam, and -20 read as unsigned
    // would be 65516.
    EXPECT_EQ(GET_X_LPARAM(msg->lParam), 700);
    EXPECT_EQ(GET_Y_LPARAM(msg->lParam), -20);
    // Nothing was sent on the way: with a capture there is neither a hit test nor WM_SETCURSOR.
    EXPECT_TRUE(Log().empty());
    ReleaseCapture();
    msg = retrieve(input::Mouse(InputEvent::Kind::MouseMove, 250, 50));
    ASSERT_TRUE(msg);
    EXPECT_EQ(msg->hwnd, right);
}

TEST_F(InputTest, TheMouseKeysComeInWParam) {
    HWND w = top(RECT{0, 0, 100, 100});
    // The key's message has to be fetched before the mouse event, since the state that wParam
    // reports follows the messages retrieved.
    backend.script(0, input::KeyDown(VK_SHIFT, {.shift = true}));
    drain();
    auto msg = retrieve(input::Mouse(InputEvent::Kind::ButtonDown, 10, 10));
    ASSERT_TRUE(msg);
    EXPECT_EQ(msg->hwnd, w);
    // wParam gives the state after the event, so a press counts its own button. The three values
    // here are 5, then 7 with the right button too, then 6 once the left one is up.
    EXPECT_EQ(msg->wParam, static_cast<WPARAM>(MK_LBUTTON | MK_SHIFT));
    msg = retrieve(input::Mouse(InputEvent::Kind::ButtonDown, 10, 10, InputEvent::Button::Right));
    EXPECT_EQ(msg->wParam, static_cast<WPARAM>(MK_LBUTTON | MK_RBUTTON | MK_SHIFT));
    msg = retrieve(input::Mouse(InputEvent::Kind::ButtonUp, 10, 10));
    EXPECT_EQ(msg->message, static_cast<UINT>(WM_LBUTTONUP));
    EXPECT_EQ(msg->wParam, static_cast<WPARAM>(MK_RBUTTON | MK_SHIFT));
    // A negative value means that the top bit is set, so the key is down; mouse buttons are
    // tracked like keys.
    EXPECT_TRUE(GetKeyState(VK_RBUTTON) < 0);
    EXPECT_FALSE(GetKeyState(VK_LBUTTON) < 0);
}

// A second click soon and near enough is a double click, only for classes with CS_DBLCLKS; a
// third starts again.
TEST_F(InputTest, DoubleClicksComeOnlyToClassesThatAskForThem) {
    top(RECT{0, 0, 100, 100});
    top(RECT{200, 0, 300, 100}, WS_POPUP | WS_VISIBLE, nullptr, 0, "Grey");  // CS_DBLCLKS
    // Moves the clock on, presses and releases, and returns the press's message, or 0 if there was
    // none. The release is fetched too, so that it does not turn up in the next press.
    auto press = [&](int x, int y, uint64_t after) {
        backend.advance(after);
        auto msg = retrieve(input::Mouse(InputEvent::Kind::ButtonDown, x, y));
        retrieve(input::Mouse(InputEvent::Kind::ButtonUp, x, y));
        return msg ? msg->message : 0u;
    };
    EXPECT_EQ(press(10, 10, 0), static_cast<UINT>(WM_LBUTTONDOWN));
    EXPECT_EQ(press(10, 10, 100), static_cast<UINT>(WM_LBUTTONDOWN));
    // No time has passed since the last press, but this one is in another window 200 pixels away,
    // so it counts as a first click.
    EXPECT_EQ(press(210, 10, 0), static_cast<UINT>(WM_LBUTTONDOWN));
    EXPECT_EQ(press(212, 12, 100), static_cast<UINT>(WM_LBUTTONDBLCLK));
    // If the third press still paired with the second, three quick clicks would make two double
    // clicks.
    EXPECT_EQ(press(212, 12, 100), static_cast<UINT>(WM_LBUTTONDOWN));  // the third
    EXPECT_EQ(press(212, 12, GetDoubleClickTime() + 1), static_cast<UINT>(WM_LBUTTONDOWN));  // too late
    // Only 10 ms later but 6 pixels to the side, while the 2 pixels of the earlier pair were near
    // enough.
    EXPECT_EQ(press(218, 12, 10), static_cast<UINT>(WM_LBUTTONDOWN));  // too far
}

// The caption is a place to click; the close box asks the window to close.
TEST_F(InputTest, TheCloseBoxClosesTheWindowAndTheCaptionOnlyActivates) {
    HWND dialog = top(RECT{100, 100, 300, 200}, WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU, nullptr,
                      WS_EX_DLGMODALFRAME);
    // A second window, so that the dialog's being active after the click can be put down to the
    // click.
    top(RECT{400, 400, 500, 450});
    auto msg = retrieve(input::Mouse(InputEvent::Kind::ButtonDown, 150, 110));
    ASSERT_TRUE(msg);
    EXPECT_EQ(msg->message, static_cast<UINT>(WM_NCLBUTTONDOWN));
    EXPECT_EQ(msg->wParam, static_cast<WPARAM>(HTCAPTION));
    // The window is already active when the press is fetched, before anything is dispatched.
    EXPECT_EQ(GetActiveWindow(), dialog);
    DispatchMessage(&*msg);
    EXPECT_TRUE(IsWindow(dialog));

    msg = retrieve(input::Mouse(InputEvent::Kind::ButtonDown, 290, 110));
    ASSERT_TRUE(msg);
    EXPECT_EQ(msg->wParam, static_cast<WPARAM>(HTCLOSE));
    // Cleared so that the log starts with the press dispatched next. Entry 0 is that press, and
    // entry 1 the WM_SYSCOMMAND that its handling sends, through which the window is closed.
    Log().clear();
    DispatchMessage(&*msg);
    drain();
    EXPECT_FALSE(IsWindow(dialog));
    ASSERT_GE(Log().size(), 2u);
    EXPECT_EQ(Log()[1].message, static_cast<UINT>(WM_SYSCOMMAND));
    EXPECT_EQ(Log()[1].wParam, static_cast<WPARAM>(SC_CLOSE));
}

TEST_F(InputTest, KeysGoToTheFocusOrAsSystemKeysToTheActiveWindow) {
    HWND dialog = top(RECT{0, 0, 200, 200});
    HWND edit = child(dialog, 1, RECT{0, 0, 50, 20});
    SetFocus(edit);
    struct Case {
        InputEvent event;
        HWND to;
        UINT message;
    } cases[] = {
        {input::KeyDown('A'), edit, WM_KEYDOWN},
        {input::KeyUp('A'), edit, WM_KEYUP},
        {input::KeyDown('F', {.alt = true}), edit, WM_SYSKEYDOWN},                // Alt+F
        {input::KeyDown('F', {.control = true, .alt = true}), edit, WM_KEYDOWN},  // Ctrl+Alt+F is no system key
        {input::KeyDown(VK_F10), edit, WM_SYSKEYDOWN},
    };
    // Alt makes a system key unless Ctrl is down too, and F10 is one without Alt. Bit 29 of lParam
    // follows the Alt key alone: it is set for Ctrl+Alt+F although that comes as WM_KEYDOWN, and
    // clear for F10.
    for (const Case& c : cases) {
        auto msg = retrieve(c.event);
        ASSERT_TRUE(msg);
        EXPECT_EQ(msg->hwnd, c.to);
        EXPECT_EQ(msg->message, c.message) << c.event.virtualKey;
        EXPECT_EQ((msg->lParam >> 29) & 1, c.event.alt ? 1 : 0);
    }
    // A repeat says the key was down before.
    retrieve(input::KeyDown('B'));
    // The first press of B was not released, so bit 30, the key's previous state, is set in this
    // one.
    auto repeat = retrieve(input::KeyDown('B'));
    EXPECT_EQ((repeat->lParam >> 30) & 1, 1);

    SetFocus(nullptr);
    // With no focus, the active window gets the key as a system key, although Alt is not down.
    auto msg = retrieve(input::KeyDown('A'));
    ASSERT_TRUE(msg);
    EXPECT_EQ(msg->hwnd, dialog);
    EXPECT_EQ(msg->message, static_cast<UINT>(WM_SYSKEYDOWN));

    // The focus is put back first, so that the silence that follows comes from disabling the
    // dialog.
    SetFocus(edit);
    EnableWindow(dialog, FALSE);  // disabling the dialog leaves the focus nowhere and the dialog deaf
    EXPECT_FALSE(retrieve(input::KeyDown('A')));
}

TEST_F(InputTest, KeyStateFollowsTheKeysAsTheirMessagesAreRetrieved) {
    top(RECT{0, 0, 100, 100});
    EXPECT_EQ(GetKeyState(VK_CONTROL), 0);
    backend.script(0, input::KeyDown(VK_CONTROL, {.control = true}));
    drain();
    EXPECT_LT(GetKeyState(VK_CONTROL), 0);
    // The low bit flips with each press. It was 0 at the start of the test, so one press makes it
    // 1.
    EXPECT_EQ(GetKeyState(VK_CONTROL) & 1, 1);  // toggled by the press
    EXPECT_LT(GetAsyncKeyState(VK_CONTROL), 0);
    backend.script(0, input::KeyDown('X', {.control = true}));
    // Both events are queued before either is fetched; after the drain the state reflects both. X
    // has no release, so it still counts as down.
    backend.script(0, input::KeyUp(VK_CONTROL));
    drain();
    EXPECT_GE(GetKeyState(VK_CONTROL), 0);
    EXPECT_LT(GetKeyState('X'), 0);
    backend.script(0, input::KeyDown(VK_MENU, {.alt = true}));
    drain();
    EXPECT_LT(GetKeyState(VK_MENU), 0);
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
}

// Characters come from the text the machine typed with the key, in Windows-1252; a character the
// code page lacks is refused with a beep; control characters and Ctrl+letters come from the keys.
TEST_F(InputTest, TranslateMessageMakesCharactersFromTheTextThatCameWithTheKey) {
    top(RECT{0, 0, 100, 100});
    // The count runs on from whatever beeped before, so only the difference is compared.
    const long beeps = WarningBeeps();
    // Key and text together make one character, not two: Alt+F gives a single 'f' whether or not
    // text came with it. A refused character drops out alone, so "a", omega, "b" still gives a and
    // b. That literal is split before the b because b is a hex digit and would be read into the
    // escape.
    struct Case {
        std::vector<InputEvent> events;
        std::vector<std::pair<UINT, WPARAM>> characters;
    } cases[] = {
        {{input::KeyDown('A'), input::Typed("a")}, {{WM_CHAR, 'a'}}},
        {{input::KeyDown('E', {.shift = true}), input::Typed("\xC3\x89")}, {{WM_CHAR, 0xC9}}},  // É
        {{input::KeyDown('E'), input::Typed("\xE2\x82\xAC")}, {{WM_CHAR, 0x80}}},               // € is 0x80
        {{input::KeyDown('W'), input::Typed("\xCE\xA9")}, {}},                                  // Ω: not in the code page
        {{input::KeyDown('A'), input::Typed("a\xCE\xA9" "b")}, {{WM_CHAR, 'a'}, {WM_CHAR, 'b'}}},
        {{input::KeyDown(VK_BACK)}, {{WM_CHAR, 0x08}}},
        {{input::KeyDown(VK_RETURN)}, {{WM_CHAR, 0x0D}}},
        {{input::KeyDown(VK_ESCAPE)}, {{WM_CHAR, 0x1B}}},
        {{input::KeyDown(VK_TAB)}, {{WM_CHAR, 0x09}}},
        {{input::KeyDown('C', {.control = true})}, {{WM_CHAR, 0x03}}},                          // Ctrl+C
        {{input::KeyDown('F', {.alt = true})}, {{WM_SYSCHAR, 'f'}}},                            // Alt+F, no text with it
        {{input::KeyDown('F', {.alt = true}), input::Typed("f")}, {{WM_SYSCHAR, 'f'}}},
        {{input::KeyDown(VK_SHIFT, {.shift = true})}, {}},
        {{input::Typed("\xC3\xA9")}, {{WM_CHAR, 0xE9}}},                                        // é from an input method, without a key
    };
    for (const Case& c : cases) EXPECT_EQ(typed(c.events), c.characters) << c.events[0].virtualKey;
    // One omega came alone and one between two letters; each beeps once.
    EXPECT_EQ(WarningBeeps(), beeps + 2);  // the two omegas
}

TEST_F(InputTest, WithoutTranslateMessageAKeyMakesNoCharacter) {
    top(RECT{0, 0, 100, 100});
    // The same key and text give one WM_CHAR when translated. Here the loop leaves
    // TranslateMessage out, and the text must not arrive by itself as a character.
    backend.script(0, input::KeyDown('A'));
    backend.script(0, input::Typed("a"));
    MSG msg;
    std::vector<UINT> got;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        got.push_back(msg.message);
        DispatchMessage(&msg);
    }
    EXPECT_EQ(std::count(got.begin(), got.end(), static_cast<UINT>(WM_CHAR)), 0);
    EXPECT_EQ(std::count(got.begin(), got.end(), static_cast<UINT>(WM_KEYDOWN)), 1);
}

TEST_F(InputTest, AMachineCloseRequestAsksTheActiveWindowUnlessItIsDisabled) {
    HWND w = top(RECT{0, 0, 100, 100});
    const InputEvent close = input::Request(InputEvent::Kind::Close);
    // The request made while the window is disabled is dropped, not kept: no WM_SYSCOMMAND is
    // sent, and it takes a second request, after enabling, to close the window.
    EnableWindow(w, FALSE);
    backend.script(0, close);
    drain();
    EXPECT_EQ(count(w, WM_SYSCOMMAND), 0u);
    EnableWindow(w, TRUE);
    backend.script(0, close);
    drain();
    EXPECT_FALSE(IsWindow(w));
}

}  // namespace
}  // namespace starlume::testing
