/*
 * Writes framebuffer pixels into SDL surfaces row by row: a plain memory copy where the formats
 * agree, a conversion of each pixel where they differ. The window path clips to what both sides
 * hold, copies under the surface's lock and then has SDL show just the copied rectangles. The
 * copying itself checks no bounds, so a caller must clip first.
 */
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

}  // namespace

void CopyToSurface(const Framebuffer& screen, const PixelRect& part, POINT origin, SDL_Surface* surface) {
    const SDL_PixelFormat* format = surface->format;
    size_t width = part.right - part.left;
    for (int y = part.top; y < part.bottom; ++y) {
        const uint32_t* from = screen.pixels() + static_cast<size_t>(y) * screen.width() + part.left;
        // Rows are pitch bytes apart, which may be more than their pixels fill. With part.left
        // 100, origin.x 60 and 4-byte pixels, writing starts 160 bytes into the row.
        uint8_t* to = static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(y - origin.y) * surface->pitch +
                      static_cast<size_t>(part.left - origin.x) * format->BytesPerPixel;
        if (format->format == SDL_PIXELFORMAT_RGB888) {  // the framebuffer's own 0x00RRGGBB
            std::memcpy(to, from, width * sizeof(uint32_t));
            continue;
        }
        for (size_t x = 0; x < width; ++x, to += format->BytesPerPixel) StorePixel(to, format, from[x]);
    }
}

void PresentInWindow(SDL_Window* window, const Framebuffer& pixels, const std::vector<PixelRect>& changes,
                     bool& wholeStale, std::vector<SDL_Rect>& rects) {
    SDL_Surface* target = SDL_GetWindowSurface(window);
    if (!target) return;
    const PixelRect visible = Intersection(pixels.area(), PixelRect{0, 0, target->w, target->h});
    // Returning before wholeStale is cleared leaves a full draw that is still owed to the next
    // call.
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return;
    rects.clear();
    auto add = [&](const PixelRect& part) {
        if (part.empty()) return;
        CopyToSurface(pixels, part, POINT{0, 0}, target);
        rects.push_back(SDL_Rect{part.left, part.top, part.right - part.left, part.bottom - part.top});
    };
    if (wholeStale) {
        add(visible);
        wholeStale = false;
    } else {
        for (const PixelRect& change : changes) add(Intersection(change, visible));
    }
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    if (!rects.empty()) SDL_UpdateWindowSurfaceRects(window, rects.data(), static_cast<int>(rects.size()));
}

}  // namespace starlume
