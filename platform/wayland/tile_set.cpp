/*
 * Keeps a byte for each tile and a running count of the set ones, so that emptiness is known
 * without a scan.
 */
#include "tile_set.h"

#include <algorithm>

namespace starlume {

void TileSet::resize(int width, int height) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    // Rounded up, so a partial tile at the edge gets its own column: a width of kTile + 1 gives 2.
    columns_ = (width_ + kTile - 1) / kTile;
    rows_ = (height_ + kTile - 1) / kTile;
    marks_.assign(static_cast<size_t>(columns_) * rows_, 0);
    marked_ = 0;
}

void TileSet::mark(const PixelRect& r) {
    const PixelRect part = Intersection(r, PixelRect{0, 0, width_, height_});
    if (part.empty()) return;
    // Right and bottom are exclusive: a part ending at kTile stays in column 0.
    const int lastColumn = (part.right - 1) / kTile, lastRow = (part.bottom - 1) / kTile;
    for (int row = part.top / kTile; row <= lastRow; ++row)
        for (int column = part.left / kTile; column <= lastColumn; ++column) {
            uint8_t& mark = marks_[static_cast<size_t>(row) * columns_ + column];
            marked_ += mark ? 0 : 1;
            mark = 1;
        }
}

void TileSet::clear() {
    if (marked_ == 0) return;
    std::fill(marks_.begin(), marks_.end(), 0);
    marked_ = 0;
}

}  // namespace starlume
