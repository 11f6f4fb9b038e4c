/*
 * Holds the window classes and the window tree, and builds the window calls of the API on them.
 * WindowManager owns the records and keeps each list of siblings from top to bottom; the API
 * functions look a handle up there, then act on the record or call the window's procedure. A
 * procedure may destroy windows, its own included, so code that sends messages keeps handles and
 * looks them up again instead of trusting a Window pointer. Creation adds the record before its
 * first message, and destruction removes it after its last.
 */
#include "window.h"

#include <algorithm>
#include <cstring>

#include "runtime/gdi/gdi.h"
#include "runtime/kernel/strings.h"
#include "runtime/runtime.h"
#include "runtime/user/beep.h"
#include "runtime/user/caret.h"
#include "runtime/user/focus.h"
#include "runtime/user/message_queue.h"
#include "runtime/user/nonclient.h"
#include "runtime/user/paint.h"
#include "runtime/user/system_menu.h"
#include "runtime/user/timer.h"
#include "runtime/user/window_pos.h"
#include "runtime/user/window_text.h"
#include "runtime/winapi.h"

namespace starlume {

namespace {
// A null name matches nothing, so lookups may pass one on unchecked.
bool SameName(const std::string& a, LPCSTR b) { return b && EqualIgnoringAsciiCase(a, b); }
}  // namespace

ATOM WindowManager::register_class(const WNDCLASS& wc) {
    if (!wc.lpszClassName || !wc.lpfnWndProc || find_class(wc.lpszClassName)) return 0;
    // Each class is allocated by itself because windows keep plain pointers to it, which must hold
    // while the list grows.
    auto cls = std::make_unique<WindowClass>();
    cls->name = wc.lpszClassName;
    cls->procedure = wc.lpfnWndProc;
    cls->style = wc.style;
    // A negative count is taken as no extra bytes.
    cls->extraBytes = std::max(wc.cbWndExtra, 0);
    cls->instance = wc.hInstance;
    cls->icon = wc.hIcon;
    cls->cursor = wc.hCursor;
    cls->background = wc.hbrBackground;
    classes_.push_back(std::move(cls));
    return static_cast<ATOM>(0xC000 + classes_.size());
}

bool WindowManager::unregister_class(LPCSTR name) {
    auto it = std::find_if(classes_.begin(), classes_.end(), [&](auto& c) { return SameName(c->name, name); });
    if (it == classes_.end()) return false;
    // A window's pointer to its class would dangle if the class went first, so a class in use
    // stays.
    bool inUse = std::any_of(windows_.begin(), windows_.end(), [&](auto& w) { return w->windowClass == it->get(); });
    if (inUse) return false;
    classes_.erase(it);
    return true;
}

const WindowClass* WindowManager::find_class(LPCSTR name) const {
    for (auto& c : classes_)
        if (SameName(c->name, name)) return c.get();
    return nullptr;
}

Window& WindowManager::add(const WindowClass& cls, DWORD exStyle, DWORD style, const RECT& rect, Window* parent,
                           HWND owner, LONG_PTR id, HINSTANCE instance) {
    // The record has its own allocation, so the pointers in sibling lists and in children stay
    // good when windows_ grows.
    auto record = std::make_unique<Window>();
    Window& w = *record;
    w.handle = reinterpret_cast<HWND>(nextHandle_);
    nextHandle_ += 2;
    w.procedure = cls.procedure;
    w.windowClass = &cls;
    w.style = style;
    w.exStyle = exStyle;
    w.rect = rect;
    w.client = ClientRectFor(style, exStyle, rect);
    w.parent = parent;
    // A window has a parent or an owner, never both: the parent places and clips it, the owner
    // only affects stacking and lifetime.
    w.owner = parent ? nullptr : owner;
    w.id = id;
    w.instance = instance;
    w.extraBytes.assign(static_cast<size_t>(cls.extraBytes), 0);
    windows_.push_back(std::move(record));
    if (parent) {
        parent->children.push_back(&w);  // the bottom: children stack in the order they were made
    } else {
        // The flag must be set before the stacking is put in order, or the new window would be
        // sorted below its topmost owner.
        if (Window* o = find(owner); o && o->topmost()) w.exStyle |= WS_EX_TOPMOST;
        // The front of the list is the top. A plain window put here drops below the topmost ones
        // in normalize_stacking.
        topLevels_.insert(topLevels_.begin(), &w);
        normalize_stacking();
    }
    return w;
}

void WindowManager::remove(HWND hwnd) {
    auto it = std::find_if(windows_.begin(), windows_.end(), [&](auto& w) { return w->handle == hwnd; });
    if (it == windows_.end()) return;
    Window* w = it->get();
    // The sibling list holds a plain pointer, so it is cleared before the record is freed.
    // Children are not touched here: they must be gone already, as DestroyTree sees to, or their
    // parent pointers would dangle.
    std::erase(siblings(*w), w);
    for (HWND* slot : {&focus, &active, &lastActive, &capture})
        if (*slot == hwnd) *slot = nullptr;
    windows_.erase(it);
}

Window* WindowManager::find(HWND hwnd) {
    if (!hwnd) return nullptr;
    for (auto& w : windows_)
        if (w->handle == hwnd) return w.get();
    return nullptr;
}

// Gives the live list, not a copy: adding, removing or restacking a window changes it under
// whoever still holds iterators.
std::vector<Window*>& WindowManager::siblings(const Window& w) { return w.parent ? w.parent->children : topLevels_; }

// Takes the window out of its list and puts it back just below `after`, within its own band when
// it is a top-level window. With topmost T1, T2 and plain P1, P2, placing P2 after T1 asks for
// index 1, but the plain band starts at 2, so the result is T1, T2, P2, P1. An `after` that is no
// sibling puts it at the top of the band.
void WindowManager::restack(Window& w, HWND after) {
    std::vector<Window*>& list = siblings(w);
    // Taken out before any iterator is made, since erasing would invalidate them.
    std::erase(list, &w);
    auto bandStart = list.begin(), bandEnd = list.end();
    if (!w.parent) {
        // The topmost band comes first.
        auto firstPlain = std::find_if(list.begin(), list.end(), [](Window* t) { return !t->topmost(); });
        if (w.topmost())
            bandEnd = firstPlain;
        else
            bandStart = firstPlain;
    }
    auto at = bandStart;
    if (after == HWND_BOTTOM) {
        at = bandEnd;
    } else if (after != HWND_TOP) {
        auto below = std::find_if(list.begin(), list.end(), [&](Window* s) { return s->handle == after; });
        if (below != list.end()) at = std::clamp(below + 1, bandStart, bandEnd);
    }
    list.insert(at, &w);
    // Putting the window in place may have parted it from its owner or from windows it owns;
    // children have no such ties.
    if (!w.parent) normalize_stacking();
}

// Changes the flags only; the list keeps its order until restack or normalize_stacking runs. The
// window's own flag is set before the owned ones are visited, and those that already agree are
// skipped, which ends the recursion.
void WindowManager::set_topmost(Window& w, bool topmost) {
    if (topmost)
        w.exStyle |= WS_EX_TOPMOST;
    else
        w.exStyle &= ~WS_EX_TOPMOST;
    // The windows it owns go with it.
    for (Window* t : topLevels_)
        if (t->owner == w.handle && t->topmost() != topmost) set_topmost(*t, topmost);
}

// Topmost windows first, and every owned window somewhere above its owner; otherwise the order
// stays as it is.
void WindowManager::normalize_stacking() {
    // Being stable, the partition keeps the order inside both bands.
    std::stable_partition(topLevels_.begin(), topLevels_.end(), [](Window* t) { return t->topmost(); });
    // Each move shifts the list and can put another pair out of order, so the scan starts over
    // after it. With O owning A and A owning B, the list O, A, B becomes A, O, B and then B, A, O.
    for (bool moved = true; moved;) {
        moved = false;
        for (size_t i = 0; i < topLevels_.size() && !moved; ++i) {
            Window* owned = topLevels_[i];
            // Searches only the windows above place i; an owner further down is already where it
            // belongs.
            auto owner = std::find_if(topLevels_.begin(), topLevels_.begin() + static_cast<std::ptrdiff_t>(i),
                                      [&](Window* t) { return t->handle == owned->owner; });
            // Nothing to do without an owner above, and a pair in different bands is left alone:
            // moving the owned window would break the order of the bands.
            if (owner == topLevels_.begin() + static_cast<std::ptrdiff_t>(i) || (*owner)->topmost() != owned->topmost())
                continue;
            // Found the owner above the window it owns: the owned window moves just above it.
            auto ownerIndex = owner - topLevels_.begin();
            topLevels_.erase(topLevels_.begin() + static_cast<std::ptrdiff_t>(i));
            topLevels_.insert(topLevels_.begin() + ownerIndex, owned);
            moved = true;
        }
    }
}

// Follows parents only, not owners, so an owned dialog is its own root.
Window& WindowManager::root(Window& w) {
    Window* r = &w;
    while (r->parent) r = r->parent;
    return *r;
}

// True at any depth, but a window does not hold itself.
bool WindowManager::holds(const Window& ancestor, const Window& w) {
    for (const Window* p = w.parent; p; p = p->parent)
        if (p == &ancestor) return true;
    return false;
}

// The window's own flag is not enough: one hidden ancestor hides everything inside it.
bool WindowManager::is_shown(const Window& w) {
    for (const Window* p = &w; p; p = p->parent)
        if (!p->visible_flag()) return false;
    return true;
}

// A disabled ancestor, or one being destroyed, shuts off input for its whole subtree.
bool WindowManager::takes_input(const Window& w) {
    for (const Window* p = &w; p; p = p->parent)
        if (!p->enabled_flag() || p->destroying) return false;
    return true;
}

}  // namespace starlume

