// The dialog manager's defaults (DefDlgProc) and its keyboard (IsDialogMessage), with the
// Windows rules.
//
// DefDlgProc calls the dialog procedure first: a non-zero answer means handled, and the message's
// result is then DWLP_MSGRESULT, except for the messages whose answer is the result itself
// (WM_INITDIALOG, WM_CTLCOLOR*). Otherwise:
//  - WM_CLOSE becomes WM_COMMAND IDCANCEL (BN_CLICKED, with the Cancel button's handle), posted;
//    a disabled Cancel button refuses it with a beep. WM_SYSCOMMAND goes to DefWindowProc, where
//    SC_CLOSE does nothing while the system menu's Close is greyed.
//  - DM_SETDEFID sets the default id, DM_GETDEFID gives it with DC_HASDEFID in the high word (0
//    when there is none). The default border (BS_DEFPUSHBUTTON) follows the focus among push
//    buttons: a push button that takes the focus from the dialog manager gets it, and when the
//    focus goes to anything else, the default id's button has it back.
//  - WM_NEXTDLGCTL moves the focus to the control in wParam (lParam TRUE), or to the next
//    (wParam 0) or previous tab stop (lParam FALSE).
//  - The focus: WM_ACTIVATE saves the control that holds it when the dialog goes inactive and puts
//    it back when the dialog comes back (the first tab stop when there was none); WM_SETFOCUS on
//    the dialog itself hands it on the same way.
//  - WM_ERASEBKGND paints COLOR_BTNFACE; WM_CTLCOLOR* give COLOR_BTNFACE's brush (COLOR_WINDOW's
//    for edits and list boxes). The dialog itself answers WM_GETDLGCODE with nothing.
//
// IsDialogMessage takes messages for the dialog and its controls (FALSE for any other): the
// message-filter hook first (MSGF_DIALOGBOX), then the keys, asking the control with the focus
// what it handles itself (WM_GETDLGCODE):
//  - Tab and Shift+Tab: the next or previous visible, enabled WS_TABSTOP control, wrapping
//    (not with DLGC_WANTTAB). An edit that gets the focus this way has all its text selected.
//  - The arrows: the next or previous visible, enabled control of its WS_GROUP group, statics
//    left out, wrapping within the group (not with DLGC_WANTARROWS); an unchecked auto radio button
//    reached so is clicked.
//  - Escape: WM_COMMAND IDCANCEL. Enter: a focused default push button sends its own id; otherwise
//    the DM_GETDEFID id, unless that button is disabled; without one, IDOK.
//  - Mnemonics: Alt+letter (WM_SYSCHAR), or a plain letter where the focus takes no characters
//    (no DLGC_WANTCHARS), finds the first visible, enabled button or static after the focus,
//    wrapping, whose text marks that letter with "&" (case ignored, SS_NOPREFIX statics left out): a
//    static moves the focus to the next tab stop after it, a push button is clicked, a check box
//    or radio button takes the focus and is clicked.
//  - DLGC_WANTALLKEYS: the control gets every key itself.
// Every other message for the dialog is translated and dispatched: TRUE.
#pragma once

#include "runtime/winapi_types.h"

namespace starlume {

// IsDialogMessage after the hook: the modal loop calls the hook itself.
bool DialogKeys(HWND dialog, MSG& msg);

// Moves the focus to the dialog's control as the dialog manager does: an edit's text selected,
// the default border following.
void SetDialogFocus(HWND dialog, HWND control);

}  // namespace starlume
