// Text through device contexts: font objects (CreateFont, CreateFontIndirect, the stock fonts),
// the text colour, background colour and mode, and TextOut, ExtTextOut, DrawText,
// GetTextExtentPoint32, GetTextMetrics. Text is laid out and drawn by the font module (font.h):
// runs as the period's GDI lays them out, DrawText's lines by WrapText and its '&' marks by
// StripMnemonics, so a control and a message box break and underline alike.
//  - A run is placed by its cell's top-left (TA_TOP | TA_LEFT, the only alignment): the cell is
//    the run's width across and the font's height down. In OPAQUE mode the cell is filled with
//    the background colour first; in TRANSPARENT mode only the ink is drawn.
//  - DrawText clips to its rectangle unless DT_NOCLIP; DT_VCENTER and DT_BOTTOM place a
//    DT_SINGLELINE text, and a text of several lines starts at the top. DT_CALCRECT draws
//    nothing and sets the rectangle's right and bottom to the text's extent. It returns the
//    height from the rectangle's top to the bottom of the last line.
//  - LOGFONT: a negative height is the em in pixels, a positive one the cell (taken as the em
//    with Liberation Sans's leading, 7/6 of it), 0 the dialogs' 8 points; italic, underline and
//    strike-out are not drawn. Every call succeeds; a font that cannot be opened (none
//    installed) draws nothing, measures 0 and gives metrics of 0.
#pragma once

#include "runtime/gdi/font.h"
#include "runtime/winapi_types.h"

namespace starlume {

// A font object for a request of the font module: the runtime's own fonts, at a screen's scale.
HFONT CreateFontFor(const FontRequest& request);
// What CreateFontIndirect asks the font module for.
FontRequest FontRequestFor(const LOGFONT& font);

}  // namespace starlume
