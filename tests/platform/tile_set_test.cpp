/*
 * Marks rectangles in a TileSet and checks which tiles come back. Area() builds a set whose last
 * column and row are cut short, and Runs() collects what for_each_run hands out. The results are
 * compared as vectors, so the order counts as well: rows from top to bottom, and runs from left to
 * right within a row.
 */
#include "platform/wayland/tile_set.h"

#include <gtest/gtest.h>

#include <vector>

namespace starlume {
namespace {

constexpr int T = TileSet::kTile;

std::vector<PixelRect> Runs(const TileSet& tiles) {
    std::vector<PixelRect> runs;
    tiles.for_each_run([&](const PixelRect& run) { runs.push_back(run); });
    return runs;
}

// An area of 3 tiles and a part by 2 and a part, so that the last column and row are cut short.
TileSet Area() {
    TileSet tiles;
    // The area is 4 columns by 3 rows of tiles, the last column 5 pixels wide and the last row 7
    // high.
    tiles.resize(3 * T + 5, 2 * T + 7);
    return tiles;
}

TEST(TileSet, NothingMarkedGivesNoRuns) {
    TileSet tiles = Area();
    EXPECT_TRUE(tiles.empty());
    EXPECT_TRUE(Runs(tiles).empty());
}

TEST(TileSet, MarksGiveTheirTilesAsRunsAlongEachRowClippedToTheArea) {
    struct Case {
        const char* what;
        std::vector<PixelRect> marks;
        std::vector<PixelRect> runs;
    };
    // Runs join along a row but not down the columns. The square of 2 by 2 pixels around (T, T)
    // touches four tiles and so gives two runs, one for each row.
    const Case cases[] = {
        {"one pixel marks its whole tile", {{T + 3, 4, T + 4, 5}}, {{T, 0, 2 * T, T}}},
        {"a rectangle across tiles marks each it touches", {{T - 1, T - 1, T + 1, T + 1}},
         {{0, 0, 2 * T, T}, {0, T, 2 * T, 2 * T}}},
        {"neighbouring marks join into one run", {{0, 0, 1, 1}, {T, 0, T + 1, 1}}, {{0, 0, 2 * T, T}}},
        {"a gap between marks splits the run", {{0, 0, 1, 1}, {2 * T, 0, 2 * T + 1, 1}},
         {{0, 0, T, T}, {2 * T, 0, 3 * T, T}}},
        {"the last tiles are clipped to the area", {{3 * T, 2 * T, 3 * T + 1, 2 * T + 1}},
         {{3 * T, 2 * T, 3 * T + 5, 2 * T + 7}}},
        {"marks beyond the area mark nothing, parts within it their tiles",
         {{-10, -10, -1, -1}, {4 * T, 0, 5 * T, T}, {-5, 2 * T + 1, 1, 3 * T}},
         {{0, 2 * T, T, 2 * T + 7}}},
        {"an empty rectangle marks nothing", {{T, T, T, 2 * T}}, {}},
        {"the whole area and more: one run a row",
         {{-1, -1, 4 * T, 3 * T}},
         {{0, 0, 3 * T + 5, T}, {0, T, 3 * T + 5, 2 * T}, {0, 2 * T, 3 * T + 5, 2 * T + 7}}},
    };
    for (const Case& c : cases) {
        TileSet tiles = Area();
        for (const PixelRect& mark : c.marks) tiles.mark(mark);
        EXPECT_EQ(Runs(tiles), c.runs) << c.what;
        // empty() must agree with the runs, also where marks were made but all fell outside or had
        // no width.
        EXPECT_EQ(tiles.empty(), c.runs.empty()) << c.what;
    }
}

TEST(TileSet, ClearForgetsEveryMarkAndMarksCountAnew) {
    TileSet tiles = Area();
    tiles.mark({0, 0, 3 * T, 2 * T});
    tiles.clear();
    EXPECT_TRUE(tiles.empty());
    EXPECT_TRUE(Runs(tiles).empty());
    tiles.mark({T, T, T + 1, T + 1});
    EXPECT_EQ(Runs(tiles), (std::vector<PixelRect>{{T, T, 2 * T, 2 * T}}));
}

TEST(TileSet, ResizeForgetsTheMarksOfTheOldArea) {
    TileSet tiles = Area();
    tiles.mark({0, 0, T, T});
    tiles.resize(T, T);
    EXPECT_TRUE(tiles.empty());
    // The mark is larger than the new area of one tile, so a size left over from before would show
    // as a longer run.
    tiles.mark({0, 0, 2 * T, 2 * T});
    EXPECT_EQ(Runs(tiles), (std::vector<PixelRect>{{0, 0, T, T}}));
}

}  // namespace
}  // namespace starlume
