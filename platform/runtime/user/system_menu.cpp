/*
 * Keeps the states of seven system menu commands for each window handle and serves the two menu
 * calls that read or change them. A record is made with defaults on the first request, changed in
 * place by command, and dropped on a revert or when the window is destroyed, after which the next
 * request builds the defaults anew. Changing Close also redraws the window's frame.
 */
#include "system_menu.h"

#include <algorithm>

#include "runtime/runtime.h"
#include "runtime/user/nonclient.h"
#include "runtime/user/window.h"
#include "runtime/winapi.h"

namespace starlume {

// The place of a command here is its index in Menu::states, and menu_of lists the defaults in this
// same order (SC_CLOSE is 5 in both), so the two lists must change together.
const std::array<UINT, 7> SystemMenus::kCommands = {SC_RESTORE, SC_MOVE,  SC_SIZE,    SC_MINIMIZE,
                                                   SC_MAXIMIZE, SC_CLOSE, SC_TASKLIST};

namespace {

// MF_ENABLED has neither bit, so a masked state of 0 means enabled.
constexpr UINT kStateBits = MF_GRAYED | MF_DISABLED;

// The menu's handle is the window's: one menu a window, found again without a table of handles.
HMENU HandleOf(HWND hwnd) { return reinterpret_cast<HMENU>(hwnd); }
HWND WindowOf(HMENU menu) { return reinterpret_cast<HWND>(menu); }

UINT Greyed(bool greyed) { return greyed ? MF_GRAYED : MF_ENABLED; }

}  // namespace

HMENU SystemMenus::menu_of(HWND hwnd, DWORD style) {
    // The style counts only when the record is made: later calls return the same handle and leave
    // the states alone.
    auto [it, added] = menus_.try_emplace(hwnd);
    if (added) {
        const bool child = style & WS_CHILD;
        it->second.hwnd = hwnd;
        it->second.states = {MF_GRAYED,
                             MF_ENABLED,
                             Greyed(!(style & WS_THICKFRAME)),
                             Greyed(child || !(style & WS_MINIMIZEBOX)),
                             Greyed(child || !(style & WS_MAXIMIZEBOX)),
                             MF_ENABLED,
                             MF_ENABLED};
    }
    return HandleOf(hwnd);
}

void SystemMenus::reset(HWND hwnd) { menus_.erase(hwnd); }

int SystemMenus::set_state(HMENU menu, UINT command, UINT state) {
    auto it = menus_.find(WindowOf(menu));
    if (it == menus_.end()) return -1;
    auto entry = std::find(kCommands.begin(), kCommands.end(), command);
    if (entry == kCommands.end()) return -1;
    UINT& slot = it->second.states[static_cast<size_t>(entry - kCommands.begin())];
    const UINT previous = slot;
    slot = state & kStateBits;
    return static_cast<int>(previous);
}

bool SystemMenus::close_enabled(HWND hwnd) const {
    auto it = menus_.find(hwnd);
    if (it == menus_.end()) return true;
    const size_t close = static_cast<size_t>(std::find(kCommands.begin(), kCommands.end(), SC_CLOSE) - kCommands.begin());
    return (it->second.states[close] & kStateBits) == 0;
}

void SystemMenus::window_destroyed(HWND hwnd) { menus_.erase(hwnd); }

}  // namespace starlume

using starlume::Runtime;

namespace {
// The caption's close box shows the state of Close.
void RepaintFrame(HWND hwnd) {
    if (starlume::Window* w = Runtime::current().windows().find(hwnd); w && starlume::WindowManager::is_shown(*w))
        starlume::PaintFrame(*w);
}
}  // namespace

HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
    Runtime& rt = Runtime::current();
    starlume::Window* w = rt.windows().find(hwnd);
    if (!w || !(w->style & WS_SYSMENU)) return nullptr;
    if (revert) {
        // Asked before the reset, which forgets the state. The defaults enable Close, so the frame
        // changes only if it was off.
        const bool wasClosable = rt.system_menus().close_enabled(hwnd);
        rt.system_menus().reset(hwnd);
        if (!wasClosable) RepaintFrame(hwnd);
        return nullptr;
    }
    return rt.system_menus().menu_of(hwnd, w->style);
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags) {
    // Only entries by command: the system menu's positions are nobody's business here.
    if (flags & MF_BYPOSITION) return -1;
    Runtime& rt = Runtime::current();
    const int previous = rt.system_menus().set_state(menu, item, flags);
    // A result of -1 changed nothing, so there is nothing to redraw.
    if (previous >= 0 && item == SC_CLOSE) RepaintFrame(reinterpret_cast<HWND>(menu));
    return previous;
}
