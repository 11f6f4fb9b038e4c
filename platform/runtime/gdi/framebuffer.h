// The screen's pixels, 32 bits each as 0x00RRGGBB, with a record of what changed since the
// backend last presented them, so that a present uploads only the changed parts. The pixels live
// in the framebuffer's own memory, or in memory a backend lends it (a window's own pixels, so
// that presenting them copies nothing); while they live in lent memory the framebuffer holds none
// of its own. Lines and filled rectangles are drawn by the rasterizer (raster.h), the one writer
// trusted with the unchecked, unrecorded pixel writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "pixel_rect.h"
#include "tile_grid.h"

namespace starlume {

// Made only by the rasterizer (raster.h): the writes that ask for one leave it to the caller to
// keep to the screen and to record the changes.
class RasterKey;

class Framebuffer {
public:
    Framebuffer(int width, int height);
    Framebuffer(const Framebuffer&) = delete;
    Framebuffer& operator=(const Framebuffer&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    const uint32_t* pixels() const { return pixels_; }
    uint32_t pixel(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }

    // From now on the pixels live in `storage`, width() * height() of them row after row; the
    // picture moves there and the framebuffer's own memory is released. The lender must call
    // use_own_storage() before that memory goes.
    void use_storage(uint32_t* storage);
    // The picture moves back into memory of the framebuffer's own, made anew.
    void use_own_storage();
    bool uses_own_storage() const { return own_ != nullptr; }

    // The whole screen.
    PixelRect area() const { return PixelRect{0, 0, width_, height_}; }

    // Writes one pixel and records it as changed; writes outside the screen are ignored.
    void set_pixel(int x, int y, uint32_t rgb) {
        if (static_cast<unsigned>(x) < static_cast<unsigned>(width_) && static_cast<unsigned>(y) < static_cast<unsigned>(height_)) {
            store(x, y, rgb);
            changes_.mark(x, y);
        }
    }
    // Fills the part of the rectangle on the screen, and records it as changed.
    void fill(const PixelRect& r, uint32_t rgb);
    // Inverts every colour bit of the part of the rectangle on the screen, and records it as
    // changed: doing it twice gives back the picture, as a caret's blink needs.
    void invert(const PixelRect& r);

    // The rasterizer's writes, to pixels its walks know lie on the screen: one recorded as changed;
    // for a walk that records the tiles it touched itself, a pixel's address, the step from a
    // pixel to the one below it, and the record of a pixel's tile.
    void put_pixel(int x, int y, uint32_t rgb, const RasterKey&) {
        store(x, y, rgb);
        changes_.mark(x, y);
    }
    uint32_t* address(int x, int y, const RasterKey&) { return pixels_ + static_cast<std::ptrdiff_t>(y) * width_ + x; }
    std::ptrdiff_t row_step() const { return width_; }
    void record_change(int x, int y, const RasterKey&) { changes_.mark(x, y); }
    static constexpr int kTile = TileGrid::kTile;  // changes are recorded by square tiles of this side

    // The changed parts since the last call, as few non-overlapping rectangles; clears the record.
    // Fills `out` (reusing its storage, so presenting allocates nothing once it has grown).
    void take_changes(std::vector<PixelRect>& out);
    std::vector<PixelRect> take_changes() {
        std::vector<PixelRect> out;
        take_changes(out);
        return out;
    }
    bool has_changes() const { return !changes_.empty(); }
    // The most rectangles take_changes can give.
    size_t max_changes() const { return changes_.tile_count(); }

private:
    void store(int x, int y, uint32_t rgb) { pixels_[static_cast<size_t>(y) * width_ + x] = rgb; }
    struct FreeStorage {
        void operator()(uint32_t* storage) const { std::free(storage); }
    };
    using Storage = std::unique_ptr<uint32_t[], FreeStorage>;
    // Zeroed by calloc, which for a screen's size maps memory fresh from the system: none of it
    // takes room until drawn on, so that a lender's memory drawn in from the start is all the
    // picture ever takes.
    Storage zeroed_storage() const;
    size_t pixel_count() const { return static_cast<size_t>(width_) * height_; }

    int width_, height_;
    Storage own_;  // null while lent
    uint32_t* pixels_;  // own_ or lent storage
    TileGrid changes_;  // the tiles changed since the last take_changes
};

}  // namespace starlume
