// Types and constants of the Windows API as the system code uses them, for our runtime.
// Sizes follow 64-bit Windows so that the same system code compiles unchanged on both platforms:
// WPARAM/LPARAM/LRESULT are pointer-sized, LONG and DWORD are 32 bits, handles are opaque pointers.
#pragma once

#include <cstddef>
#include <cstdint>

#define WINAPI
#define CALLBACK
#define APIENTRY
#define FAR
#define NEAR
#define PASCAL

// A plain int, so any nonzero value counts as true; test against zero instead of comparing with
// TRUE.
typedef int BOOL;
typedef unsigned char BYTE;
typedef uint16_t WORD;
typedef int16_t SHORT;
typedef uint32_t DWORD;
// A fixed 32-bit type and not long, which is 64 bits wide on common 64-bit Unix systems and would
// change the size of POINT, RECT and MSG.
typedef int32_t LONG;
typedef unsigned int UINT;
typedef int INT;
typedef char CHAR;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef void* LPVOID;
typedef const void* LPCVOID;
// Unsigned, while LPARAM and LRESULT are signed: a negative number sent in wParam reads back as a
// huge positive one until it is cast.
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
typedef intptr_t INT_PTR;
typedef uintptr_t UINT_PTR;
typedef intptr_t LONG_PTR;
typedef uintptr_t ULONG_PTR;
typedef size_t SIZE_T;
typedef void* PVOID;
typedef DWORD COLORREF;
typedef WORD ATOM;

#define TRUE 1
#define FALSE 0

// Handles: distinct opaque types, as with STRICT on Windows.
#define STARLUME_DECLARE_HANDLE(name) \
    struct name##__;                  \
    typedef struct name##__* name
// Each handle points to its own incomplete struct, so passing an HPEN where an HBRUSH is expected
// does not compile, and a handle cannot be dereferenced by mistake.
STARLUME_DECLARE_HANDLE(HWND);
STARLUME_DECLARE_HANDLE(HINSTANCE);
STARLUME_DECLARE_HANDLE(HDC);
STARLUME_DECLARE_HANDLE(HPEN);
STARLUME_DECLARE_HANDLE(HBRUSH);
STARLUME_DECLARE_HANDLE(HICON);
STARLUME_DECLARE_HANDLE(HCURSOR);
STARLUME_DECLARE_HANDLE(HMENU);
STARLUME_DECLARE_HANDLE(HRSRC);
STARLUME_DECLARE_HANDLE(HHOOK);
STARLUME_DECLARE_HANDLE(HFONT);
STARLUME_DECLARE_HANDLE(HBITMAP);
#undef STARLUME_DECLARE_HANDLE
typedef void* HANDLE;
// Being void*, it accepts a pen, brush or font handle without a cast; the way back, as with
// SelectObject's result, needs one in C++.
typedef void* HGDIOBJ;
typedef void* HGLOBAL;
typedef HINSTANCE HMODULE;

typedef LRESULT(CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);
typedef INT_PTR(CALLBACK* DLGPROC)(HWND, UINT, WPARAM, LPARAM);
typedef LRESULT(CALLBACK* HOOKPROC)(int, WPARAM, LPARAM);
typedef void(CALLBACK* TIMERPROC)(HWND, UINT, UINT_PTR, DWORD);
// Carries no argument types: cast it to the function's real signature before the call, since
// calling through the wrong type is undefined behaviour.
typedef INT_PTR(WINAPI* FARPROC)();

struct POINT {
    LONG x;
    LONG y;
};
typedef POINT* LPPOINT;

// right and bottom lie just outside the rectangle, so the width is right - left with no 1 to add;
// CreateWindowEx builds its rectangle as x and x + width.
struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
typedef RECT* LPRECT;
typedef const RECT* LPCRECT;

// time is a millisecond clock cut to 32 bits, so it wraps after about 49.7 days; compare two times
// by their unsigned difference. PostMessage and the timers leave pt at zero.
struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
typedef MSG* LPMSG;

// register_class needs the class name and the procedure, and takes its copy of the fields it uses,
// so the struct may be a local. It does not read cbClsExtra or lpszMenuName.
struct WNDCLASS {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
};

