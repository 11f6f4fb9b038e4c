// The full-screen saver keeps drawing every frame while a window lies above it (the password
// prompt to come): its drawing goes around that window, which stays whole, and what the window
// leaves behind when it goes is erased and drawn on again.
#include <gtest/gtest.h>

#include "runtime/winapi.h"
#include "support/saver_fixture.h"

namespace starlume::testing {
namespace {

constexpr RECT kPrompt{200, 150, 440, 330};

std::vector<uint32_t> Pixels(const Framebuffer& fb) {
    return std::vector<uint32_t>(fb.pixels(), fb.pixels() + static_cast<size_t>(fb.width()) * fb.height());
}

bool Inside(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

HWND ShowPrompt(HWND saver) {
    WNDCLASS wc = {};
    wc.lpfnWndProc = DefWindowProc;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_WINDOW + 1));
    wc.lpszClassName = "PromptWindow";
    RegisterClass(&wc);
    return CreateWindowEx(WS_EX_DLGMODALFRAME, "PromptWindow", "Password", WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU,
                          kPrompt.left, kPrompt.top, kPrompt.right - kPrompt.left, kPrompt.bottom - kPrompt.top, saver,
                          nullptr, nullptr, nullptr);
}

const SaverSetup kSetup{640, 480, 321, SettingsText("NumRockets=3\nNumSparks=300\n")};

TEST(SaverUnderADialog, FramesDrawAroundTheDialogExactlyAsWithoutIt) {
    std::vector<uint32_t> alone;
    {
        SaverUnderTest saver(kSetup);
        saver.frames(300);
        alone = Pixels(saver.screen());
    }
    SaverUnderTest saver(kSetup);
    saver.frames(20);
    HWND prompt = ShowPrompt(saver.window());
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(GetActiveWindow(), prompt);
    saver.frames(1);  // the prompt paints
    const std::vector<uint32_t> promptShown = Pixels(saver.screen());
    saver.frames(279);
    const std::vector<uint32_t> after = Pixels(saver.screen());

    size_t differentOutside = 0, changedInside = 0, lit = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const size_t i = static_cast<size_t>(y) * 640 + x;
            if (Inside(kPrompt, x, y)) {
                changedInside += after[i] != promptShown[i];
            } else {
                differentOutside += after[i] != alone[i];
                lit += after[i] != 0;
            }
        }
    EXPECT_EQ(changedInside, 0u);     // no spark ever lands on the prompt
    EXPECT_EQ(differentOutside, 0u);  // and around it the fireworks are the same
    EXPECT_GT(lit, 100u);
}

TEST(SaverUnderADialog, WhatTheDialogLeavesIsErasedAndDrawnOnAgain) {
    SaverUnderTest saver(kSetup);
    saver.frames(20);
    HWND prompt = ShowPrompt(saver.window());
    saver.frames(100);
    DestroyWindow(prompt);
    EXPECT_EQ(GetActiveWindow(), saver.window());  // activation goes back to the owner
    saver.frames(1);
    // Erased black, and drawn on by the one frame since: the prompt's white and navy are gone
    // (white sparks may be there, a few).
    const Framebuffer& screen = saver.screen();
    int white = 0;
    for (int y = kPrompt.top; y < kPrompt.bottom; ++y)
        for (int x = kPrompt.left; x < kPrompt.right; ++x) {
            ASSERT_NE(screen.pixel(x, y), 0x000080u) << x << "," << y;
            white += screen.pixel(x, y) == 0xFFFFFFu;
        }
    EXPECT_LT(white, 100);
}

// The password prompt runs modally over the protected saver: its loop dispatches the saver's frame
// timer, so the fireworks go on around the prompt until it closes.
struct UnderPrompt {
    HWND saver = nullptr;
    HWND prompt = nullptr;
    int frames = 0;
    bool saverEnabled = false;
    std::vector<uint32_t> first, last;
    const Framebuffer* screen = nullptr;
};
UnderPrompt& Under() {
    static UnderPrompt under;
    return under;
}
LRESULT CALLBACK CountingHook(int code, WPARAM, LPARAM lParam) {
    UnderPrompt& u = Under();
    const MSG* msg = reinterpret_cast<const MSG*>(lParam);
    if (code != MSGF_DIALOGBOX) return 0;
    if (!u.prompt) {
        u.prompt = GetActiveWindow();
        u.first = Pixels(*u.screen);
    }
    if (msg->message == WM_TIMER && msg->hwnd == u.saver) ++u.frames;
    if (IsWindowEnabled(u.saver)) u.saverEnabled = true;
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) u.last = Pixels(*u.screen);
    return 0;
}

