/*
 * Supplies a dialog's default behaviour and turns keystrokes into focus moves and commands.
 * DefDlgProc offers a message to the program's dialog procedure first and acts on what that
 * declines; IsDialogMessage passes the message loop's input to DialogKeys, which consults the
 * control's WM_GETDLGCODE answer before taking most keys from it. Both sides move the focus
 * through SetDialogFocus, so that the default button's border follows it. The default id and the
 * saved focus live in the dialog's DialogState, which is looked up by window and dropped at
 * WM_NCDESTROY.
 */
#include "defdlg.h"

#include <algorithm>
#include <vector>

#include "runtime/gdi/font.h"
#include "runtime/kernel/strings.h"
#include "runtime/runtime.h"
#include "runtime/user/dialogs/dialog.h"
#include "runtime/user/window.h"
#include "runtime/user/window_text.h"
#include "runtime/winapi.h"

namespace starlume {

namespace {

// May be null, for instance for a window that is not a registered dialog, so callers test it.
DialogState* StateOf(HWND dialog) { return Runtime::current().dialogs().find(dialog); }

// Without a message the control describes itself in general; with one it can answer for that very
// key, which is how DLGC_WANTMESSAGE is asked.
UINT DialogCode(HWND control, WPARAM wParam = 0, const MSG* msg = nullptr) {
    return static_cast<UINT>(SendMessage(control, WM_GETDLGCODE, wParam, reinterpret_cast<LPARAM>(msg)));
}

// Whether the dialog manager may give the control the focus: shown by its own style (the dialog
// itself may still be hidden) and enabled.
bool Reachable(HWND control) {
    const DWORD style = WindowStyle(control);
    return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

bool IsPushButton(UINT code) { return code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON); }

// The dialog's controls in their order, which is the template's.
std::vector<HWND> ControlsOf(HWND dialog) {
    // The list is a copy, so messages sent while walking it may reorder the controls without
    // disturbing the walk.
    std::vector<HWND> controls;
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) controls.push_back(c);
    return controls;
}

// The dialog's own control that holds `hwnd` (itself when it is one), or nothing.
HWND ControlHolding(HWND dialog, HWND hwnd) {
    while (hwnd && GetAncestor(hwnd, GA_PARENT) != dialog) hwnd = GetAncestor(hwnd, GA_PARENT);
    // The climb ends in null for a window outside the dialog, and for the dialog itself. A window
    // nested inside a control yields that control.
    return hwnd;
}

HWND FocusIn(HWND dialog) { return ControlHolding(dialog, GetFocus()); }

// The first control, going forwards or backwards from `from` (exclusive, wrapping, `from` last),
// that `suits`; or from an end when `from` is none of them.
template <typename Suits>
HWND Search(const std::vector<HWND>& controls, HWND from, bool backwards, Suits&& suits) {
    const size_t count = controls.size();
    if (count == 0) return nullptr;
    auto at = std::find(controls.begin(), controls.end(), from);
    // Without a valid `from`, the start is chosen so that the first step lands on an end: forwards
    // from count - 1 to 0, backwards from 0 to count - 1.
    size_t start = at == controls.end() ? (backwards ? 0 : count - 1) : static_cast<size_t>(at - controls.begin());
    for (size_t step = 1; step <= count; ++step) {
        // Adding count before subtracting keeps the unsigned index from wrapping below zero. With
        // three controls, backwards from 0 visits 2, 1 and then 0 itself.
        const size_t i = backwards ? (start + count - step % count) % count : (start + step) % count;
        if (suits(controls[i])) return controls[i];
    }
    return nullptr;
}

void SendCommand(HWND dialog, int id, HWND control) {
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control));
}

