/*
 * Keeps pens, brushes, fonts and device contexts in tables behind numeric handles, and draws with
 * them into framebuffers; the Windows calls at the end reach it through the current runtime. A
 * caller takes a context, selects objects into it, draws and releases it. Drawing looks the
 * context up, adds its origin to the coordinates, and writes within its clip in a colour already
 * converted to a pixel. Selection counts tie the tables together: an object can't be freed while a
 * context holds it.
 */
#include "gdi.h"

#include <algorithm>
#include <utility>

#include "runtime/gdi/raster.h"
#include "runtime/runtime.h"
#include "runtime/winapi.h"

namespace starlume {

namespace {

// Both kinds of handle are a base plus a slot number: object 5 is 0x10005, device context 2 is
// 0x20002. The small values below the bases stay free, so null fails the range checks and brush
// values 1 to 21 can mean system colours (see brush_colour).
constexpr uintptr_t kObjectBase = 0x10000;
constexpr uintptr_t kDcBase = 0x20000;
constexpr COLORREF kInvalidColour = CLR_INVALID;

// The runtime's early-1990s look.
constexpr COLORREF kSystemColours[] = {
    RGB(192, 192, 192),  // COLOR_SCROLLBAR
    RGB(0, 128, 128),    // COLOR_BACKGROUND
    RGB(0, 0, 128),      // COLOR_ACTIVECAPTION
    RGB(192, 192, 192),  // COLOR_INACTIVECAPTION: greyed
    RGB(255, 255, 255),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(0, 0, 0),        // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
    RGB(192, 192, 192),  // COLOR_ACTIVEBORDER
    RGB(192, 192, 192),  // COLOR_INACTIVEBORDER
    RGB(255, 255, 255),  // COLOR_APPWORKSPACE
    RGB(0, 0, 128),      // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(192, 192, 192),  // COLOR_BTNFACE
    RGB(128, 128, 128),  // COLOR_BTNSHADOW
    RGB(128, 128, 128),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(128, 128, 128),  // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
};
constexpr int kSystemColourCount = static_cast<int>(std::size(kSystemColours));

}  // namespace

// An index outside the table gives 0, which is also black, so the result alone doesn't tell a bad
// index from a black system colour.
COLORREF SystemColour(int index) { return index >= 0 && index < kSystemColourCount ? kSystemColours[index] : 0; }

// The brushes for the system colours are added in the table's order, because system_brush uses a
// colour's index directly as its place in systemBrushes_. No font is opened here: create_font
// records the request and font_of opens it at first use.
Gdi::Gdi(int screenWidth, int screenHeight, int scale)
    : screen_(screenWidth, screenHeight), clips_(kDeviceContexts) {
    objects_.reserve(256);
    freeObjects_.reserve(256);
    auto addStock = [&](int index, Kind kind, COLORREF colour, bool hollow) {
        stock_[index] = add_object(kind, colour, hollow, true);
    };
    addStock(WHITE_BRUSH, Kind::Brush, RGB(255, 255, 255), false);
    addStock(BLACK_BRUSH, Kind::Brush, RGB(0, 0, 0), false);
    addStock(NULL_BRUSH, Kind::Brush, 0, true);
    addStock(WHITE_PEN, Kind::Pen, RGB(255, 255, 255), false);
    addStock(BLACK_PEN, Kind::Pen, RGB(0, 0, 0), false);
    addStock(NULL_PEN, Kind::Pen, 0, true);
    addStock(LTGRAY_BRUSH, Kind::Brush, RGB(192, 192, 192), false);
    addStock(GRAY_BRUSH, Kind::Brush, RGB(128, 128, 128), false);
    addStock(DKGRAY_BRUSH, Kind::Brush, RGB(64, 64, 64), false);
    auto addFont = [&](int index, FontRequest request) {
        // create_font makes an ordinary object, so the stock mark is set afterwards; without it
        // delete_object could free this shared font once no context had it selected.
        stock_[index] = create_font(request);
        object(stock_[index])->stock = true;
    };
    addFont(SYSTEM_FONT, SystemFontRequest(scale));
    addFont(ANSI_VAR_FONT, FontRequest{"MS Sans Serif", 8, kFontWeightNormal, scale});
    addFont(DEFAULT_GUI_FONT, FontRequest{"MS Shell Dlg", 8, kFontWeightNormal, scale});
    for (COLORREF colour : kSystemColours) systemBrushes_.push_back(add_object(Kind::Brush, colour, false, true));
}

// A COLORREF has red in its lowest byte and a framebuffer pixel has blue there, so the two change
// places: RGB(0, 0, 128) is 0x00800000 as a COLORREF and 0x00000080 as a pixel.
uint32_t Gdi::to_pixel(COLORREF c) {
    return (static_cast<uint32_t>(GetRValue(c)) << 16) | (static_cast<uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
}

// Reuses the slot freed last before it grows the table, so a handle value can come back later for
// a different object. Growing can move the entries: take pointers from object() after this call,
// as create_font does, not before it.
HGDIOBJ Gdi::add_object(Kind kind, COLORREF colour, bool hollow, bool stock) {
    Object o;
    o.kind = kind;
    o.colour = colour & 0x00FFFFFF;
    o.pixel = to_pixel(o.colour);
    o.hollow = hollow;
    o.stock = stock;
    size_t index;
    if (!freeObjects_.empty()) {
        index = freeObjects_.back();
        freeObjects_.pop_back();
        objects_[index] = o;
    } else {
        index = objects_.size();
        objects_.push_back(o);
    }
    return reinterpret_cast<HGDIOBJ>(kObjectBase + index);
}

// The subtraction is unsigned: a handle below the base, null included, wraps to a huge slot and
// fails the same test as one past the end. A freed slot gives null too, until add_object fills it
// again.
Gdi::Object* Gdi::object(HGDIOBJ handle) {
    const uintptr_t slot = reinterpret_cast<uintptr_t>(handle) - kObjectBase;
    if (slot >= objects_.size()) return nullptr;
    Object& o = objects_[slot];
    return o.kind == Kind::Free ? nullptr : &o;
}

// Makes no checks: it is for the handles a device context holds, whose selection count keeps their
// slots from being freed. A handle that comes from a caller goes through object() instead.
Gdi::Object& Gdi::held(HGDIOBJ handle) { return objects_[reinterpret_cast<uintptr_t>(handle) - kObjectBase]; }

// Null for a value outside the slots and for a slot not in use, so a released handle fails here
// until take_dc hands its slot out again.
Gdi::DeviceContext* Gdi::dc(HDC hdc) {
    const uintptr_t slot = reinterpret_cast<uintptr_t>(hdc) - kDcBase;
    if (slot >= kDeviceContexts) return nullptr;
    DeviceContext& d = dcs_[slot];
    return d.inUse ? &d : nullptr;
}

HGDIOBJ Gdi::stock(int index) const {
    return index >= 0 && index < static_cast<int>(std::size(stock_)) ? stock_[index] : nullptr;
}

bool Gdi::is_stock(HGDIOBJ handle) const {
    if (!handle) return false;
    return std::find(std::begin(stock_), std::end(stock_), handle) != std::end(stock_) ||
           std::find(systemBrushes_.begin(), systemBrushes_.end(), handle) != systemBrushes_.end();
}

HBRUSH Gdi::system_brush(int index) const {
    return index >= 0 && index < kSystemColourCount ? static_cast<HBRUSH>(systemBrushes_[static_cast<size_t>(index)])
                                                    : nullptr;
}

// Takes the first slot not in use, or returns null when there is none. `origin` is where the
// context's (0, 0) lies on the target.
Gdi::DeviceContext* Gdi::take_dc(Framebuffer& target, POINT origin) {
    for (DeviceContext& d : dcs_) {
        if (d.inUse) continue;
        d.inUse = true;
        d.clipParts = 0;
        d.target = &target;
        d.originX = origin.x;
        d.originY = origin.y;
        d.x = d.y = 0;
        d.pen = stock(BLACK_PEN);
        d.brush = stock(WHITE_BRUSH);
        d.font = stock(SYSTEM_FONT);
        // The defaults are counted like any other selection, so select and release_dc can take one
        // off without asking how the object got there.
        for (HGDIOBJ each : {d.pen, d.brush, d.font}) held(each).selections++;
        keep_pen(d, held(d.pen));
        d.textColour = RGB(0, 0, 0);
        d.backgroundColour = RGB(255, 255, 255);
        d.backgroundMode = OPAQUE;
        return &d;
    }
    return nullptr;
}

HDC Gdi::handle_of(const DeviceContext& d) const { return reinterpret_cast<HDC>(kDcBase + slot_of(d)); }

bool Gdi::draws_nothing(HDC hdc) {
    DeviceContext* d = dc(hdc);
    return !d || d->clipParts == 0;
}

// Contexts on the surface stay in use, so their owner can still release them. They are pointed at
// the screen so that no target dangles, and their clip is emptied so that further drawing doesn't
// show up there.
void Gdi::surface_gone(const Framebuffer& surface) {
    for (size_t i = 0; i < dcs_.size(); ++i) {
        if (!dcs_[i].inUse || dcs_[i].target != &surface) continue;
        dcs_[i].target = &screen_;
        dcs_[i].clipParts = 0;
        clips_[i].clear();
    }
}

bool Gdi::release_dc(HDC hdc) {
    DeviceContext* d = dc(hdc);
    if (!d) return false;
    // Once these counts are given back, the objects can be deleted if no other context holds them.
    // A second release finds no context in use and returns above, so nothing is counted down
    // twice.
    for (HGDIOBJ each : {d->pen, d->brush, d->font}) held(each).selections--;
    d->inUse = false;
    return true;
}

HPEN Gdi::create_pen(COLORREF colour, bool nullPen) {
    return static_cast<HPEN>(add_object(Kind::Pen, colour, nullPen, false));
}

HBRUSH Gdi::create_brush(COLORREF colour) { return static_cast<HBRUSH>(add_object(Kind::Brush, colour, false, false)); }

// Equal requests share one entry in fonts_, and so one opened font, though each call returns a
// handle of its own. Deleting a handle leaves the entry, so asking for the same font later doesn't
// open it again. The object stores the entry's index, which stays right when fonts_ grows.
HFONT Gdi::create_font(const FontRequest& request) {
    auto same = [&](const FontEntry& e) {
        return e.request.face == request.face && e.request.points == request.points &&
               e.request.weight == request.weight && e.request.scale == request.scale;
    };
    auto found = std::find_if(fonts_.begin(), fonts_.end(), same);
    const auto entry = static_cast<size_t>(found - fonts_.begin());
    if (found == fonts_.end()) fonts_.push_back(FontEntry{request, false, nullptr});
    HGDIOBJ handle = add_object(Kind::Font, 0, false, false);
    object(handle)->font = static_cast<uint32_t>(entry);
    return static_cast<HFONT>(handle);
}

const Font* Gdi::font_of(HGDIOBJ handle) {
    Object* o = object(handle);
    if (!o || o->kind != Kind::Font) return nullptr;
    FontEntry& entry = fonts_[o->font];
    // The mark is set whether or not opening succeeds: a request that failed keeps its null font
    // and isn't tried again for each text.
    if (!entry.tried) {
        entry.tried = true;
        entry.font = Font::open(entry.request);
    }
    return entry.font.get();
}

const Font* Gdi::dc_font(HDC hdc) {
    DeviceContext* d = dc(hdc);
    return d ? font_of(d->font) : nullptr;
}

COLORREF Gdi::text_colour(HDC hdc) {
    DeviceContext* d = dc(hdc);
    return d ? d->textColour : kInvalidColour;
}

COLORREF Gdi::set_text_colour(HDC hdc, COLORREF colour) {
    DeviceContext* d = dc(hdc);
    if (!d) return kInvalidColour;
    // Dropping the top byte means a stored colour can't equal kInvalidColour, so that result
    // stands for a bad device context alone.
    return std::exchange(d->textColour, colour & 0x00FFFFFF);
}

COLORREF Gdi::background_colour(HDC hdc) {
    DeviceContext* d = dc(hdc);
    return d ? d->backgroundColour : kInvalidColour;
}

COLORREF Gdi::set_background_colour(HDC hdc, COLORREF colour) {
    DeviceContext* d = dc(hdc);
    if (!d) return kInvalidColour;
    return std::exchange(d->backgroundColour, colour & 0x00FFFFFF);
}

int Gdi::background_mode(HDC hdc) {
    DeviceContext* d = dc(hdc);
    return d ? d->backgroundMode : 0;
}

int Gdi::set_background_mode(HDC hdc, int mode) {
    DeviceContext* d = dc(hdc);
    // Zero means failure and leaves the mode as it was; both valid modes are non-zero.
    if (!d || (mode != OPAQUE && mode != TRANSPARENT)) return 0;
    return std::exchange(d->backgroundMode, mode);
}

bool Gdi::frame_rect(HDC hdc, const RECT& r, HBRUSH brush) {
    COLORREF colour;
    if (!dc(hdc) || !brush_colour(brush, colour)) return false;
    if (IsRectEmpty(&r)) return true;
    // The edge is one pixel thick, inside the rectangle. The left and right strips leave out the
    // rows the top and bottom ones cover: a rectangle 10 wide and 6 high takes 10 + 10 + 4 + 4 =
    // 28 pixels.
    fill_colour(hdc, RECT{r.left, r.top, r.right, r.top + 1}, colour);
    fill_colour(hdc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, colour);
    fill_colour(hdc, RECT{r.left, r.top + 1, r.left + 1, r.bottom - 1}, colour);
    fill_colour(hdc, RECT{r.right - 1, r.top + 1, r.right, r.bottom - 1}, colour);
    return true;
}

bool Gdi::rectangle(HDC hdc, const RECT& r) {
    DeviceContext* d = dc(hdc);
    if (!d) return false;
    COLORREF colour;
    Object* pen = object(d->pen);
    const bool outlined = pen && !pen->hollow;
    RECT inside = r;
    // Under an outline the fill keeps one pixel in from each side, so the edge isn't painted
    // twice. With a hollow pen it covers the whole rectangle.
    if (outlined) InflateRect(&inside, -1, -1);
    if (brush_colour(static_cast<HBRUSH>(d->brush), colour)) fill_colour(hdc, inside, colour);
    if (outlined && !IsRectEmpty(&r)) {
        const COLORREF line = pen->colour;
        fill_colour(hdc, RECT{r.left, r.top, r.right, r.top + 1}, line);
        fill_colour(hdc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, line);
        fill_colour(hdc, RECT{r.left, r.top + 1, r.left + 1, r.bottom - 1}, line);
        fill_colour(hdc, RECT{r.right - 1, r.top + 1, r.right, r.bottom - 1}, line);
    }
    return true;
}

bool Gdi::delete_object(HGDIOBJ handle) {
    Object* o = object(handle);
    if (!o) return false;
    if (o->stock) return true;         // stock objects are never deleted
    if (o->selections > 0) return false;  // still selected into a device context
    // The entry stays in the table, marked free, so the other handles keep their slot numbers.
    o->kind = Kind::Free;
    freeObjects_.push_back(static_cast<size_t>(reinterpret_cast<uintptr_t>(handle) - kObjectBase));
    return true;
}

// Inline: only SelectObject calls it.
inline HGDIOBJ Gdi::select(HDC hdc, HGDIOBJ handle) {
    DeviceContext* d = dc(hdc);
    Object* o = object(handle);
    if (!d || !o) return nullptr;
    // The object's kind picks which of the context's three handles is replaced. Selecting what is
    // already selected takes one off its count and puts it back, and returns the same handle.
    HGDIOBJ previous = std::exchange(slot_for(*d, o->kind), handle);
    held(previous).selections--;
    o->selections++;
    if (o->kind == Kind::Pen) keep_pen(*d, *o);
    return previous;
}

// Copies into the context what line_to needs of the pen, so a line costs no object lookup. It has
// to run at each change of d.pen, as in take_dc and select; otherwise lines would go on in the
// previous pen's colour.
void Gdi::keep_pen(DeviceContext& d, const Object& pen) {
    d.penDraws = !pen.hollow;
    d.penPixel = pen.pixel;
}

HGDIOBJ& Gdi::slot_for(DeviceContext& d, Kind kind) {
    switch (kind) {
    case Kind::Pen: return d.pen;
    case Kind::Font: return d.font;
    // Stands for brushes: select gets its object from object(), which gives null for a freed one.
    default: return d.brush;
    }
}

DWORD Gdi::move_to(HDC hdc, int x, int y) {
    DeviceContext* d = dc(hdc);
    if (!d) return 0;
    // The result has room for the low 16 bits of each coordinate, x in the low half: (3, 5) comes
    // back as 0x00050003. The context keeps the full values.
    DWORD previous = static_cast<DWORD>(MAKELONG(d->x, d->y));
    d->x = x;
    d->y = y;
    return previous;
}

// Inlined: LineTo draws the saver's lines through it.
[[gnu::always_inline]] inline void Gdi::draw_line(const DeviceContext& d, int x0, int y0, int x1, int y1, uint32_t rgb) {
    // A clip of one part is at hand in the context itself, which spares the lookup in clips_. The
    // part count, that rectangle and the slot's list therefore have to be kept in step.
    if (d.clipParts == 1) return DrawLine(*d.target, d.onlyClip, x0, y0, x1, y1, rgb);
    DrawLine(*d.target, clips_[slot_of(d)].rects(), x0, y0, x1, y1, rgb);
}

// Inline: only LineTo calls it.
inline bool Gdi::line_to(HDC hdc, int x, int y) {
    DeviceContext* d = dc(hdc);
    if (!d) return false;
    // The start is taken before the position moves. The move happens even when a null pen draws
    // nothing, since the next line starts from there.
    const int x0 = d->originX + d->x, y0 = d->originY + d->y;
    d->x = x;
    d->y = y;
    if (d->penDraws) draw_line(*d, x0, y0, d->originX + x, d->originY + y, d->penPixel);
    return true;
}

PixelRect Gdi::on_target(const DeviceContext& d, const RECT& rect) const {
    return PixelRect{d.originX + rect.left, d.originY + rect.top, d.originX + rect.right, d.originY + rect.bottom};
}

// True, with the colour, for a brush that paints; false for a hollow brush and for a handle that
// is no brush. As Windows allows, a small value is a system colour's index plus one: 16 means
// index 15, the button face, RGB(192, 192, 192).
bool Gdi::brush_colour(HBRUSH brush, COLORREF& colour) {
    const auto value = reinterpret_cast<uintptr_t>(brush);
    if (value >= 1 && value <= static_cast<uintptr_t>(kSystemColourCount)) {
        colour = SystemColour(static_cast<int>(value) - 1);
        return true;
    }
    Object* o = object(brush);
    if (!o || o->kind != Kind::Brush || o->hollow) return false;
    colour = o->colour;
    return true;
}

bool Gdi::fill_rect(HDC hdc, const RECT& rect, HBRUSH brush) {
    DeviceContext* d = dc(hdc);
    if (!d) return false;
    COLORREF colour;
    if (brush_colour(brush, colour)) {
        fill_colour(hdc, rect, colour);
        return true;
    }
    // brush_colour fails alike for a hollow brush and for no brush at all, so a second look at the
    // object tells them apart.
    Object* o = object(brush);
    return o && o->kind == Kind::Brush;  // a hollow brush paints nothing, successfully
}

void Gdi::fill_colour(HDC hdc, const RECT& rect, COLORREF colour) {
    DeviceContext* d = dc(hdc);
    if (!d) return;
    const PixelRect area = on_target(*d, rect);
    const uint32_t rgb = to_pixel(colour);
    each_clip(*d, [&](const PixelRect& part) { FillRectangle(*d->target, part, area, rgb); });
}

// Takes both ends and the colour from the caller, and leaves the context's pen and current
// position alone, unlike line_to.
void Gdi::line_colour(HDC hdc, int x0, int y0, int x1, int y1, COLORREF colour) {
    DeviceContext* d = dc(hdc);
    if (!d) return;
    const uint32_t rgb = to_pixel(colour);
    draw_line(*d, d->originX + x0, d->originY + y0, d->originX + x1, d->originY + y1, rgb);
}

// Paints where the mask is non-zero and leaves the other pixels as they were. The mask's top-left
// goes to (x, y) in the context's coordinates. `limit` trims what is painted but not how the mask
// is read: `width` stays the length of its rows.
void Gdi::fill_mask(HDC hdc, int x, int y, int width, int height, const uint8_t* coverage, const RECT& limit,
                    COLORREF colour) {
    DeviceContext* d = dc(hdc);
    if (!d) return;
    const uint32_t rgb = to_pixel(colour);
    const PixelRect mask = Intersection(on_target(*d, RECT{x, y, x + width, y + height}), on_target(*d, limit));
    each_clip(*d, [&](const PixelRect& part) {
        // The area lies within the mask's rectangle, which keeps the index below inside
        // `coverage`. With originX 10, x 5 and width 8 the mask spans target columns 15 to 22, and
        // column 17 reads mask column 2.
        const PixelRect area = Intersection(Intersection(mask, part), d->target->area());
        for (int ty = area.top; ty < area.bottom; ++ty)
            for (int tx = area.left; tx < area.right; ++tx)
                if (coverage[static_cast<size_t>(ty - d->originY - y) * width + (tx - d->originX - x)])
                    d->target->set_pixel(tx, ty, rgb);
    });
}

bool Gdi::invert_rect(HDC hdc, const RECT& rect) {
    DeviceContext* d = dc(hdc);
    if (!d) return false;
    const PixelRect area = on_target(*d, rect);
    // Inverting relies on the clip's parts not overlapping: a pixel in two of them would be
    // inverted twice and look untouched.
    each_clip(*d, [&](const PixelRect& part) { d->target->invert(Intersection(area, part)); });
    return true;
}

}  // namespace starlume

using starlume::Runtime;

namespace {
starlume::Gdi& TheGdi() { return Runtime::current().gdi(); }
starlume::CallObserver* Observer() { return Runtime::current().observer(); }

// SelectObject, MoveTo and LineTo with an observer: in functions of their own, so that without one
// those keep no registers for the observer's call.
[[gnu::noinline]] HGDIOBJ ObservedSelectObject(Runtime& runtime, starlume::CallObserver& o, HDC hdc, HGDIOBJ object) {
    // The observer hears of the call before it is carried out, and so also of one that then fails.
    o.select_object(hdc, object);
    return runtime.gdi().select(hdc, object);
}

[[gnu::noinline]] DWORD ObservedMoveTo(Runtime& runtime, starlume::CallObserver& o, HDC hdc, int x, int y) {
    o.move_to(x, y);
    return runtime.gdi().move_to(hdc, x, y);
}

[[gnu::noinline]] BOOL ObservedLineTo(Runtime& runtime, starlume::CallObserver& o, HDC hdc, int x, int y) {
    o.line_to(x, y);
    return runtime.gdi().line_to(hdc, x, y);
}
}  // namespace

HPEN CreatePen(int style, int, COLORREF colour) {
    // The width is ignored, and PS_NULL is the one style told apart. The observer is told after
    // the call here because it is given the new handle.
    HPEN pen = TheGdi().create_pen(colour, style == PS_NULL);
    if (auto* o = Observer()) o->create_pen(pen, colour);
    return pen;
}

BOOL DeleteObject(HGDIOBJ object) {
    // Told first, while the handle still names the object.
    if (auto* o = Observer()) o->delete_object(object);
    return TheGdi().delete_object(object);
}

// The saver's drawing makes these three calls a thousand times a frame: each looks the runtime up
// once, and without an observer costs one test for it.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
    Runtime& runtime = Runtime::current();
    if (auto* o = runtime.observer()) [[unlikely]] return ObservedSelectObject(runtime, *o, hdc, object);
    return runtime.gdi().select(hdc, object);
}

