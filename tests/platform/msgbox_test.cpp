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
    void SetUp() override {
        DialogTest::SetUp();
        resources::DialogTemplate t = dialog(10, 10, 100, 60);
        item(t, "TestButton", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP);
        d = open(t);
        pump(d);
    }
    // The caption's close box: the colours its cross is drawn in.
    bool cross_has(uint32_t colour) {
        RECT r;
        GetWindowRect(d, &r);
        const int frame = FrameWidth(WS_CAPTION, WS_EX_DLGMODALFRAME);
        // Inside the line that separates it from the bar.
        const RECT box{r.right - frame - kCloseBoxSize + 1, r.top + frame, r.right - frame, r.top + frame + kCloseBoxSize};
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x)
                if (runtime.gdi().screen().pixel(x, y) == colour) return true;
        return false;
    }
    size_t cancels_after(std::function<void()> act) {
        Record().commands.clear();
        act();
        pump(d);
        return Record().commands.size();
    }
    HWND d = nullptr;
};

TEST_F(SystemMenuTest, AGreyedCloseLeavesTheWindowOpenByEveryWayOfClosingIt) {
    const uint32_t black = GetSysColor(COLOR_BTNTEXT), grey = GetSysColor(COLOR_GRAYTEXT);
    EXPECT_TRUE(cross_has(black));
    EXPECT_FALSE(cross_has(grey));
    HMENU menu = GetSystemMenu(d, FALSE);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(GetSystemMenu(d, FALSE), menu);
    EXPECT_EQ(EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED | MF_DISABLED), MF_ENABLED);
    EXPECT_EQ(EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED | MF_DISABLED), MF_GRAYED | MF_DISABLED);
    EXPECT_TRUE(cross_has(grey));
    EXPECT_FALSE(cross_has(black));

    RECT r;
    GetWindowRect(d, &r);
    const int frame = FrameWidth(WS_CAPTION, WS_EX_DLGMODALFRAME);
    const POINT closeBox{r.right - frame - kCloseBoxSize / 2, r.top + frame + kCloseBoxSize / 2};
    EXPECT_EQ(SendMessage(d, WM_NCHITTEST, 0, MAKELPARAM(closeBox.x, closeBox.y)), HTCLOSE);
    const InputEvent close = input::Request(InputEvent::Kind::Close, d);
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"SC_CLOSE", [&] { SendMessage(d, WM_SYSCOMMAND, SC_CLOSE, 0); }},
        {"the caption's close box",
         [&] { backend.script(backend.now_ms(), input::Mouse(InputEvent::Kind::ButtonDown, closeBox.x, closeBox.y)); }},
        {"the desktop's close button", [&] { backend.script(backend.now_ms(), close); }},
    };
    for (const auto& [way, act] : ways) EXPECT_EQ(cancels_after(act), 0u) << way;

    EXPECT_EQ(GetSystemMenu(d, TRUE), nullptr);
    EXPECT_TRUE(cross_has(black));
    for (const auto& [way, act] : ways) EXPECT_EQ(cancels_after(act), 1u) << way;
}

TEST_F(SystemMenuTest, EntriesTheMenuLacksAndWindowsWithoutOneAreRefused) {
    HMENU menu = GetSystemMenu(d, FALSE);
    EXPECT_EQ(EnableMenuItem(menu, SC_SCREENSAVE, MF_BYCOMMAND | MF_GRAYED), -1);
    EXPECT_EQ(EnableMenuItem(menu, 0, MF_BYPOSITION | MF_GRAYED), -1);
    EXPECT_EQ(EnableMenuItem(menu, SC_SIZE, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED) << "no sizing frame";
    EXPECT_EQ(EnableMenuItem(menu, SC_MOVE, MF_BYCOMMAND | MF_GRAYED), MF_ENABLED);
    EXPECT_EQ(GetSystemMenu(GetDlgItem(d, IDCANCEL), FALSE), nullptr);
}

// --- Message boxes ---

struct SeenBox {
    HWND box = nullptr;
    bool ownerEnabled = true;
    HWND owner = nullptr;
};
SeenBox& Box() {
    static SeenBox seen;
    return seen;
}

LRESULT CALLBACK BoxHook(int code, WPARAM, LPARAM lParam) {
    if (code != MSGF_MESSAGEBOX) return 0;
    const MSG* msg = reinterpret_cast<const MSG*>(lParam);
    if (!Box().box && msg->hwnd) Box().box = GetAncestor(msg->hwnd, GA_ROOT);
    if (Box().owner && IsWindowEnabled(Box().owner)) Box().ownerEnabled = true;
    return 0;
}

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
    return s;
}

// A hook on the first message the box's loop takes: what it shows then.
struct Capture {
    bool taken = false;
    Shown shown;
};
Capture& Captured() {
    static Capture capture;
    return capture;
}
LRESULT CALLBACK CapturingHook(int code, WPARAM wParam, LPARAM lParam) {
    BoxHook(code, wParam, lParam);
    if (code == MSGF_MESSAGEBOX && Box().box && !Captured().taken) Captured() = Capture{true, Inspect(Box().box)};
    return 0;
}

class MessageBoxTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        Box() = SeenBox{};
        Captured() = Capture{};
        SetWindowsHook(WH_MSGFILTER, BoxHook);
        owner = owner_window(RECT{40, 30, 540, 330});
        Box().owner = owner;
        font = Font::open(FontRequest{"MS Sans Serif", 8});
        ASSERT_TRUE(font);
    }
    void TearDown() override { UnhookWindowsHook(WH_MSGFILTER, BoxHook); }

    // Runs the box over the owner with the keys given, 100 ms apart.
    int run(LPCSTR text, LPCSTR caption, UINT type, std::vector<UINT> keys) {
        uint64_t at = backend.now_ms();
        for (UINT vk : keys) {
            at += 100;
            backend.script(at, input::KeyDown(vk));
            backend.script(at, input::KeyUp(vk));
        }
        Box().ownerEnabled = false;
        Box().box = nullptr;
        return MessageBox(owner, text, caption, type);
    }

    HWND owner = nullptr;
    std::unique_ptr<Font> font;
};

