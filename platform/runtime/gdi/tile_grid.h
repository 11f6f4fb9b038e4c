// Which square tiles of an area of pixels are marked: a pixel or a rectangle marks the tiles it
// touches, and the marked tiles come back as rectangles, one for each run of marked tiles along a
// row of tiles, clipped to the area. The framebuffer records its changes in one; a backend that
// copies them into buffers of its own keeps one a buffer of what it has not caught up with.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "pixel_rect.h"

namespace starlume {

class TileGrid {
public:
    static constexpr int kTile = 32;  // a tile's side, in pixels

    TileGrid() = default;  // an area of no pixels
    TileGrid(int width, int height) { resize(width, height); }

    // An area of width x height pixels (a negative size taken as zero), no tile marked.
    void resize(int width, int height);

    // Marks the tile of a pixel, which the caller keeps within the area. Storing only on a tile's
    // first mark keeps a drawing's per-pixel stores to the pixel itself, which matters when the
    // pixel stores miss the cache and queue up.
    void mark(int x, int y) {
        uint8_t& tile = marks_[static_cast<size_t>(static_cast<unsigned>(y) / kTile) * columns_ +
                               static_cast<unsigned>(x) / kTile];
        if (tile) return;
        tile = 1;
        any_ = true;
    }
    // Marks the tiles that the part of the rectangle within the area touches.
    void mark(const PixelRect& r);
    void clear();
    bool empty() const { return !any_; }
    // The most runs for_each_run can give.
    size_t tile_count() const { return marks_.size(); }

    // Each run of marked tiles, row after row from the top, left to right, as the rectangle of
    // the area's pixels it covers.
    template <typename Visit>
    void for_each_run(Visit&& visit) const {
        if (empty()) return;
        for (int row = 0; row < rows_; ++row) {
            const uint8_t* marks = marks_.data() + static_cast<size_t>(row) * columns_;
            for (int column = 0; column < columns_;) {
                // A frame of sparks marks a few tiles of thousands: eight unmarked ones are passed at once.
                uint64_t eight = 1;
                if (column + 8 <= columns_) std::memcpy(&eight, marks + column, sizeof eight);
                if (eight == 0) {
                    column += 8;
                    continue;
                }
                if (!marks[column]) {
                    ++column;
                    continue;
                }
                const int first = column;
                while (column < columns_ && marks[column]) ++column;
                visit(PixelRect{first * kTile, row * kTile, std::min(column * kTile, width_),
                                std::min((row + 1) * kTile, height_)});
            }
        }
    }

private:
    int width_ = 0, height_ = 0;
    int columns_ = 0, rows_ = 0;
    std::vector<uint8_t> marks_;  // one a tile, row after row
    bool any_ = false;            // a tile is marked
};

}  // namespace starlume
