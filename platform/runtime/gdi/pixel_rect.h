// A rectangle of the screen's pixels, and where two meet.
#pragma once

#include <algorithm>

namespace starlume {

// A rectangle of pixels: left <= x < right, top <= y < bottom.
struct PixelRect {
    int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom excluded
    bool empty() const { return right <= left || bottom <= top; }
    bool operator==(const PixelRect&) const = default;
};

// The pixels in both; empty (right <= left or bottom <= top) when they do not meet. Inline, as
// the rasterizer's test for a line that misses the screen costs little more than this.
inline PixelRect Intersection(const PixelRect& a, const PixelRect& b) {
    return PixelRect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                     std::min(a.bottom, b.bottom)};
}

}  // namespace starlume
