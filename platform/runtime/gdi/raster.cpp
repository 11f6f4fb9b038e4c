#include "raster.h"

#include <algorithm>
#include <cstdlib>

namespace starlume {

namespace {

// A line that is not a single point, as a walk of `length` steps along its major axis (the axis
// with the larger |delta|; x when they are equal). Step i draws the pixel
//     major = major0 + majorDir * i,   minor = minor0 + minorDir * k(i),
// where k(i) counts the minor steps taken so far. Bresenham's error before the decision at
// step i is 2*dMinor*(i+1) - dMajor - 2*dMajor*k(i); the walk takes a minor step when
// error + bias > 0.
//
// Octants, numbered clockwise from +x with y growing downwards (dx, dy = end - start):
//     1: dx > 0, 0 <= dy <= dx        5: dx < 0, dx <= dy <= 0
//     2: dy > 0, 0 <= dx < dy         6: dy < 0, dy < dx <= 0
//     3: dy > 0, -dy < dx < 0         7: dy < 0, 0 < dx < -dy
//     4: dx < 0, 0 < dy <= -dx        8: dx > 0, -dx <= dy < 0
// Diagonals belong to the x-major octants. Windows' bias is 1 in octants 3, 5, 6 and 8: exactly
// those whose walk goes backwards along the minor axis. A tie (the true line passing midway
// between two pixels) therefore always goes to the smaller minor coordinate, whichever end the
// line starts from, so A->B and B->A draw the same pixels. On the octants' shared edges the
// choice never matters: an axis line never steps along its minor axis and a diagonal always does.
struct LineWalk {
    int64_t major0, minor0;
    int majorDir, minorDir;  // +1 or -1 (minorDir is +1 for an axis line)
    int64_t dMajor, dMinor;  // |delta| along each axis, dMajor > 0
    int bias;
    bool xMajor;

