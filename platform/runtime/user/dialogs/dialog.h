// Dialogs made from templates, and the modal loop that runs them.
//
// Making a dialog (CreateDialogParam, DialogBoxParam, and message boxes from a template built in
// memory), as Windows does:
//  - The window is of the template's class, else the dialog class "#32770" (DefDlgProc as its
//    procedure, DLGWINDOWEXTRA extra bytes: DWLP_MSGRESULT, DWLP_DLGPROC, DWLP_USER). DS_MODALFRAME
//    gives the dialog frame (WS_EX_DLGMODALFRAME).
//  - The template's font (DS_SETFONT; the system font without it), at the runtime's scale, sets
//    the dialog base units (so a dialog at scale s is s times the size of one at 1), in
//    which the template places everything: x pixels = MulDiv(x, baseX, 4), y pixels =
//    MulDiv(y, baseY, 8). The template's position and size are the client area's: its top-left at
//    the template's position from the owner's client area (the screen's with DS_ABSALIGN or
//    without an owner); the window grows outward round it by its frame and caption
//    (AdjustWindowRectEx). DS_CENTER centres the window on the screen instead. The whole is moved
//    onto the screen if it would reach past an edge.
//  - The dialog and each control hear WM_SETFONT with that font; it is deleted with the dialog.
//  - Each item becomes a child in template order (the tab order), with its id, style, text (or an
//    ordinal such as an icon's, as MAKEINTRESOURCE) and creation data; the class ordinals are
//    BUTTON, EDIT, STATIC, LISTBOX, SCROLLBAR, COMBOBOX. A child that cannot be made fails the
//    whole dialog. The first push button that answers DLGC_DEFPUSHBUTTON gives the default id.
//  - WM_INITDIALOG carries the first tab stop and the caller's lParam; when the procedure answers
//    non-zero the focus goes to that tab stop (an edit gets its text selected). A modeless dialog
//    with WS_VISIBLE is shown then; a modal one always is.
//
// The modal loop (DialogBoxParam): the owner's top-level window is disabled while the dialog runs,
// once the dialog shows; each message of the thread is taken with GetMessage, offered to the
// message-filter hook (MSGF_DIALOGBOX, MSGF_MESSAGEBOX for message boxes), then to the dialog's
// keyboard (IsDialogMessage), else translated and dispatched, so every other window of the thread
// keeps its messages and timers. The loop ends after the message during which EndDialog was called,
// or with WM_QUIT, which is posted again for the loop outside. The owner is enabled again before
// the dialog is destroyed, so that activation goes back to it.
#pragma once

#include <map>
#include <string>

#include "runtime/gdi/font.h"
#include "runtime/kernel/resource_table.h"
#include "runtime/winapi_types.h"

namespace starlume {

// What the dialog manager keeps of each dialog beside its extra bytes.
struct DialogState {
    DialogBaseUnits units;
    HFONT font = nullptr;        // the template's, which the dialog and its controls get by WM_SETFONT
    HWND savedFocus = nullptr;   // the control that had the focus when the dialog lost it
    int defaultId = 0;           // DM_SETDEFID's, or the template's default push button; 0: none
    bool ended = false;          // EndDialog was called
    INT_PTR result = 0;          // EndDialog's
    bool modalLoopRuns = false;  // the loop keeps the state until it has read the result
};

class DialogTable {
public:
    DialogState& add(HWND dialog) { return dialogs_[dialog]; }
    DialogState* find(HWND dialog);
    // At WM_NCDESTROY; a modal loop removes its dialog's state itself when it ends.
    void window_destroyed(HWND dialog);
    void remove(HWND dialog) { dialogs_.erase(dialog); }

private:
    std::map<HWND, DialogState> dialogs_;
};

enum class DialogKind { Modeless, Modal };

// Makes the dialog as the top of this file says; nullptr when it cannot be (its class, its font or
// one of its children is missing, or its procedure destroyed it during WM_INITDIALOG).
HWND CreateDialogFromTemplate(const resources::DialogTemplate& dialogTemplate, HINSTANCE instance, HWND owner,
                              DLGPROC procedure, LPARAM param, DialogKind kind);

// Makes the dialog and runs it modally; -1 when it could not be made, else EndDialog's result.
INT_PTR RunModalDialog(const resources::DialogTemplate& dialogTemplate, HINSTANCE instance, HWND owner,
                       DLGPROC procedure, LPARAM param, int filterCode);

// The font request of a template at a scale (the runtime's): its face and size with DS_SETFONT,
// else the system font.
FontRequest DialogFontRequest(const resources::DialogTemplate& dialogTemplate, int scale);

// Whether dialog `id` of the program's resources can be drawn: its template is there and its font
// opens at the runtime's scale. Without the font a dialog would show no text at all; false then,
// with `why` saying what is missing.
bool DialogFontOpens(LPCSTR id, std::string& why);

}  // namespace starlume
