/*
 * Keeps the region as a list of non-empty rectangles that never overlap, each operation taking
 * such a list to another. Cutting and splitting rectangles one by one preserves this, so the point
 * test can stop at the first hit.
 */
#include "region.h"

#include <algorithm>

namespace starlume {

void Region::set(const PixelRect& r) {
    rects_.clear();
    if (!r.empty()) rects_.push_back(r);
}

void Region::intersect(const PixelRect& r) {
    // Compacts in place: kept never passes the rectangle being read, so no unread one is
    // overwritten.
    size_t kept = 0;
    for (const PixelRect& part : rects_) {
        PixelRect cut = Intersection(part, r);
        if (!cut.empty()) rects_[kept++] = cut;
    }
    rects_.resize(kept);
}

void Region::subtract(const PixelRect& r) {
    if (r.empty()) return;
    scratch_.clear();
    for (const PixelRect& part : rects_) {
        PixelRect hole = Intersection(part, r);
        if (hole.empty()) {
            scratch_.push_back(part);
            continue;
        }
        // The bands above and below the hole span the whole part; the pieces beside it, its height.
        auto keep = [&](const PixelRect& piece) {
            if (!piece.empty()) scratch_.push_back(piece);
        };
        // Taking (4,4)-(6,6) from (0,0)-(10,10) leaves (0,0)-(10,4), (0,4)-(4,6), (6,4)-(10,6) and
        // (0,6)-(10,10). A hole touching an edge makes that side's piece empty, and keep drops it.
        keep(PixelRect{part.left, part.top, part.right, hole.top});
        keep(PixelRect{part.left, hole.top, hole.left, hole.bottom});
        keep(PixelRect{hole.right, hole.top, part.right, hole.bottom});
        keep(PixelRect{part.left, hole.bottom, part.right, part.bottom});
    }
    // Swapping rather than copying leaves both vectors their storage for the next call.
    rects_.swap(scratch_);
}

void Region::offset(int dx, int dy) {
    for (PixelRect& part : rects_) part = PixelRect{part.left + dx, part.top + dy, part.right + dx, part.bottom + dy};
}

bool Region::contains(int x, int y) const {
    return std::any_of(rects_.begin(), rects_.end(),
                       [&](const PixelRect& r) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; });
}

PixelRect Region::bounds() const {
    if (rects_.empty()) return PixelRect{};
    PixelRect b = rects_.front();
    for (const PixelRect& r : rects_)
        b = PixelRect{std::min(b.left, r.left), std::min(b.top, r.top), std::max(b.right, r.right),
                      std::max(b.bottom, r.bottom)};
    return b;
}

}  // namespace starlume
