// Message boxes and the alert beep.
//
// MessageBox is a modal dialog made from a template built in memory: the caption (or "Error"
// without one), the text in a static (line feeds kept, words wrapped at kMaxTextWidthUnits
// horizontal dialog units of the box's font, or less on a small screen, a word wider than that
// widening the box instead, "&" shown as itself), the type's icon (SS_ICON, IDI_HAND for
// MB_ICONHAND, IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK) left of it, and the type's buttons
// (OK; OK, Cancel; Abort, Retry, Ignore; Yes, No, Cancel; Yes, No; Retry, Cancel) centred in a row
// below, the MB_DEFBUTTONn one the default with the focus. The box is sized to what it holds, by
// the rules of Windows' own boxes (msgbox.cpp), centred on the screen whatever its owner, and kept
// on the screen. It runs as
// DialogBox does, the owner disabled, its loop giving the hook MSGF_MESSAGEBOX. Escape, and the
// close box, give IDCANCEL where there is a Cancel button and IDOK in a box with only OK; a box
// with neither has its Close greyed. It returns the button's id, or 0 when it could not be shown.
//
// MessageBeep plays the program's alert sound (the ID_ALERT WAVE resource) on the sound device's
// second voice, over whatever the program plays, and returns at once.
#pragma once

namespace starlume {

constexpr int kMaxTextWidthUnits = 176;

}  // namespace starlume
