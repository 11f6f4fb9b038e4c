// The rasterizer: Windows' one-pixel solid lines and filled rectangles on the framebuffer, clipped
// to a rectangle and to the screen, with each change recorded for the next present. Lines are
// Bresenham walks with Windows' tie-breaking, clipped by computing the steps inside the clip
// rather than by testing every pixel.
#pragma once

#include <cstdint>
#include <span>

#include "runtime/gdi/framebuffer.h"

namespace starlume {

class ScreenClip;

// The proof of being the rasterizer that Framebuffer's unchecked writes ask for: only DrawLine can
// make one, so nothing else can write a pixel off the screen or one the next present misses.
class RasterKey {
    RasterKey() = default;
    friend void DrawLine(Framebuffer&, const ScreenClip&, int, int, int, int, uint32_t);
    friend void DrawLine(Framebuffer&, std::span<const PixelRect>, int, int, int, int, uint32_t);
};

// A clip rectangle cut to a framebuffer's screen, and the framebuffer it was cut to: a line on
// that framebuffer with both ends inside it lies on the screen, which no further test need show.
// A device context keeps its one clip rectangle so.
class ScreenClip {
public:
    ScreenClip() = default;  // empty, on no framebuffer
    ScreenClip(const Framebuffer& fb, const PixelRect& clip) : screen_(&fb), rect_(Intersection(clip, fb.area())) {}
    const PixelRect& rect() const { return rect_; }
    bool cut_to(const Framebuffer& fb) const { return screen_ == &fb; }

private:
    const Framebuffer* screen_ = nullptr;
    PixelRect rect_;
};

// DrawLine's two ways: a line, not a single point, whose two ends lie on the screen, walked whole;
// and a line clipped to each of the rectangles.
void DrawLineOnScreen(Framebuffer& fb, RasterKey key, int x0, int y0, int x1, int y1, uint32_t rgb);
void DrawClippedLine(Framebuffer& fb, RasterKey key, std::span<const PixelRect> clip, int x0, int y0, int x1, int y1,
                     uint32_t rgb);

// Windows' one-pixel solid line from (x0, y0) towards (x1, y1), the end point excluded, drawn
// only where it falls inside the clip and the screen. Any int coordinates are drawn exactly.
// Inline, as the saver's lines lie inside a window's one clip rectangle: a few compares in the
// caller tell them from the others, and send them to the walk with nothing set up for clipping.
// A clip cut to another framebuffer is taken as the rectangle it holds.
inline void DrawLine(Framebuffer& fb, const ScreenClip& clip, int x0, int y0, int x1, int y1, uint32_t rgb) {
    if (x0 == x1 && y0 == y1) return;
    const RasterKey key;
    const PixelRect& only = clip.rect();
    auto inside = [&](int x, int y) { return x >= only.left && x < only.right && y >= only.top && y < only.bottom; };
    if (clip.cut_to(fb) && inside(x0, y0) && inside(x1, y1)) return DrawLineOnScreen(fb, key, x0, y0, x1, y1, rgb);
    DrawClippedLine(fb, key, std::span<const PixelRect>(&only, 1), x0, y0, x1, y1, rgb);
}
// The same, clipped to each of the rectangles (disjoint, as a region's are): the line is looked
// at once for all of them, as a saver under a dialog draws each line against the rectangles
// around the dialog.
void DrawLine(Framebuffer& fb, std::span<const PixelRect> clip, int x0, int y0, int x1, int y1, uint32_t rgb);
inline void DrawLine(Framebuffer& fb, const PixelRect& clip, int x0, int y0, int x1, int y1, uint32_t rgb) {
    DrawLine(fb, ScreenClip(fb, clip), x0, y0, x1, y1, rgb);
}

// Windows' FillRect: left <= x < right, top <= y < bottom, within `clip` and the screen.
void FillRectangle(Framebuffer& fb, const PixelRect& clip, const PixelRect& rect, uint32_t rgb);

}  // namespace starlume
