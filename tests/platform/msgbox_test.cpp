// Message boxes, the system menu's Close, and the alert beep over the program's sounds.
#include <functional>

#include <gtest/gtest.h>

#include "dialog_fixture.h"
#include "runtime/gdi/font.h"
#include "runtime/user/dialogs/msgbox.h"
#include "runtime/user/nonclient.h"

namespace starlume::testing {
namespace {

// --- The system menu ---

class SystemMenuTest : public DialogTest {
protected:
    // The dialog's one item is a Cancel button, and the tests read an attempt to close the dialog
    // as an entry in Record().commands. The pump handles what opening left pending before a test
    // looks at the screen.
    void SetUp() override {
        DialogTest::SetUp();
        resources::DialogTemplate t = dialog(10, 10, 100, 60);
        item(t, "TestButton", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP);
        d = open(t);
        pump(d);
    }
    // The caption's close box: the colours its cross is drawn in.
    bool cross_has(uint32_t colour) {
        // Both the window rectangle and the pixels read below are in screen coordinates, so this
        // works while the dialog is painted and nothing lies over its close box.
        RECT r;
        GetWindowRect(d, &r);
        const int frame = FrameWidth(WS_CAPTION, WS_EX_DLGMODALFRAME);
        // Inside the line that separates it from the bar.
        const RECT box{r.right - frame - kCloseBoxSize + 1, r.top + frame, r.right - frame, r.top + frame + kCloseBoxSize};
        // Right and bottom are exclusive. A single pixel of the colour is enough, which is why the
        // test asks about both colours each time: the expected one present and the other one gone.
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x)
                if (runtime.gdi().screen().pixel(x, y) == colour) return true;
        return false;
    }
    // Clearing the record first makes the count belong to this act alone. The pump must come after
    // it, because an act may merely script input that still has to be delivered. The count takes
    // in whatever commands arrive, without looking at their ids.
    size_t cancels_after(std::function<void()> act) {
        Record().commands.clear();
        act();
        pump(d);
        return Record().commands.size();
    }
    HWND d = nullptr;
};

// Greys Close, tries three ways of closing, then resets the menu and tries the same three again.
// The second round shows that each way does work, so the zeros of the first come from the greying.
TEST_F(SystemMenuTest, AGreyedCloseLeavesTheWindowOpenByEveryWayOfClosingIt) {
    const uint32_t black = GetSysColor(COLOR_BTNTEXT), grey = GetSysColor(COLOR_GRAYTEXT);
    EXPECT_TRUE(cross_has(black));
    EXPECT_FALSE(cross_has(grey));
    HMENU menu = GetSystemMenu(d, FALSE);
    ASSERT_NE(menu, nullptr);
    // Asking again with FALSE gives the same handle, so a change made through one is seen through
    // the other.
    EXPECT_EQ(GetSystemMenu(d, FALSE), menu);
    // The return value is the state before the call. That is why two identical calls differ: the
    // first reports MF_ENABLED, the second the flags the first one set.
    EXPECT_EQ(EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED | MF_DISABLED), MF_ENABLED);
    EXPECT_EQ(EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED | MF_DISABLED), MF_GRAYED | MF_DISABLED);
    // No messages are pumped between the greying and this look at the screen, so EnableMenuItem
    // has to redraw the cross itself.
    EXPECT_TRUE(cross_has(grey));
    EXPECT_FALSE(cross_has(black));

    RECT r;
    GetWindowRect(d, &r);
    const int frame = FrameWidth(WS_CAPTION, WS_EX_DLGMODALFRAME);
    // The middle of the close box: half its size in from the inner edges of the frame.
    const POINT closeBox{r.right - frame - kCloseBoxSize / 2, r.top + frame + kCloseBoxSize / 2};
    // A greyed box still answers HTCLOSE. This also proves that the scripted click below lands on
    // it and does not count zero by missing.
    EXPECT_EQ(SendMessage(d, WM_NCHITTEST, 0, MAKELPARAM(closeBox.x, closeBox.y)), HTCLOSE);
    const InputEvent close = input::Request(InputEvent::Kind::Close, d);
    // SC_CLOSE is sent and handled within the act. The other two are scripted for the present
    // moment and take effect in the pump of cancels_after.
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"SC_CLOSE", [&] { SendMessage(d, WM_SYSCOMMAND, SC_CLOSE, 0); }},
        {"the caption's close box",
         [&] { backend.script(backend.now_ms(), input::Mouse(InputEvent::Kind::ButtonDown, closeBox.x, closeBox.y)); }},
        {"the desktop's close button", [&] { backend.script(backend.now_ms(), close); }},
    };
    for (const auto& [way, act] : ways) EXPECT_EQ(cancels_after(act), 0u) << way;

    // TRUE puts the standard menu back and returns null, so the old handle is not used from here
    // on.
    EXPECT_EQ(GetSystemMenu(d, TRUE), nullptr);
    EXPECT_TRUE(cross_has(black));
    for (const auto& [way, act] : ways) EXPECT_EQ(cancels_after(act), 1u) << way;
}