HGDIOBJ GetStockObject(int index) { return TheGdi().stock(index); }

DWORD MoveTo(HDC hdc, int x, int y) {
    Runtime& runtime = Runtime::current();
    if (auto* o = runtime.observer()) [[unlikely]] return ObservedMoveTo(runtime, *o, hdc, x, y);
    return runtime.gdi().move_to(hdc, x, y);
}

BOOL LineTo(HDC hdc, int x, int y) {
    Runtime& runtime = Runtime::current();
    if (auto* o = runtime.observer()) [[unlikely]] return ObservedLineTo(runtime, *o, hdc, x, y);
    return runtime.gdi().line_to(hdc, x, y);
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    if (!rect) return FALSE;
    if (auto* o = Observer()) o->fill_rect(*rect, brush);
    return TheGdi().fill_rect(hdc, *rect, brush);
}

BOOL InvertRect(HDC hdc, const RECT* rect) { return rect && TheGdi().invert_rect(hdc, *rect); }

DWORD GetSysColor(int index) { return starlume::SystemColour(index); }

HBRUSH GetSysColorBrush(int index) { return TheGdi().system_brush(index); }

HBRUSH CreateSolidBrush(COLORREF colour) { return TheGdi().create_brush(colour); }

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) { return rect && TheGdi().frame_rect(hdc, *rect, brush); }

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    return TheGdi().rectangle(hdc, RECT{left, top, right, bottom});
}

