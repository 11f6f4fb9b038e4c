#include "surface_copy.h"

#include <cstdint>
#include <cstring>

namespace starlume {

namespace {

void StorePixel(uint8_t* to, const SDL_PixelFormat* format, uint32_t rgb) {
    Uint32 value = SDL_MapRGB(format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    switch (format->BytesPerPixel) {
    case 1: *to = static_cast<uint8_t>(value); break;
    case 2: {
        auto narrow = static_cast<uint16_t>(value);
        std::memcpy(to, &narrow, 2);
        break;
    }
    case 3:  // kept in the machine's byte order, as SDL keeps them
        // Big-endian, 0x00112233 lies in memory as 00 11 22 33, so the copy skips the leading zero
        // byte; little-endian it lies as 33 22 11 00 and the copy starts at byte 0.
        std::memcpy(to, reinterpret_cast<const uint8_t*>(&value) + (SDL_BYTEORDER == SDL_BIG_ENDIAN ? 1 : 0), 3);
        break;
    default: std::memcpy(to, &value, 4); break;
    }
}

// Copies `part` of a framebuffer into the same place of a surface.
void CopyToSurface(const Framebuffer& pixels, const PixelRect& part, SDL_Surface* surface) {
    const SDL_PixelFormat* format = surface->format;
    size_t width = part.right - part.left;
    for (int y = part.top; y < part.bottom; ++y) {
        const uint32_t* from = pixels.pixels() + static_cast<size_t>(y) * pixels.width() + part.left;
        uint8_t* to = static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch +
                      static_cast<size_t>(part.left) * format->BytesPerPixel;
        if (format->format == SDL_PIXELFORMAT_RGB888) {  // the framebuffer's own 0x00RRGGBB
            std::memcpy(to, from, width * sizeof(uint32_t));
            continue;
        }
        for (size_t x = 0; x < width; ++x, to += format->BytesPerPixel) StorePixel(to, format, from[x]);
    }
}

bool SameLayout(const SDL_Surface* surface, const Framebuffer& pixels) {
    return surface->w == pixels.width() && surface->h == pixels.height() &&
           surface->format->format == SDL_PIXELFORMAT_RGB888 &&
           surface->pitch == static_cast<int>(pixels.width() * sizeof(uint32_t)) && !SDL_MUSTLOCK(surface);
}

}  // namespace

void WindowPixels::lend(SDL_Window* window, Framebuffer& pixels) {
    if (borrower_ || !lendable_ || !pixels.uses_own_storage()) return;
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface || !SameLayout(surface, pixels)) return;
    pixels.use_storage(static_cast<uint32_t*>(surface->pixels));
    borrower_ = &pixels;
}

void WindowPixels::present(SDL_Window* window, Framebuffer& pixels, const std::vector<PixelRect>& changes,
                           bool mayLend) {
    if (borrower_) {
        // The surface holds the picture already: only which parts changed goes to SDL.
        collect(pixels, changes, pixels.area(), nullptr);
        if (send(window)) return;
        take_back();
        lendable_ = false;
        wholeStale_ = true;
    }
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) return;
    const PixelRect visible = Intersection(pixels.area(), PixelRect{0, 0, surface->w, surface->h});
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    collect(pixels, changes, visible, surface);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    send(window);
    if (mayLend) lend(window, pixels);
}

void WindowPixels::take_back() {
    if (!borrower_) return;
    borrower_->use_own_storage();
    borrower_ = nullptr;
}

// The parts to show anew (all of `visible` while stale) in rects_, copied into `copyInto` first
// unless that is null.
void WindowPixels::collect(Framebuffer& pixels, const std::vector<PixelRect>& changes, const PixelRect& visible,
                           SDL_Surface* copyInto) {
    rects_.clear();
    auto add = [&](const PixelRect& part) {
        if (part.empty()) return;
        if (copyInto) CopyToSurface(pixels, part, copyInto);
        rects_.push_back(SDL_Rect{part.left, part.top, part.right - part.left, part.bottom - part.top});
    };
    if (wholeStale_) {
        add(visible);
        wholeStale_ = false;
    } else {
        for (const PixelRect& change : changes) add(Intersection(change, visible));
    }
}

// False when SDL refuses, as it does once the surface is no longer valid (its memory stays until
// the next SDL_GetWindowSurface).
bool WindowPixels::send(SDL_Window* window) {
    return rects_.empty() || SDL_UpdateWindowSurfaceRects(window, rects_.data(), static_cast<int>(rects_.size())) == 0;
}

}  // namespace starlume
