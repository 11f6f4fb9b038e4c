// Device contexts, pens, brushes, fonts and the system colours. A device context draws on one surface
// (the screen's framebuffer, or a desktop window's own), its logical origin at a window's client
// area (GetDC) or its whole rectangle (GetWindowDC), clipped to a region: the part of the window
// that shows (paint.h says which). Drawing in a one-rectangle region, as the saver's full-screen
// window has while nothing lies above it, costs what drawing with a clip rectangle costs.
//
// A font object names a font of the font module (font.h); the font itself opens on first use,
// once for every object that asks for the same one. A device context starts with the black
// pen, the white brush, the system font, black text on a white background and OPAQUE mode.
#pragma once

#include <array>
#include <memory>
#include <span>
#include <vector>

#include "runtime/call_observer.h"
#include "runtime/gdi/font.h"
#include "runtime/gdi/framebuffer.h"
#include "runtime/gdi/raster.h"
#include "runtime/gdi/region.h"
#include "runtime/winapi_types.h"

namespace starlume {

class Gdi {
public:
    // The stock fonts are made at `scale` (font.h).
    Gdi(int screenWidth, int screenHeight, int scale);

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
        if (d->clipParts == 1) d->onlyClip = ScreenClip(target, clip.rects().front());
        return handle_of(*d);
    }
    // True when the device context's drawing shows nowhere.
    bool draws_nothing(HDC hdc);
    bool release_dc(HDC hdc);
    // A surface goes away: device contexts still open on it draw nothing from now on.
    void surface_gone(const Framebuffer& surface);

    HPEN create_pen(COLORREF colour, bool nullPen = false);
    HBRUSH create_brush(COLORREF colour);
    HFONT create_font(const FontRequest& request);
    // The font behind a font object, opened now if it was not; none for a handle that is no font
    // or a font that cannot be opened (no font installed).
    const Font* font_of(HGDIOBJ font);
    // The font selected into the device context.
    const Font* dc_font(HDC hdc);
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
    // The text attributes of a device context (SetTextColor, SetBkColor, SetBkMode); the setters
    // give the previous value, or CLR_INVALID (a mode: 0) for a handle that is none.
    COLORREF text_colour(HDC hdc);
    COLORREF set_text_colour(HDC hdc, COLORREF colour);
    COLORREF background_colour(HDC hdc);
    COLORREF set_background_colour(HDC hdc, COLORREF colour);
    int background_mode(HDC hdc);
    int set_background_mode(HDC hdc, int mode);

    // FrameRect: a one-pixel border just inside the rectangle in the brush's colour.
    bool frame_rect(HDC hdc, const RECT& rect, HBRUSH brush);
    // Rectangle: the outline in the current pen, the inside in the current brush.
    bool rectangle(HDC hdc, const RECT& rect);
    // The colour a brush paints, or false for a hollow brush or a handle that is none.
    bool brush_colour(HBRUSH brush, COLORREF& colour);

