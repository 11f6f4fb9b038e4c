// The Windows API of our runtime: the operations the saver's system code calls, with their
// Windows names, arguments and documented behaviour. Each group is implemented by the files of
// platform/runtime named in its heading, and by no other; the module headers say how.
#pragma once

#include "winapi_types.h"

// --- Windows, classes and messages (window.cpp, message_queue.cpp) ---
ATOM RegisterClass(const WNDCLASS* wc);
BOOL UnregisterClass(LPCSTR className, HINSTANCE instance);
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width, int height,
                    HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL GetMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax);
#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001
BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
void PostQuitMessage(int exitCode);
BOOL GetClientRect(HWND hwnd, LPRECT rect);
LONG GetWindowLong(HWND hwnd, int index);
#define GWW_HINSTANCE (-6)
#define GWW_HWNDPARENT (-8)
// A window "word" is handle-sized here, so GWW_HWNDPARENT and GWW_HINSTANCE give whole handles.
UINT_PTR GetWindowWord(HWND hwnd, int index);
BOOL ShowWindow(HWND hwnd, int showCommand);
HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND GetActiveWindow();
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint);
int GetSystemMetrics(int index);

// --- Registered messages (registered_messages.cpp) ---
// Numbers by name, shared by every window of the program; the queue delivers them as any other.
UINT RegisterWindowMessage(LPCSTR name);

// --- Timers (timer.cpp) ---
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT milliseconds, TIMERPROC callback);
BOOL KillTimer(HWND hwnd, UINT_PTR id);

// --- Cursor (cursor.cpp) ---
HCURSOR SetCursor(HCURSOR cursor);
BOOL GetCursorPos(LPPOINT point);
BOOL SetCursorPos(int x, int y);

// --- Icons (icon.cpp) ---
HICON LoadIcon(HINSTANCE instance, LPCSTR name);

// --- Drawing (gdi.cpp) ---
HDC GetDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC hdc);
HPEN CreatePen(int style, int width, COLORREF colour);
BOOL DeleteObject(HGDIOBJ object);
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);
HGDIOBJ GetStockObject(int index);
DWORD MoveTo(HDC hdc, int x, int y);  // the previous position, x in the low word, y in the high word
BOOL LineTo(HDC hdc, int x, int y);
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush);

// --- Hooks and procedure instances (hook.cpp) ---
// The previous hook comes back as an HHOOK; DefHookProc calls it through the caller's copy.
HHOOK SetWindowsHook(int kind, HOOKPROC hook);
LRESULT DefHookProc(int code, WPARAM wParam, LPARAM lParam, HHOOK* previous);
BOOL UnhookWindowsHook(int kind, HOOKPROC hook);
BOOL CallMsgFilter(LPMSG msg, int code);
#define MakeProcInstance(procedure, instance) (procedure)
#define FreeProcInstance(procedure) ((void)(procedure))

// --- Modules (module.cpp) ---
FARPROC GetProcAddress(HMODULE module, LPCSTR name);

// --- Dialogs (dialog.cpp) ---
INT_PTR DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC procedure);

// --- Resources and strings (resource.cpp) ---
int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int size);
HRSRC FindResource(HMODULE module, LPCSTR name, LPCSTR type);
HGLOBAL LoadResource(HMODULE module, HRSRC found);
LPVOID LockResource(HGLOBAL data);
BOOL GlobalUnlock(HGLOBAL data);
BOOL FreeResource(HGLOBAL data);
DWORD SizeofResource(HMODULE module, HRSRC found);

// --- Strings in Windows-1252 (strings.cpp) ---
LPSTR AnsiUpper(LPSTR text);  // in place, by the code page's case rules; returns text
int lstrlen(LPCSTR text);
int lstrcmpi(LPCSTR a, LPCSTR b);  // compared as AnsiUpper would make both
int wsprintf(LPSTR buffer, LPCSTR format, ...);
// Clears memory that held a secret; the compiler may not drop it as a dead store.
PVOID SecureZeroMemory(PVOID memory, SIZE_T size);

// --- Profile files (profile.cpp) ---
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR file);
DWORD GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size, LPCSTR file);
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR text, LPCSTR file);

// --- Help (help.cpp) ---
#define HELP_CONTEXT 0x0001
#define HELP_QUIT 0x0002
BOOL WinHelp(HWND hwnd, LPCSTR file, UINT command, ULONG_PTR data);

// --- Sound (sound.cpp) ---
BOOL sndPlaySound(LPCSTR sound, UINT flags);

// --- Clock (clock.cpp) ---
// The current time in whole seconds, from the runtime's clock (virtual on the headless backend).
int64_t CurrentTimeSeconds();