// Reaches the window procedure by address, in the lParam of WM_NCCREATE and WM_CREATE.
// CreateWindowEx builds it on its own stack, so a procedure copies what it wants to keep. Mind the
// order when filling it by position: cy comes before cx, and y before x.
struct CREATESTRUCT {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
};

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
};

// Keeps 16 bits of the identifier and dresses them as a pointer, which must not be dereferenced:
// test with IS_INTRESOURCE before reading such a name as a string.
#define MAKEINTRESOURCE(id) (reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(static_cast<WORD>(id))))
// A null pointer passes this test too, so check for null separately where the two cases differ.
#define IS_INTRESOURCE(p) ((reinterpret_cast<uintptr_t>(p) >> 16) == 0)
#define LOWORD(l) (static_cast<WORD>(static_cast<uintptr_t>(l) & 0xFFFF))
#define HIWORD(l) (static_cast<WORD>((static_cast<uintptr_t>(l) >> 16) & 0xFFFF))
// The halves are joined as unsigned DWORDs, so the shift cannot run into a sign bit. MAKELONG(5,
// -1) is 0xFFFF0005, which as a LONG is -65531.
#define MAKELONG(lo, hi) (static_cast<LONG>((static_cast<DWORD>(static_cast<WORD>(hi)) << 16) | static_cast<WORD>(lo)))
// Sign-extends to 64 bits when the high word has its top bit set; LOWORD and HIWORD mask the extra
// bits away again.
#define MAKELPARAM(lo, hi) (static_cast<LPARAM>(MAKELONG(lo, hi)))
// A point packed in an LPARAM, each coordinate a signed 16-bit word (windowsx.h on Windows).
#define GET_X_LPARAM(lp) (static_cast<int>(static_cast<SHORT>(LOWORD(lp))))
// The step through SHORT keeps coordinates above or left of the origin negative: a high word of
// 0xFFFF gives -1, where HIWORD alone gives 65535.
#define GET_Y_LPARAM(lp) (static_cast<int>(static_cast<SHORT>(HIWORD(lp))))
// Red sits in the lowest byte: RGB(255, 128, 0) is 0x000080FF. Each part is cut to a byte, so 256
// becomes 0 and does not spill into the next colour.
#define RGB(r, g, b) \
    (static_cast<COLORREF>(static_cast<BYTE>(r) | (static_cast<WORD>(static_cast<BYTE>(g)) << 8) | (static_cast<DWORD>(static_cast<BYTE>(b)) << 16)))
#define GetRValue(c) (static_cast<BYTE>((c) & 0xFF))
#define GetGValue(c) (static_cast<BYTE>(((c) >> 8) & 0xFF))
#define GetBValue(c) (static_cast<BYTE>(((c) >> 16) & 0xFF))

// Window messages.
#define WM_NULL 0x0000
// An answer of -1 makes CreateWindowEx destroy the window and return null; for WM_NCCREATE, sent
// before it, the refusing answer is 0.
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
// wParam holds the device context to fill. A nonzero answer says the background was erased; the
// default gives 0 when the class has no brush.
#define WM_ERASEBKGND 0x0014
#define WM_SHOWWINDOW 0x0018
#define WM_ACTIVATEAPP 0x001C
#define WM_CANCELMODE 0x001F
// wParam is the window under the pointer; lParam has the hit-test code in its low word and the
// mouse message in its high word.
#define WM_SETCURSOR 0x0020
#define WM_MOUSEACTIVATE 0x0021
#define WM_NCCREATE 0x0081
#define WM_NCDESTROY 0x0082
#define WM_NCHITTEST 0x0084
#define WM_NCPAINT 0x0085
#define WM_NCACTIVATE 0x0086
#define WM_NCMOUSEMOVE 0x00A0
#define WM_NCLBUTTONDOWN 0x00A1
#define WM_NCLBUTTONUP 0x00A2
#define WM_NCLBUTTONDBLCLK 0x00A3
#define WM_NCRBUTTONDOWN 0x00A4
#define WM_NCRBUTTONUP 0x00A5
#define WM_NCRBUTTONDBLCLK 0x00A6
#define WM_NCMBUTTONDOWN 0x00A7
#define WM_NCMBUTTONUP 0x00A8
#define WM_NCMBUTTONDBLCLK 0x00A9
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_SYSCHAR 0x0106
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112
#define WM_TIMER 0x0113
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_RBUTTONDBLCLK 0x0206
#define WM_MBUTTONDOWN 0x0207
#define WM_MBUTTONUP 0x0208
#define WM_MBUTTONDBLCLK 0x0209
#define WM_CAPTURECHANGED 0x0215
#define WM_USER 0x0400

