// Windows' system menus, as far as the program uses them: each top-level window with WS_SYSMENU
// has one, its commands (Restore, Move, Size, Minimize, Maximize, Close, Switch To) each enabled
// or greyed. Nothing shows the menu; its Close entry decides whether the window may be closed
// (DefWindowProc's SC_CLOSE, the caption's close box, the desktop's close button) and how the
// caption draws the box.
//  - GetSystemMenu(hwnd, FALSE) gives the window's menu, made with the default states on first
//    use: Close, Move and Switch To enabled, Size with WS_THICKFRAME, Minimize and Maximize with
//    their boxes, Restore greyed.
//  - EnableMenuItem(menu, command, MF_BYCOMMAND | state) sets an entry's state and gives the one
//    before (MF_ENABLED, MF_GRAYED, MF_DISABLED bits), -1 for an entry the menu lacks.
//  - GetSystemMenu(hwnd, TRUE) puts the default menu back and gives no handle.
#pragma once

#include <array>
#include <map>

#include "runtime/winapi_types.h"

namespace starlume {

class SystemMenus {
public:
    HMENU menu_of(HWND hwnd, DWORD style);
    void reset(HWND hwnd);
    // The entry's previous state, or -1 when the handle or the entry is none of ours.
    int set_state(HMENU menu, UINT command, UINT state);
    // Whether the window's Close entry is enabled (a window without a menu of its own yet: yes).
    bool close_enabled(HWND hwnd) const;
    void window_destroyed(HWND hwnd);

private:
    struct Menu {
        HWND hwnd = nullptr;
        std::array<UINT, 7> states{};  // of kCommands, in order
    };
    static const std::array<UINT, 7> kCommands;
    std::map<HWND, Menu> menus_;
};

}  // namespace starlume