TEST_F(SystemMenuTest, EntriesTheMenuLacksAndWindowsWithoutOneAreRefused) {
    HMENU menu = GetSystemMenu(d, FALSE);
    EXPECT_EQ(EnableMenuItem(menu, SC_SCREENSAVE, MF_BYCOMMAND | MF_GRAYED), -1);
    EXPECT_EQ(EnableMenuItem(menu, 0, MF_BYPOSITION | MF_GRAYED), -1);
    // The call asks for enabling, yet the value expected is MF_GRAYED: it is the earlier state,
    // and SC_SIZE starts out grey in this dialog.
    EXPECT_EQ(EnableMenuItem(menu, SC_SIZE, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED) << "no sizing frame";
    EXPECT_EQ(EnableMenuItem(menu, SC_MOVE, MF_BYCOMMAND | MF_GRAYED), MF_ENABLED);
    EXPECT_EQ(GetSystemMenu(GetDlgItem(d, IDCANCEL), FALSE), nullptr);
}

// --- Message boxes ---

struct Shown {
    RECT window{};
    std::string caption;
    std::vector<std::string> buttons;
    std::vector<RECT> buttonRects;
    RECT text{};
    RECT icon{};
    bool hasIcon = false;
    HICON iconHandle = nullptr;
    int focus = 0;
    bool closeGreyed = false;
};

Shown Inspect(HWND box) {
    Shown s;
    GetWindowRect(box, &s.window);
    char buffer[256];
    GetWindowText(box, buffer, sizeof buffer);
    s.caption = buffer;
    for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        char cls[16];
        GetClassName(c, cls, sizeof cls);
        RECT r;
        GetWindowRect(c, &r);
        const DWORD style = static_cast<DWORD>(GetWindowLong(c, GWL_STYLE));
        if (std::string(cls) == "BUTTON") {
            GetWindowText(c, buffer, sizeof buffer);
            s.buttons.push_back(buffer);
            s.buttonRects.push_back(r);
        } else if ((style & 0x1F) == SS_ICON) {
            s.icon = r;
            s.hasIcon = true;
            s.iconHandle = reinterpret_cast<HICON>(SendMessage(c, STM_GETICON, 0, 0));
        } else {
            s.text = r;
        }
    }
    s.focus = GetDlgCtrlID(GetFocus());
    // EnableMenuItem tells the state it replaces: read so, then put back.
    HMENU menu = GetSystemMenu(box, FALSE);
    const UINT close = static_cast<UINT>(EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED));
    EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | close);
    s.closeGreyed = (close & MF_GRAYED) != 0;
    return s;
}

// What the box's loop showed the hook: the box, whether its owner was ever enabled while it ran,
// and what the box showed when the loop took its first message.
struct SeenBox {
    HWND box = nullptr;
    bool ownerEnabled = true;
    HWND owner = nullptr;
    bool taken = false;
    Shown shown;
};
// A hook is a plain function with no argument for test data, so the tests and the hook share this
// one record. It outlives each test and has to be reset.
SeenBox& Box() {
    static SeenBox seen;
    return seen;
}

