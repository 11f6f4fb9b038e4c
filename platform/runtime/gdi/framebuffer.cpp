#include "framebuffer.h"

#include <algorithm>
#include <new>

namespace starlume {

Framebuffer::Framebuffer(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      own_(zeroed_storage()),
      pixels_(own_.get()),
      changes_(width_, height_) {}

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
    changes_.mark(onScreen);
}

void Framebuffer::invert(const PixelRect& r) {
    const PixelRect onScreen = Intersection(r, area());
    if (onScreen.empty()) return;
    for (int y = onScreen.top; y < onScreen.bottom; ++y) {
        uint32_t* row = pixels_ + static_cast<std::ptrdiff_t>(y) * width_;
        for (int x = onScreen.left; x < onScreen.right; ++x) row[x] ^= 0x00FFFFFF;
    }
    changes_.mark(onScreen);
}

void Framebuffer::take_changes(std::vector<PixelRect>& changes) {
    changes.clear();
    changes_.for_each_run([&](const PixelRect& run) { changes.push_back(run); });
    changes_.clear();
}

}  // namespace starlume
