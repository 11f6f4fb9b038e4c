// The Windows API of our runtime: the operations the saver's system code calls, with their
// Windows names, arguments and documented behaviour. Each group is implemented by the files of
// platform/runtime named in its heading, and by no other; the module headers say how.
#pragma once

#include "runtime/winapi_types.h"

// --- Window classes, the window tree, window longs, the default procedure (user/window.cpp) ---
ATOM RegisterClass(const WNDCLASS* wc);
BOOL UnregisterClass(LPCSTR className, HINSTANCE instance);
// With WS_CHILD, `parent` is the parent and `menu` the child's identifier; otherwise `parent` owns it.
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width, int height,
                    HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProc(WNDPROC procedure, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LONG GetWindowLong(HWND hwnd, int index);
LONG SetWindowLong(HWND hwnd, int index, LONG value);
LONG_PTR GetWindowLongPtr(HWND hwnd, int index);
LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value);
#define GWW_HINSTANCE (-6)
#define GWW_HWNDPARENT (-8)
// A window "word" is handle-sized here, so GWW_HWNDPARENT and GWW_HINSTANCE give whole handles;
// indices from 0 up read a WORD of the extra bytes.
UINT_PTR GetWindowWord(HWND hwnd, int index);
int GetClassName(HWND hwnd, LPSTR buffer, int size);
HWND GetParent(HWND hwnd);  // a child's parent, a popup's owner
HWND GetAncestor(HWND hwnd, UINT kind);
HWND GetWindow(HWND hwnd, UINT relation);
BOOL IsChild(HWND parent, HWND hwnd);
int GetDlgCtrlID(HWND hwnd);
HWND GetDlgItem(HWND dialog, int id);  // the first child with the identifier

// --- The system's window classes (user/controls/control.cpp, user/controls/button.cpp, user/controls/static.cpp, user/controls/edit.cpp) ---
// "BUTTON", "STATIC" and "EDIT" are registered as the runtime starts; their messages, styles and
// notifications are in winapi_types.h, their behaviour in button.h, static.h and edit.h.

// --- Showing, placing and stacking windows (user/window_pos.cpp) ---
BOOL ShowWindow(HWND hwnd, int showCommand);
BOOL IsWindowVisible(HWND hwnd);
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL BringWindowToTop(HWND hwnd);

// --- Window rectangles, coordinates and metrics (user/geometry.cpp) ---
BOOL GetWindowRect(HWND hwnd, LPRECT rect);
BOOL GetClientRect(HWND hwnd, LPRECT rect);
BOOL ClientToScreen(HWND hwnd, LPPOINT point);
BOOL ScreenToClient(HWND hwnd, LPPOINT point);
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count);  // the offset, x in the low word
BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu);
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle);
HWND WindowFromPoint(POINT point);
HWND ChildWindowFromPoint(HWND parent, POINT point);
int GetSystemMetrics(int index);

// --- Rectangle arithmetic (kernel/rect.cpp) ---
BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom);
BOOL SetRectEmpty(LPRECT rect);
BOOL CopyRect(LPRECT to, const RECT* from);
BOOL IsRectEmpty(const RECT* rect);
BOOL EqualRect(const RECT* a, const RECT* b);
BOOL PtInRect(const RECT* rect, POINT point);
BOOL OffsetRect(LPRECT rect, int dx, int dy);
BOOL InflateRect(LPRECT rect, int dx, int dy);
BOOL IntersectRect(LPRECT to, const RECT* a, const RECT* b);
BOOL UnionRect(LPRECT to, const RECT* a, const RECT* b);

// --- Activation, focus, enabling, capture (user/focus.cpp) ---
HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
BOOL EnableWindow(HWND hwnd, BOOL enable);  // TRUE when the window was disabled before
BOOL IsWindowEnabled(HWND hwnd);
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();