// The default border goes to `focus` when it is a push button, else to the default id's button;
// every other push button loses it.
void FollowFocusWithDefault(HWND dialog, HWND focus) {
    DialogState* state = StateOf(dialog);
    HWND keeper = focus && IsPushButton(DialogCode(focus)) ? focus : nullptr;
    // With no default id, or no control of that id, keeper stays null and the loop takes the
    // border from whichever button has it.
    if (!keeper && state && state->defaultId) keeper = GetDlgItem(dialog, state->defaultId);
    for (HWND c : ControlsOf(dialog)) {
        const UINT code = DialogCode(c);
        // A style is sent only to a button whose state is wrong, which avoids needless redrawing.
        // Controls that report neither push button code are left alone.
        if (c == keeper && (code & DLGC_UNDEFPUSHBUTTON)) SendMessage(c, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
        if (c != keeper && (code & DLGC_DEFPUSHBUTTON)) SendMessage(c, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    }
}

void SaveFocus(HWND dialog) {
    DialogState* state = StateOf(dialog);
    // When the focus is already outside the dialog the earlier choice stays, so hiding a dialog
    // after it was deactivated does not lose it.
    if (HWND focus = FocusIn(dialog); state && focus) state->savedFocus = focus;
}

// The saved control, else the first tab stop; the dialog itself keeps the focus without either.
void RestoreFocus(HWND dialog, bool dialogMayTakeIt) {
    DialogState* state = StateOf(dialog);
    HWND control = state ? state->savedFocus : nullptr;
    // The saved control may have been destroyed, moved elsewhere, hidden or disabled since, so it
    // is checked again before use.
    if (!control || !IsWindow(control) || !IsChild(dialog, control) || !Reachable(control))
        control = GetNextDlgTabItem(dialog, nullptr, FALSE);
    if (control)
        SetDialogFocus(dialog, control);
    else if (dialogMayTakeIt)
        SetFocus(dialog);
}

LRESULT DefaultIdAnswer(HWND dialog) {
    DialogState* state = StateOf(dialog);
    // The id is in the low word and DC_HASDEFID in the high one; 0 means no default, so id 0
    // cannot be one.
    return state && state->defaultId ? MAKELONG(state->defaultId, DC_HASDEFID) : 0;
}

// For these messages the procedure's return value is itself the answer, such as a brush, rather
// than a mere "handled". The range relies on the WM_CTLCOLOR messages being numbered in sequence.
bool AnswersDirectly(UINT message) {
    return message == WM_INITDIALOG || (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC);
}

// --- The keyboard ---

void Enter(HWND dialog, HWND focus, UINT code) {
    if (focus && (code & DLGC_DEFPUSHBUTTON)) {
        SendCommand(dialog, GetDlgCtrlID(focus), focus);
        return;
    }
    // Sent as a message rather than read from the state, so that the dialog procedure can supply
    // its own default id.
    const LRESULT defaultId = SendMessage(dialog, DM_GETDEFID, 0, 0);
    if (HIWORD(defaultId) == DC_HASDEFID) {
        HWND button = GetDlgItem(dialog, LOWORD(defaultId));
        // A disabled default button swallows Enter. An id without a control still sends its
        // command, with a null handle.
        if (!button || IsWindowEnabled(button)) SendCommand(dialog, LOWORD(defaultId), button);
        return;
    }
    SendCommand(dialog, IDOK, GetDlgItem(dialog, IDOK));
}

// The arrows within the focus's group.
void MoveInGroup(HWND dialog, HWND focus, bool backwards) {
    HWND next = GetNextDlgGroupItem(dialog, focus, backwards);
    if (!next || next == focus) return;
    SetDialogFocus(dialog, next);
    // Asked once the focus has moved. Only an automatic radio button that is still unchecked is
    // clicked, so arriving at a checked one sends no further click.
    const UINT code = DialogCode(next);
    if ((code & DLGC_RADIOBUTTON) && (WindowStyle(next) & BS_TYPEMASK) == BS_AUTORADIOBUTTON &&
        SendMessage(next, BM_GETCHECK, 0, 0) == BST_UNCHECKED)
        SendMessage(next, BM_CLICK, 0, 0);
}

// False lets the message go on to the control. DLGC_WANTMESSAGE outranks everything here, Enter
// and Escape included; Tab and the arrows count as used even when the focus has nowhere to go.
bool Key(HWND dialog, const MSG& msg) {
    const UINT code = DialogCode(msg.hwnd, msg.wParam, &msg);
    if (code & DLGC_WANTMESSAGE) return false;
    HWND focus = FocusIn(dialog);
    switch (msg.wParam) {
    case VK_TAB: {
        if (code & DLGC_WANTTAB) return false;
        if (HWND next = GetNextDlgTabItem(dialog, focus, GetKeyState(VK_SHIFT) < 0)) SetDialogFocus(dialog, next);
        return true;
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        if (code & DLGC_WANTARROWS) return false;
        MoveInGroup(dialog, focus, msg.wParam == VK_LEFT || msg.wParam == VK_UP);
        return true;
    case VK_ESCAPE:
        SendCommand(dialog, IDCANCEL, GetDlgItem(dialog, IDCANCEL));
        return true;
    case VK_RETURN:
        Enter(dialog, focus, code);
        return true;
    default:
        return false;
    }
}

bool Mnemonic(HWND dialog, WPARAM character) {
    const unsigned char wanted = Windows1252Upper(static_cast<unsigned char>(character));
    const std::vector<HWND> controls = ControlsOf(dialog);
    // Starting after the focus makes controls that share a letter take turns as it is pressed
    // again.
    HWND found = Search(controls, FocusIn(dialog), false, [&](HWND c) {
        if (!Reachable(c)) return false;
        const UINT code = DialogCode(c);
        if (!(code & (DLGC_BUTTON | DLGC_STATIC))) return false;
        if ((code & DLGC_STATIC) && (WindowStyle(c) & SS_NOPREFIX)) return false;
        const unsigned char mark = StripMnemonics(WindowText(c)).mnemonic();
        return mark && Windows1252Upper(mark) == wanted;
    });
    if (!found) return false;
    const UINT code = DialogCode(found);
    if (code & DLGC_STATIC) {
        // A label cannot take the focus, so its letter leads to the tab stop after it, typically
        // the field it describes.
        if (HWND next = GetNextDlgTabItem(dialog, found, FALSE)) SetDialogFocus(dialog, next);
    } else {
        // A push button is clicked where it is, without taking the focus; other buttons take it
        // first.
        if (!IsPushButton(code)) SetDialogFocus(dialog, found);
        SendMessage(found, BM_CLICK, 0, 0);
    }
    return true;
}

bool Character(HWND dialog, const MSG& msg) {
    const UINT code = DialogCode(msg.hwnd, msg.wParam, &msg);
    if (code & (DLGC_WANTCHARS | DLGC_WANTMESSAGE)) return false;
    return Mnemonic(dialog, msg.wParam);
}

}  // namespace

void SetDialogFocus(HWND dialog, HWND control) {
    if (!control) return;
    // The text is selected before the focus arrives, so a field entered by keyboard is replaced by
    // typing.
    if (DialogCode(control) & DLGC_HASSETSEL) SendMessage(control, EM_SETSEL, 0, -1);
    SetFocus(control);
    // Handlers run during SetFocus may send the focus elsewhere; the border then must not follow
    // this control.
    if (GetFocus() == control) FollowFocusWithDefault(dialog, control);
}

// True means the message is used up, whether acted on or dispatched here, so the caller must not
// dispatch it again. A key that was acted on is not translated and therefore yields no WM_CHAR.
bool DialogKeys(HWND dialog, MSG& msg) {
    if (!msg.hwnd || (msg.hwnd != dialog && !IsChild(dialog, msg.hwnd))) return false;
    bool handled = false;
    switch (msg.message) {
    case WM_KEYDOWN: handled = Key(dialog, msg); break;
    case WM_CHAR: handled = Character(dialog, msg); break;
    // Alt with a letter skips the control's wishes: a plain "n" is typed into an edit field, while
    // Alt+N still reaches the mnemonic.
    case WM_SYSCHAR: handled = Mnemonic(dialog, msg.wParam); break;
    default: break;
    }
    if (!handled) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return true;
}

}  // namespace starlume

using starlume::DialogState;
using starlume::Runtime;

LRESULT DefDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (auto procedure = reinterpret_cast<DLGPROC>(GetWindowLongPtr(hwnd, DWLP_DLGPROC))) {
        // Cleared first, so a procedure that returns TRUE without setting a result answers 0 and
        // not a leftover from an earlier message.
        SetWindowLongPtr(hwnd, DWLP_MSGRESULT, 0);
        const INT_PTR handled = procedure(hwnd, message, wParam, lParam);
        // The procedure may have destroyed the dialog, after which its window data can no longer
        // be read.
        if (!IsWindow(hwnd)) return handled;
        if (handled) return starlume::AnswersDirectly(message) ? handled : GetWindowLongPtr(hwnd, DWLP_MSGRESULT);
    }
    switch (message) {
    case WM_INITDIALOG:
    case WM_GETDLGCODE:
        return 0;
    case WM_ERASEBKGND: {
        RECT client;
        GetClientRect(hwnd, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, GetSysColorBrush(COLOR_BTNFACE));
        return 1;
    }
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
        const bool field = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
        return reinterpret_cast<LRESULT>(GetSysColorBrush(field ? COLOR_WINDOW : COLOR_BTNFACE));
    }
    case WM_CLOSE: {
        HWND cancel = GetDlgItem(hwnd, IDCANCEL);
        if (cancel && !IsWindowEnabled(cancel)) {
            MessageBeep(0);
            return 0;
        }
        // Posted, not sent, so the command is handled after WM_CLOSE has returned. Without a
        // cancel button it still goes out, with a null handle.
        PostMessage(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
        return 0;
    }
    case DM_SETDEFID:
        if (DialogState* state = starlume::StateOf(hwnd)) {
            state->defaultId = static_cast<int>(wParam);
            starlume::FollowFocusWithDefault(hwnd, starlume::FocusIn(hwnd));
        }
        return TRUE;
    case DM_GETDEFID:
        return starlume::DefaultIdAnswer(hwnd);
    case WM_NEXTDLGCTL: {
        // A nonzero lParam makes wParam the control's handle; otherwise wParam is the direction,
        // nonzero for backwards.
        HWND target = lParam ? reinterpret_cast<HWND>(wParam)
                             : GetNextDlgTabItem(hwnd, starlume::FocusIn(hwnd), wParam != 0);
        if (target && IsChild(hwnd, target)) starlume::SetDialogFocus(hwnd, target);
        return 0;
    }
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE)
            starlume::SaveFocus(hwnd);
        else
            starlume::RestoreFocus(hwnd, true);
        return 0;
    case WM_SETFOCUS:
        // The dialog already has the focus here, so it is not given it again; this also ends the
        // chain when RestoreFocus itself focused the dialog on activation.
        starlume::RestoreFocus(hwnd, false);
        return 0;
    case WM_SHOWWINDOW:
        if (!wParam) starlume::SaveFocus(hwnd);
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_NCDESTROY:
        Runtime::current().dialogs().window_destroyed(hwnd);
        return DefWindowProc(hwnd, message, wParam, lParam);
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

BOOL IsDialogMessage(HWND dialog, LPMSG msg) {
    if (!msg || !IsWindow(dialog) || !msg->hwnd || (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd))) return FALSE;
    // The message filter hooks see the input first, and one that claims it stops all dialog
    // handling.
    if (CallMsgFilter(msg, MSGF_DIALOGBOX)) return TRUE;
    return starlume::DialogKeys(dialog, *msg);
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    const std::vector<HWND> controls = starlume::ControlsOf(dialog);
    // A null control gives the first tab stop, or the last going backwards. A lone tab stop is its
    // own successor, and null means there is none.
    return starlume::Search(controls, starlume::ControlHolding(dialog, control), previous, [](HWND c) {
        return starlume::Reachable(c) && (starlume::WindowStyle(c) & WS_TABSTOP);
    });
}

