// A window's surface showing a framebuffer: lent to it where laid out alike, copied into
// otherwise, and the picture kept when SDL makes the surface anew. On SDL's dummy driver,
// whose window surfaces are 0x00RRGGBB memory of the window's size, like the X11 driver's.
#include "sdl/surface_copy.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/pixel_points.h"

namespace starlume {
namespace {

using testing::kInk;

constexpr int kWidth = 80, kHeight = 60;
constexpr uint32_t kOther = 0x000A0B0C;

class WindowPixelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("surface", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        pixels.take_back();
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }
    uint32_t shown(int x, int y) {
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        return static_cast<const uint32_t*>(surface->pixels)[y * surface->pitch / 4 + x];
    }
    // Shows what changed in `from` through `to` (the fixture's own pixels unless told).
    void present(Framebuffer& from, bool mayLend, WindowPixels* to = nullptr) {
        std::vector<PixelRect> changes;
        from.take_changes(changes);
        (to ? *to : pixels).present(window, from, changes, mayLend);
    }

    SDL_Window* window = nullptr;
    Framebuffer fb{kWidth, kHeight};  // outlives the pixels lent to it, which TearDown takes back
    WindowPixels pixels;
};

TEST_F(WindowPixelsTest, ALentSurfaceIsWhereTheFramebufferDraws) {
    fb.set_pixel(1, 2, kInk);
    pixels.lend(window, fb);
    ASSERT_TRUE(pixels.lent());
    EXPECT_EQ(fb.pixels(), SDL_GetWindowSurface(window)->pixels);
    EXPECT_EQ(shown(1, 2), kInk) << "the picture drawn before moved into the surface";
    fb.set_pixel(70, 50, kOther);
    EXPECT_EQ(shown(70, 50), kOther) << "drawing goes straight to the surface";
    present(fb, true);
    EXPECT_TRUE(pixels.lent()) << "presenting keeps it lent";
    EXPECT_FALSE(pixels.stale());
}

TEST_F(WindowPixelsTest, ASurfaceMadeAnewGivesThePictureBackAndShowsWhatFits) {
    pixels.lend(window, fb);
    ASSERT_TRUE(pixels.lent());
    fb.set_pixel(3, 4, kInk);
    fb.set_pixel(79, 59, kOther);  // beyond the smaller surface below
    present(fb, true);

    SDL_SetWindowSize(window, kWidth - 20, kHeight - 20);  // SDL's surface is no longer valid
    pixels.mark_stale();
    fb.set_pixel(5, 6, kInk);
    present(fb, true);
    EXPECT_FALSE(pixels.lent()) << "a surface that went is not lent again";
    EXPECT_TRUE(fb.uses_own_storage());
    EXPECT_EQ(fb.pixel(3, 4), kInk) << "the picture survives the surface";
    EXPECT_EQ(fb.pixel(5, 6), kInk);
    EXPECT_EQ(fb.pixel(79, 59), kOther);
    EXPECT_EQ(shown(3, 4), kInk) << "the new surface shows what fits of it";
    EXPECT_EQ(shown(5, 6), kInk);

    fb.set_pixel(7, 8, kOther);
    present(fb, true);
    EXPECT_FALSE(pixels.lent()) << "it is copied into from then on";
    EXPECT_EQ(shown(7, 8), kOther);
}

TEST_F(WindowPixelsTest, TakingBackKeepsThePictureAndTheSurfaceMayBeLentAgain) {
    pixels.lend(window, fb);
    fb.fill({10, 10, 20, 20}, kInk);
    present(fb, true);
    pixels.take_back();
    EXPECT_TRUE(fb.uses_own_storage());
    EXPECT_EQ(fb.pixel(15, 15), kInk);
    EXPECT_EQ(fb.pixel(25, 15), 0u);
    fb.set_pixel(30, 30, kOther);
    present(fb, true);
    EXPECT_TRUE(pixels.lent()) << "a present that may lend lends it again";
    EXPECT_EQ(shown(15, 15), kInk);
    EXPECT_EQ(shown(30, 30), kOther);
}

// A framebuffer of another size than the surface's, or one that may not borrow it, is copied in.
TEST_F(WindowPixelsTest, OtherwiseTheChangedPartsAreCopied) {
    struct Case {
        int width, height;
        bool mayLend;
    };
    for (const Case& c : {Case{kWidth, kHeight, false}, Case{kWidth + 8, kHeight, true}, Case{kWidth, kHeight - 8, true}}) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << (c.mayLend ? " may lend" : ""));
        WindowPixels copied;
        Framebuffer other(c.width, c.height);
        if (c.mayLend) copied.lend(window, other);
        other.set_pixel(2, 3, kInk);
        present(other, c.mayLend, &copied);
        EXPECT_FALSE(copied.lent());
        EXPECT_TRUE(other.uses_own_storage());
        EXPECT_EQ(shown(2, 3), kInk);
        other.set_pixel(2, 3, kOther);
        EXPECT_EQ(shown(2, 3), kInk) << "the surface changes only when presented";
        present(other, c.mayLend, &copied);
        EXPECT_EQ(shown(2, 3), kOther);
    }
}

}  // namespace
}  // namespace starlume