// Every other pixel of the rectangle's edge, counted round from its top-left, inverted: drawing
// it twice takes it away.
BOOL DrawFocusRect(HDC hdc, const RECT* rect) { return rect && starlume::DrawFocusFrame(hdc, *rect, 1); }

// Inverts a dotted frame in blocks of s by s pixels, `s` thick, starting with the top-left block;
// the same call again restores the picture. The left and right strips stop short of the top and
// bottom ones, because a pixel visited twice would be inverted back.
bool starlume::DrawFocusFrame(HDC hdc, const RECT& r, int s) {
    if (IsRectEmpty(&r)) return false;
    const RECT sides[] = {{r.left, r.top, r.right, r.top + s},
                          {r.left, r.bottom - s, r.right, r.bottom},
                          {r.left, r.top + s, r.left + s, r.bottom - s},
                          {r.right - s, r.top + s, r.right, r.bottom - s}};
    // In a rectangle no higher than `s` the top and bottom strips overlap and would cancel each
    // other, so the loop skips the bottom one; likewise the right one when it is no wider than
    // `s`.
    const bool oneRow = r.bottom - r.top <= s, oneColumn = r.right - r.left <= s;
    for (const RECT& side : sides) {
        // A rectangle one pixel high or wide has one bottom-or-top and one left-or-right edge.
        if (IsRectEmpty(&side) || (oneRow && &side == &sides[1]) || (oneColumn && &side == &sides[3])) continue;
        // These shift a strip's own coordinates to the frame's, so that the dots run on in step
        // round the corners.
        const int dx = side.left - r.left, dy = side.top - r.top;
        TheGdi().map_pixels(hdc, side, [&](int x, int y, uint32_t old) {
            // At s = 2, columns 0 and 1 of the top strip are block 0 and inverted, columns 2 and 3
            // are block 1 and kept. The left strip has dy = 2, so it starts at block 1, kept, and
            // its next block is inverted.
            return ((x + dx) / s + (y + dy) / s) % 2 == 0 ? old ^ 0x00FFFFFF : old;
        });
    }
    return true;
}
