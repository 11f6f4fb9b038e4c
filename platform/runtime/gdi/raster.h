// The rasterizer: Windows' one-pixel solid lines and filled rectangles on the framebuffer, clipped
// to a rectangle and to the screen, with each change recorded for the next present. Lines are
// Bresenham walks with Windows' tie-breaking, clipped by computing the steps inside the clip
// rather than by testing every pixel.
#pragma once

#include <cstdint>
#include <span>

#include "runtime/gdi/framebuffer.h"

namespace starlume {

// Windows' one-pixel solid line from (x0, y0) towards (x1, y1), the end point excluded, drawn
// only where it falls inside the clip's rectangles (disjoint, as a region's are) and the screen.
// Any int coordinates are drawn exactly. The line is looked at once for all the rectangles: a
// saver under a dialog draws each line against the rectangles around the dialog.
void DrawLine(Framebuffer& fb, std::span<const PixelRect> clip, int x0, int y0, int x1, int y1, uint32_t rgb);
inline void DrawLine(Framebuffer& fb, const PixelRect& clip, int x0, int y0, int x1, int y1, uint32_t rgb) {
    DrawLine(fb, std::span<const PixelRect>(&clip, 1), x0, y0, x1, y1, rgb);
}

// The short-line path of a device context with one clip rectangle: when both ends of the line lie
// inside the rectangle and the screen, draws it as DrawLine does and gives true; otherwise draws
// nothing and gives false, leaving the line to DrawLine.
bool DrawLineInside(Framebuffer& fb, const PixelRect& clip, int x0, int y0, int x1, int y1, uint32_t rgb);

// Windows' FillRect: left <= x < right, top <= y < bottom, within `clip` and the screen.
void FillRectangle(Framebuffer& fb, const PixelRect& clip, const PixelRect& rect, uint32_t rgb);

// The proof of being the rasterizer that Framebuffer's unchecked writes ask for: only the line
// drawers can make one, so nothing else can write a pixel off the screen or one the next present
// misses.
class RasterKey {
    RasterKey() = default;
    friend void DrawLine(Framebuffer&, std::span<const PixelRect>, int, int, int, int, uint32_t);
    friend bool DrawLineInside(Framebuffer&, const PixelRect&, int, int, int, int, uint32_t);
};

}  // namespace starlume
