// Window classes and the window tree: registration, the window records, parents and children,
// owners, the stacking order, creation and destruction with their messages, window longs and the
// default window procedure.
//
// The tree, as on Windows:
//  - A WS_CHILD window lives inside its parent's client area; CreateWindowEx's hMenu argument is its
//    identifier. A new child goes to the bottom of its siblings, so that the first child made is
//    GW_CHILD and GW_HWNDNEXT walks them in the order they were made (a dialog's tab order).
//  - Any other window is top-level; CreateWindowEx's parent argument is its owner (a child given
//    as owner stands for its top-level window). A new top-level window goes to the top.
//  - Top-level windows stack in two bands, WS_EX_TOPMOST ones above the rest; an owned window stays
//    above its owner and is topmost when its owner is.
//  - DestroyWindow destroys the owned windows first; then the window hears WM_DESTROY before its
//    children do, and WM_NCDESTROY after they have heard theirs.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runtime/gdi/framebuffer.h"
#include "runtime/winapi_types.h"

namespace starlume {

struct WindowClass {
    std::string name;
    WNDPROC procedure = nullptr;
    UINT style = 0;
    int extraBytes = 0;  // cbWndExtra
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
};

// What a system window class (control.h) keeps for each of its windows: it goes with the window's
// record, however the record goes.
struct ClassState {
    virtual ~ClassState() = default;
};

struct Window {
    HWND handle = nullptr;
    WNDPROC procedure = nullptr;
    const WindowClass* windowClass = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    // Screen coordinates. The client area follows from the frame the style asks for when the
    // window is made, moved or sized, or its frame changes (SWP_FRAMECHANGED), as on Windows.
    RECT rect{};
    RECT client{};
    Window* parent = nullptr;      // a child's parent; none for a top-level window
    HWND owner = nullptr;          // a top-level window's owner
    std::vector<Window*> children;  // stacking order, top first
    LONG_PTR id = 0;               // a child's identifier; a top-level window's menu
    LONG_PTR userData = 0;         // GWLP_USERDATA
    HINSTANCE instance = nullptr;
    std::string text;
    HFONT font = nullptr;  // DefWindowProc keeps WM_SETFONT's font for WM_GETFONT
    std::vector<uint8_t> extraBytes;
    std::unique_ptr<ClassState> classState;

    // Painting (paint.cpp): the update area is the union of everything invalidated since the last
    // paint, in client coordinates. One rectangle, not a list: dialogs and controls repaint small
    // areas whole, and a union needs no storage while the saver runs.
    RECT update{};
    bool eraseBackground = false;
    bool frameInvalid = false;  // the non-client frame waits for WM_NCPAINT
    bool captionActive = false;  // the frame shows the active look (WM_NCACTIVATE)
    bool caretHiddenByPaint = false;  // BeginPaint took the caret off; EndPaint puts it back

    bool destroying = false;
    // A top-level window that the backend shows as a desktop window of its own draws its client
    // area here; every other window draws on the screen.
    std::unique_ptr<Framebuffer> ownSurface;

    bool is_child() const { return parent != nullptr; }
    bool visible_flag() const { return (style & WS_VISIBLE) != 0; }
    bool enabled_flag() const { return (style & WS_DISABLED) == 0; }
    bool topmost() const { return (exStyle & WS_EX_TOPMOST) != 0; }
};

class WindowManager {
public:
    ATOM register_class(const WNDCLASS& wc);
    bool unregister_class(LPCSTR name);
    const WindowClass* find_class(LPCSTR name) const;

    // Makes the window record and links it into the tree and the stacking order; the caller sends
    // the creation messages. `rect` is in screen coordinates.
    Window& add(const WindowClass& cls, DWORD exStyle, DWORD style, const RECT& rect, Window* parent, HWND owner,
                LONG_PTR id, HINSTANCE instance);
    // Unlinks the record and frees it.
    void remove(HWND hwnd);
    Window* find(HWND hwnd);

    // Top-level windows, top first.
    const std::vector<Window*>& top_levels() const { return topLevels_; }
    // The window's siblings, itself among them, top first.
    std::vector<Window*>& siblings(const Window& w);
    // Moves the window in its siblings' order: to the top of its band (after == HWND_TOP), to its
    // bottom (HWND_BOTTOM), or just below another sibling; owned windows keep above their owners.
    void restack(Window& w, HWND after);
    // Moves a top-level window into the topmost band or out of it, with the windows it owns.
    void set_topmost(Window& w, bool topmost);

    // The top-level window that holds the window (itself when it is top-level).
    Window& root(Window& w);
    // Whether `ancestor` holds `w` through parents (not itself).
    static bool holds(const Window& ancestor, const Window& w);
    // Shown: it and every ancestor have WS_VISIBLE.
    static bool is_shown(const Window& w);
    // Takes input: it and every ancestor are enabled.
    static bool takes_input(const Window& w);

    HWND focus = nullptr;
    HWND active = nullptr;
    // The window that was active when the program last lost the machine's focus, to activate again
    // when it comes back.
    HWND lastActive = nullptr;
    HWND capture = nullptr;

private:
    void normalize_stacking();

    std::vector<std::unique_ptr<WindowClass>> classes_;
    std::vector<std::unique_ptr<Window>> windows_;  // in the order they were made
    std::vector<Window*> topLevels_;
    uintptr_t nextHandle_ = 0x100;
};

// The window's style (GWL_STYLE), and a new one in its place.
DWORD WindowStyle(HWND hwnd);
void SetWindowStyle(HWND hwnd, DWORD style);

}  // namespace starlume