LRESULT CALLBACK BoxHook(int code, WPARAM, LPARAM lParam) {
    if (code != MSGF_MESSAGEBOX) return 0;
    const MSG* msg = reinterpret_cast<const MSG*>(lParam);
    if (!Box().box && msg->hwnd) Box().box = GetAncestor(msg->hwnd, GA_ROOT);
    if (Box().owner && IsWindowEnabled(Box().owner)) Box().ownerEnabled = true;
    if (Box().box && !Box().taken) {
        Box().taken = true;
        Box().shown = Inspect(Box().box);
    }
    return 0;
}

class MessageBoxTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        SetWindowsHook(WH_MSGFILTER, BoxHook);
        owner = owner_window(RECT{40, 30, 540, 330});
        font = Font::open(FontRequest{"MS Sans Serif", 8});
        ASSERT_TRUE(font);
    }
    void TearDown() override { UnhookWindowsHook(WH_MSGFILTER, BoxHook); }

    // Runs the box, over the owner or over none, with the keys given, 100 ms apart.
    int run(LPCSTR text, LPCSTR caption, UINT type, std::vector<UINT> keys, bool owned = true) {
        uint64_t at = backend.now_ms();
        for (UINT vk : keys) {
            at += 100;
            backend.script(at, input::KeyDown(vk));
            backend.script(at, input::KeyUp(vk));
        }
        Box() = SeenBox{};
        Box().ownerEnabled = false;
        Box().owner = owner;
        return MessageBox(owned ? owner : nullptr, text, caption, type);
    }

    HWND owner = nullptr;
    std::unique_ptr<Font> font;
};

TEST_F(MessageBoxTest, TheBoxShowsItsCaptionIconAndButtonsWithTheFocusOnTheDefault) {
    const char* text = "The first line.\nA second line, longer than the first one.";
    EXPECT_EQ(run(text, "Caption", MB_OKCANCEL | MB_ICONEXCLAMATION, {VK_RETURN}), IDOK);
    const Shown& s = Box().shown;
    EXPECT_EQ(s.caption, "Caption");
    EXPECT_EQ(s.buttons, (std::vector<std::string>{"OK", "Cancel"}));
    EXPECT_EQ(s.focus, IDOK);
    EXPECT_FALSE(Box().ownerEnabled);
    ASSERT_TRUE(s.hasIcon);
    EXPECT_EQ(s.iconHandle, LoadIcon(nullptr, IDI_EXCLAMATION));
    EXPECT_EQ(s.icon.right - s.icon.left, 32);
}

