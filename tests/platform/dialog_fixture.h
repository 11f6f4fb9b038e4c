// Dialogs on a headless machine for the dialog manager's tests: stand-in controls that answer the
// dialog manager as buttons, edits and statics do (templates built in a few lines use them; the
// program's own templates get the runtime's controls), scripted keys, and a dialog procedure that
// records what it is told.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "headless/headless_backend.h"
#include "runtime/runtime.h"
#include "runtime/user/dialogs/dialog.h"
#include "runtime/winapi.h"
#include "support/saver_fixture.h"

namespace starlume::testing {

// A button as the dialog manager sees one: its WM_GETDLGCODE by style, BM_SETSTYLE, the check
// state, and BM_CLICK toggling an auto check box, checking an auto radio button and telling the
// parent.
inline LRESULT CALLBACK StandInButton(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
    const DWORD type = style & BS_TYPEMASK;
    switch (message) {
    case WM_GETDLGCODE:
        if (type == BS_PUSHBUTTON) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        if (type == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        if (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON) return DLGC_BUTTON | DLGC_RADIOBUTTON;
        if (type == BS_GROUPBOX) return DLGC_STATIC;
        return DLGC_BUTTON;
    case BM_SETSTYLE:
        SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>((style & ~BS_TYPEMASK) | (wParam & BS_TYPEMASK)));
        return 0;
    case BM_GETCHECK: return GetWindowLongPtr(hwnd, GWLP_USERDATA);
    case BM_SETCHECK: SetWindowLongPtr(hwnd, GWLP_USERDATA, static_cast<LONG_PTR>(wParam)); return 0;
    case BM_CLICK:
        if (type == BS_AUTOCHECKBOX) SetWindowLongPtr(hwnd, GWLP_USERDATA, !GetWindowLongPtr(hwnd, GWLP_USERDATA));
        if (type == BS_AUTORADIOBUTTON) SetWindowLongPtr(hwnd, GWLP_USERDATA, BST_CHECKED);
        SendMessage(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), BN_CLICKED), reinterpret_cast<LPARAM>(hwnd));
        return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// An edit: it takes characters and arrows, and keeps its selection (-1 as an end: the text's end).
inline LRESULT CALLBACK StandInEdit(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case EM_SETSEL: {
        const LONG length = GetWindowTextLength(hwnd);
        auto at = [&](intptr_t v) { return v < 0 || v > length ? length : static_cast<LONG>(v); };
        SetWindowLongPtr(hwnd, GWLP_USERDATA, MAKELONG(at(static_cast<intptr_t>(wParam)), at(lParam)));
        return 0;
    }
    case EM_GETSEL: return GetWindowLongPtr(hwnd, GWLP_USERDATA);
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

// Whether all of the edit's text, and some, is selected.
inline bool AllSelected(HWND edit) {
    const LRESULT selection = SendMessage(edit, EM_GETSEL, 0, 0);
    return GetWindowTextLength(edit) > 0 && LOWORD(selection) == 0 && HIWORD(selection) == GetWindowTextLength(edit);
}

// A static, and an icon's holder.
inline LRESULT CALLBACK StandInStatic(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_GETDLGCODE: return DLGC_STATIC;
    case STM_SETICON: return SetWindowLongPtr(hwnd, GWLP_USERDATA, static_cast<LONG_PTR>(wParam));
    case STM_GETICON: return GetWindowLongPtr(hwnd, GWLP_USERDATA);
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

struct Command {
    int id;
    int notification;
    HWND control;
    bool operator==(const Command&) const = default;
};

// What the recording dialog procedure heard.
struct DialogRecord {
    std::vector<Command> commands;
    std::vector<UINT> messages;
    HWND dialog = nullptr;
    LPARAM initParam = 0;
    WPARAM initFocus = 0;
    INT_PTR initAnswer = TRUE;
    int initFocusTo = 0;  // the control WM_INITDIALOG gives the focus to itself (0: none)
    int endOn = 0;  // EndDialog(dialog, id) on this command id (0: none)
};
inline DialogRecord& Record() {
    static DialogRecord record;
    return record;
}

inline INT_PTR CALLBACK RecordingDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    DialogRecord& r = Record();
    r.messages.push_back(message);
    if (message == WM_INITDIALOG) {
        r.dialog = dialog;
        r.initParam = lParam;
        r.initFocus = wParam;
        if (r.initFocusTo) SetFocus(GetDlgItem(dialog, r.initFocusTo));
        return r.initAnswer;
    }
    if (message == WM_COMMAND) {
        r.commands.push_back(Command{LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)});
        if (r.endOn && LOWORD(wParam) == r.endOn) EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

inline void AddClass(LPCSTR name, WNDPROC procedure) {
    WNDCLASS wc = {};
    wc.lpfnWndProc = procedure;
    wc.lpszClassName = name;
    ASSERT_NE(RegisterClass(&wc), 0) << name;
}

class DialogTest : public HeadlessTest<640, 480> {
public:
    void SetUp() override {
        Record() = DialogRecord{};
        add_class("TestButton", StandInButton);
        add_class("TestEdit", StandInEdit);
        add_class("TestStatic", StandInStatic);
    }

    static void add_class(LPCSTR name, WNDPROC procedure) { AddClass(name, procedure); }

    // A template in the program's dialog font, its controls added with item().
    static resources::DialogTemplate dialog(int x, int y, int cx, int cy, DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME) {
        resources::DialogTemplate t;
        t.style = style | DS_SETFONT;
        t.x = static_cast<int16_t>(x);
        t.y = static_cast<int16_t>(y);
        t.cx = static_cast<int16_t>(cx);
        t.cy = static_cast<int16_t>(cy);
        t.caption = "Test";
        t.fontPoints = 8;
        t.fontFace = "MS Sans Serif";
        return t;
    }
    static void item(resources::DialogTemplate& t, LPCSTR cls, const char* text, int id, DWORD style, RECT r = {0, 0, 40, 14}) {
        resources::DialogItem i;
        i.style = WS_CHILD | WS_VISIBLE | style;
        i.id = static_cast<uint16_t>(id);
        i.x = static_cast<int16_t>(r.left);
        i.y = static_cast<int16_t>(r.top);
        i.cx = static_cast<int16_t>(r.right - r.left);
        i.cy = static_cast<int16_t>(r.bottom - r.top);
        i.windowClass = resources::NumberOrText::Text(cls);
        i.text = resources::NumberOrText::Text(text);
        t.items.push_back(std::move(i));
    }

    // A captioned top-level window at `r` on the screen, to own the dialogs and message boxes.
    static HWND owner_window(RECT r) {
        WNDCLASS wc = {};
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "Owner";
        RegisterClass(&wc);
        return CreateWindowEx(0, "Owner", "", WS_POPUP | WS_VISIBLE | WS_CAPTION, r.left, r.top, r.right - r.left,
                              r.bottom - r.top, nullptr, nullptr, nullptr, nullptr);
    }

    HWND open(const resources::DialogTemplate& t, HWND owner = nullptr, LPARAM param = 0) {
        HWND d = CreateDialogFromTemplate(t, runtime.instance(), owner, RecordingDialog, param, DialogKind::Modeless);
        if (d) ShowWindow(d, SW_SHOWNORMAL);
        return d;
    }

    // A key pressed and let go now; `typed` the text it makes, when it makes any.
    void press(UINT vk, bool shift = false, bool alt = false, const char* typed = "") {
        backend.script(backend.now_ms(), input::Press(vk, {.shift = shift, .alt = alt}, typed));
    }
    // Runs what is queued through the modeless dialog's keyboard, as a program's loop does.
    void pump(HWND d) {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (IsDialogMessage(d, &msg)) continue;
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    void press_in(HWND d, UINT vk, bool shift = false, bool alt = false, const char* typed = "") {
        press(vk, shift, alt, typed);
        pump(d);
    }

    static RECT client_rect_on_screen(HWND hwnd) {
        RECT r;
        GetClientRect(hwnd, &r);
        POINT p{0, 0};
        ClientToScreen(hwnd, &p);
        OffsetRect(&r, p.x, p.y);
        return r;
    }
    static RECT rect_in_parent(HWND control) {
        RECT r;
        GetWindowRect(control, &r);
        POINT p{0, 0};
        ClientToScreen(GetParent(control), &p);
        OffsetRect(&r, -p.x, -p.y);
        return r;
    }
};

inline std::ostream& operator<<(std::ostream& out, const Command& c) {
    return out << "{" << c.id << ", " << c.notification << ", " << c.control << "}";
}

}  // namespace starlume::testing

inline bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline std::ostream& operator<<(std::ostream& out, const RECT& r) {
    return out << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}