    // Replaces each pixel of `area` (logical coordinates) that shows with `pixel(x, y, old)`, x
    // and y counted from the area's top-left: the runtime's pixel-by-pixel drawing (icons, the
    // dotted focus frame).
    template <typename Pixel>
    void map_pixels(HDC hdc, const RECT& area, Pixel&& pixel) {
        DeviceContext* d = dc(hdc);
        if (!d) return;
        const PixelRect target = on_target(*d, area);
        each_clip(*d, [&](const PixelRect& part) {
            const PixelRect r = Intersection(Intersection(target, part), d->target->area());
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x)
                    d->target->set_pixel(x, y, pixel(x - target.left, y - target.top, d->target->pixel(x, y)));
        });
    }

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
    static constexpr size_t kDeviceContexts = 8;
    enum class Kind : uint8_t { Free, Pen, Brush, Font };
    struct Object {
        Kind kind = Kind::Free;
        bool stock = false;
        bool hollow = false;     // a null pen or brush draws nothing
        uint8_t selections = 0;  // device contexts that hold it, at most kDeviceContexts
        COLORREF colour = 0;
        uint32_t pixel = 0;      // the colour as the framebuffer holds it
        uint32_t font = 0;       // a font object's entry in fonts_
    };
    // A font as asked for, and once it was first used, what opening it gave: one entry for
    // each different request, kept for the program's life, so each font opens once.
    struct FontEntry {
        FontRequest request;
        bool tried = false;
        std::unique_ptr<Font> font;
    };
    // What lines use comes first: the saver's drawing looks one up for every line. The clip
    // region lives in clips_; a region of one rectangle, the usual case, is kept here too, cut to
    // the target, for the short-line path (all drawing cuts its clip to the target anyway). The
    // selected pen's pixel is made as it is selected, so that a line looks at no object.
    struct alignas(64) DeviceContext {
        bool inUse = false;
        bool penDraws = false;  // the selected pen is not a null pen
        uint32_t clipParts = 0;
        Framebuffer* target = nullptr;
        int originX = 0, originY = 0;
        ScreenClip onlyClip;
        HGDIOBJ pen = nullptr;
        uint32_t penPixel = 0;
        int x = 0, y = 0;
        // Fills and text, on the next cache line: lines never look at them.
        HGDIOBJ brush = nullptr;
        HGDIOBJ font = nullptr;
        COLORREF textColour = 0;
        COLORREF backgroundColour = 0;
        int backgroundMode = 0;
    };
    HGDIOBJ& slot_for(DeviceContext& d, Kind kind);
    static void keep_pen(DeviceContext& d, const Object& pen);
    DeviceContext* take_dc(Framebuffer& target, POINT origin);
    size_t slot_of(const DeviceContext& d) const { return static_cast<size_t>(&d - dcs_.data()); }
    HDC handle_of(const DeviceContext& d) const;
    // The clip region's rectangles (disjoint).
    std::span<const PixelRect> clip_parts(const DeviceContext& d) const {
        if (d.clipParts == 1) return {&d.onlyClip.rect(), 1};
        return clips_[slot_of(d)].rects();
    }
    // A line on the target in its coordinates, clipped to the region.
    void draw_line(const DeviceContext& d, int x0, int y0, int x1, int y1, uint32_t rgb);
    // Calls `draw(part)` for each rectangle of the clip region.
    template <typename Draw>
    void each_clip(const DeviceContext& d, Draw&& draw) const {
        for (const PixelRect& part : clip_parts(d)) draw(part);
    }

    // Reuses a deleted object's slot, so making pens for new fireworks allocates nothing.
    HGDIOBJ add_object(Kind kind, COLORREF colour, bool hollow, bool stock);
    Object* object(HGDIOBJ handle);
    // An object that a device context holds: always a live one, as delete_object refuses those,
    // so it needs none of object()'s checks.
    Object& held(HGDIOBJ handle);
    DeviceContext* dc(HDC hdc);
    static uint32_t to_pixel(COLORREF colour);
    PixelRect on_target(const DeviceContext& d, const RECT& rect) const;
    Framebuffer screen_;
    std::vector<Object> objects_;
    std::vector<size_t> freeObjects_;
    std::array<DeviceContext, kDeviceContexts> dcs_;
    std::vector<Region> clips_;  // one per device context; each keeps its storage between uses
    std::vector<FontEntry> fonts_;
    HGDIOBJ stock_[DEFAULT_GUI_FONT + 1] = {};
    std::vector<HGDIOBJ> systemBrushes_;
};

// The system colours of the runtime's look, as GetSysColor gives them (black for a number that is none).
COLORREF SystemColour(int index);

// DrawFocusRect at a scale: its edges `scale` pixels thick and its dots `scale` x `scale` blocks.
bool DrawFocusFrame(HDC hdc, const RECT& rect, int scale);

}  // namespace starlume