using starlume::Runtime;
using starlume::Window;
using starlume::WindowManager;

namespace {

WindowManager& Windows() { return Runtime::current().windows(); }
Window* Find(HWND hwnd) { return Windows().find(hwnd); }

// WM_DESTROY to the window, then to its children, each of which ends with its WM_NCDESTROY before
// the window's own; then the window's timers, queued messages and caret go with it.
void DestroyTree(HWND hwnd) {
    Runtime& rt = Runtime::current();
    SendMessage(hwnd, WM_DESTROY, 0, 0);
    // Looked up after WM_DESTROY, whose handler may have changed the tree.
    if (Window* w = Find(hwnd)) {
        // Handles are copied because each child destroyed takes itself out of w->children, and a
        // handler may destroy a sibling before its turn.
        std::vector<HWND> children;
        for (Window* c : w->children) children.push_back(c->handle);
        for (HWND child : children)
            if (Find(child)) DestroyTree(child);
    }
    SendMessage(hwnd, WM_NCDESTROY, 0, 0);
    // Cleared after the last message, so that timers and posted messages a handler still made
    // while the window was going are dropped too.
    rt.timers().kill_all(hwnd);
    rt.queue().remove_for(hwnd);
    rt.caret().window_destroyed(hwnd);
    rt.system_menus().window_destroyed(hwnd);
    // Last of all, since SendMessage reaches a window only while its record exists.
    rt.windows().remove(hwnd);
}

// Marks the whole subtree before the first WM_DESTROY, so a handler calling DestroyWindow on any
// window in it gets FALSE and does not start a second teardown.
void MarkDestroying(Window& w) {
    w.destroying = true;
    for (Window* c : w.children) MarkDestroying(*c);
}

// Returns handles because the caller destroys these windows one by one, which changes the list of
// top-level windows and may take others along.
std::vector<HWND> OwnedBy(HWND owner) {
    std::vector<HWND> owned;
    for (Window* t : Windows().top_levels())
        if (t->owner == owner) owned.push_back(t->handle);
    return owned;
}

// The whole value must fit: with 8 extra bytes, a four-byte value fits at index 4 but not at 6.
// The sign is tested first, as a negative index would turn huge in the cast.
bool ExtraSlot(const Window& w, int index, size_t size) {
    return index >= 0 && static_cast<size_t>(index) + size <= w.extraBytes.size();
}

// Gives zero when the value does not fit. The bytes are copied because an index need not be
// aligned for T.
template <typename T>
T ReadExtra(const Window& w, int index) {
    T value{};
    if (ExtraSlot(w, index, sizeof(T))) std::memcpy(&value, w.extraBytes.data() + index, sizeof(T));
    return value;
}

// Returns the value it replaces; when the place does not fit, nothing is written and the result is
// zero.
template <typename T>
T WriteExtra(Window& w, int index, T value) {
    T previous = ReadExtra<T>(w, index);
    if (ExtraSlot(w, index, sizeof(T))) std::memcpy(w.extraBytes.data() + index, &value, sizeof(T));
    return previous;
}

// The style bits that only their own functions change: WS_CHILD (the tree is fixed at creation)
// and WS_VISIBLE (ShowWindow); of the extended style, WS_EX_TOPMOST (SetWindowPos).
constexpr DWORD kFixedStyle = WS_CHILD | WS_VISIBLE;
constexpr DWORD kFixedExStyle = WS_EX_TOPMOST;

bool IsButtonDown(UINT message) {
    return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
}

LRESULT DefaultSetCursor(Window& w, WPARAM wParam, LPARAM lParam) {
    // The parent has the first say, as on Windows.
    if (w.parent && SendMessage(w.parent->handle, WM_SETCURSOR, wParam, lParam)) return TRUE;
    // The low word is the hit code, the high word the mouse message. The signed cast matters for
    // HTERROR, which is -2 and would otherwise read as 65534.
    const auto hit = static_cast<SHORT>(LOWORD(lParam));
    if (hit == HTCLIENT) {
        // Only the window under the pointer shows its class's cursor; a parent lets its child choose.
        if (reinterpret_cast<HWND>(wParam) != w.handle || !w.windowClass->cursor) return FALSE;
        SetCursor(w.windowClass->cursor);
        return TRUE;
    }
    if (hit == HTERROR) {
        // A click on a window a modal dialog disabled: the dialog comes forward, with a beep.
        if (IsButtonDown(HIWORD(lParam))) {
            starlume::ActivateEnabledPopupOf(w.handle);
            starlume::WarningBeep();
        }
        return FALSE;
    }
    if (hit != HTCAPTION && hit != HTCLOSE && hit != HTBORDER) return FALSE;
    SetCursor(LoadCursor(nullptr, IDC_ARROW));  // the frame shows the arrow
    return TRUE;
}

}  // namespace

