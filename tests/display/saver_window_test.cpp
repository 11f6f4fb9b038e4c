// The saver window as a whole: determinism, what a frame allocates, the colours on the screen,
// erasing, and screens of every size.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <set>

#include "display/display.h"
#include "settings/settings.h"
#include "support/saver_fixture.h"

namespace {
std::atomic<long> g_allocations{0};
}

void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace starlume::testing {
namespace {

std::vector<uint32_t> Pixels(SaverUnderTest& saver) {
    const Framebuffer& fb = saver.screen();
    return std::vector<uint32_t>(fb.pixels(), fb.pixels() + static_cast<size_t>(fb.width()) * fb.height());
}

TEST(SaverWindow, SameSeedSizeAndSettingsGiveTheSameTraceAndPixels) {
    auto render = [](uint16_t seed) {
        SaverUnderTest saver({800, 600, seed, SettingsText("NumRockets=3\nSmokeGrey=1\nSound=1\n")}, true);
        saver.frames(400);
        return std::make_pair(saver.trace(), Pixels(saver));
    };
    auto a = render(555);
    auto b = render(555);
    EXPECT_EQ(a.first, b.first);
    EXPECT_EQ(a.second, b.second);
    EXPECT_NE(a.first, render(556).first);
}

TEST(SaverWindow, FramesAllocateNothing) {
    SaverUnderTest saver({1280, 1024, 77, SettingsText("NumRockets=3\nNumSparks=500\nSound=1\nSmokeGrey=1\n")});
    saver.frames(20);
    long before = g_allocations.load();
    saver.frames(600);  // many launches, bursts and sounds
    EXPECT_EQ(g_allocations.load() - before, 0);
}

TEST(SaverWindow, ScreenShowsOnlySparkColoursSmokeAndSparkles) {
    SaverUnderTest saver({640, 480, 9, SettingsText("NumRockets=3\nSmokeGrey=1\n")});
    std::set<uint32_t> allowed = {0x000000, 0x202020, 0xFFFFFF};
    for (COLORREF c : FireworkColours) allowed.insert((GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c));
    std::set<uint32_t> seen;
    for (int i = 0; i < 10; ++i) {
        saver.frames(50);
        for (uint32_t p : Pixels(saver)) seen.insert(p);
    }
    for (uint32_t p : seen) EXPECT_TRUE(allowed.count(p)) << std::hex << p;
    EXPECT_GT(seen.size(), 4u);
    EXPECT_TRUE(seen.count(0x202020));  // grey smoke stays behind
}

TEST(SaverWindow, EraseFillsTheWindowBlackAndStopsThere) {
    SaverUnderTest saver({320, 240, 1, SettingsText("NumRockets=1\n")});
    saver.frames(30);
    HDC hdc = GetDC(saver.window());
    LRESULT result = SCREENSAVERPROC(saver.window(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0);
    ReleaseDC(saver.window(), hdc);
    EXPECT_EQ(result, 0);
    for (uint32_t p : Pixels(saver)) ASSERT_EQ(p, 0u);
}

TEST(SaverWindow, NoFireworksLeavesTheScreenBlack) {
    SaverUnderTest saver({320, 240, 1, SettingsText("NumRockets=0\n")}, true);
    saver.frames(50);
    for (uint32_t p : Pixels(saver)) ASSERT_EQ(p, 0u);
    auto lines = saver.trace_lines();
    EXPECT_EQ(lines[0], "create");
    EXPECT_EQ(lines[1], "frame 1");
    EXPECT_EQ(lines[2], "SelectObject 0");
    EXPECT_EQ(lines.size(), 1u + 2 * 50);
}

TEST(SaverWindow, AnyTimerIdentifierRunsAFrameAndDestructionStopsTheClock) {
    SaverUnderTest saver({320, 240, 1, SettingsText("Candles=0\nNumRockets=1\n")});
    SCREENSAVERPROC(saver.window(), WM_TIMER, 4711, 0);
    EXPECT_EQ(Slots[0].prevY[FIRST_SPARK], 240.0f);
    EXPECT_EQ(Slots[0].y[FIRST_SPARK], 230.0f);
    DestroyWindow(saver.window());
    EXPECT_FALSE(saver.runtime().timers().next_due().has_value());
    EXPECT_EQ(Slots[0].sparkPen, nullptr);
}

// Screens too small for the launch ranges (preview windows) still run; from 201x301 on the
// launch draws are the full-screen ones.
TEST(SaverWindow, ScreensOfEverySizeRun) {
    struct Size {
        int width, height;
    } sizes[] = {{1, 1}, {2, 3}, {152, 112}, {200, 300}, {201, 301}, {4000, 200}};
    for (Size size : sizes) {
        SaverUnderTest saver({size.width, size.height, 3, SettingsText("NumRockets=3\n")});
        saver.frames(700);
        for (const FireworkSlot& s : Slots) {
            if (s.phase != PHASE_RISING) continue;
            EXPECT_GE(s.prevX[FIRST_SPARK], 0) << size.width << "x" << size.height;
            EXPECT_LT(s.burstHeight, size.height) << size.width << "x" << size.height;
        }
    }
}

}  // namespace
}  // namespace starlume::testing
