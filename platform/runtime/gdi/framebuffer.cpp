#include "framebuffer.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace starlume {

Framebuffer::Framebuffer(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      own_(zeroed_storage()),
      pixels_(own_.get()),
      tiles_x_((width_ + kTile - 1) / kTile),
      tiles_y_((height_ + kTile - 1) / kTile),
      dirty_tiles_(static_cast<size_t>(tiles_x_) * tiles_y_, 0) {}

Framebuffer::Storage Framebuffer::zeroed_storage() const {
    // One element at least: a screen of no pixels still has storage of its own.
    Storage storage(static_cast<uint32_t*>(std::calloc(std::max<size_t>(pixel_count(), 1), sizeof(uint32_t))));
    if (!storage) throw std::bad_alloc();
    return storage;
}

void Framebuffer::use_storage(uint32_t* storage) {
    if (storage == pixels_) return;
    std::copy_n(pixels_, pixel_count(), storage);
    pixels_ = storage;
    own_.reset();
}

// Fresh zeroed memory takes room only where it is written: black runs of a page's length are
// left as they are, so that a dark picture taken back costs little more than what it shows.
void Framebuffer::use_own_storage() {
    if (own_) return;
    own_ = zeroed_storage();
    constexpr size_t kRun = 4096 / sizeof(uint32_t);
    const size_t count = pixel_count();
    for (size_t at = 0; at < count; at += kRun) {
        const uint32_t* from = pixels_ + at;
        const size_t length = std::min(kRun, count - at);
        if (std::any_of(from, from + length, [](uint32_t pixel) { return pixel != 0; }))
            std::copy_n(from, length, own_.get() + at);
    }
    pixels_ = own_.get();
}

// The part of the rectangle outside the screen is ignored, like an off-screen pixel.
void Framebuffer::fill(const PixelRect& r, uint32_t rgb) {
    const PixelRect onScreen = Intersection(r, area());
    if (onScreen.empty()) return;
    for (int y = onScreen.top; y < onScreen.bottom; ++y)
        std::fill_n(pixels_ + static_cast<std::ptrdiff_t>(y) * width_ + onScreen.left, onScreen.right - onScreen.left, rgb);
    record_change(onScreen);
}

void Framebuffer::invert(const PixelRect& r) {
    const PixelRect onScreen = Intersection(r, area());
    if (onScreen.empty()) return;
    for (int y = onScreen.top; y < onScreen.bottom; ++y) {
        uint32_t* row = pixels_ + static_cast<std::ptrdiff_t>(y) * width_;
        for (int x = onScreen.left; x < onScreen.right; ++x) row[x] ^= 0x00FFFFFF;
    }
    record_change(onScreen);
}

void Framebuffer::record_change(const PixelRect& r) {
    for (int ty = r.top / kTile; ty <= (r.bottom - 1) / kTile; ++ty)
        std::fill_n(dirty_tiles_.begin() + static_cast<std::ptrdiff_t>(ty) * tiles_x_ + r.left / kTile,
                    (r.right - 1) / kTile - r.left / kTile + 1, 1);
    any_change_ = true;
}

// One rectangle per run of dirty tiles along a tile row, cut to the screen's edges.
void Framebuffer::take_changes(std::vector<PixelRect>& changes) {
    changes.clear();
    if (!any_change_) return;
    for (int ty = 0; ty < tiles_y_; ++ty) {
        const uint8_t* row = dirty_tiles_.data() + static_cast<size_t>(ty) * tiles_x_;
        for (int tx = 0; tx < tiles_x_;) {
            // A frame of sparks changes a few tiles of thousands: eight unchanged ones are passed at once.
            uint64_t eight = 1;
            if (tx + 8 <= tiles_x_) std::memcpy(&eight, row + tx, sizeof eight);
            if (eight == 0) {
                tx += 8;
                continue;
            }
            if (!row[tx]) {
                ++tx;
                continue;
            }
            const int runStart = tx;
            while (tx < tiles_x_ && row[tx]) ++tx;
            changes.push_back(PixelRect{runStart * kTile, ty * kTile, std::min(tx * kTile, width_),
                                        std::min((ty + 1) * kTile, height_)});
        }
    }
    std::fill(dirty_tiles_.begin(), dirty_tiles_.end(), 0);
    any_change_ = false;
}

}  // namespace starlume