#define WA_INACTIVE 0
#define WA_ACTIVE 1
#define WA_CLICKACTIVE 2

// WM_SIZE's kind of change.
#define SIZE_RESTORED 0

// Hit-test codes (WM_NCHITTEST, WM_SETCURSOR, the WM_NC* mouse messages).
#define HTERROR (-2)
// Negative codes survive the trip in a 16-bit word only when read back as SHORT: HTERROR travels
// as 0xFFFE, which LOWORD alone gives as 65534.
#define HTTRANSPARENT (-1)
#define HTNOWHERE 0
#define HTCLIENT 1
#define HTCAPTION 2
#define HTBORDER 18
#define HTCLOSE 20

// WM_MOUSEACTIVATE's answers.
#define MA_ACTIVATE 1
// No answer is 0, which lets DefWindowProc take a 0 from the parent as having no opinion.
#define MA_ACTIVATEANDEAT 2
#define MA_NOACTIVATE 3
#define MA_NOACTIVATEANDEAT 4

// Button messages, for the dialog-item helpers (CheckDlgButton, IsDlgButtonChecked).
#define BM_GETCHECK 0x00F0
#define BM_SETCHECK 0x00F1
#define BST_UNCHECKED 0x0000
#define BST_CHECKED 0x0001
#define BST_INDETERMINATE 0x0002

// System commands.
#define SC_SIZE 0xF000
// The low four bits of a WM_SYSCOMMAND wParam belong to the system, so mask before comparing:
// 0xF063 & 0xFFF0 is 0xF060, SC_CLOSE.
#define SC_MOVE 0xF010
#define SC_MINIMIZE 0xF020
#define SC_MAXIMIZE 0xF030
#define SC_NEXTWINDOW 0xF040
#define SC_PREVWINDOW 0xF050
#define SC_CLOSE 0xF060
#define SC_TASKLIST 0xF130
#define SC_SCREENSAVE 0xF140
#define SC_HOTKEY 0xF150

// Class and window styles.
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_DBLCLKS 0x0008
#define CS_SAVEBITS 0x0800
#define WS_OVERLAPPED 0x00000000L
// The top bit of 32, so a popup's style is negative once it is held in a LONG, as GetWindowLong
// returns it.
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_CLIPCHILDREN 0x02000000L
// Two bits: a test for a caption has to compare (style & WS_CAPTION) with WS_CAPTION, as a window
// with only a border also gives a nonzero result.
#define WS_CAPTION 0x00C00000L  // WS_BORDER | WS_DLGFRAME
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
#define WS_SYSMENU 0x00080000L
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L
#define WS_EX_DLGMODALFRAME 0x00000001L  // what the dialog manager makes of DS_MODALFRAME
#define WS_EX_TOPMOST 0x00000008L

// Window longs. Pointer-sized values go through GetWindowLongPtr/SetWindowLongPtr, as on 64-bit
// Windows, which has no GWL_ names for them; indices from 0 up address the cbWndExtra bytes.
#define GWLP_WNDPROC (-4)
#define GWLP_HINSTANCE (-6)
#define GWLP_HWNDPARENT (-8)
#define GWL_ID (-12)
#define GWLP_ID (-12)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
#define GWLP_USERDATA (-21)
// The dialog manager's slots in a dialog's extra bytes (cbWndExtra = DLGWINDOWEXTRA).
#define DWLP_MSGRESULT 0
// Follows the 8 bytes of the pointer-sized message result, and takes 8 itself, which puts
// DWLP_USER at 16.
#define DWLP_DLGPROC 8
#define DWLP_USER 16
#define DLGWINDOWEXTRA 48

