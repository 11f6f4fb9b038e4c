// The non-client area of windows in the runtime's own look: the frame a style asks for, where a
// point falls on it (WM_NCHITTEST), and its drawing (WM_NCPAINT, WM_NCACTIVATE). Our metrics at
// scale 1: a border of 1 pixel (WS_BORDER), a dialog frame of 4 (WS_DLGFRAME without WS_BORDER,
// or WS_EX_DLGMODALFRAME: a black line, two of the caption's colour, a black line), a caption of
// 18 (WS_CAPTION: a 17-pixel bar and a black line under it) with a close box at its right end when
// the window has WS_SYSMENU, its cross grey while the system menu's Close is (system_menu.h). An
// inactive window's caption is greyed. At the runtime's scale s every measure is s times as
// large and every pixel of the drawing an s x s block; the caption's text is the system font's.
//
// A window shown as a desktop window of its own gets its frame from the desktop: its surface holds
// the client area only, so the frame drawn here falls outside it and shows nowhere.
#pragma once

#include <string>

#include "runtime/winapi_types.h"

namespace starlume {

struct Window;

// At scale 1.
constexpr int kBorderWidth = 1;        // SM_CXBORDER, SM_CYBORDER
constexpr int kDialogFrameWidth = 4;   // SM_CXDLGFRAME, SM_CYDLGFRAME
constexpr int kCaptionHeight = 18;     // SM_CYCAPTION, its bottom line included
constexpr int kCloseBoxSize = kCaptionHeight - 1;  // SM_CXSIZE, SM_CYSIZE

// A measure of the list above at the runtime's scale.
int Scaled(int pixels);
// The width of the frame around the window on every side, at the runtime's scale.
int FrameWidth(DWORD style, DWORD exStyle);
bool HasCaption(DWORD style);
// The client area of a window of this style whose whole rectangle is `rect` (never inverted).
RECT ClientRectFor(DWORD style, DWORD exStyle, const RECT& rect);
// The whole rectangle of a window of this style whose client area is `client` (AdjustWindowRectEx).
RECT WindowRectFor(DWORD style, DWORD exStyle, const RECT& client);

// Where a screen point falls on the window: HTCLIENT, HTCAPTION, HTCLOSE, HTBORDER, or HTNOWHERE.
LRESULT HitTest(const Window& w, POINT screenPoint);

// Draws the window's frame and caption as its captionActive flag says, clipped to what shows.
void PaintFrame(Window& w);

// The caption's text, in its colour, within `area` (window coordinates) of the window DC.
void DrawCaptionText(HDC hdc, const RECT& area, const std::string& text, COLORREF colour);

}  // namespace starlume