// The layout of Windows' message boxes, as measured under Wine with its default fonts (a probe
// program, tests/e2e/dialog_geometry_probe.cpp, read each box's client area and its children; Wine's
// box font has 12-pixel lines, base units 6 across): 12 pixels left and right of the content,
// 8 above, below and before the buttons; the icon 32 square at (12, 8), the text 12 right of it;
// text wrapped at 176 dialog units across (264 pixels there), a wider word widening the box; the
// text and icon centred on each other; buttons two lines high, twice their widest label (or
// their height) across, a third of that apart and at the row's ends. Wine's figures:
//   "Short." OK                 client 92x60, 1 line   (button 48x24)
//   "Short." OK, Cancel         client 214x60          (buttons 68 across: "Cancel" is 34)
//   the "do not match" text, !  client 302x96, 4 lines
//   68 Ws, OK                   client 704x60, 1 line  (the word, 680 across)
// Ours has its own font: the figures follow from its measures by the same rule.
TEST_F(MessageBoxTest, TheBoxIsLaidOutByWindowsRuleForItsFont) {
    const int line = font->metrics().height, button = 2 * line;
    const int wrap = font->dialog_base_units().pixels_x(176);
    ASSERT_EQ(wrap, 264);  // as Wine's box font: the rows below wrap as Wine's do
    const std::string ws(40, 'W');  // wider than the wrap, narrower than the screen
    const int cancel = std::max(button, font->text_width("Cancel")) * 2;
    struct Case {
        const char* what;
        const char* text;
        const char* shown;  // the text's lines as the box shows them, a line feed at each break
        UINT type;
        int clientWidth;  // 0: the widest line and the margins round the text decide it
        const char* caption = "Box";
        bool owned = true;
    };
    const Case cases[] = {
        {"a short text, OK", "Short.", "Short.", MB_OK, 2 * button + 2 * (2 * button / 3) + 12},
        {"a short text, OK and Cancel", "Short.", "Short.", MB_OKCANCEL, 2 * cancel + 3 * (cancel / 3) + 12},
        {"the passwords differ", "The values for New Password and Retype New Password do not match.\n\nTry again.",
         "The values for New Password and Retype New\nPassword do not match.\n\nTry again.", MB_OK | MB_ICONEXCLAMATION, 0},
        // The first line's next word would end a pixel past the wrap, the second line ends at it: a
        // wrap a pixel narrower or wider breaks the text elsewhere.
        {"a line filled up to the wrap",
         "A word of a line that would reach past the wrap is put on the next line, but no line is ever longer than the wrap.",
         "A word of a line that would reach past the wrap is put\non the next line, but no line is ever longer than the wrap.",
         MB_OK, 0},
        {"a word wider than the wrap: one line as wide as itself, not broken; no caption, no owner", ws.c_str(), ws.c_str(),
         MB_OK, 0, nullptr, false},
        {"line feeds only", "One\nTwo\nThree\nFour\nFive", "One\nTwo\nThree\nFour\nFive", MB_YESNOCANCEL | MB_ICONQUESTION,
         3 * cancel + 4 * (cancel / 3) + 12},
    };
    for (const Case& c : cases) {
        run(c.text, c.caption, c.type, {VK_ESCAPE}, c.owned);
        const Shown& s = Box().shown;
        ASSERT_TRUE(Box().taken) << c.what;
        EXPECT_EQ(s.caption, c.caption ? c.caption : "Error") << c.what;
        int lines = 0, widest = 0;
        const std::string_view shown = c.shown;
        for (size_t start = 0, end = 0; end != std::string_view::npos; start = end + 1, ++lines) {
            end = shown.find('\n', start);
            widest = std::max(widest, font->text_width(shown.substr(start, end - start)));
        }
        const int textHeight = s.text.bottom - s.text.top;
        EXPECT_EQ(textHeight, lines * line) << c.what;
        const int textLeft = s.hasIcon ? 56 : 12;
        const int width = s.window.right - s.window.left - 2 * kDialogFrameWidth;
        const int height = s.window.bottom - s.window.top - 2 * kDialogFrameWidth - kCaptionHeight;
        EXPECT_EQ(width, c.clientWidth ? c.clientWidth : textLeft + widest + 12) << c.what;
        EXPECT_EQ(s.text.left - s.window.left - kDialogFrameWidth, textLeft) << c.what;
        EXPECT_EQ(s.text.right - s.window.left - kDialogFrameWidth, width - 12) << c.what;
        const int content = std::max(textHeight, s.hasIcon ? 32 : 0);
        EXPECT_EQ(height, 8 + content + 8 + button + 8) << c.what;
        ASSERT_FALSE(s.buttonRects.empty()) << c.what;
        EXPECT_EQ(s.buttonRects[0].bottom - s.buttonRects[0].top, button) << c.what;
        // Centred on the screen, whatever the owner.
        EXPECT_LE(std::abs((s.window.left + s.window.right) - 640), 1) << c.what;
        EXPECT_LE(std::abs((s.window.top + s.window.bottom) - 480), 1) << c.what;
    }
}

