// The saver window as a whole: determinism, what a frame allocates, the colours on the screen,
// erasing, and screens of every size.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <set>

#include "display/display.h"
#include "runtime/user/timer.h"
#include "settings/settings.h"
#include "support/saver_fixture.h"

// Every allocation that the test program's own code makes, counted: the program is linked with
// -Wl,--wrap for these functions (tests/CMakeLists.txt), so each call of one of them from our
// code or a template instantiated in it comes here on its way to the real allocator, the
// sanitizers' included. Replacing operator new instead would clash with the sanitizers' own.
namespace {
std::atomic<long> g_allocations{0};
}

extern "C" {
void* __real_malloc(std::size_t size);
void* __real_calloc(std::size_t count, std::size_t size);
void* __real_realloc(void* p, std::size_t size);
void* __real__Znwm(std::size_t size);                          // operator new
void* __real__Znam(std::size_t size);                          // operator new[]
void* __real__ZnwmSt11align_val_t(std::size_t size, std::align_val_t align);
void* __real__ZnamSt11align_val_t(std::size_t size, std::align_val_t align);

void* __wrap_malloc(std::size_t size) {
    ++g_allocations;
    return __real_malloc(size);
}
void* __wrap_calloc(std::size_t count, std::size_t size) {
    ++g_allocations;
    return __real_calloc(count, size);
}
void* __wrap_realloc(void* p, std::size_t size) {
    ++g_allocations;
    return __real_realloc(p, size);
}
void* __wrap__Znwm(std::size_t size) {
    ++g_allocations;
    return __real__Znwm(size);
}
void* __wrap__Znam(std::size_t size) {
    ++g_allocations;
    return __real__Znam(size);
}
void* __wrap__ZnwmSt11align_val_t(std::size_t size, std::align_val_t align) {
    ++g_allocations;
    return __real__ZnwmSt11align_val_t(size, align);
}
void* __wrap__ZnamSt11align_val_t(std::size_t size, std::align_val_t align) {
    ++g_allocations;
    return __real__ZnamSt11align_val_t(size, align);
}
}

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

// Keeps the compiler from leaving out an allocation whose result is not otherwise used.
void Keep(void* p) { asm volatile("" : : "r"(p) : "memory"); }

TEST(SaverWindow, FramesAllocateNothing) {
    // The count sees each way of allocating, or the check below could not fail.
    long before = g_allocations.load();
    int* object = new int(1);
    Keep(object);
    delete object;
    void* block = std::malloc(16);
    Keep(block);
    std::free(block);
    ASSERT_EQ(g_allocations.load() - before, 2);

    SaverUnderTest saver({1280, 1024, 77, SettingsText("NumRockets=3\nNumSparks=500\nSound=1\nSmokeGrey=1\n")});
    saver.frames(20);
    before = g_allocations.load();
    saver.frames(600);  // many launches, bursts and sounds
    EXPECT_EQ(g_allocations.load() - before, 0);
}

// A window above the saver (the password prompt) leaves it four rectangles to draw in, which costs
// no allocation either once they have been worked out.
TEST(SaverWindow, FramesUnderAnotherWindowAllocateNothing) {
    SaverUnderTest saver({1280, 1024, 77, SettingsText("NumRockets=3\nNumSparks=500\n")});
    WNDCLASS wc = {};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "AboveTheSaver";
    RegisterClass(&wc);
    ASSERT_TRUE(CreateWindowEx(0, "AboveTheSaver", "", WS_POPUP | WS_VISIBLE | WS_CAPTION, 400, 300, 400, 300,
                               saver.window(), nullptr, nullptr, nullptr));
    saver.frames(20);
    long before = g_allocations.load();
    saver.frames(300);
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

// Screens too small for the launch ranges (preview windows) still run, and every launch there
// starts on the screen: a rocket's column and burst row, a fountain's source column. From
// 201x301 on the launch draws are the full-screen ones. With only one kind of firework in the
// settings, every slot launches that kind at the start and again after each firework.
TEST(SaverWindow, ScreensOfEverySizeRun) {
    struct Size {
        int width, height;
    } sizes[] = {{1, 1}, {2, 3}, {152, 112}, {200, 300}, {201, 301}, {4000, 200}};
    for (Size size : sizes) {
        SCOPED_TRACE(::testing::Message() << size.width << "x" << size.height);
        int rockets = 0, fountains = 0;
        {
            SaverUnderTest saver({size.width, size.height, 3, SettingsText("NumRockets=3\nCandles=0\n")});
            for (int frame = 0; frame <= 300; saver.frames(1), ++frame) {
                for (const FireworkSlot& s : Slots) {
                    bool launched = s.phase == PHASE_RISING && s.y[FIRST_SPARK] == size.height;  // not moved yet
                    if (!launched) continue;
                    ++rockets;
                    EXPECT_GE(s.x[FIRST_SPARK], 0);
                    EXPECT_LT(s.x[FIRST_SPARK], size.width);
                    EXPECT_GE(s.burstHeight, 0);
                    EXPECT_LT(s.burstHeight, size.height);
                }
            }
        }
        {
            SaverUnderTest saver({size.width, size.height, 3, SettingsText("NumRockets=3\nRockets=0\n")});
            for (int frame = 0; frame <= 700; saver.frames(1), ++frame) {
                for (const FireworkSlot& s : Slots) {
                    if (s.phase != PHASE_FOUNTAIN) continue;  // launched, not stepped yet
                    ++fountains;
                    EXPECT_GE(s.x[FOUNTAIN_SOURCE], 0);
                    EXPECT_LT(s.x[FOUNTAIN_SOURCE], size.width);
                    EXPECT_EQ(s.y[FOUNTAIN_SOURCE], size.height);
                }
            }
        }
        // The start's launches and at least one launch after a firework of each kind.
        ASSERT_GT(rockets, SLOT_COUNT);
        ASSERT_GT(fountains, SLOT_COUNT);
    }
}

}  // namespace
}  // namespace starlume::testing
