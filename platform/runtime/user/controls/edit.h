// The EDIT class, single-line: a white field of text in the program's code page, with the
// keyboard, mouse, clipboard and messages of Windows' edit control.
//  - The text is one line: anything set, typed, pasted or replaced is cut at its first line
//    break. It holds at most the limit (EM_LIMITTEXT; 30000 at first, 0 asks for the most,
//    0x7FFFFFFE): typing, pasting and EM_REPLACESEL keep to it, cutting what does not fit and
//    telling the parent EN_MAXTEXT (a typed character, or a paste, of which nothing fits beeps);
//    WM_SETTEXT does not, as on Windows. Without ES_AUTOHSCROLL the text must also fit the field's width,
//    by the same rule; with it the text scrolls sideways to keep the caret in view.
//  - Keys: Left, Right, Home and End move the caret, with Shift extending the selection;
//    Backspace and Delete take the selection or the character before or after the caret;
//    Ctrl+A selects all; Ctrl+C and Ctrl+Insert copy, Ctrl+X and Shift+Delete cut, Ctrl+V and
//    Shift+Insert paste (so do WM_COPY, WM_CUT, WM_PASTE; WM_CLEAR deletes the selection).
//    Characters below 0x20, and DEL, type nothing. The mouse: a press puts the caret there (Shift+press
//    extends the selection), dragging selects, with the capture; a double click selects all.
//  - ES_PASSWORD shows one password character ('*' unless EM_SETPASSWORDCHAR says another; 0
//    shows the text) per character. A password field's text never leaves it but by WM_GETTEXT
//    and EM_GETLINE: copying and cutting refuse, with a beep, and leave the clipboard as it was;
//    pasting into it works. A field's text leaves no copy of itself in the process: its storage
//    (kernel/secure_text.h) is cleared of all it held as the text grows, shrinks or is replaced and when
//    the field goes, and the field's measuring and pasting leave none either.
//  - Notifications to the parent, as WM_COMMAND(MAKEWPARAM(id, code), hwnd): EN_UPDATE and then
//    EN_CHANGE after every change of the text, WM_SETTEXT's too; EN_SETFOCUS, EN_KILLFOCUS,
//    EN_MAXTEXT.
//  - Messages: EM_GETSEL (start and end, also through wParam and lParam when they point to
//    DWORDs), EM_SETSEL (the anchor and the caret, -1 for the end of the text; a start of -1
//    removes the selection, the caret staying), EM_REPLACESEL, EM_GETLINE (the buffer's first
//    WORD gives its size; no terminating zero; the count copied), EM_LINELENGTH, EM_GETLINECOUNT,
//    EM_LIMITTEXT, EM_GETLIMITTEXT, EM_SETPASSWORDCHAR, EM_GETPASSWORDCHAR, EM_GETMODIFY,
//    EM_SETMODIFY (typing, pasting, cutting and EM_REPLACESEL set it; WM_SETTEXT clears it),
//    EM_SCROLLCARET. WM_SETTEXT puts the caret at the start. WM_GETDLGCODE: DLGC_WANTCHARS |
//    DLGC_HASSETSEL | DLGC_WANTARROWS.
//  - The look: the text in the parent's WM_CTLCOLOREDIT colours (black on COLOR_WINDOW),
//    centred in the field's height with a margin each side; the selection in COLOR_HIGHLIGHT
//    while the field has the focus (always with ES_NOHIDESEL); grey text on COLOR_BTNFACE (the
//    WM_CTLCOLORSTATIC colours) while disabled. The caret, one pixel wide at the font's scale
//    and a line high, is made as the field takes the focus and destroyed as it loses it.
#pragma once

namespace starlume {

void RegisterEditClass();

}  // namespace starlume
