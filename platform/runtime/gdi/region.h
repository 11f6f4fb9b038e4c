// A region of pixels as a list of disjoint rectangles: the part of a window that drawing may touch.
// It keeps its storage between uses, so that recomputing a window's visible part every frame
// allocates nothing once the list has reached its usual length.
#pragma once

#include <vector>

#include "runtime/gdi/framebuffer.h"

namespace starlume {

class Region {
public:
    // The region becomes `r` alone (nothing when `r` is empty).
    void set(const PixelRect& r);
    void clear() { rects_.clear(); }
    void intersect(const PixelRect& r);
    // Takes `r` away: each rectangle it overlaps splits into at most four around it.
    void subtract(const PixelRect& r);
    void offset(int dx, int dy);
    // The region becomes a copy of `other`, reusing its own storage.
    void assign(const Region& other) { rects_.assign(other.rects_.begin(), other.rects_.end()); }

    bool empty() const { return rects_.empty(); }
    bool contains(int x, int y) const;
    // The smallest rectangle holding the whole region (empty when the region is).
    PixelRect bounds() const;
    const std::vector<PixelRect>& rects() const { return rects_; }

private:
    std::vector<PixelRect> rects_;
    std::vector<PixelRect> scratch_;
};

}  // namespace starlume