TEST_F(MessageBoxTest, TheKeysGiveTheButtonsIds) {
    struct Case {
        UINT type;
        std::vector<UINT> keys;
        int result;
    };
    const Case cases[] = {
        {MB_OK, {VK_RETURN}, IDOK},
        {MB_OK, {VK_ESCAPE}, IDOK},  // a box with only OK closes with it
        {MB_OKCANCEL, {VK_ESCAPE}, IDCANCEL},
        {MB_OKCANCEL | MB_DEFBUTTON2, {VK_RETURN}, IDCANCEL},
        {MB_OKCANCEL, {VK_TAB, VK_RETURN}, IDCANCEL},
        {MB_OKCANCEL, {VK_TAB, VK_SPACE}, IDCANCEL},
        {MB_OK, {VK_SPACE}, IDOK},
        {MB_YESNO, {VK_ESCAPE, VK_RETURN}, IDYES},  // neither Cancel nor OK: Escape does nothing
        {MB_YESNOCANCEL | MB_DEFBUTTON3, {VK_RETURN}, IDCANCEL},
        {MB_RETRYCANCEL | MB_ICONHAND, {VK_RETURN}, IDRETRY},
    };
    // The boxes run one after another over the same owner, so each case relies on the one before
    // having closed its box.
    for (const Case& c : cases) EXPECT_EQ(run("Text", "Box", c.type, c.keys), c.result) << c.type;
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetActiveWindow(), owner);
}

TEST_F(MessageBoxTest, ABoxWithNeitherCancelNorOkHasItsCloseGreyed) {
    struct Case {
        UINT type;
        std::vector<std::string> buttons;
        bool closeGreyed;
    };
    const Case cases[] = {
        {MB_YESNO, {"&Yes", "&No"}, true},
        {MB_ABORTRETRYIGNORE, {"&Abort", "&Retry", "&Ignore"}, true},
        {MB_OK, {"OK"}, false},
        {MB_YESNOCANCEL, {"&Yes", "&No", "Cancel"}, false},
        {MB_RETRYCANCEL, {"&Retry", "Cancel"}, false},
    };
    for (const Case& c : cases) {
        run("Text", "Box", c.type, {VK_RETURN});
        ASSERT_TRUE(Box().taken) << c.type;
        EXPECT_EQ(Box().shown.buttons, c.buttons) << c.type;
        EXPECT_EQ(Box().shown.closeGreyed, c.closeGreyed) << c.type;
    }
}

// --- The alert beep ---

TEST_F(DialogTest, ABeepPlaysOverTheProgramsSoundAndLeavesItPlaying) {
    HRSRC found = FindResource(runtime.instance(), "ID_FOUNTAIN", "WAVE");
    auto* fountain = static_cast<LPCSTR>(LockResource(LoadResource(runtime.instance(), found)));
    // Looped, so that it is still playing after the clock is moved on by a second below.
    ASSERT_TRUE(sndPlaySound(fountain, SND_ASYNC | SND_MEMORY | SND_LOOP | SND_NODEFAULT));
    const uint8_t* playing = backend.sound().playing_samples();
    ASSERT_NE(playing, nullptr);
    const uint64_t before = backend.now_ms();
    EXPECT_TRUE(MessageBeep(MB_ICONEXCLAMATION));
    EXPECT_EQ(backend.now_ms(), before) << "MessageBeep returns at once";
    EXPECT_EQ(backend.sound().alerts(), 1);
    EXPECT_TRUE(backend.sound().alert_playing());
    // The same sample pointer as before the beep means the program's sound was not replaced. Beeps
    // count in alerts() and leave plays() at 1.
    EXPECT_EQ(backend.sound().playing_samples(), playing);
    EXPECT_EQ(backend.sound().plays(), 1);
    backend.advance(1000);
    EXPECT_FALSE(backend.sound().alert_playing());
    EXPECT_EQ(backend.sound().playing_samples(), playing);
    // A sound the saver starts does not cut a beep off either.
    MessageBeep(0);
    HRSRC pop = FindResource(runtime.instance(), "ID_POP", "WAVE");
    sndPlaySound(static_cast<LPCSTR>(LockResource(LoadResource(runtime.instance(), pop))), SND_ASYNC | SND_MEMORY);
    EXPECT_TRUE(backend.sound().alert_playing());
    EXPECT_EQ(backend.sound().alerts(), 2);
}

TEST_F(DialogTest, WithoutASoundDeviceABeepIsSilent) {
    backend.sound().set_available(false);
    // The call still reports success, and no alert is counted.
    EXPECT_TRUE(MessageBeep(0));
    EXPECT_EQ(backend.sound().alerts(), 0);
}

}  // namespace
}  // namespace starlume::testing