ATOM RegisterClass(const WNDCLASS* wc) { return wc ? Windows().register_class(*wc) : 0; }

BOOL UnregisterClass(LPCSTR className, HINSTANCE) { return Windows().unregister_class(className); }

// Creates the window hidden, lets its procedure accept or refuse it, then shows it if asked. The
// result is null when the class, parent or screen is missing, when the procedure refuses, or when
// the window was destroyed along the way.
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width, int height,
                    HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    Runtime& rt = Runtime::current();
    const starlume::WindowClass* cls = rt.windows().find_class(className);
    if (!cls || !rt.backend().has_screen()) return nullptr;
    Window* parentWindow = nullptr;
    HWND owner = nullptr;
    if (style & WS_CHILD) {
        parentWindow = Find(parent);
        if (!parentWindow) return nullptr;
    } else if (parent) {
        Window* o = Find(parent);
        if (!o) return nullptr;
        // A child given as owner stands for its top-level window, so the owner of a new window is
        // itself a top-level window.
        owner = rt.windows().root(*o).handle;
    }
    // An overlapped window always has a caption and clips its siblings, as on Windows.
    if (!(style & (WS_CHILD | WS_POPUP))) style |= WS_CAPTION | WS_CLIPSIBLINGS;
    // Negative sizes count as zero, which keeps right and bottom from falling before left and top.
    RECT rect{x, y, x + std::max(width, 0), y + std::max(height, 0)};
    // A child's position is relative to its parent's client area, while records hold screen
    // coordinates: x = 10 in a client area starting at 100 gives left = 110.
    if (parentWindow) OffsetRect(&rect, parentWindow->client.left, parentWindow->client.top);
    // WS_VISIBLE is held back so that the creation messages run on a hidden window; ShowWindow
    // sets it at the end.
    Window& w = rt.windows().add(*cls, exStyle, style & ~WS_VISIBLE, rect, parentWindow, owner,
                                 reinterpret_cast<LONG_PTR>(menu), instance);
    HWND hwnd = w.handle;

    // The procedure sees the caller's own position and size, and the style as completed above,
    // WS_VISIBLE included.
    CREATESTRUCT cs{param, instance, menu, parent, height, width, y, x, static_cast<LONG>(style), title, className,
                    exStyle};
    // Zero from WM_NCCREATE refuses the window and WM_CREATE is then not sent; from WM_CREATE,
    // only -1 refuses. Either way the record exists by now, so it goes through the full
    // DestroyWindow.
    if (!SendMessage(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) ||
        SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    // The handlers may have destroyed the window, and showing it may do so too, hence a check on
    // both sides.
    if ((style & WS_VISIBLE) && IsWindow(hwnd)) ShowWindow(hwnd, SW_SHOW);
    return IsWindow(hwnd) ? hwnd : nullptr;
}