// GetWindow's relations.
#define GW_HWNDFIRST 0
#define GW_HWNDLAST 1
// Sibling lists run from the top of the stack down, so next is the window just below and previous
// the one just above.
#define GW_HWNDNEXT 2
#define GW_HWNDPREV 3
#define GW_OWNER 4
#define GW_CHILD 5
// GetAncestor's.
#define GA_PARENT 1
#define GA_ROOT 2
#define GA_ROOTOWNER 3

// SetWindowPos.
#define HWND_TOP (reinterpret_cast<HWND>(static_cast<intptr_t>(0)))
// These values are markers, not windows, so code compares against them before it looks a handle
// up; HWND_TOP equals a null handle.
#define HWND_BOTTOM (reinterpret_cast<HWND>(static_cast<intptr_t>(1)))
#define HWND_TOPMOST (reinterpret_cast<HWND>(static_cast<intptr_t>(-1)))
#define HWND_NOTOPMOST (reinterpret_cast<HWND>(static_cast<intptr_t>(-2)))
#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOREDRAW 0x0008
#define SWP_NOACTIVATE 0x0010
#define SWP_FRAMECHANGED 0x0020
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080

#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_SHOWNA 8

// System metrics.
#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CYCAPTION 4
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define SM_CXDLGFRAME 7
#define SM_CYDLGFRAME 8
#define SM_CXSIZE 30
#define SM_CYSIZE 31
#define SM_CXDOUBLECLK 36
#define SM_CYDOUBLECLK 37
#define SM_PENWINDOWS 41

// System colours (GetSysColor; COLOR_* + 1 serves as a class background brush, as on Windows).
#define COLOR_SCROLLBAR 0
// The + 1 of a class brush keeps colour 0 apart from a null brush: COLOR_SCROLLBAR is stored as 1
// and COLOR_WINDOW as 6.
#define COLOR_BACKGROUND 1
#define COLOR_ACTIVECAPTION 2
#define COLOR_INACTIVECAPTION 3
#define COLOR_MENU 4
#define COLOR_WINDOW 5
#define COLOR_WINDOWFRAME 6
#define COLOR_MENUTEXT 7
#define COLOR_WINDOWTEXT 8
#define COLOR_CAPTIONTEXT 9
#define COLOR_ACTIVEBORDER 10
#define COLOR_INACTIVEBORDER 11
#define COLOR_APPWORKSPACE 12
#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14
#define COLOR_BTNFACE 15
#define COLOR_BTNSHADOW 16
#define COLOR_GRAYTEXT 17
#define COLOR_BTNTEXT 18
#define COLOR_INACTIVECAPTIONTEXT 19
#define COLOR_BTNHIGHLIGHT 20

// Cursors.
#define IDC_ARROW MAKEINTRESOURCE(32512)
#define IDC_IBEAM MAKEINTRESOURCE(32513)

// Virtual keys.
#define VK_LBUTTON 0x01
#define VK_RBUTTON 0x02
#define VK_MBUTTON 0x04
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_F1 0x70
#define VK_F4 0x73
#define VK_F10 0x79

// Mouse key state in wParam.
#define MK_LBUTTON 0x0001
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008
#define MK_MBUTTON 0x0010

// GDI.
#define PS_SOLID 0
#define PS_NULL 5
#define WHITE_BRUSH 0
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8

// Hooks.
#define WH_MSGFILTER (-1)
#define MSGF_DIALOGBOX 0

// Sound player flags.
#define SND_SYNC 0x0000
// A flag bit, while SND_SYNC is 0: synchronous play is the absence of this bit and cannot be
// tested for with &.
#define SND_ASYNC 0x0001
#define SND_NODEFAULT 0x0002
#define SND_MEMORY 0x0004
#define SND_LOOP 0x0008
#define SND_NOSTOP 0x0010

// Resource types.
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_STRING MAKEINTRESOURCE(6)
// The same number as IDC_IBEAM; only the loader it is given to, LoadIcon or LoadCursor, tells them
// apart.
#define IDI_HAND MAKEINTRESOURCE(32513)
#define IDI_EXCLAMATION MAKEINTRESOURCE(32515)