// The group runs from the nearest control with WS_GROUP at or before `control`, looking back round
// the end of the list, to the control before the next WS_GROUP; it is the whole list when no
// control has the style. Every shown and enabled member is a stop, statics and group boxes too.
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
    const std::vector<HWND> all = starlume::ControlsOf(dialog);
    if (all.empty()) return nullptr;
    const size_t count = all.size();
    auto at = std::find(all.begin(), all.end(), starlume::ControlHolding(dialog, control));
    const size_t index = at == all.end() ? 0 : static_cast<size_t>(at - all.begin());
    auto startsGroup = [&](size_t i) { return (starlume::WindowStyle(all[i % count]) & WS_GROUP) != 0; };
    size_t back = 0;
    while (back < count && !startsGroup(index + count - back)) ++back;
    // With five controls and WS_GROUP on number 3 alone, starting from 1 looks at 1, 0, 4 and 3,
    // so back is 3 and first is (1 + 5 - 3) % 5 = 3. The group is then 3, 4, 0, 1, 2.
    const size_t first = back == count ? index : (index + count - back) % count;
    std::vector<HWND> group{all[first]};
    for (size_t step = 1; step < count && !startsGroup(first + step); ++step) group.push_back(all[(first + step) % count]);
    HWND next = starlume::Search(group, all[index], previous, starlume::Reachable);
    return next ? next : all[index];
}