// Destroys the windows it owns, hides the window, hands on activation and focus, then tears down
// the tree. Handlers can run at each step and destroy this very window, so it is looked up again
// every time before it is used.
BOOL DestroyWindow(HWND hwnd) {
    Runtime& rt = Runtime::current();
    Window* w = Find(hwnd);
    if (!w || w->destroying) return FALSE;
    if (!w->is_child())
        for (HWND owned : OwnedBy(hwnd)) DestroyWindow(owned);
    if (!(w = Find(hwnd)) || w->destroying) return FALSE;
    // Out of sight first, handing on activation, the focus and the capture.
    if (w->visible_flag()) starlume::HideNow(*w, starlume::Announce::Quietly);
    // From here on a missing window means that a handler finished the job, which counts as
    // success.
    if (!(w = Find(hwnd))) return TRUE;
    if (!w->is_child() && rt.windows().active == hwnd) starlume::ActivateAnotherThan(hwnd);
    if (!(w = Find(hwnd))) return TRUE;
    starlume::ReleaseFocusAndCapture(*w, starlume::FocusGoes::ToParent);
    if (!(w = Find(hwnd))) return TRUE;
    // Marked only now: the window still counts as a normal one while it is hidden and gives up the
    // focus.
    MarkDestroying(*w);
    DestroyTree(hwnd);
    return TRUE;
}

