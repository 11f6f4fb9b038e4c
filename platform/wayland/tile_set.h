// Which square tiles of an area of pixels changed: rectangles are marked by the tiles they touch,
// and the marked tiles come back as rectangles, one for each run of marked tiles along a row of
// tiles, clipped to the area. A buffer that the compositor held keeps such a set of what it has
// not caught up with, so that only those tiles are copied into it; the tiles are the
// framebuffer's own (Framebuffer::kTile), whose changes come whole tiles.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/gdi/framebuffer.h"

namespace starlume {

class TileSet {
public:
    static constexpr int kTile = Framebuffer::kTile;

    // An area of width x height pixels, no tile marked.
    void resize(int width, int height);
    // The tiles that the rectangle touches within the area.
    void mark(const PixelRect& r);
    void clear();
    bool empty() const { return marked_ == 0; }

    // Each run of marked tiles, row after row from the top, left to right, as the rectangle of
    // the area's pixels it covers.
    template <typename Visit>
    void for_each_run(Visit&& visit) const {
        if (empty()) return;
        for (int row = 0; row < rows_; ++row) {
            const uint8_t* marks = marks_.data() + static_cast<size_t>(row) * columns_;
            for (int column = 0; column < columns_;) {
                if (!marks[column]) {
                    ++column;
                    continue;
                }
                const int first = column;
                while (column < columns_ && marks[column]) ++column;
                visit(Intersection(PixelRect{first * kTile, row * kTile, column * kTile, (row + 1) * kTile},
                                   PixelRect{0, 0, width_, height_}));
            }
        }
    }

private:
    int width_ = 0, height_ = 0;
    int columns_ = 0, rows_ = 0;
    size_t marked_ = 0;
    std::vector<uint8_t> marks_;  // one a tile, row after row
};

}  // namespace starlume
