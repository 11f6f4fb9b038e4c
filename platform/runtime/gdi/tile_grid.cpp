/*
 * Sizes, marks and clears the grid, keeping any_ in step with the marks so that an unmarked grid
 * is cheap to clear.
 */
#include "tile_grid.h"

namespace starlume {

void TileGrid::resize(int width, int height) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    // Rounds up so that a partial tile counts: 33 pixels need (33 + 31) / 32 = 2 columns.
    columns_ = (width_ + kTile - 1) / kTile;
    rows_ = (height_ + kTile - 1) / kTile;
    marks_.assign(static_cast<size_t>(columns_) * rows_, 0);
    any_ = false;
}

void TileGrid::mark(const PixelRect& r) {
    const PixelRect part = Intersection(r, PixelRect{0, 0, width_, height_});
    if (part.empty()) return;
    // Right is exclusive, hence the - 1: pixels 0 to 31 touch one column.
    const int firstColumn = part.left / kTile, columns = (part.right - 1) / kTile - firstColumn + 1;
    for (int row = part.top / kTile; row <= (part.bottom - 1) / kTile; ++row)
        std::fill_n(marks_.begin() + static_cast<std::ptrdiff_t>(row) * columns_ + firstColumn, columns, 1);
    any_ = true;
}

void TileGrid::clear() {
    if (!any_) return;
    std::fill(marks_.begin(), marks_.end(), 0);
    any_ = false;
}

}  // namespace starlume