BOOL IsWindow(HWND hwnd) { return Find(hwnd) != nullptr; }

// Calls the procedure directly, past the queue, and returns its answer; a handle of no window
// gives 0. The record is not touched after the call, as the procedure may have destroyed it.
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = Find(hwnd);
    return w ? w->procedure(hwnd, message, wParam, lParam) : 0;
}

LRESULT CallWindowProc(WNDPROC procedure, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return procedure ? procedure(hwnd, message, wParam, lParam) : 0;
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Runtime& rt = Runtime::current();
    // A null handle is allowed and queues a message that belongs to no window; any other handle
    // must be alive.
    if (hwnd && !Find(hwnd)) return FALSE;
    MSG msg{hwnd, message, wParam, lParam, static_cast<DWORD>(rt.backend().now_ms()), {}};
    rt.queue().post(msg);
    return TRUE;
}

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Runtime& rt = Runtime::current();
    Window* w = Find(hwnd);
    if (!w) return 0;
    switch (message) {
    case WM_NCCREATE: {
        // The window's text comes from the creation arguments here, so a class that keeps its own
        // text sees it arrive.
        const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        // A title can also be a small number in place of a pointer, which must not be read as
        // text.
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) w->text = cs->lpszName;
        return TRUE;
    }
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    // The low four bits of the command are masked off before comparing: 0xF063 still counts as
    // SC_CLOSE, 0xF060. WM_CLOSE is posted, so this call returns before the window closes, and the
    // window's procedure can still decline.
    case WM_SYSCOMMAND:
        // A greyed Close in the system menu leaves the window open.
        if ((wParam & 0xFFF0) == SC_CLOSE && rt.system_menus().close_enabled(hwnd)) PostMessage(hwnd, WM_CLOSE, 0, 0);
        return 0;
    // Painting nothing still has to go through BeginPaint: it validates the update area, without
    // which the window would keep waiting for WM_PAINT.
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND: {
        HBRUSH brush = w->windowClass->background;
        // Without a class brush the answer 0 says that the background was not erased.
        if (!brush) return 0;
        RECT client;
        GetClientRect(hwnd, &client);
        rt.gdi().fill_rect(reinterpret_cast<HDC>(wParam), client, brush);
        return 1;
    }
    case WM_NCPAINT:
        starlume::PaintFrame(*w);
        return 0;
    case WM_NCACTIVATE:
        // Stored before painting, which should show the new state.
        w->captionActive = wParam != 0;
        starlume::PaintFrame(*w);
        return TRUE;
    case WM_NCHITTEST:
        return starlume::HitTest(*w, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_NCLBUTTONDOWN:
        // The close box takes the same way as the menu command, so a greyed Close stops both.
        if (wParam == HTCLOSE) SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, lParam);
        return 0;
    case WM_SETCURSOR:
        return DefaultSetCursor(*w, wParam, lParam);
    case WM_MOUSEACTIVATE:
        // A parent that gives any answer but 0 decides for its child; by default the question
        // climbs to the top-level window.
        if (w->parent)
            if (LRESULT answer = SendMessage(w->parent->handle, WM_MOUSEACTIVATE, wParam, lParam)) return answer;
        return MA_ACTIVATE;
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE) SetFocus(hwnd);
        return 0;
    case WM_CANCELMODE:
        if (rt.windows().capture == hwnd) ReleaseCapture();
        return 0;
    // Bit 29 of lParam is set while Alt is down. The key may reach a child with the focus, so the
    // command goes to the root.
    case WM_SYSKEYDOWN:
        // Alt+F4 closes the top-level window.
        if (wParam == VK_F4 && (lParam & (LPARAM{1} << 29)))
            SendMessage(rt.windows().root(*w).handle, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_SETTEXT:
        starlume::SetWindowTextNow(*w, reinterpret_cast<LPCSTR>(lParam));
        return TRUE;
    case WM_GETTEXT: {
        auto* buffer = reinterpret_cast<LPSTR>(lParam);
        if (!buffer || wParam == 0) return 0;
        return static_cast<LRESULT>(starlume::CopyToBuffer(w->text, buffer, wParam));
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(w->text.size());
    case WM_SETFONT:
        w->font = reinterpret_cast<HFONT>(wParam);
        // The low word of lParam asks for a redraw with the new font.
        if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(w->font);
    default:
        return 0;
    }
}

LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(w->procedure);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
    // One index serves both ties: the parent for a child, the owner for a top-level window.
    case GWLP_HWNDPARENT: return reinterpret_cast<LONG_PTR>(w->parent ? w->parent->handle : w->owner);
    case GWLP_ID: return w->id;
    // The cast to LONG makes a style with the top bit set, such as WS_POPUP, a negative number;
    // WindowStyle casts it back to a DWORD.
    case GWL_STYLE: return static_cast<LONG>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG>(w->exStyle);
    case GWLP_USERDATA: return w->userData;
    // Other indices mean the extra bytes; an unknown negative one fails the range check and reads
    // as 0.
    default: return ReadExtra<LONG_PTR>(*w, index);
    }
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    // Read before the change, through the getter, so both calls agree on what an index means.
    LONG_PTR previous = GetWindowLongPtr(hwnd, index);
    switch (index) {
    case GWLP_WNDPROC:
        // A null procedure is ignored, since SendMessage calls the stored one without a check.
        if (value) w->procedure = reinterpret_cast<WNDPROC>(value);
        break;
    case GWLP_HINSTANCE: w->instance = reinterpret_cast<HINSTANCE>(value); break;
    case GWLP_HWNDPARENT:
        // A top-level window gets a new owner; a child keeps its parent.
        if (!w->is_child()) {
            Window* o = Find(reinterpret_cast<HWND>(value));
            // As at creation, the owner is raised to its top-level window. An unknown handle or
            // the window itself leaves it without an owner.
            w->owner = o && o != w ? Windows().root(*o).handle : nullptr;
            // Restacking also lifts the window above its new owner when both are in the same band.
            Windows().restack(*w, HWND_TOP);
        }
        break;
    case GWLP_ID: w->id = value; break;
    case GWL_STYLE:
        // The fixed bits come from the old style, all others from the new value, so passing
        // WS_VISIBLE here neither shows nor hides anything.
        w->style = (static_cast<DWORD>(value) & ~kFixedStyle) | (w->style & kFixedStyle);
        break;
    case GWL_EXSTYLE:
        w->exStyle = (static_cast<DWORD>(value) & ~kFixedExStyle) | (w->exStyle & kFixedExStyle);
        break;
    case GWLP_USERDATA: w->userData = value; break;
    default: return WriteExtra<LONG_PTR>(*w, index, value);
    }
    return previous;
}

// Handles do not fit in 32 bits: their indices give 0 here, as 64-bit Windows refuses them.
LONG GetWindowLong(HWND hwnd, int index) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    if (index == GWLP_WNDPROC || index == GWLP_HINSTANCE || index == GWLP_HWNDPARENT) return 0;
    // Extra bytes are read at LONG's own size: going through GetWindowLongPtr would ask for eight
    // bytes on a 64-bit build and fail for a LONG in the last four.
    if (index >= 0) return ReadExtra<LONG>(*w, index);
    return static_cast<LONG>(GetWindowLongPtr(hwnd, index));
}