// --- Painting (user/paint.cpp) ---
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND hwnd, const RECT* rect);
BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase);
BOOL UpdateWindow(HWND hwnd);
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint);
// A window's client area (GetDC) or whole window (GetWindowDC), clipped to what shows of it; the
// whole screen for none.
HDC GetDC(HWND hwnd);
HDC GetWindowDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC hdc);

// --- Window text and dialog items (user/window_text.cpp) ---
BOOL SetWindowText(HWND hwnd, LPCSTR text);
int GetWindowText(HWND hwnd, LPSTR buffer, int size);
int GetWindowTextLength(HWND hwnd);
BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text);
UINT GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);

// --- The caret (user/caret.cpp) ---
BOOL CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height);  // 0 width or height: a border's
BOOL DestroyCaret();
BOOL SetCaretPos(int x, int y);
BOOL GetCaretPos(LPPOINT point);
BOOL HideCaret(HWND hwnd);
BOOL ShowCaret(HWND hwnd);
UINT GetCaretBlinkTime();
BOOL SetCaretBlinkTime(UINT milliseconds);

// --- Messages and input (user/message_queue.cpp) ---
BOOL GetMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax);
#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001
BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
void PostQuitMessage(int exitCode);
SHORT GetKeyState(int virtualKey);
SHORT GetAsyncKeyState(int virtualKey);
UINT GetDoubleClickTime();

// --- Registered messages (user/registered_messages.cpp) ---
// Numbers by name, shared by every window of the program; the queue delivers them as any other.
UINT RegisterWindowMessage(LPCSTR name);

// --- Timers (user/timer.cpp) ---
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT milliseconds, TIMERPROC callback);
BOOL KillTimer(HWND hwnd, UINT_PTR id);

// --- Cursor (user/cursor.cpp) ---
HCURSOR SetCursor(HCURSOR cursor);
BOOL GetCursorPos(LPPOINT point);
BOOL SetCursorPos(int x, int y);
HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name);  // the system's IDC_ARROW and IDC_IBEAM

// --- Icons (gdi/icon.cpp) ---
// The program's icon groups by number, and the system's IDI_* icons without an instance.
HICON LoadIcon(HINSTANCE instance, LPCSTR name);
BOOL DrawIcon(HDC hdc, int x, int y, HICON icon);
// `width` or `height` 0: the icon's own size. Always drawn as DI_NORMAL; `step` and `flickerFreeBrush` are not used.
BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int width, int height, UINT step, HBRUSH flickerFreeBrush,
                UINT flags);

// --- Drawing (gdi/gdi.cpp) ---
HPEN CreatePen(int style, int width, COLORREF colour);
BOOL DeleteObject(HGDIOBJ object);
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);
HGDIOBJ GetStockObject(int index);
DWORD MoveTo(HDC hdc, int x, int y);  // the previous position, x in the low word, y in the high word
BOOL LineTo(HDC hdc, int x, int y);
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush);  // the brush may be a system colour + 1
int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush);
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
BOOL InvertRect(HDC hdc, const RECT* rect);
BOOL DrawFocusRect(HDC hdc, const RECT* rect);  // dotted and inverting: a second call takes it away
HBRUSH CreateSolidBrush(COLORREF colour);
DWORD GetSysColor(int index);
HBRUSH GetSysColorBrush(int index);

// --- Fonts and text (gdi/text.cpp) ---
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                 DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                 DWORD pitchAndFamily, LPCSTR face);
HFONT CreateFontIndirect(const LOGFONT* font);
COLORREF SetTextColor(HDC hdc, COLORREF colour);
COLORREF GetTextColor(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF colour);
COLORREF GetBkColor(HDC hdc);
int SetBkMode(HDC hdc, int mode);
int GetBkMode(HDC hdc);
BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int count);
// `dx`, the characters' own advances, is not used: each takes its font's.
BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count, const INT* dx);
int DrawText(HDC hdc, LPCSTR text, int count, LPRECT rect, UINT format);  // count -1: up to the zero
BOOL GetTextExtentPoint32(HDC hdc, LPCSTR text, int count, LPSIZE size);
BOOL GetTextMetrics(HDC hdc, LPTEXTMETRIC metrics);

