// The rasterizer: Windows' one-pixel solid lines and filled rectangles on the framebuffer, clipped
// to a rectangle and to the screen, with each change recorded for the next present. Lines are
// Bresenham walks with Windows' tie-breaking, clipped by computing the steps inside the clip
// rather than by testing every pixel.
#pragma once

#include <cstdint>
#include <span>

#include "runtime/gdi/framebuffer.h"

namespace starlume {

// The proof of being the rasterizer that Framebuffer's unchecked writes ask for: only DrawLine can
// make one, so nothing else can write a pixel off the screen or one the next present misses.
class RasterKey {
    RasterKey() = default;
    friend void DrawLine(Framebuffer&, std::span<const PixelRect>, int, int, int, int, uint32_t);
};

// DrawLine's two ways: a line, not a single point, whose two ends lie on the screen, walked whole;
// and a line clipped to each of the rectangles.
void DrawLineOnScreen(Framebuffer& fb, RasterKey key, int x0, int y0, int x1, int y1, uint32_t rgb);
void DrawClippedLine(Framebuffer& fb, RasterKey key, std::span<const PixelRect> clip, int x0, int y0, int x1, int y1,
                     uint32_t rgb);

// Windows' one-pixel solid line from (x0, y0) towards (x1, y1), the end point excluded, drawn
// only where it falls inside the clip's rectangles (disjoint, as a region's are) and the screen.
// Any int coordinates are drawn exactly. The line is looked at once for all the rectangles: a
// saver under a dialog draws each line against the rectangles around the dialog. Inline, as the
// saver's lines lie inside a window's one clip rectangle: a few compares in the caller tell them
// from the others, and send them to the walk with nothing set up for clipping.
inline void DrawLine(Framebuffer& fb, std::span<const PixelRect> clip, int x0, int y0, int x1, int y1, uint32_t rgb) {
    if (x0 == x1 && y0 == y1) return;
    const RasterKey key;
    if (clip.size() == 1) {
        const PixelRect& only = clip.front();
        auto inside = [&](int x, int y) {
            return x >= only.left && x < only.right && y >= only.top && y < only.bottom &&
                   static_cast<unsigned>(x) < static_cast<unsigned>(fb.width()) &&
                   static_cast<unsigned>(y) < static_cast<unsigned>(fb.height());
        };
        if (inside(x0, y0) && inside(x1, y1)) return DrawLineOnScreen(fb, key, x0, y0, x1, y1, rgb);
    }
    DrawClippedLine(fb, key, clip, x0, y0, x1, y1, rgb);
}
inline void DrawLine(Framebuffer& fb, const PixelRect& clip, int x0, int y0, int x1, int y1, uint32_t rgb) {
    DrawLine(fb, std::span<const PixelRect>(&clip, 1), x0, y0, x1, y1, rgb);
}

// Windows' FillRect: left <= x < right, top <= y < bottom, within `clip` and the screen.
void FillRectangle(Framebuffer& fb, const PixelRect& clip, const PixelRect& rect, uint32_t rgb);

}  // namespace starlume
