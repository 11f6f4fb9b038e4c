// Window text and the dialog-item helpers. The text lives in the window (DefWindowProc answers
// WM_SETTEXT, WM_GETTEXT and WM_GETTEXTLENGTH from it); the functions go through those messages,
// so a class that keeps its text elsewhere answers them itself. The dialog-item functions are
// GetDlgItem followed by the message; what a button does with BM_SETCHECK is the button's.
// GetDlgItemInt clears the copy of the text it reads, which may be a password field's.
#pragma once

#include <string>

#include "runtime/winapi_types.h"

namespace starlume {

struct Window;

// DefWindowProc's WM_SETTEXT: stores the text, redraws a caption, retitles a desktop window.
void SetWindowTextNow(Window& w, LPCSTR text);

// The window's text as GetWindowText gives it, whole (empty when WM_GETTEXTLENGTH answers less
// than nothing).
std::string WindowText(HWND hwnd);

}  // namespace starlume
