/*
 * Implements pens, brushes and device contexts in software, drawing lines and filled rectangles
 * into a framebuffer that stands for the screen. Handles are table indices plus a base, so the Gdi
 * methods first turn a handle back into its entry and give up if it has none. Selection counts tie
 * the two tables together: an object held by a device context can't be deleted. The Win32-style
 * functions at the end forward to the current runtime's Gdi, and several tell an optional observer
 * about the call.
 */
#include "gdi.h"

#include <algorithm>

#include "raster.h"
#include "runtime.h"
#include "winapi.h"

namespace starlume {

namespace {

constexpr uintptr_t kObjectBase = 0x10000;
constexpr uintptr_t kDcBase = 0x20000;
constexpr size_t kDeviceContexts = 8;

}  // namespace

Gdi::Gdi(int screenWidth, int screenHeight) : screen_(screenWidth, screenHeight), dcs_(kDeviceContexts) {
    objects_.reserve(256);
    freeObjects_.reserve(256);
    // Stock indices that get no object here stay null in stock_, and stock() then returns null for
    // them.
    auto addStock = [&](int index, Kind kind, COLORREF colour, bool hollow) {
        stock_[index] = add_object(kind, colour, hollow, true);
    };
    addStock(WHITE_BRUSH, Kind::Brush, RGB(255, 255, 255), false);
    addStock(BLACK_BRUSH, Kind::Brush, RGB(0, 0, 0), false);
    addStock(NULL_BRUSH, Kind::Brush, 0, true);
    addStock(WHITE_PEN, Kind::Pen, RGB(255, 255, 255), false);
    addStock(BLACK_PEN, Kind::Pen, RGB(0, 0, 0), false);
    addStock(NULL_PEN, Kind::Pen, 0, true);
}

uint32_t Gdi::to_pixel(COLORREF c) {
    // COLORREF keeps red in the low byte, while the pixel wants it in bits 16 to 23: RGB(255, 128,
    // 0) is 0x000080FF and becomes 0x00FF8000.
    return (static_cast<uint32_t>(GetRValue(c)) << 16) | (static_cast<uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
}

HGDIOBJ Gdi::add_object(Kind kind, COLORREF colour, bool hollow, bool stock) {
    Object o;
    o.kind = kind;
    o.colour = colour & 0x00FFFFFF;
    o.hollow = hollow;
    o.stock = stock;
    size_t index;
    // The slot freed last is reused first, so a deleted object's handle value can come back for a
    // new object.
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

Gdi::Object* Gdi::object(HGDIOBJ handle) {
    auto value = reinterpret_cast<uintptr_t>(handle);
    if (value < kObjectBase || value >= kObjectBase + objects_.size()) return nullptr;
    Object& o = objects_[value - kObjectBase];
    return o.kind == Kind::Free ? nullptr : &o;
}

Gdi::DeviceContext* Gdi::dc(HDC hdc) {
    auto value = reinterpret_cast<uintptr_t>(hdc);
    if (value < kDcBase || value >= kDcBase + dcs_.size()) return nullptr;
    DeviceContext& d = dcs_[value - kDcBase];
    return d.inUse ? &d : nullptr;
}

HGDIOBJ Gdi::stock(int index) const {
    return index >= 0 && index < static_cast<int>(std::size(stock_)) ? stock_[index] : nullptr;
}

bool Gdi::is_stock(HGDIOBJ handle) const {
    // Unfilled stock_ entries are null, so without the last test a null handle would count as
    // stock.
    return std::find(std::begin(stock_), std::end(stock_), handle) != std::end(stock_) && handle;
}

HDC Gdi::get_dc(HWND hwnd, const RECT& windowRect) {
    for (size_t i = 0; i < dcs_.size(); ++i) {
        DeviceContext& d = dcs_[i];
        if (d.inUse) continue;
        // Clears the position and selections that the slot's previous user left.
        d = DeviceContext{};
        d.inUse = true;
        d.hwnd = hwnd;
        d.originX = windowRect.left;
        d.originY = windowRect.top;
        // Only the clip is cut to the screen; the origin is not. For a window whose left is -10,
        // the clip starts at 0 and logical x = 10 lands on pixel 0.
        d.clip = Intersection(PixelRect{windowRect.left, windowRect.top, windowRect.right, windowRect.bottom},
                              screen_.area());
        d.pen = stock(BLACK_PEN);
        d.brush = stock(WHITE_BRUSH);
        // No null check is needed: the constructor made both stock objects, and delete_object
        // never frees one.
        object(d.pen)->selections++;
        object(d.brush)->selections++;
        return reinterpret_cast<HDC>(kDcBase + i);
    }
    return nullptr;
}

bool Gdi::release_dc(HDC hdc) {
    DeviceContext* d = dc(hdc);
    if (!d) return false;
    // Gives up the selections, so that a pen still selected at release can be deleted afterwards.
    if (Object* o = object(d->pen)) o->selections--;
    if (Object* o = object(d->brush)) o->selections--;
    d->inUse = false;
    return true;
}

HPEN Gdi::create_pen(COLORREF colour, bool nullPen) {
    return static_cast<HPEN>(add_object(Kind::Pen, colour, nullPen, false));
}

bool Gdi::delete_object(HGDIOBJ handle) {
    Object* o = object(handle);
    if (!o) return false;
    if (o->stock) return true;         // stock objects are never deleted
    if (o->selections > 0) return false;  // still selected into a device context
    // From here object() returns null for this handle, so a second delete fails instead of listing
    // the slot twice.
    o->kind = Kind::Free;
    freeObjects_.push_back(static_cast<size_t>(reinterpret_cast<uintptr_t>(handle) - kObjectBase));
    return true;
}

HGDIOBJ Gdi::select(HDC hdc, HGDIOBJ handle) {
    DeviceContext* d = dc(hdc);
    Object* o = object(handle);
    if (!d || !o) return nullptr;
    HGDIOBJ& slot = o->kind == Kind::Pen ? d->pen : d->brush;
    HGDIOBJ previous = slot;
    // Reselecting the object already held takes its count down and up again, leaving it unchanged.
    if (Object* old = object(previous)) old->selections--;
    slot = handle;
    o->selections++;
    return previous;
}

DWORD Gdi::move_to(HDC hdc, int x, int y) {
    DeviceContext* d = dc(hdc);
    if (!d) return 0;
    // Each coordinate keeps only its low 16 bits: (5, 3) packs to 0x00030005.
    DWORD previous = static_cast<DWORD>(MAKELONG(d->x, d->y));
    d->x = x;
    d->y = y;
    return previous;
}

bool Gdi::line_to(HDC hdc, int x, int y) {
    DeviceContext* d = dc(hdc);
    if (!d) return false;
    Object* pen = object(d->pen);
    if (pen && !pen->hollow && !d->clip.empty())
        DrawLine(screen_, d->clip, d->originX + d->x, d->originY + d->y, d->originX + x, d->originY + y,
                 to_pixel(pen->colour));
    // The position advances even when a hollow pen or an empty clip drew nothing, so the next line
    // starts in the right place.
    d->x = x;
    d->y = y;
    return true;
}

bool Gdi::fill_rect(HDC hdc, const RECT& rect, HBRUSH brush) {
    DeviceContext* d = dc(hdc);
    Object* o = object(brush);
    // The brush comes from the argument, not from the device context's selection, and a pen handle
    // is refused.
    if (!d || !o || o->kind != Kind::Brush) return false;
    if (!o->hollow && !d->clip.empty()) {
        PixelRect r{d->originX + rect.left, d->originY + rect.top, d->originX + rect.right, d->originY + rect.bottom};
        FillRectangle(screen_, d->clip, r, to_pixel(o->colour));
    }
    return true;
}

}  // namespace starlume

using starlume::Runtime;

namespace {
starlume::Gdi& TheGdi() { return Runtime::current().gdi(); }
starlume::CallObserver* Observer() { return Runtime::current().observer(); }
}  // namespace

HDC GetDC(HWND hwnd) {
    Runtime& rt = Runtime::current();
    RECT screen{0, 0, rt.backend().screen_width(), rt.backend().screen_height()};
    starlume::Window* w = hwnd ? rt.windows().find(hwnd) : nullptr;
    // A null window means the whole screen, but a handle that matches no window fails.
    if (hwnd && !w) return nullptr;
    return rt.gdi().get_dc(hwnd, w ? w->rect : screen);
}

int ReleaseDC(HWND, HDC hdc) { return TheGdi().release_dc(hdc); }

HPEN CreatePen(int style, int, COLORREF colour) {
    HPEN pen = TheGdi().create_pen(colour, style == PS_NULL);
    // Told after creation, because the observer receives the new handle; the other calls report
    // before acting, so it also hears of ones that then fail.
    if (auto* o = Observer()) o->create_pen(pen, colour);
    return pen;
}

BOOL DeleteObject(HGDIOBJ object) {
    if (auto* o = Observer()) o->delete_object(object);
    return TheGdi().delete_object(object);
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
    if (auto* o = Observer()) o->select_object(hdc, object);
    return TheGdi().select(hdc, object);
}

HGDIOBJ GetStockObject(int index) { return TheGdi().stock(index); }

DWORD MoveTo(HDC hdc, int x, int y) {
    if (auto* o = Observer()) o->move_to(x, y);
    return TheGdi().move_to(hdc, x, y);
}

BOOL LineTo(HDC hdc, int x, int y) {
    if (auto* o = Observer()) o->line_to(x, y);
    return TheGdi().line_to(hdc, x, y);
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    // Must come before the observer call, which already dereferences the rectangle.
    if (!rect) return FALSE;
    if (auto* o = Observer()) o->fill_rect(*rect, brush);
    return TheGdi().fill_rect(hdc, *rect, brush);
}