    int64_t length() const { return dMajor; }
    // The rounding constant of k(i) = floor((2*dMinor*i + roundUp) / (2*dMajor)).
    int64_t round_up() const { return dMajor - 1 + bias; }
};

LineWalk make_walk(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    const int64_t dx = x1 - x0, dy = y1 - y0;
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const int64_t dMajor = xMajor ? dx : dy, dMinor = xMajor ? dy : dx;
    return LineWalk{xMajor ? x0 : y0, xMajor ? y0 : x0, dMajor < 0 ? -1 : 1, dMinor < 0 ? -1 : 1,
                    std::abs(dMajor),  std::abs(dMinor),  dMinor < 0 ? 1 : 0, xMajor};
}

// The walk's state at a given step, from the closed form of k(i). With dMinor*i = q*dMajor + r,
// k(i) = q + floor((2r + roundUp) / (2*dMajor)); splitting it so keeps every product within
// 64 bits even for lines spanning the whole int range.
struct WalkState {
    int64_t minorSteps;
    int64_t error;
};

WalkState state_at(const LineWalk& w, int64_t step) {
    if (step == 0) return WalkState{0, 2 * w.dMinor - w.dMajor};  // most lines start inside: no divisions
    const uint64_t product = static_cast<uint64_t>(w.dMinor) * static_cast<uint64_t>(step);
    const auto q = static_cast<int64_t>(product / static_cast<uint64_t>(w.dMajor));
    const auto r = static_cast<int64_t>(product % static_cast<uint64_t>(w.dMajor));
    const int64_t carry = (2 * r + w.round_up()) / (2 * w.dMajor);  // 0 or 1
    return WalkState{q + carry, 2 * r + 2 * w.dMinor - w.dMajor - 2 * w.dMajor * carry};
}

int64_t floor_div(int64_t a, int64_t b) {  // b > 0
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// The first step at which k(i) >= steps: the smallest i with 2*dMinor*i + roundUp >= 2*dMajor*steps.
// Split like state_at: with dMajor*steps = q*dMinor + r, i = q + ceil((2r - roundUp) / (2*dMinor)).
int64_t first_step_with(const LineWalk& w, int64_t steps) {
    if (steps <= 0) return 0;
    if (steps > w.dMinor) return w.length();  // k(i) never exceeds dMinor
    const uint64_t product = static_cast<uint64_t>(w.dMajor) * static_cast<uint64_t>(steps);
    const auto q = static_cast<int64_t>(product / static_cast<uint64_t>(w.dMinor));
    const auto r = static_cast<int64_t>(product % static_cast<uint64_t>(w.dMinor));
    return q - floor_div(w.round_up() - 2 * r, 2 * w.dMinor);
}

struct StepRange {
    int64_t first, last;  // last excluded
};

// The steps whose major coordinate lies in [lo, hi).
StepRange major_steps_within(const LineWalk& w, int64_t lo, int64_t hi) {
    if (w.majorDir > 0) return {lo - w.major0, hi - w.major0};
    return {w.major0 - hi + 1, w.major0 - lo + 1};
}

// The steps whose minor coordinate lies in [lo, hi); k(i) never decreases, so they are a range.
StepRange minor_steps_within(const LineWalk& w, int64_t lo, int64_t hi) {
    if (w.minorDir > 0) return {first_step_with(w, lo - w.minor0), first_step_with(w, hi - w.minor0)};
    return {first_step_with(w, w.minor0 - hi + 1), first_step_with(w, w.minor0 - lo + 1)};
}

// The steps of the walk that fall inside `area`; first >= last when none do.
StepRange steps_within(const LineWalk& w, const PixelRect& area) {
    const StepRange major = w.xMajor ? major_steps_within(w, area.left, area.right)
                                     : major_steps_within(w, area.top, area.bottom);
    const StepRange minor = w.xMajor ? minor_steps_within(w, area.top, area.bottom)
                                     : minor_steps_within(w, area.left, area.right);
    return {std::max({int64_t{0}, major.first, minor.first}), std::min({w.length(), major.last, minor.last})};
}

// Bresenham's walk over the steps [range.first, range.last), all of them inside the screen, each
// pixel's tile recorded. The error stays within +-2*dMajor, so `Error` may be 32 bits for lines
// shorter than 2^29.
template <typename Error>
void walk(Framebuffer& fb, const RasterKey& key, const LineWalk& w, StepRange range, uint32_t rgb) {
    const WalkState start = state_at(w, range.first);
    const int64_t major = w.major0 + w.majorDir * range.first;
    const int64_t minor = w.minor0 + w.minorDir * start.minorSteps;
    auto x = static_cast<int>(w.xMajor ? major : minor);
    auto y = static_cast<int>(w.xMajor ? minor : major);
    const int majorDx = w.xMajor ? w.majorDir : 0, majorDy = w.xMajor ? 0 : w.majorDir;
    const int minorDx = w.xMajor ? 0 : w.minorDir, minorDy = w.xMajor ? w.minorDir : 0;
    const auto plainStep = static_cast<Error>(2 * w.dMinor);
    const auto diagonalStep = static_cast<Error>(2 * w.dMinor - 2 * w.dMajor);
    const auto bias = static_cast<Error>(w.bias);
    auto error = static_cast<Error>(start.error);
    for (int64_t i = range.first; i < range.last; ++i) {
        fb.put_pixel(x, y, rgb, key);
        if (error + bias > 0) {
            x += minorDx;
            y += minorDy;
            error += diagonalStep;
        } else {
            error += plainStep;
        }
        x += majorDx;
        y += majorDy;
    }
}

void walk(Framebuffer& fb, const RasterKey& key, const LineWalk& w, StepRange range, uint32_t rgb) {
    if (w.dMajor < (int64_t{1} << 29))
        walk<int32_t>(fb, key, w, range, rgb);
    else
        walk<int64_t>(fb, key, w, range, rgb);
}

// The steps of walk() over a whole line that is not a single point and whose two ends lie on the
// screen, so that every pixel it draws does: in 32 bits along a pointer, recording nothing.
// Inlined in both callers: for a spark's few pixels a call's set-up costs as much as the walk.
[[gnu::always_inline]] inline void walk_pixels(Framebuffer& fb, RasterKey key, int x0, int y0, int x1, int y1, uint32_t rgb) {
    int dx = x1 - x0, dy = y1 - y0;
    std::ptrdiff_t stepX = 1, stepY = fb.row_step();
    if (dx < 0) dx = -dx, stepX = -stepX;
    if (dy < 0) dy = -dy, stepY = -stepY;
    const bool xMajor = dx >= dy;
    const int dMajor = xMajor ? dx : dy, dMinor = xMajor ? dy : dx;
    const std::ptrdiff_t majorStep = xMajor ? stepX : stepY, minorStep = xMajor ? stepY : stepX;
    // walk()'s test error + bias > 0, its bias 1 when the walk goes backwards along the minor axis.
    const int threshold = minorStep < 0 ? -1 : 0;
    const int plainStep = 2 * dMinor, diagonalStep = 2 * dMinor - 2 * dMajor;
    int error = 2 * dMinor - dMajor;
    uint32_t* pixel = fb.address(x0, y0, key);
    for (int steps = dMajor - 1; steps > 0; --steps) {
        *pixel = rgb;
        if (error > threshold) {
            pixel += minorStep;
            error += diagonalStep;
        } else {
            error += plainStep;
        }
        pixel += majorStep;
    }
    *pixel = rgb;
}

// A line on the screen whose ends lie in different tiles. When they lie in two side by side, its
// pixels run from the first to the last without going back along either axis, so those two
// pixels' tiles are all they touch, and only they are recorded; a line whose ends are further
// apart records each pixel's tile. Out of DrawLineOnScreen, which most lines leave at once.
[[gnu::noinline]] void walk_across_tiles(Framebuffer& fb, RasterKey key, int x0, int y0, int x1, int y1,
                                         uint32_t rgb) {
    const int directionX = x1 < x0 ? -1 : 1, directionY = y1 < y0 ? -1 : 1;
    const int dx = (x1 - x0) * directionX, dy = (y1 - y0) * directionY;
    const bool xMajor = dx >= dy;
    const int dMajor = xMajor ? dx : dy, dMinor = xMajor ? dy : dx;
    const int bias = (xMajor ? directionY : directionX) < 0 ? 1 : 0;  // as make_walk() has it
    // The last pixel is one major step short of the end, and one minor step too unless the walk
    // reaches the end's minor coordinate before its last step: k(dMajor - 1) < dMinor exactly
    // when 2*dMinor >= dMajor + bias.
    const bool lastDiagonal = 2 * dMinor >= dMajor + bias;
    const int lastX = x1 - (xMajor || lastDiagonal ? directionX : 0);
    const int lastY = y1 - (!xMajor || lastDiagonal ? directionY : 0);
    constexpr unsigned kTile = Framebuffer::kTile;
    const auto tile = [](int coordinate) { return static_cast<int>(static_cast<unsigned>(coordinate) / kTile); };
    if (std::abs(tile(x0) - tile(lastX)) + std::abs(tile(y0) - tile(lastY)) > 1) {
        const LineWalk w = make_walk(x0, y0, x1, y1);
        return walk<int32_t>(fb, key, w, StepRange{0, w.length()}, rgb);
    }
    fb.record_change(x0, y0, key);
    fb.record_change(lastX, lastY, key);
    walk_pixels(fb, key, x0, y0, x1, y1, rgb);
}

}  // namespace

// Most lines are a spark's few pixels with their ends in one tile, which all its pixels share.
void DrawLineOnScreen(Framebuffer& fb, RasterKey key, int x0, int y0, int x1, int y1, uint32_t rgb) {
    // On the screen, coordinates are not negative: two share a tile when they differ only below
    // the tile's bit.
    if (((x0 ^ x1) | (y0 ^ y1)) >= Framebuffer::kTile) return walk_across_tiles(fb, key, x0, y0, x1, y1, rgb);
    fb.record_change(x0, y0, key);
    walk_pixels(fb, key, x0, y0, x1, y1, rgb);
}

void DrawLine(Framebuffer& fb, std::span<const PixelRect> clip, int x0, int y0, int x1, int y1, uint32_t rgb) {
    if (clip.size() == 1) return DrawLine(fb, clip.front(), x0, y0, x1, y1, rgb);
    if (x0 == x1 && y0 == y1) return;
    DrawClippedLine(fb, RasterKey(), clip, x0, y0, x1, y1, rgb);
}

// The line against each rectangle of the clip, those it crosses by the steps within them.
void DrawClippedLine(Framebuffer& fb, RasterKey key, std::span<const PixelRect> clip, int x0, int y0, int x1, int y1,
                     uint32_t rgb) {
    // Every pixel lies within the end points' bounding box (both ends included), so a rectangle
    // that misses the box costs this test, and a box inside one needs no clipping.
    const int left = std::min(x0, x1), right = std::max(x0, x1);
    const int top = std::min(y0, y1), bottom = std::max(y0, y1);
    for (const PixelRect& part : clip) {
        const PixelRect area = Intersection(part, fb.area());
        if (area.empty() || right < area.left || left >= area.right || bottom < area.top || top >= area.bottom) continue;
        if (left < area.left || right >= area.right || top < area.top || bottom >= area.bottom) {
            const LineWalk w = make_walk(x0, y0, x1, y1);
            const StepRange inside = steps_within(w, area);
            if (inside.first < inside.last) walk(fb, key, w, inside, rgb);
            continue;
        }
        // The whole line is in this rectangle: the others, disjoint from it, hold none of it.
        return DrawLineOnScreen(fb, key, x0, y0, x1, y1, rgb);
    }
}

void FillRectangle(Framebuffer& fb, const PixelRect& clip, const PixelRect& rect, uint32_t rgb) {
    const PixelRect area = Intersection(Intersection(rect, clip), fb.area());
    if (!area.empty()) fb.fill(area, rgb);
}

}  // namespace starlume
