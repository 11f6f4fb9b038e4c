// Window classes and windows: registration, creation with its messages, destruction, the
// default window procedure, focus and activation.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "winapi_types.h"

namespace starlume {

struct WindowClass {
    std::string name;
    WNDPROC procedure = nullptr;
    UINT style = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
};

struct Window {
    HWND handle = nullptr;
    WNDPROC procedure = nullptr;
    const WindowClass* windowClass = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    RECT rect{};  // screen coordinates
    HWND parent = nullptr;
    HINSTANCE instance = nullptr;
    std::string title;
    bool needsPaint = false;
    bool needsErase = false;
};

class WindowManager {
public:
    ATOM register_class(const WNDCLASS& wc);
    bool unregister_class(LPCSTR name);
    const WindowClass* find_class(LPCSTR name) const;

    // Makes the window record; the caller sends the creation messages.
    Window& add(const WindowClass& cls, DWORD exStyle, DWORD style, const RECT& rect, HWND parent, HINSTANCE instance,
                LPCSTR title);
    void remove(HWND hwnd);
    Window* find(HWND hwnd);

    // The first visible window that waits for WM_PAINT, or none.
    Window* first_needing_paint();
    // The visible top-level window at a screen point, or none. The runtime keeps no stacking order of
    // its own: topmost windows lie above the others, and newer windows above older ones.
    Window* top_level_at(POINT point);

    HWND focus = nullptr;
    HWND active = nullptr;

private:
    std::vector<std::unique_ptr<WindowClass>> classes_;
    std::vector<std::unique_ptr<Window>> windows_;
    uintptr_t nextHandle_ = 0x100;
};

// Makes the window the active one, announcing it as Windows does.
void Activate(HWND hwnd);
// Takes activation away from the active window. A window that asks to be let go may refuse, as
// Windows lets it, by answering FALSE to WM_NCACTIVATE: it then stays active and hears nothing more.
enum class Deactivation { MayRefuse, Always };
void Deactivate(HWND hwnd, Deactivation how);

}  // namespace starlume