TEST(SaverUnderADialog, TheFireworksGoOnUnderThePasswordPrompt) {
    SaverUnderTest saver({640, 480, 321, SettingsText("PWProtected=1\nNumRockets=3\nNumSparks=300\n")});
    Under() = UnderPrompt{saver.window(), nullptr, 0, false, {}, {}, &saver.screen()};
    SetWindowsHook(WH_MSGFILTER, CountingHook);
    saver.frames(20);
    const uint64_t now = saver.backend().now_ms();
    saver.backend().script(now + 10, input::KeyDown('A'));
    saver.backend().script(now + 2010, input::KeyDown(VK_ESCAPE));
    saver.frames(5);
    UnhookWindowsHook(WH_MSGFILTER, CountingHook);

    const UnderPrompt& u = Under();
    ASSERT_NE(u.prompt, nullptr);
    ASSERT_NE(u.prompt, saver.window());
    EXPECT_FALSE(IsWindow(u.prompt));
    EXPECT_TRUE(IsWindow(saver.window())) << "a cancelled prompt keeps the saver";
    EXPECT_FALSE(u.saverEnabled);
    EXPECT_TRUE(IsWindowEnabled(saver.window()));
    EXPECT_GE(u.frames, 30) << "18 frames a second for the two seconds of the prompt";
    ASSERT_EQ(u.first.size(), u.last.size());
    size_t changed = 0;
    for (size_t i = 0; i < u.first.size(); ++i) changed += u.first[i] != u.last[i];
    EXPECT_GT(changed, 100u);
}

// Under the prompt the frames draw around it and the prompt itself is not painted again: inside
// it (less the 32-pixel tiles at its edge, which what is drawn around it may touch) the only
// pixels presented are the caret's, once each blink, at most two tiles across and down.
struct PromptWatch {
    SaverUnderTest* saver = nullptr;
    bool watching = false;
    uint64_t since = 0, until = 0;
    int64_t presented = -1;
};
PromptWatch& Watch() {
    static PromptWatch watch;
    return watch;
}
LRESULT CALLBACK WatchingHook(int code, WPARAM, LPARAM lParam) {
    PromptWatch& w = Watch();
    const MSG* msg = reinterpret_cast<const MSG*>(lParam);
    if (code != MSGF_DIALOGBOX) return 0;
    HeadlessBackend& backend = w.saver->backend();
    // The first frame under the prompt comes after its paint: paint goes before timers.
    if (!w.watching && msg->message == WM_TIMER && msg->hwnd == w.saver->window()) {
        RECT r;
        GetWindowRect(GetActiveWindow(), &r);
        constexpr int kTile = Framebuffer::kTile;
        backend.watch_presents(PixelRect{r.left + kTile, r.top + kTile, r.right - kTile, r.bottom - kTile});
        w.watching = true;
        w.since = backend.now_ms();
    }
    if (w.watching && w.presented < 0 && msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
        w.presented = backend.watched_pixels();
        w.until = backend.now_ms();
    }
    return 0;
}

TEST(SaverUnderADialog, InsideThePasswordPromptOnlyItsCaretIsPresentedOnceEachBlink) {
    SaverUnderTest saver({640, 480, 321, SettingsText("PWProtected=1\nNumRockets=3\nNumSparks=300\n")});
    Watch() = PromptWatch{&saver};
    SetWindowsHook(WH_MSGFILTER, WatchingHook);
    saver.frames(20);
    const uint64_t now = saver.backend().now_ms();
    saver.backend().script(now + 10, input::KeyDown('A'));
    saver.backend().script(now + 5010, input::KeyDown(VK_ESCAPE));
    saver.frames(5);
    UnhookWindowsHook(WH_MSGFILTER, WatchingHook);

    const PromptWatch& w = Watch();
    ASSERT_TRUE(w.watching);
    ASSERT_GE(w.presented, 0);
    const int64_t blinks = static_cast<int64_t>((w.until - w.since) / GetCaretBlinkTime());
    ASSERT_GE(blinks, 8);
    constexpr int64_t kTileArea = Framebuffer::kTile * Framebuffer::kTile;
    SCOPED_TRACE(::testing::Message() << w.presented << " pixels in " << blinks << " blinks");
    EXPECT_GE(w.presented, (blinks - 1) * kTileArea) << "the caret blinks";
    EXPECT_LE(w.presented, (blinks + 1) * 4 * kTileArea) << "no more than the caret's blinks";
}

}  // namespace
}  // namespace starlume::testing
