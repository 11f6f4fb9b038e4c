// Device contexts, pens, brushes and the system colours. A device context draws on one surface
// (the screen's framebuffer, or a desktop window's own), its logical origin at a window's client
// area (GetDC) or its whole rectangle (GetWindowDC), clipped to a region: the part of the window
// that shows (paint.h says which). Drawing in a one-rectangle region, as the saver's full-screen
// window has while nothing lies above it, costs what drawing with a clip rectangle costs.
#pragma once

#include <vector>

#include "framebuffer.h"
#include "region.h"
#include "winapi_types.h"

namespace starlume {

// Told of every drawing and sound call, for traces and tests.
class CallObserver {
public:
    virtual ~CallObserver() = default;
    virtual void create_pen(HPEN pen, COLORREF colour) = 0;
    virtual void delete_object(HGDIOBJ object) = 0;
    virtual void select_object(HDC hdc, HGDIOBJ object) = 0;
    virtual void move_to(int x, int y) = 0;
    virtual void line_to(int x, int y) = 0;
    virtual void fill_rect(const RECT& rect, HBRUSH brush) = 0;
    virtual void play_sound(LPCSTR sound, UINT flags) = 0;
};

class Gdi {
public:
    Gdi(int screenWidth, int screenHeight);

    Framebuffer& screen() { return screen_; }

    // A device context on `target` whose logical (0, 0) is the target's pixel `origin`, clipped
    // to the region that `fill(Region&)` leaves in the (empty) region it is given, in the target's
    // coordinates. None when all device contexts are taken.
    template <typename Fill>
    HDC open_dc(Framebuffer& target, POINT origin, Fill&& fill) {
        DeviceContext* d = take_dc(target, origin);
        if (!d) return nullptr;
        Region& clip = clips_[slot_of(*d)];
        clip.clear();
        fill(clip);
        d->clipParts = clip.rects().size();
        if (d->clipParts == 1) d->onlyClip = clip.rects().front();
        return handle_of(*d);
    }
    // True when the device context's drawing shows nowhere.
    bool draws_nothing(HDC hdc);
    bool release_dc(HDC hdc);
    // A surface goes away: device contexts still open on it draw nothing from now on.
    void surface_gone(const Framebuffer& surface);

    HPEN create_pen(COLORREF colour, bool nullPen = false);
    bool delete_object(HGDIOBJ object);
    HGDIOBJ select(HDC hdc, HGDIOBJ object);
    HGDIOBJ stock(int index) const;
    bool is_stock(HGDIOBJ object) const;
    // The pen that a device context holds when it is taken.
    HGDIOBJ default_pen() const { return stock(BLACK_PEN); }

    DWORD move_to(HDC hdc, int x, int y);
    bool line_to(HDC hdc, int x, int y);
    // `brush` may also be a system colour's number plus one, as on Windows.
    bool fill_rect(HDC hdc, const RECT& rect, HBRUSH brush);
    bool invert_rect(HDC hdc, const RECT& rect);
    // The runtime's own drawing (frames, the caret): no objects, no observer.
    void fill_colour(HDC hdc, const RECT& rect, COLORREF colour);
    void line_colour(HDC hdc, int x0, int y0, int x1, int y1, COLORREF colour);
    // Paints the colour where a coverage mask (width * height bytes, row after row) is not zero,
    // its top-left at (x, y), within `limit`.
    void fill_mask(HDC hdc, int x, int y, int width, int height, const uint8_t* coverage, const RECT& limit,
                   COLORREF colour);

    // A brush of the system colour (GetSysColorBrush), never deleted.
    HBRUSH system_brush(int index) const;

private:
    enum class Kind : uint8_t { Free, Pen, Brush };
    struct Object {
        Kind kind = Kind::Free;
        bool stock = false;
        bool hollow = false;  // a null pen or brush draws nothing
        COLORREF colour = 0;
        int selections = 0;   // device contexts that hold it
    };
    // A cache line each: the saver's drawing looks one up for every line. The clip region lives
    // in clips_; a region of one rectangle, the usual case, is copied here for the fast path.
    struct alignas(64) DeviceContext {
        bool inUse = false;
        uint32_t clipParts = 0;
        Framebuffer* target = nullptr;
        int originX = 0, originY = 0;
        PixelRect onlyClip;
        HGDIOBJ pen = nullptr;
        HGDIOBJ brush = nullptr;
        int x = 0, y = 0;
    };
    DeviceContext* take_dc(Framebuffer& target, POINT origin);
    size_t slot_of(const DeviceContext& d) const { return static_cast<size_t>(&d - dcs_.data()); }
    HDC handle_of(const DeviceContext& d) const;
    // Calls `draw(part)` for each rectangle of the clip region.
    template <typename Draw>
    void each_clip(const DeviceContext& d, Draw&& draw) const {
        if (d.clipParts == 1) {
            draw(d.onlyClip);
            return;
        }
        for (const PixelRect& part : clips_[slot_of(d)].rects()) draw(part);
    }

    // Reuses a deleted object's slot, so making pens for new fireworks allocates nothing.
    HGDIOBJ add_object(Kind kind, COLORREF colour, bool hollow, bool stock);
    Object* object(HGDIOBJ handle);
    DeviceContext* dc(HDC hdc);
    static uint32_t to_pixel(COLORREF colour);
    PixelRect on_target(const DeviceContext& d, const RECT& rect) const;
    // The colour a brush paints, or nothing for a hollow brush or a handle that is none.
    bool brush_colour(HBRUSH brush, COLORREF& colour);

    Framebuffer screen_;
    std::vector<Object> objects_;
    std::vector<size_t> freeObjects_;
    std::vector<DeviceContext> dcs_;
    std::vector<Region> clips_;  // one per device context; each keeps its storage between uses
    HGDIOBJ stock_[9] = {};
    std::vector<HGDIOBJ> systemBrushes_;
};

// The system colours of the runtime's look, as GetSysColor gives them (black for a number that is none).
COLORREF SystemColour(int index);

}  // namespace starlume