LONG SetWindowLong(HWND hwnd, int index, LONG value) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    if (index == GWLP_WNDPROC || index == GWLP_HINSTANCE || index == GWLP_HWNDPARENT) return 0;
    // Writing at LONG's size leaves the neighbouring extra bytes alone.
    if (index >= 0) return WriteExtra<LONG>(*w, index, value);
    return static_cast<LONG>(SetWindowLongPtr(hwnd, index, value));
}

DWORD starlume::WindowStyle(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }

// Goes through SetWindowLong, so WS_CHILD and WS_VISIBLE in `style` have no effect.
void starlume::SetWindowStyle(HWND hwnd, DWORD style) { SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>(style)); }

UINT_PTR GetWindowWord(HWND hwnd, int index) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    if (index == GWW_HWNDPARENT) return static_cast<UINT_PTR>(GetWindowLongPtr(hwnd, GWLP_HWNDPARENT));
    if (index == GWW_HINSTANCE) return reinterpret_cast<UINT_PTR>(w->instance);
    // Only the low 16 bits of the identifier are given.
    if (index == GWLP_ID) return static_cast<WORD>(w->id);
    return ReadExtra<WORD>(*w, index);
}

int GetClassName(HWND hwnd, LPSTR buffer, int size) {
    Window* w = Find(hwnd);
    if (!w || !buffer || size <= 0) return 0;
    return static_cast<int>(starlume::CopyToBuffer(w->windowClass->name, buffer, static_cast<size_t>(size)));
}

HWND GetParent(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w) return nullptr;
    // The parent needs no check: CreateWindowEx refuses a child without one, and the style calls
    // cannot turn WS_CHILD on later.
    if (w->is_child()) return w->parent->handle;
    return (w->style & WS_POPUP) ? w->owner : nullptr;  // a popup's owner, as on Windows
}

HWND GetAncestor(HWND hwnd, UINT kind) {
    Window* w = Find(hwnd);
    if (!w) return nullptr;
    switch (kind) {
    case GA_PARENT: return w->is_child() ? w->parent->handle : nullptr;
    case GA_ROOT: return Windows().root(*w).handle;
    // Climbs to the top-level window, then from owner to owner. Owners are stored as top-level
    // windows, so no parents need following in between.
    case GA_ROOTOWNER: {
        Window* r = &Windows().root(*w);
        while (Window* o = Find(r->owner)) r = o;
        return r->handle;
    }
    default: return nullptr;
    }
}

// Lists run from top to bottom, so GW_CHILD and GW_HWNDFIRST give the topmost window, and
// GW_HWNDNEXT the one just below.
HWND GetWindow(HWND hwnd, UINT relation) {
    Window* w = Find(hwnd);
    if (!w) return nullptr;
    if (relation == GW_CHILD) return w->children.empty() ? nullptr : w->children.front()->handle;
    if (relation == GW_OWNER) return w->is_child() ? nullptr : w->owner;
    const std::vector<Window*>& list = Windows().siblings(*w);
    // Found without fail, as a live window stays in its sibling list until it is removed; the list
    // therefore has a front and a back.
    auto self = std::find(list.begin(), list.end(), w);
    switch (relation) {
    case GW_HWNDFIRST: return list.front()->handle;
    case GW_HWNDLAST: return list.back()->handle;
    case GW_HWNDNEXT: return self + 1 != list.end() ? self[1]->handle : nullptr;
    case GW_HWNDPREV: return self != list.begin() ? self[-1]->handle : nullptr;
    default: return nullptr;
    }
}

BOOL IsChild(HWND parent, HWND hwnd) {
    Window* p = Find(parent);
    Window* w = Find(hwnd);
    return p && w && WindowManager::holds(*p, *w);
}

// A top-level window answers 0, because its id field holds the menu argument it was created with.
int GetDlgCtrlID(HWND hwnd) {
    Window* w = Find(hwnd);
    return w && w->is_child() ? static_cast<int>(w->id) : 0;
}

HWND GetDlgItem(HWND dialog, int id) {
    Window* d = Find(dialog);
    if (!d) return nullptr;
    // Looks at direct children only, from the top down; when several share an identifier, the
    // topmost wins.
    for (Window* c : d->children)
        if (static_cast<int>(c->id) == id) return c->handle;
    return nullptr;
}
