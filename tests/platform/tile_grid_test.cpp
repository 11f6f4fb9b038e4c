#include "runtime/gdi/tile_grid.h"

#include <gtest/gtest.h>

#include <vector>

namespace starlume {
namespace {

constexpr int T = TileGrid::kTile;

std::vector<PixelRect> Runs(const TileGrid& tiles) {
    std::vector<PixelRect> runs;
    tiles.for_each_run([&](const PixelRect& run) { runs.push_back(run); });
    return runs;
}

// An area of 3 tiles and a part by 2 and a part, so that the last column and row are cut short.
TileGrid Area() {
    TileGrid tiles;
    tiles.resize(3 * T + 5, 2 * T + 7);
    return tiles;
}

TEST(TileGrid, NothingMarkedGivesNoRuns) {
    TileGrid tiles = Area();
    EXPECT_TRUE(tiles.empty());
    EXPECT_TRUE(Runs(tiles).empty());
}

TEST(TileGrid, MarksGiveTheirTilesAsRunsAlongEachRowClippedToTheArea) {
    struct Case {
        const char* what;
        std::vector<PixelRect> marks;
        std::vector<PixelRect> runs;
    };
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
        TileGrid tiles = Area();
        for (const PixelRect& mark : c.marks) tiles.mark(mark);
        EXPECT_EQ(Runs(tiles), c.runs) << c.what;
        EXPECT_EQ(tiles.empty(), c.runs.empty()) << c.what;
    }
}

// Rows long enough that unmarked tiles are passed eight at once: runs are found wherever they
// begin and end against those groups of eight, and among the row's last tiles that make no group.
TEST(TileGrid, RunsOfLongRowsAreFoundAcrossTheGroupsOfEightTiles) {
    constexpr int kWidth = 20 * T + 5;  // 21 columns, the last cut short
    struct Case {
        const char* what;
        std::vector<PixelRect> marks;
        std::vector<PixelRect> runs;
    };
    const Case cases[] = {
        {"a lone tile after eight unmarked ones", {{8 * T, 0, 8 * T + 1, 1}}, {{8 * T, 0, 9 * T, T}}},
        {"the last tile of a group", {{15 * T, 0, 15 * T + 1, 1}}, {{15 * T, 0, 16 * T, T}}},
        {"a run across the end of a group", {{6 * T, 0, 10 * T, 1}}, {{6 * T, 0, 10 * T, T}}},
        {"tiles after the last whole group, the last one cut short",
         {{17 * T, T, 17 * T + 1, T + 1}, {20 * T, T, 20 * T + 1, T + 1}},
         {{17 * T, T, 18 * T, 2 * T}, {20 * T, T, kWidth, 2 * T}}},
        {"the first tile of the second row", {{0, T, 1, T + 1}}, {{0, T, T, 2 * T}}},
        {"a whole row", {{0, 0, kWidth, 1}}, {{0, 0, kWidth, T}}},
    };
    for (const Case& c : cases) {
        TileGrid tiles(kWidth, 2 * T);
        for (const PixelRect& mark : c.marks) tiles.mark(mark);
        EXPECT_EQ(Runs(tiles), c.runs) << c.what;
    }
}

// The drawing's per-pixel mark: every pixel of the area, those of the cut-short tiles too, marks
// the tile that the rectangle of that one pixel marks.
TEST(TileGrid, APixelMarksTheTileOfItsOwnRectangle) {
    for (int y = 0; y < 2 * T + 7; ++y)
        for (int x = 0; x < 3 * T + 5; ++x) {
            TileGrid byPixel = Area(), byRectangle = Area();
            byPixel.mark(x, y);
            byRectangle.mark({x, y, x + 1, y + 1});
            EXPECT_FALSE(byPixel.empty());
            ASSERT_EQ(Runs(byPixel), Runs(byRectangle)) << "pixel " << x << ',' << y;
        }
}

TEST(TileGrid, ClearForgetsEveryMarkAndMarksCountAnew) {
    TileGrid tiles = Area();
    tiles.mark({0, 0, 3 * T, 2 * T});
    tiles.clear();
    EXPECT_TRUE(tiles.empty());
    EXPECT_TRUE(Runs(tiles).empty());
    tiles.mark({T, T, T + 1, T + 1});
    EXPECT_EQ(Runs(tiles), (std::vector<PixelRect>{{T, T, 2 * T, 2 * T}}));
}

TEST(TileGrid, ResizeForgetsTheMarksOfTheOldArea) {
    TileGrid tiles = Area();
    tiles.mark({0, 0, T, T});
    tiles.resize(T, T);
    EXPECT_TRUE(tiles.empty());
    tiles.mark({0, 0, 2 * T, 2 * T});
    EXPECT_EQ(Runs(tiles), (std::vector<PixelRect>{{0, 0, T, T}}));
}

}  // namespace
}  // namespace starlume
