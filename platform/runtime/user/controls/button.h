// The BUTTON class: push buttons (BS_PUSHBUTTON, BS_DEFPUSHBUTTON with its thicker border),
// check boxes (BS_CHECKBOX, BS_AUTOCHECKBOX, BS_3STATE, BS_AUTO3STATE), radio buttons
// (BS_RADIOBUTTON, BS_AUTORADIOBUTTON) and group boxes (BS_GROUPBOX), with Windows' rules:
//  - A press (the left button, or Space held down while it has the focus) shows the button
//    pushed while the pointer stays over it; the release over it clicks. A click toggles an auto
//    check box (auto 3-state: unchecked, checked, indeterminate in turn), checks an auto radio
//    button and unchecks the other auto radio buttons of its group (its siblings from the
//    nearest WS_GROUP control at or before it up to the next WS_GROUP control), then sends
//    WM_COMMAND(MAKEWPARAM(id, BN_CLICKED), hwnd) to the parent. BM_CLICK clicks as a press and
//    release with the mouse would, the focus moving to the button; a disabled button ignores it.
//    Pressing with the mouse takes the focus and the capture; losing either ends the press
//    without a click.
//  - BM_SETCHECK takes BST_UNCHECKED, BST_CHECKED and, for 3-state boxes, BST_INDETERMINATE
//    (anything more is the most the kind takes); push buttons and group boxes have no check. A
//    radio button is a tab stop while it is checked and not while it is not (WS_TABSTOP follows
//    its check), as on Windows. BM_GETSTATE gives the check with BST_PUSHED and BST_FOCUS;
//    BM_SETSTATE shows it pushed or not. BM_SETSTYLE changes the kind (the dialog manager moves
//    the default border with it), redrawing when lParam says so.
//  - WM_GETDLGCODE: DLGC_BUTTON with DLGC_DEFPUSHBUTTON or DLGC_UNDEFPUSHBUTTON for push
//    buttons, with DLGC_RADIOBUTTON for radio buttons; DLGC_STATIC for a group box, which takes
//    no input (HTTRANSPARENT) and paints only its frame and its text, leaving what lies inside.
//  - The look: a push button is a black border (two pixels for the default one) around a bevel,
//    white at the top and left, dark grey at the bottom and right, sunken while pushed; a check
//    box a 13 x 13 white box with a check mark, a radio button a round one with a dot, their text
//    to the right; a group box an etched frame with its text over the top line. The focus shows
//    as a dotted rectangle round the text; a disabled button's text is grey. '&' underlines the
//    mnemonic.
#pragma once

namespace starlume {

void RegisterButtonClass();

}  // namespace starlume
