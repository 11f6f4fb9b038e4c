// Device contexts, pens and brushes over the screen's framebuffer. A window's device context
// draws in window coordinates, clipped to the window's rectangle on the screen.
#pragma once

#include <vector>

#include "framebuffer.h"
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

    HDC get_dc(HWND hwnd, const RECT& windowRect);
    bool release_dc(HDC hdc);

    HPEN create_pen(COLORREF colour, bool nullPen = false);
    bool delete_object(HGDIOBJ object);
    HGDIOBJ select(HDC hdc, HGDIOBJ object);
    HGDIOBJ stock(int index) const;
    bool is_stock(HGDIOBJ object) const;
    // The pen that a device context holds when it is taken.
    HGDIOBJ default_pen() const { return stock(BLACK_PEN); }

    DWORD move_to(HDC hdc, int x, int y);
    bool line_to(HDC hdc, int x, int y);
    bool fill_rect(HDC hdc, const RECT& rect, HBRUSH brush);

private:
    enum class Kind : uint8_t { Free, Pen, Brush };
    struct Object {
        Kind kind = Kind::Free;
        bool stock = false;
        bool hollow = false;  // a null pen or brush draws nothing
        COLORREF colour = 0;
        int selections = 0;   // device contexts that hold it
    };
    struct DeviceContext {
        bool inUse = false;
        HWND hwnd = nullptr;
        int originX = 0, originY = 0;
        PixelRect clip;
        HGDIOBJ pen = nullptr;
        HGDIOBJ brush = nullptr;
        int x = 0, y = 0;
    };

    // Reuses a deleted object's slot, so making pens for new fireworks allocates nothing.
    HGDIOBJ add_object(Kind kind, COLORREF colour, bool hollow, bool stock);
    Object* object(HGDIOBJ handle);
    DeviceContext* dc(HDC hdc);
    static uint32_t to_pixel(COLORREF colour);

    Framebuffer screen_;
    std::vector<Object> objects_;
    std::vector<size_t> freeObjects_;
    std::vector<DeviceContext> dcs_;
    HGDIOBJ stock_[9] = {};
};

}  // namespace starlume
