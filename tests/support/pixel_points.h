// Pixels as sets of points, for the tests of the framebuffer and the rasterizer: what a picture
// holds in one colour, compared as sorted lists so that a failure names the pixels that differ.
#pragma once

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <vector>

#include "runtime/gdi/framebuffer.h"

namespace starlume {

// In PixelRect's own namespace so that GoogleTest finds it.
inline std::ostream& operator<<(std::ostream& os, const PixelRect& r) {
    return os << '{' << r.left << ',' << r.top << ',' << r.right << ',' << r.bottom << '}';
}

namespace testing {

struct Point {
    int x, y;
    auto operator<=>(const Point&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Point& p) { return os << '(' << p.x << ',' << p.y << ')'; }
using Points = std::vector<Point>;  // always sorted
inline constexpr uint32_t kInk = 0x00FFC040;

inline Points pixels_coloured(const Framebuffer& fb, uint32_t rgb) {
    Points found;
    for (int x = 0; x < fb.width(); ++x)
        for (int y = 0; y < fb.height(); ++y)
            if (fb.pixel(x, y) == rgb) found.push_back({x, y});
    return found;
}

inline Points lit_pixels(const Framebuffer& fb) { return pixels_coloured(fb, kInk); }

inline Points rect_pixels(const PixelRect& r) {
    Points points;
    for (int x = r.left; x < r.right; ++x)
        for (int y = r.top; y < r.bottom; ++y) points.push_back({x, y});
    return points;
}

}  // namespace testing
}  // namespace starlume
