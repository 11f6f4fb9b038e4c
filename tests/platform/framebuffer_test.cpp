// The framebuffer: its pixels, its record of changed tiles and the storage a backend lends it.
#include "runtime/gdi/framebuffer.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <vector>

#include "support/pixel_points.h"

namespace starlume {
namespace {

using testing::kInk;
using testing::lit_pixels;
using testing::Points;
using testing::rect_pixels;

// A new framebuffer owes the screen nothing: its pixels are zero without being marked as changed,
// so the first take_changes gives an empty list.
TEST(Framebuffer, StartsBlackWithNoChanges) {
    Framebuffer fb(70, 40);
    EXPECT_EQ(fb.width(), 70);
    EXPECT_EQ(fb.height(), 40);
    EXPECT_TRUE(std::all_of(fb.pixels(), fb.pixels() + 70 * 40, [](uint32_t p) { return p == 0; }));
    EXPECT_FALSE(fb.has_changes());
    EXPECT_TRUE(fb.take_changes().empty());
}

// Changes are kept per 32 by 32 tile, not per pixel. Neighbouring dirty tiles in a tile row come
// back as one rectangle, cut at the screen edge, and the rectangles run from top to bottom
// whatever the drawing order: pixel 99,69 is drawn first but its tile, 96,64 to 100,70, is last.
TEST(Framebuffer, ChangesAreTheDirtyTilesAsRowRuns) {
    Framebuffer fb(100, 70);  // the last tile column and row are cut short
    fb.set_pixel(99, 69, kInk);
    // Columns 10 to 69 touch the tiles starting at 0, 32 and 64, hence the single run 0 to 96.
    fb.fill({10, 10, 70, 20}, kInk);  // three tiles of the top row
    fb.set_pixel(33, 40, kInk);
    const std::vector<PixelRect> expected{{0, 0, 96, 32}, {32, 32, 64, 64}, {96, 64, 100, 70}};
    EXPECT_EQ(fb.take_changes(), expected);
    EXPECT_FALSE(fb.has_changes());
    EXPECT_TRUE(fb.take_changes().empty()) << "taking the changes clears them";
    fb.set_pixel(0, 0, 0);
    EXPECT_TRUE(fb.has_changes()) << "writing black is a change too";
    EXPECT_EQ(fb.take_changes(), (std::vector<PixelRect>{{0, 0, 32, 32}}));
}

TEST(Framebuffer, DrawsInLentStorageAndKeepsThePictureWhenItIsTakenBack) {
    Framebuffer fb(40, 30);
    fb.set_pixel(3, 4, kInk);
    // The lent memory starts out non-zero, so a copy that skipped black pixels would show at
    // lent[0].
    std::vector<uint32_t> lent(40 * 30, 0xDEADBEEF);
    fb.use_storage(lent.data());
    EXPECT_FALSE(fb.uses_own_storage());
    EXPECT_EQ(fb.pixels(), lent.data());
    // Rows follow each other without padding, so pixel 3,4 is at 4 * 40 + 3 = 163.
    EXPECT_EQ(lent[4 * 40 + 3], kInk) << "the picture moved into the lent storage";
    EXPECT_EQ(lent[0], 0u) << "all of it, black included";
    fb.fill({0, 10, 20, 11}, kInk);
    EXPECT_EQ(lent[10 * 40 + 19], kInk) << "drawing goes to the lent storage";
    EXPECT_TRUE(fb.has_changes());

    fb.use_own_storage();
    // Wiping the lent memory shows that the pixels read below were copied back by use_own_storage
    // and no longer come from there.
    lent.assign(lent.size(), 0);  // the lender's memory may go now
    EXPECT_TRUE(fb.uses_own_storage());
    EXPECT_EQ(fb.pixel(3, 4), kInk);
    EXPECT_EQ(fb.pixel(19, 10), kInk);
    EXPECT_EQ(fb.pixel(20, 10), 0u);
}

// What the program holds from the allocator, in bytes.
size_t BytesInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

TEST(Framebuffer, HoldsNoPixelsOfItsOwnWhileLent) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's allocator keeps books mallinfo2 does not read";
#endif
    constexpr int kWidth = 640, kHeight = 480;
    constexpr size_t kPictureBytes = size_t{kWidth} * kHeight * sizeof(uint32_t);
    std::vector<uint32_t> lent(size_t{kWidth} * kHeight);
    Framebuffer fb(kWidth, kHeight);
    const size_t owning = BytesInUse();
    fb.use_storage(lent.data());
    const size_t lending = BytesInUse();
    EXPECT_GE(owning, lending + kPictureBytes) << "its own pixels are released once it draws in lent storage";
    fb.use_own_storage();
    EXPECT_GE(BytesInUse(), lending + kPictureBytes) << "and made anew when it takes the picture back";
}

// A picture taken back is the lent storage's, pixel for pixel: black runs as long as a memory page
// are not written into the fresh zeroed memory, so a lit pixel at either end of one, or alone in
// it, must still come back.
TEST(Framebuffer, TakesBackEveryPixelOfADarkPicture) {
    constexpr int kWidth = 1500, kHeight = 7;  // a page's 1024 pixels cross the rows
    const size_t count = size_t{kWidth} * kHeight;
    for (const size_t lit : {size_t{0}, size_t{1023}, size_t{1024}, size_t{2047}, size_t{5000}, count - 1}) {
        Framebuffer fb(kWidth, kHeight);
        fb.fill(fb.area(), kInk);  // a picture of its own first, that the lender's replaces
        std::vector<uint32_t> lent(count);
        fb.use_storage(lent.data());
        std::fill(lent.begin(), lent.end(), 0);  // the lender drew a dark picture
        lent[lit] = 0x000001;                    // the darkest colour that is not black
        fb.use_own_storage();
        const std::vector<uint32_t> taken(fb.pixels(), fb.pixels() + count);
        EXPECT_EQ(taken, lent) << "lit pixel " << lit;
    }
}

TEST(Framebuffer, IgnoresWritesOutsideTheScreen) {
    Framebuffer fb(40, 30);
    fb.set_pixel(-1, 5, kInk);
    fb.set_pixel(40, 5, kInk);
    fb.set_pixel(5, -1, kInk);
    fb.set_pixel(5, 30, kInk);
    // Right and bottom edges are exclusive, so a fill starting at column 40 or ending at column 0
    // covers no screen pixel and must not mark a tile.
    fb.fill({40, 0, 50, 30}, kInk);
    fb.fill({-10, -10, 0, 30}, kInk);
    EXPECT_EQ(lit_pixels(fb), Points{});
    EXPECT_FALSE(fb.has_changes());
    fb.fill({35, 25, 60, 60}, kInk);
    EXPECT_EQ(lit_pixels(fb), rect_pixels({35, 25, 40, 30})) << "only the part on the screen is filled";

    Framebuffer negative(-5, 10);  // a negative size is taken as zero: nothing can be drawn
    EXPECT_EQ(negative.width(), 0);
    EXPECT_EQ(negative.height(), 10);
    negative.set_pixel(0, 0, kInk);
    negative.fill({0, 0, 5, 5}, kInk);
    EXPECT_FALSE(negative.has_changes());
    EXPECT_TRUE(negative.take_changes().empty());
}

}  // namespace
}  // namespace starlume
