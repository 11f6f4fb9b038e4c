// The rasterizer: lines drawn to Windows' rule wherever they start and end, clipped exactly, and
// rectangles filled within the clip, each change recorded by the tiles it touched.
#include "runtime/gdi/raster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "support/pixel_points.h"

namespace starlume {
namespace {

using testing::kInk;
using testing::lit_pixels;
using testing::pixels_coloured;
using testing::Point;
using testing::Points;
using testing::rect_pixels;

bool contains(const PixelRect& r, Point p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

Points draw_line(Framebuffer& fb, const PixelRect& clip, Point from, Point to) {
    DrawLine(fb, clip, from.x, from.y, to.x, to.y, kInk);
    return lit_pixels(fb);
}

Points draw_line(int width, int height, const PixelRect& clip, Point from, Point to) {
    Framebuffer fb(width, height);
    return draw_line(fb, clip, from, to);
}

Points with(Points points, Point extra) {
    points.insert(std::upper_bound(points.begin(), points.end(), extra), extra);
    return points;
}

int64_t floor_div(int64_t a, int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

// The line as Windows draws it, stated geometrically: one pixel per step along the major axis,
// the end point left out, each the pixel nearest the true line, a tie going to the smaller
// minor coordinate. Only the pixels inside `clip` are kept.
Points expected_line(Point from, Point to, const PixelRect& clip) {
    const int64_t dx = int64_t{to.x} - from.x, dy = int64_t{to.y} - from.y;
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const int64_t dMajor = xMajor ? dx : dy, dMinor = xMajor ? dy : dx;
    const int64_t steps = std::abs(dMajor), majorDir = dMajor < 0 ? -1 : 1;
    Points points;
    for (int64_t i = 0; i < steps; ++i) {
        // The true minor offset is v = dMinor*i/steps; the pixel is ceil(v - 1/2).
        const int64_t minorOffset = -floor_div(steps - 2 * dMinor * i, 2 * steps);
        const int64_t major = (xMajor ? from.x : from.y) + majorDir * i;
        const int64_t minor = (xMajor ? from.y : from.x) + minorOffset;
        const Point p{static_cast<int>(xMajor ? major : minor), static_cast<int>(xMajor ? minor : major)};
        if (contains(clip, p)) points.push_back(p);
    }
    std::sort(points.begin(), points.end());
    return points;
}

struct LineCase {
    const char* name;
    Point from, to;
    Points pixels;
};

TEST(DrawLine, DrawsTheExactPixelsOfSmallLines) {
    // The slope-1/2 lines pass midway between two pixels at every other step, so they show
    // which way each octant breaks a tie.
    const LineCase cases[] = {
        {"zero length", {3, 3}, {3, 3}, {}},
        {"one step", {2, 2}, {3, 2}, {{2, 2}}},
        {"horizontal right", {1, 1}, {4, 1}, {{1, 1}, {2, 1}, {3, 1}}},
        {"horizontal left", {4, 1}, {1, 1}, {{2, 1}, {3, 1}, {4, 1}}},
        {"vertical down", {2, 0}, {2, 3}, {{2, 0}, {2, 1}, {2, 2}}},
        {"vertical up", {2, 3}, {2, 0}, {{2, 1}, {2, 2}, {2, 3}}},
        {"diagonal down-right", {0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}}},
        {"diagonal up-left", {3, 3}, {0, 0}, {{1, 1}, {2, 2}, {3, 3}}},
        {"diagonal up-right", {0, 3}, {3, 0}, {{0, 3}, {1, 2}, {2, 1}}},
        {"diagonal down-left", {3, 0}, {0, 3}, {{1, 2}, {2, 1}, {3, 0}}},
        {"octant 1", {0, 0}, {4, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        {"octant 2", {0, 0}, {2, 4}, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
        {"octant 3", {2, 0}, {0, 4}, {{0, 3}, {1, 1}, {1, 2}, {2, 0}}},
        {"octant 4", {4, 0}, {0, 2}, {{1, 1}, {2, 1}, {3, 0}, {4, 0}}},
        {"octant 5", {4, 2}, {0, 0}, {{1, 0}, {2, 1}, {3, 1}, {4, 2}}},
        {"octant 6", {2, 4}, {0, 0}, {{0, 1}, {1, 2}, {1, 3}, {2, 4}}},
        {"octant 7", {0, 4}, {2, 0}, {{0, 3}, {0, 4}, {1, 1}, {1, 2}}},
        {"octant 8", {0, 2}, {4, 0}, {{0, 2}, {1, 1}, {2, 1}, {3, 0}}},
        {"no ties", {0, 0}, {5, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(draw_line(8, 8, {0, 0, 8, 8}, c.from, c.to), c.pixels);
    }
}

TEST(DrawLine, EveryShortLineDrawsTheSamePixelsBothWays) {
    constexpr int kGrid = 9;
    const PixelRect screen{0, 0, kGrid, kGrid};
    for (int ax = 0; ax < kGrid; ++ax)
        for (int ay = 0; ay < kGrid; ++ay)
            for (int bx = 0; bx < kGrid; ++bx)
                for (int by = 0; by < kGrid; ++by) {
                    const Point a{ax, ay}, b{bx, by};
                    if (a == b) continue;
                    SCOPED_TRACE(::testing::Message() << a << " -> " << b);
                    const Points forward = draw_line(kGrid, kGrid, screen, a, b);
                    const Points backward = draw_line(kGrid, kGrid, screen, b, a);
                    ASSERT_EQ(forward.size(), static_cast<size_t>(std::max(std::abs(bx - ax), std::abs(by - ay))));
                    ASSERT_TRUE(std::binary_search(forward.begin(), forward.end(), a));
                    ASSERT_FALSE(std::binary_search(forward.begin(), forward.end(), b));
                    ASSERT_EQ(with(forward, b), with(backward, a));
                    ASSERT_EQ(forward, expected_line(a, b, screen));
                }
}

// Random lines, and every line between two points on or just outside the clip's corners, where
// an off-by-one at an edge shows.
std::vector<std::pair<Point, Point>> lines_around(const PixelRect& clip, std::mt19937& random) {
    std::vector<std::pair<Point, Point>> lines;
    std::uniform_int_distribution<int> x(clip.left - 20, clip.right + 20), y(clip.top - 20, clip.bottom + 20);
    for (int n = 0; n < 5000; ++n) lines.push_back({{x(random), y(random)}, {x(random), y(random)}});
    Points nearCorners;
    for (int cx : {clip.left - 1, clip.left, clip.right - 1, clip.right})
        for (int cy : {clip.top - 1, clip.top, clip.bottom - 1, clip.bottom}) nearCorners.push_back({cx, cy});
    for (Point a : nearCorners)
        for (Point b : nearCorners) lines.push_back({a, b});
    return lines;
}

TEST(DrawLine, ClippedLineIsTheUnclippedLineWithinTheClip) {
    constexpr int kWidth = 24, kHeight = 20;
    const PixelRect clips[] = {
        {5, 4, 19, 15},                // crossed through each of its edges
        {0, 0, kWidth, kHeight},       // the screen's own edges
        {7, 9, 8, 10},                 // a single pixel
        {-50, -50, 500, 500},          // larger than the screen: the screen's edges apply
    };
    std::mt19937 random(20240607);
    for (const PixelRect& clip : clips) {
        const PixelRect visible{std::max(clip.left, 0), std::max(clip.top, 0), std::min(clip.right, kWidth),
                                std::min(clip.bottom, kHeight)};
        for (const auto& [a, b] : lines_around(visible, random)) {
            SCOPED_TRACE(::testing::Message() << clip << ' ' << a << " -> " << b);
            ASSERT_EQ(draw_line(kWidth, kHeight, clip, a, b), expected_line(a, b, visible));
        }
    }
}

TEST(DrawLine, LongLinesWithExtremeCoordinatesAreClippedExactly) {
    constexpr int kMin = -32768, kMax = 32767;
    const std::pair<Point, Point> lines[] = {
        {{kMin, kMin}, {kMax, kMax}},   {{kMax, kMax}, {kMin, kMin}},   {{kMin, kMax}, {kMax, kMin}},
        {{kMin, 500}, {kMax, 601}},     {{kMax, 601}, {kMin, 500}},     {{kMin, -7000}, {kMax, 9001}},
        {{700, kMin}, {1201, kMax}},    {{1201, kMax}, {700, kMin}},    {{-3000, kMax}, {4001, kMin}},
        {{kMin, 539}, {kMax, 540}},     {{kMax, 540}, {kMin, 539}},     {{kMin, kMin}, {kMax, kMin + 1}},
        {{-1000, -1000}, {30000, 1079}}, {{1919, 1079}, {kMin, kMin + 3}},
    };
    const PixelRect clips[] = {{0, 0, 1920, 1080}, {300, 200, 1500, 900}};
    for (const PixelRect& clip : clips)
        for (const auto& [from, to] : lines) {
            SCOPED_TRACE(::testing::Message() << clip << ' ' << from << " -> " << to);
            EXPECT_EQ(draw_line(1920, 1080, clip, from, to), expected_line(from, to, clip));
        }
}

TEST(DrawLine, LinesSpanningTheWholeIntRangeStayExact) {
    // Beyond the 16-bit range the rule still holds. The clip starts at x = 2, more than 2^31
    // steps into the lines from INT_MIN. There the line from (INT_MIN, 0) to (INT_MAX, 1) is
    // past its midpoint, so it has moved to row 1, and the line from (INT_MIN, INT_MIN) to
    // (INT_MAX, INT_MAX - 1) has fallen just over half a pixel behind the diagonal, so it runs
    // one row above it.
    struct Case {
        Point from, to;
        Points pixels;
    };
    const Case cases[] = {
        {{INT_MIN, 0}, {INT_MAX, 1}, {{2, 1}, {3, 1}}},
        {{INT_MAX, 1}, {INT_MIN, 0}, {{2, 1}, {3, 1}}},
        {{INT_MIN, 2}, {INT_MAX, 2}, {{2, 2}, {3, 2}}},
        {{INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, {{2, 2}, {3, 3}}},
        {{INT_MAX, INT_MAX}, {INT_MIN, INT_MIN}, {{2, 2}, {3, 3}}},
        {{INT_MIN, INT_MIN}, {INT_MAX, INT_MAX - 1}, {{2, 1}, {3, 2}}},
        {{INT_MAX, INT_MAX - 1}, {INT_MIN, INT_MIN}, {{2, 1}, {3, 2}}},
        {{3, INT_MAX}, {3, INT_MIN}, {{3, 0}, {3, 1}, {3, 2}, {3, 3}}},
        {{INT_MIN, INT_MIN}, {INT_MAX, INT_MIN}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " -> " << c.to);
        EXPECT_EQ(draw_line(4, 4, {2, 0, 4, 4}, c.from, c.to), c.pixels);
    }
}

TEST(DrawLine, LineThatMissesTheClipChangesNothing) {
    const PixelRect clip{10, 10, 20, 20};
    const std::pair<Point, Point> misses[] = {
        {{0, 0}, {9, 30}},       // left of the clip
        {{20, 0}, {40, 30}},     // right of it: its right edge is excluded
        {{0, 25}, {30, 20}},     // below it: its bottom edge is excluded
        {{0, 12}, {10, 0}},      // crosses the bounding box but passes above the corner
        {{15, 15}, {15, 15}},    // a point inside it
    };
    for (const auto& [from, to] : misses) {
        SCOPED_TRACE(::testing::Message() << from << " -> " << to);
        Framebuffer fb(32, 32);
        EXPECT_EQ(draw_line(fb, clip, from, to), Points{});
        EXPECT_FALSE(fb.has_changes());
    }
    Framebuffer fb(32, 32);
    EXPECT_EQ(draw_line(fb, {20, 20, 10, 10}, {0, 0}, {31, 31}), Points{}) << "an inverted clip";
    EXPECT_FALSE(fb.has_changes());
}

TEST(FillRectangle, FillsTheHalfOpenRectangleWithinTheClip) {
    struct Case {
        const char* name;
        PixelRect rect, clip, filled;
    };
    const PixelRect screen{0, 0, 16, 12};
    const Case cases[] = {
        {"right column and bottom row left out", {2, 3, 5, 7}, screen, {2, 3, 5, 7}},
        {"one pixel", {4, 4, 5, 5}, screen, {4, 4, 5, 5}},
        {"cut by the clip on every side", {-5, -5, 30, 30}, {3, 2, 9, 10}, {3, 2, 9, 10}},
        {"cut by the clip's left and bottom", {1, 4, 6, 11}, {3, 0, 16, 8}, {3, 4, 6, 8}},
        {"outside the clip", {0, 0, 3, 3}, {3, 3, 9, 9}, {}},
        {"empty", {4, 4, 4, 9}, screen, {}},
        {"inverted", {9, 9, 4, 4}, screen, {}},
        {"inverted in one direction", {4, 9, 9, 4}, screen, {}},
        {"clip larger than the screen", {-3, -3, 40, 40}, {-10, -10, 100, 100}, screen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Framebuffer fb(screen.right, screen.bottom);
        FillRectangle(fb, c.clip, c.rect, kInk);
        EXPECT_EQ(lit_pixels(fb), rect_pixels(c.filled));
        EXPECT_EQ(fb.has_changes(), !c.filled.empty());
    }
}

using Tile = std::pair<int, int>;
constexpr int kTile = 32;

std::set<Tile> tiles_of(const Points& pixels) {
    std::set<Tile> tiles;
    for (const Point& p : pixels) tiles.insert({p.x / kTile, p.y / kTile});
    return tiles;
}

// The tiles that the changes cover, checking that each change is a whole number of tiles (cut
// only by the screen's edges) and that no two changes overlap.
std::set<Tile> tiles_covered(const std::vector<PixelRect>& changes, const Framebuffer& fb) {
    std::set<Tile> tiles;
    for (const PixelRect& r : changes) {
        EXPECT_FALSE(r.empty()) << r;
        EXPECT_TRUE(r.left % kTile == 0 && r.top % kTile == 0) << r;
        EXPECT_TRUE(r.right % kTile == 0 || r.right == fb.width()) << r;
        EXPECT_TRUE(r.bottom % kTile == 0 || r.bottom == fb.height()) << r;
        EXPECT_TRUE(r.right <= fb.width() && r.bottom <= fb.height()) << r;
        for (int tx = r.left / kTile; tx * kTile < r.right; ++tx)
            for (int ty = r.top / kTile; ty * kTile < r.bottom; ++ty)
                EXPECT_TRUE(tiles.insert({tx, ty}).second) << "tile " << tx << ',' << ty << " covered twice";
    }
    return tiles;
}

TEST(Raster, ChangesCoverExactlyTheTilesThatWereDrawn) {
    Framebuffer fb(250, 190);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> x(-40, 290), y(-40, 230), length(-12, 12);
    for (uint32_t round = 1; round <= 20; ++round) {  // each round draws in its own colour
        for (int n = 0; n < 30; ++n) {
            const int x0 = x(random), y0 = y(random);
            DrawLine(fb, fb.area(), x0, y0, x0 + length(random), y0 + length(random), round);
        }
        FillRectangle(fb, fb.area(), {x(random), y(random), x(random), y(random)}, round);
        const Points drawn = pixels_coloured(fb, round);
        EXPECT_EQ(fb.has_changes(), !drawn.empty());
        EXPECT_EQ(tiles_covered(fb.take_changes(), fb), tiles_of(drawn));
    }
}

// A clip of several disjoint rectangles (the screen around a dialog, as a window under it is
// clipped): each line draws the unclipped line's pixels within their union, once each, and records
// the tiles it drew, whether it lies in one rectangle, crosses several or falls in the hole.
TEST(DrawLine, ALineInAClipOfSeveralRectanglesIsTheUnclippedLineWithinTheirUnion) {
    constexpr int kWidth = 96, kHeight = 80;
    const PixelRect hole{30, 25, 70, 55};
    const std::vector<PixelRect> clips[] = {
        {{0, 0, kWidth, hole.top}, {0, hole.top, hole.left, hole.bottom}, {hole.right, hole.top, kWidth, hole.bottom},
         {0, hole.bottom, kWidth, kHeight}},                          // around the hole, in bands
        {{0, 0, 40, 30}, {40, 0, 41, 30}, {41, 10, 90, 11}},         // touching, one a column, one a row
        {{-30, -30, 10, 200}, {60, 20, 200, 40}},                    // reaching off the screen
        {},                                                          // nothing: draws nothing
    };
    std::mt19937 random(20260101);
    for (const std::vector<PixelRect>& clip : clips) {
        for (const auto& [a, b] : lines_around(hole, random)) {
            SCOPED_TRACE(::testing::Message() << clip.size() << " rectangles, " << a << " -> " << b);
            Framebuffer fb(kWidth, kHeight);
            DrawLine(fb, clip, a.x, a.y, b.x, b.y, kInk);
            Points expected;
            for (const PixelRect& part : clip) {
                const Points inPart = expected_line(a, b, Intersection(part, fb.area()));
                expected.insert(expected.end(), inPart.begin(), inPart.end());
            }
            std::sort(expected.begin(), expected.end());
            const Points drawn = lit_pixels(fb);
            ASSERT_EQ(drawn, expected);
            ASSERT_EQ(tiles_covered(fb.take_changes(), fb), tiles_of(drawn));
        }
    }
}

// The short-line path (a line with both ends inside the one clip rectangle and the screen) against
// the clipping walk: the same clip cut in two across the line, so that neither part holds both
// ends and each clips the line by its steps. A line with an end outside takes the clipping walk
// in both. The pixels and the tiles recorded must be the same.
// The cut stays within the clip: where it would fall outside, the line has an end outside the clip.
std::vector<PixelRect> cut_across(const PixelRect& clip, Point a, Point b) {
    auto within = [](int cut, int low, int high) { return std::min(std::max(cut, low), high); };
    if (a.x != b.x) {
        const int cut = within(std::max(a.x, b.x), clip.left, clip.right);
        return {{clip.left, clip.top, cut, clip.bottom}, {cut, clip.top, clip.right, clip.bottom}};
    }
    const int cut = within(std::max(a.y, b.y), clip.top, clip.bottom);
    return {{clip.left, clip.top, clip.right, cut}, {clip.left, cut, clip.right, clip.bottom}};
}

// Draws the line both ways on the two framebuffers, checks that they agree, and takes it away again.
void expect_short_path_agrees(Framebuffer& shortPath, Framebuffer& clipped, const PixelRect& clip, Point a, Point b) {
    const std::vector<PixelRect> parts = cut_across(clip, a, b);
    DrawLine(shortPath, clip, a.x, a.y, b.x, b.y, kInk);
    DrawLine(clipped, parts, a.x, a.y, b.x, b.y, kInk);
    const size_t pixels = static_cast<size_t>(shortPath.width()) * shortPath.height();
    ASSERT_TRUE(std::equal(shortPath.pixels(), shortPath.pixels() + pixels, clipped.pixels()))
        << "drawn: " << ::testing::PrintToString(lit_pixels(shortPath))
        << "\nclipped: " << ::testing::PrintToString(lit_pixels(clipped));
    ASSERT_EQ(shortPath.take_changes(), clipped.take_changes());
    DrawLine(shortPath, clip, a.x, a.y, b.x, b.y, 0);
    DrawLine(clipped, parts, a.x, a.y, b.x, b.y, 0);
    shortPath.take_changes();
    clipped.take_changes();
}

TEST(DrawLine, TheShortLinePathDrawsAndRecordsWhatTheClippingWalkDoes) {
    constexpr int kWidth = 100, kHeight = 90;
    const PixelRect screen{0, 0, kWidth, kHeight}, clip{10, 12, 90, 80};
    struct Case {
        const char* name;
        PixelRect clip;
        Point from, to;
    };
    const Case cases[] = {
        {"zero length", clip, {40, 40}, {40, 40}},
        {"one pixel right", clip, {40, 40}, {41, 40}},
        {"one pixel up-left", clip, {40, 40}, {39, 39}},
        {"one pixel across a tile's corner", clip, {31, 31}, {32, 32}},
        {"octant 1", clip, {20, 20}, {60, 37}},
        {"octant 2", clip, {20, 20}, {37, 60}},
        {"octant 3", clip, {60, 20}, {43, 60}},
        {"octant 4", clip, {60, 20}, {20, 37}},
        {"octant 5", clip, {60, 37}, {20, 20}},
        {"octant 6", clip, {37, 60}, {20, 20}},
        {"octant 7", clip, {43, 60}, {60, 20}},
        {"octant 8", clip, {20, 37}, {60, 20}},
        {"along the clip's left edge", clip, {10, 12}, {10, 79}},
        {"along the clip's top edge", clip, {89, 12}, {10, 12}},
        {"along the clip's right edge", clip, {89, 79}, {89, 12}},
        {"along the clip's bottom edge", clip, {10, 79}, {89, 79}},
        {"corner to corner", clip, {10, 12}, {89, 79}},
        {"end on the right edge, just outside", clip, {20, 30}, {90, 50}},
        {"start on the bottom edge, just outside", clip, {30, 80}, {50, 30}},
        {"end on the left edge, just outside", clip, {50, 50}, {9, 40}},
        {"end on the top edge, just outside", clip, {50, 50}, {60, 11}},
        {"both ends outside, crossing", clip, {0, 0}, {99, 89}},
        {"ends off the screen in a clip larger than it", {-50, -50, 500, 500}, {-5, 10}, {30, 20}},
        {"end on the screen's right edge in a clip larger than it", {-50, -50, 500, 500}, {40, 10}, {100, 20}},
        {"a one-pixel clip", {40, 40, 41, 41}, {40, 40}, {41, 41}},
        {"an inverted clip", {80, 80, 20, 20}, {30, 30}, {50, 50}},
    };
    Framebuffer shortPath(kWidth, kHeight), clipped(kWidth, kHeight);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawLine(shortPath, c.clip, c.from.x, c.from.y, c.to.x, c.to.y, kInk);
        EXPECT_EQ(lit_pixels(shortPath), expected_line(c.from, c.to, Intersection(c.clip, screen)));
        DrawLine(shortPath, c.clip, c.from.x, c.from.y, c.to.x, c.to.y, 0);
        shortPath.take_changes();
        expect_short_path_agrees(shortPath, clipped, c.clip, c.from, c.to);
    }
    // Every line of up to 34 pixels each way from points around tiles' corners: ends in one tile,
    // in two side by side, in four, and three apart, and ends outside the clip.
    for (Point from : {Point{31, 31}, Point{32, 32}, Point{45, 40}, Point{63, 64}, Point{12, 14}})
        for (int dx = -34; dx <= 34; ++dx)
            for (int dy = -34; dy <= 34; ++dy) {
                const Point to{from.x + dx, from.y + dy};
                SCOPED_TRACE(::testing::Message() << from << " -> " << to);
                expect_short_path_agrees(shortPath, clipped, clip, from, to);
            }
}

// A clip cut to one framebuffer and used on a smaller one: the line still keeps to the smaller
// one's screen, rather than running on from the end of a row into the next.
TEST(Raster, AClipCutToAnotherFramebufferKeepsToTheScreenDrawnOn) {
    const Framebuffer large(100, 100);
    const ScreenClip clip(large, PixelRect{0, 0, 100, 100});
    Framebuffer small(10, 10);
    DrawLine(small, clip, 2, 2, 50, 2, kInk);
    Points expected;
    for (int x = 2; x < 10; ++x) expected.push_back({x, 2});
    EXPECT_EQ(lit_pixels(small), expected);
}

TEST(Raster, DrawsNothingOnAScreenWithoutPixels) {
    Framebuffer negative(-5, 10);  // a negative size is taken as zero
    DrawLine(negative, {0, 0, 10, 10}, 0, 0, 5, 5, kInk);
    FillRectangle(negative, {0, 0, 10, 10}, {0, 0, 5, 5}, kInk);
    EXPECT_FALSE(negative.has_changes());
    EXPECT_TRUE(negative.take_changes().empty());
}

}  // namespace
}  // namespace starlume