// --- Hooks and procedure instances (user/hook.cpp) ---
// The previous hook comes back as an HHOOK; DefHookProc calls it through the caller's copy.
HHOOK SetWindowsHook(int kind, HOOKPROC hook);
LRESULT DefHookProc(int code, WPARAM wParam, LPARAM lParam, HHOOK* previous);
BOOL UnhookWindowsHook(int kind, HOOKPROC hook);
BOOL CallMsgFilter(LPMSG msg, int code);
#define MakeProcInstance(procedure, instance) (procedure)
#define FreeProcInstance(procedure) ((void)(procedure))

// --- Modules (kernel/module.cpp) ---
FARPROC GetProcAddress(HMODULE module, LPCSTR name);

// --- Dialogs from templates and the modal loop (user/dialogs/dialog.cpp) ---
// Templates are the program's own resources, whatever the instance; -1 or none when one is missing.
INT_PTR DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure);
INT_PTR DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure, LPARAM param);
HWND CreateDialog(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure);
HWND CreateDialogParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure, LPARAM param);
BOOL EndDialog(HWND dialog, INT_PTR result);

// --- The dialog manager's defaults and keyboard (user/dialogs/defdlg.cpp) ---
LRESULT DefDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL IsDialogMessage(HWND dialog, LPMSG msg);
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
// Statics are no group's items here: the arrows never stop on them.
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);

// --- Message boxes and the alert beep (user/dialogs/msgbox.cpp) ---
int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
BOOL MessageBeep(UINT type);  // one sound whatever the type, mixed over what plays

// --- The system menu (user/system_menu.cpp) ---
HMENU GetSystemMenu(HWND hwnd, BOOL revert);
BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags);  // the previous state, -1 for no such entry

// --- Resources and strings (kernel/resource.cpp) ---
int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int size);
HRSRC FindResource(HMODULE module, LPCSTR name, LPCSTR type);
HGLOBAL LoadResource(HMODULE module, HRSRC found);
LPVOID LockResource(HGLOBAL data);
BOOL GlobalUnlock(HGLOBAL data);
BOOL FreeResource(HGLOBAL data);
DWORD SizeofResource(HMODULE module, HRSRC found);

// --- Strings in Windows-1252 (kernel/strings.cpp) ---
LPSTR AnsiUpper(LPSTR text);  // in place, by the code page's case rules; returns text
int lstrlen(LPCSTR text);
int lstrcmpi(LPCSTR a, LPCSTR b);  // compared as AnsiUpper would make both
int wsprintf(LPSTR buffer, LPCSTR format, ...);
// Clears memory that held a secret; the compiler may not drop it as a dead store.
PVOID SecureZeroMemory(PVOID memory, SIZE_T size);

// --- Profile files (kernel/profile.cpp) ---
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR file);
DWORD GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size, LPCSTR file);
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR text, LPCSTR file);

// --- Where profile files are kept (kernel/profile_path.cpp) ---
// The full path of the file that the calls above read and write for `file`, as the user finds it,
// copied into `buffer` of `size` characters (the zero included); `file` itself when the path does
// not fit. Returns the characters copied.
DWORD GetPrivateProfilePath(LPCSTR file, LPSTR buffer, DWORD size);

// --- Help (user/help.cpp) ---
#define HELP_CONTEXT 0x0001
#define HELP_QUIT 0x0002
BOOL WinHelp(HWND hwnd, LPCSTR file, UINT command, ULONG_PTR data);

// --- Sound (mmsystem/sound.cpp) ---
BOOL sndPlaySound(LPCSTR sound, UINT flags);

// --- Clock (kernel/clock.cpp) ---
// The current time in whole seconds, from the runtime's clock (virtual on the headless backend).
int64_t CurrentTimeSeconds();
