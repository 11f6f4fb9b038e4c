// The screen's pixels, 32 bits each as 0x00RRGGBB, with a record of what changed since the
// backend last presented them, so that a present uploads only the changed parts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace starlume {

struct PixelRect {
    int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom excluded
    bool empty() const { return right <= left || bottom <= top; }
};

class Framebuffer {
public:
    Framebuffer(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    const uint32_t* pixels() const { return pixels_.data(); }
    uint32_t pixel(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }

    // Writes one pixel, which must lie on the screen, and records it as changed.
    void set_pixel(int x, int y, uint32_t rgb);
    // Fills a rectangle already clipped to the screen, and records it as changed.
    void fill(const PixelRect& r, uint32_t rgb);

    // The changed parts since the last call, as few non-overlapping rectangles; clears the record.
    // Fills `out` (reusing its storage, so presenting allocates nothing once it has grown).
    void take_changes(std::vector<PixelRect>& out);
    std::vector<PixelRect> take_changes() {
        std::vector<PixelRect> out;
        take_changes(out);
        return out;
    }
    bool has_changes() const { return any_change_; }
    // The most rectangles take_changes can give.
    size_t max_changes() const { return dirty_tiles_.size(); }

private:
    void mark(int x, int y);
    void mark(const PixelRect& r);

    int width_, height_;
    std::vector<uint32_t> pixels_;
    static constexpr int kTile = 32;
    int tiles_x_, tiles_y_;
    std::vector<uint8_t> dirty_tiles_;
    bool any_change_ = false;
};

// Windows' one-pixel solid line from (x0, y0) towards (x1, y1), the end point excluded, drawn
// only where it falls inside `clip` (itself inside the framebuffer).
void DrawLine(Framebuffer& fb, const PixelRect& clip, int x0, int y0, int x1, int y1, uint32_t rgb);

// Windows' FillRect: left <= x < right, top <= y < bottom, within `clip`.
void FillRectangle(Framebuffer& fb, const PixelRect& clip, const PixelRect& rect, uint32_t rgb);

}  // namespace starlume