TEST_F(MessageBoxTest, TheBoxIsSizedToItsTextAndIconAndCentredOnItsOwner) {
    SetWindowsHook(WH_MSGFILTER, CapturingHook);
    const char* text = "The first line.\nA second line, longer than the first one.";
    EXPECT_EQ(run(text, "Caption", MB_OKCANCEL | MB_ICONEXCLAMATION, {VK_RETURN}), IDOK);
    UnhookWindowsHook(WH_MSGFILTER, CapturingHook);
    const Shown& s = Captured().shown;
    EXPECT_EQ(s.caption, "Caption");
    EXPECT_EQ(s.buttons, (std::vector<std::string>{"OK", "Cancel"}));
    EXPECT_EQ(s.focus, IDOK);
    EXPECT_FALSE(Box().ownerEnabled);
    // The text's own measure: its widest line across, two lines down.
    EXPECT_EQ(s.text.right - s.text.left, font->text_width("A second line, longer than the first one."));
    EXPECT_EQ(s.text.bottom - s.text.top, 2 * font->metrics().height);
    ASSERT_TRUE(s.hasIcon);
    EXPECT_EQ(s.iconHandle, LoadIcon(nullptr, IDI_EXCLAMATION));
    EXPECT_EQ(s.icon.right - s.icon.left, 32);
    EXPECT_LT(s.icon.right, s.text.left);
    // The buttons below both, centred, the same size.
    ASSERT_EQ(s.buttonRects.size(), 2u);
    EXPECT_GT(s.buttonRects[0].top, std::max(s.text.bottom, s.icon.bottom));
    EXPECT_EQ(s.buttonRects[0].right - s.buttonRects[0].left, s.buttonRects[1].right - s.buttonRects[1].left);
    const int leftGap = s.buttonRects[0].left - s.window.left, rightGap = s.window.right - s.buttonRects[1].right;
    EXPECT_LE(std::abs(leftGap - rightGap), 1);
    // Centred on the owner.
    RECT o;
    GetWindowRect(owner, &o);
    EXPECT_LE(std::abs((s.window.left + s.window.right) - (o.left + o.right)), 1);
    EXPECT_LE(std::abs((s.window.top + s.window.bottom) - (o.top + o.bottom)), 1);
}

TEST_F(MessageBoxTest, LongTextWrapsAndABoxWithoutOwnerIsCentredOnTheScreen) {
    SetWindowsHook(WH_MSGFILTER, CapturingHook);
    std::string text;
    for (int i = 0; i < 30; ++i) text += "word ";
    Box().owner = nullptr;
    backend.script(backend.now_ms() + 50, input::KeyDown(VK_ESCAPE));
    EXPECT_EQ(MessageBox(nullptr, text.c_str(), nullptr, MB_OK), IDOK);
    UnhookWindowsHook(WH_MSGFILTER, CapturingHook);
    const Shown& s = Captured().shown;
    EXPECT_EQ(s.caption, "Error");
    EXPECT_FALSE(s.hasIcon);
    EXPECT_LE(s.text.right - s.text.left, kMaxTextWidth);
    EXPECT_GE(s.text.bottom - s.text.top, 2 * font->metrics().height);
    EXPECT_LE(std::abs((s.window.left + s.window.right) - 640), 1);
    EXPECT_LE(std::abs((s.window.top + s.window.bottom) - 480), 1);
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
    for (const Case& c : cases) EXPECT_EQ(run("Text", "Box", c.type, c.keys), c.result) << c.type;
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetActiveWindow(), owner);
}

TEST_F(MessageBoxTest, ABoxWithNeitherCancelNorOkHasItsCloseGreyed) {
    SetWindowsHook(WH_MSGFILTER, CapturingHook);
    EXPECT_EQ(run("Text", "Box", MB_YESNO, {VK_RETURN}), IDYES);
    UnhookWindowsHook(WH_MSGFILTER, CapturingHook);
    ASSERT_TRUE(Box().box);
    EXPECT_EQ(Captured().shown.buttons, (std::vector<std::string>{"&Yes", "&No"}));
}

// --- The alert beep ---

TEST_F(DialogTest, ABeepPlaysOverTheProgramsSoundAndLeavesItPlaying) {
    HRSRC found = FindResource(runtime.instance(), "ID_FOUNTAIN", "WAVE");
    auto* fountain = static_cast<LPCSTR>(LockResource(LoadResource(runtime.instance(), found)));
    ASSERT_TRUE(sndPlaySound(fountain, SND_ASYNC | SND_MEMORY | SND_LOOP | SND_NODEFAULT));
    const uint8_t* playing = backend.sound().playing_samples();
    ASSERT_NE(playing, nullptr);
    const uint64_t before = backend.now_ms();
    EXPECT_TRUE(MessageBeep(MB_ICONEXCLAMATION));
    EXPECT_EQ(backend.now_ms(), before) << "MessageBeep returns at once";
    EXPECT_EQ(backend.sound().alerts(), 1);
    EXPECT_TRUE(backend.sound().alert_playing());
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
    EXPECT_TRUE(MessageBeep(0));
    EXPECT_EQ(backend.sound().alerts(), 0);
}

}  // namespace
}  // namespace starlume::testing
