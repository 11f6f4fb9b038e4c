// The caret: one per program, hidden until shown, blinking on the runtime's clock by inverting the
// pixels under it, off while its window paints.
#include "window_fixture.h"

namespace starlume::testing {
namespace {

class CaretTest : public WindowTest {
protected:
    HWND edit = nullptr;
    void SetUp() override {
        WindowTest::SetUp();
        HWND dialog = top(RECT{100, 100, 300, 200});
        edit = child(dialog, 1, RECT{10, 10, 110, 30});  // client 110,110 - 210,130
        drain();
    }
    // The caret's 2x12 pixels at client (5, 4) of the edit field.
    bool caret_shows() { return filled(RECT{115, 114, 117, 126}, kBlack); }
    bool caret_hidden() { return filled(RECT{115, 114, 117, 126}, kWhite); }
    // Runs the message loop until the virtual clock reaches `ms`, woken then by a key (a timer
    // would draw the blinks due just before it to itself).
    void run_until(uint64_t ms) {
        backend.script(ms, input::KeyDown('Z'));
        MSG msg;
        while (GetMessage(&msg, nullptr, 0, 0) && msg.message != WM_KEYDOWN) DispatchMessage(&msg);
    }
};

TEST_F(CaretTest, ItStartsHiddenAndShowsWhereItIsPut) {
    EXPECT_FALSE(SetCaretPos(1, 1));  // no caret yet
    ASSERT_TRUE(CreateCaret(edit, nullptr, 2, 12));
    EXPECT_TRUE(SetCaretPos(5, 4));
    EXPECT_TRUE(caret_hidden());
    EXPECT_TRUE(ShowCaret(edit));
    EXPECT_TRUE(caret_shows());
    POINT at;
    GetCaretPos(&at);
    EXPECT_EQ((std::vector<LONG>{at.x, at.y}), (std::vector<LONG>{5, 4}));
    // Moving it puts the pixels back and shows it at the new place.
    SetCaretPos(50, 4);
    EXPECT_TRUE(caret_hidden());
    EXPECT_TRUE(filled(RECT{160, 114, 162, 126}, kBlack));
    EXPECT_FALSE(ShowCaret(reinterpret_cast<HWND>(0x999)));  // not the owner
}

TEST_F(CaretTest, HidesAndShowsCountUpAndDown) {
    CreateCaret(edit, nullptr, 2, 12);
    SetCaretPos(5, 4);
    ShowCaret(edit);
    HideCaret(edit);
    HideCaret(nullptr);  // none stands for the owner
    EXPECT_TRUE(caret_hidden());
    ShowCaret(edit);
    EXPECT_TRUE(caret_hidden());
    ShowCaret(edit);
    EXPECT_TRUE(caret_shows());
    EXPECT_FALSE(HideCaret(GetParent(edit)));  // another window's hide does nothing
    EXPECT_TRUE(caret_shows());
    EXPECT_TRUE(DestroyCaret());
    EXPECT_TRUE(caret_hidden());
    EXPECT_FALSE(DestroyCaret());
}

TEST_F(CaretTest, ItBlinksEveryBlinkTimeOnTheRuntimesClock) {
    EXPECT_EQ(GetCaretBlinkTime(), 530u);
    CreateCaret(edit, nullptr, 2, 12);
    SetCaretPos(5, 4);
    const uint64_t shown = backend.now_ms();
    ShowCaret(edit);
    struct Step {
        uint64_t at;
        bool shows;
    } steps[] = {{529, true}, {530, false}, {1059, false}, {1060, true}, {1590, false}};
    for (const Step& s : steps) {
        run_until(shown + s.at);
        EXPECT_EQ(caret_shows(), s.shows) << s.at;
        EXPECT_TRUE(s.shows || caret_hidden()) << s.at;  // what it covered comes back whole
    }
}

// Waiting for input, the queue wakes for each blink: a key 1100 ms away finds the caret blinked off
// at 530 ms and on again at 1060, with no timer running.
TEST_F(CaretTest, WaitingForInputTheQueueWakesForTheBlink) {
    CreateCaret(edit, nullptr, 2, 12);
    SetCaretPos(5, 4);
    ShowCaret(edit);
    const uint64_t shown = backend.now_ms();
    backend.script(shown + 1100, input::KeyDown('A'));
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(backend.now_ms(), shown + 1100);
    EXPECT_TRUE(caret_shows());
}

// With a timer of 55 ms drawing on each tick (the saver's frames under the password prompt), each
// blink waits for the next tick and is presented with it: every present is a tick's, and the
// caret still blinks, each blink time and at most one tick later.
TEST_F(CaretTest, BlinksDueJustBeforeATimerArePresentedWithIt) {
    CreateCaret(edit, nullptr, 2, 12);
    SetCaretPos(5, 4);
    ShowCaret(edit);
    HWND dialog = GetParent(edit);
    SetTimer(dialog, 7, 55, nullptr);
    int presentsAtFirstTick = 0;
    const uint64_t start = backend.now_ms();
    int ticks = 0, blinks = 0;
    bool shows = caret_shows();
    uint64_t lastBlink = start;
    MSG msg;
    while (ticks < 60 && GetMessage(&msg, nullptr, 0, 0)) {
        if (msg.message != WM_TIMER || msg.wParam != 7) {
            DispatchMessage(&msg);
            continue;
        }
        if (++ticks == 1) presentsAtFirstTick = backend.presents();
        HDC hdc = GetDC(dialog);
        MoveTo(hdc, ticks % 50, 60);
        LineTo(hdc, ticks % 50 + 3, 60);
        ReleaseDC(dialog, hdc);
        if (caret_shows() != shows) {
            shows = !shows;
            ++blinks;
            EXPECT_GE(backend.now_ms() - lastBlink, GetCaretBlinkTime());
            EXPECT_LE(backend.now_ms() - lastBlink, GetCaretBlinkTime() + 55u);
            lastBlink = backend.now_ms();
        }
    }
    KillTimer(dialog, 7);
    // From the first tick on, one present a tick (the last tick's drawing is not presented yet).
    EXPECT_EQ(backend.presents() - presentsAtFirstTick, ticks - 1);
    EXPECT_GE(blinks, static_cast<int>((backend.now_ms() - start) / (GetCaretBlinkTime() + 55)));
}

TEST_F(CaretTest, PaintingItsWindowTakesItOffAndPutsItBack) {
    CreateCaret(edit, nullptr, 2, 12);
    SetCaretPos(5, 4);
    ShowCaret(edit);
    InvalidateRect(edit, nullptr, TRUE);
    drain();  // the erase paints white over the caret's place; EndPaint inverts it again
    EXPECT_TRUE(caret_shows());
}

TEST_F(CaretTest, ItGoesWithItsWindowAndHidesWithIt) {
    CreateCaret(edit, nullptr, 2, 12);
    SetCaretPos(5, 4);
    ShowCaret(edit);
    ShowWindow(edit, SW_HIDE);
    drain();
    EXPECT_TRUE(filled(RECT{115, 114, 117, 126}, kWhite));  // the dialog repainted there
    ShowWindow(edit, SW_SHOW);
    drain();
    EXPECT_TRUE(caret_shows());
    DestroyWindow(edit);
    EXPECT_FALSE(SetCaretPos(1, 1));
}

// A second caret replaces the first, wherever it was.
TEST_F(CaretTest, ThereIsOneCaretPerProgram) {
    HWND other = child(GetParent(edit), 2, RECT{10, 50, 110, 70});
    drain();
    CreateCaret(edit, nullptr, 2, 12);
    SetCaretPos(5, 4);
    ShowCaret(edit);
    CreateCaret(other, nullptr, 0, 0);  // a border's width and height
    EXPECT_TRUE(caret_hidden());
    EXPECT_FALSE(ShowCaret(edit));
    EXPECT_TRUE(ShowCaret(other));
    EXPECT_EQ(pixel(110, 150), kBlack);
    EXPECT_EQ(pixel(111, 150), kWhite);
}

}  // namespace
}  // namespace starlume::testing
