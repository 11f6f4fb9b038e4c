/*
 * Turns a window's style bits into frame and caption geometry, then uses it to convert between
 * whole and client rectangles, answer hit tests and draw the frame. CaptionOf lays the caption out
 * in screen coordinates: HitTest compares a screen point with it directly, while PaintFrame shifts
 * it through ToWindow for a DC whose origin is the window's top-left corner. Sharing this layout
 * keeps what is drawn and what is clicked in step. Sizes are constants at scale 1 multiplied by
 * the current runtime's scale, so a change there reaches layout, hit testing and drawing together.
 */
#include "nonclient.h"

#include <algorithm>

#include "runtime/gdi/font.h"
#include "runtime/gdi/gdi.h"
#include "runtime/runtime.h"
#include "runtime/user/paint.h"
#include "runtime/user/system_menu.h"
#include "runtime/user/window.h"
#include "runtime/winapi.h"

namespace starlume {

namespace {

// The caption bar (without its bottom line) and the close box, in screen coordinates.
struct CaptionParts {
    RECT bar;
    RECT line;
    RECT closeBox;  // empty without WS_SYSMENU
};

// At scale 1 a WS_CAPTION | WS_SYSMENU window at {0,0,200,100} has a frame of 1, so the bar is
// {1,1,199,18}, the line {1,18,199,19} and the close box {182,1,199,18}. The client area from
// ClientRectFor starts at 19, right under the line.
CaptionParts CaptionOf(const Window& w) {
    const int frame = FrameWidth(w.style, w.exStyle), line = Scaled(1);
    const RECT& r = w.rect;
    CaptionParts parts{};
    parts.bar = RECT{r.left + frame, r.top + frame, r.right - frame, r.top + frame + Scaled(kCaptionHeight) - line};
    parts.line = RECT{parts.bar.left, parts.bar.bottom, parts.bar.right, parts.bar.bottom + line};
    // The max keeps the box from reaching left of a bar narrower than the box itself.
    if (w.style & WS_SYSMENU)
        parts.closeBox = RECT{std::max(parts.bar.left, parts.bar.right - Scaled(kCloseBoxSize)), parts.bar.top,
                              parts.bar.right, parts.bar.bottom};
    return parts;
}

// Right and bottom are exclusive, so the bar and the line below it never both claim a point, and
// an empty close box matches nothing.
bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

RECT ToWindow(const Window& w, RECT r) {
    OffsetRect(&r, -w.rect.left, -w.rect.top);
    return r;
}

// The four sides of `r`, `width` pixels wide, inside it.
void Outline(Gdi& gdi, HDC hdc, const RECT& r, int width, COLORREF colour) {
    // Top and bottom take the full width and the sides fit between them, so no corner is filled
    // twice.
    gdi.fill_colour(hdc, RECT{r.left, r.top, r.right, r.top + width}, colour);
    gdi.fill_colour(hdc, RECT{r.left, r.bottom - width, r.right, r.bottom}, colour);
    gdi.fill_colour(hdc, RECT{r.left, r.top + width, r.left + width, r.bottom - width}, colour);
    gdi.fill_colour(hdc, RECT{r.right - width, r.top + width, r.right, r.bottom - width}, colour);
}

// The close box: a separating line, the button face, and a cross two pixels thick, grey while
// the system menu's Close is. Laid out at scale 1 and drawn in blocks of `scale` pixels.
void DrawCloseBox(Gdi& gdi, HDC hdc, const RECT& box, bool enabled, int scale) {
    auto block = [&](int x, int y, int width, int height, COLORREF colour) {
        gdi.fill_colour(hdc, RECT{box.left + x * scale, box.top + y * scale, box.left + (x + width) * scale,
                                  box.top + (y + height) * scale}, colour);
    };
    // Back to scale-1 units, in which block() draws. A 17 x 17 box gives size 16, inset 4, left 5,
    // top 4 and span 8: the cross fills rows 4 to 11, its strokes starting at columns 5 and 12.
    const int width = (box.right - box.left) / scale, height = (box.bottom - box.top) / scale;
    block(0, 0, 1, height, GetSysColor(COLOR_WINDOWFRAME));
    block(1, 0, width - 1, height, GetSysColor(COLOR_BTNFACE));
    // Column 0 is the separating line, so only width - 1 columns are left for the cross.
    const int size = std::min(width - 1, height);
    const int inset = size / 4;
    const int left = 1 + (width - 1 - size) / 2 + inset, top = inset;
    const int span = size - 2 * inset;
    const COLORREF mark = GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    for (int i = 0; i < span; ++i) {
        block(left + i, top + i, 2, 1, mark);              // from top-left to bottom-right
        block(left + span - 1 - i, top + i, 2, 1, mark);   // from top-right to bottom-left
    }
}

}  // namespace

int Scaled(int pixels) { return pixels * Runtime::current().scale(); }

int FrameWidth(DWORD style, DWORD exStyle) {
    // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so this comparison holds only for
    // WS_DLGFRAME alone. A captioned window therefore gets the thin border, unless
    // WS_EX_DLGMODALFRAME is set.
    if ((exStyle & WS_EX_DLGMODALFRAME) || (style & WS_CAPTION) == WS_DLGFRAME) return Scaled(kDialogFrameWidth);
    return (style & WS_BORDER) ? Scaled(kBorderWidth) : 0;
}

// Both bits must be set; testing for a nonzero result would take a plain WS_BORDER window for a
// captioned one.
bool HasCaption(DWORD style) { return (style & WS_CAPTION) == WS_CAPTION; }

RECT ClientRectFor(DWORD style, DWORD exStyle, const RECT& rect) {
    const int frame = FrameWidth(style, exStyle);
    const int caption = HasCaption(style) ? Scaled(kCaptionHeight) : 0;
    RECT client{rect.left + frame, rect.top + frame + caption, rect.right - frame, rect.bottom - frame};
    // A window smaller than its frame and caption gets an empty client area: with WS_CAPTION at
    // scale 1, {0,0,100,10} gives top 19 and bottom 9, and bottom is raised to 19.
    client.right = std::max(client.right, client.left);
    client.bottom = std::max(client.bottom, client.top);
    return client;
}

// The inverse of ClientRectFor as long as that did not have to clamp. With WS_CAPTION at scale 1,
// client {0,0,100,50} gives {-1,-19,101,51}.
RECT WindowRectFor(DWORD style, DWORD exStyle, const RECT& client) {
    const int frame = FrameWidth(style, exStyle);
    const int caption = HasCaption(style) ? Scaled(kCaptionHeight) : 0;
    return RECT{client.left - frame, client.top - frame - caption, client.right + frame, client.bottom + frame};
}

LRESULT HitTest(const Window& w, POINT p) {
    if (!Inside(w.rect, p)) return HTNOWHERE;
    if (Inside(w.client, p)) return HTCLIENT;
    if (HasCaption(w.style)) {
        const CaptionParts caption = CaptionOf(w);
        // The close box lies inside the bar, so it has to be tested first or it would be reported
        // as HTCAPTION.
        if (Inside(caption.closeBox, p)) return HTCLOSE;
        if (Inside(caption.bar, p) || Inside(caption.line, p)) return HTCAPTION;
    }
    return HTBORDER;
}

void PaintFrame(Window& w) {
    const int frame = FrameWidth(w.style, w.exStyle);
    const bool caption = HasCaption(w.style);
    if (!frame && !caption) return;
    Gdi& gdi = Runtime::current().gdi();
    HDC hdc = OpenWindowDC(w, DcArea::Whole);
    if (!hdc) return;
    // A DC that draws nothing skips the work but still reaches release_dc below.
    if (!gdi.draws_nothing(hdc)) {
        const COLORREF line = GetSysColor(COLOR_WINDOWFRAME);
        const COLORREF captionColour = GetSysColor(w.captionActive ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
        const RECT whole{0, 0, w.rect.right - w.rect.left, w.rect.bottom - w.rect.top};
        const int s = Runtime::current().scale();
        Outline(gdi, hdc, whole, s, line);
        if (frame == Scaled(kDialogFrameWidth)) {
            const RECT band{s, s, whole.right - s, whole.bottom - s};
            Outline(gdi, hdc, band, frame - 2 * s, captionColour);
            Outline(gdi, hdc, RECT{frame - s, frame - s, whole.right - frame + s, whole.bottom - frame + s}, s, line);
        }
        if (caption) {
            const CaptionParts parts = CaptionOf(w);
            gdi.fill_colour(hdc, ToWindow(w, parts.bar), captionColour);
            gdi.fill_colour(hdc, ToWindow(w, parts.line), line);
            RECT textArea = ToWindow(w, parts.bar);
            if (!IsRectEmpty(&parts.closeBox)) {
                DrawCloseBox(gdi, hdc, ToWindow(w, parts.closeBox), Runtime::current().system_menus().close_enabled(w.handle), s);
                // The text is centred in what the close box leaves free, not in the whole bar.
                textArea.right = ToWindow(w, parts.closeBox).left;
            }
            DrawCaptionText(hdc, textArea, w.text,
                            GetSysColor(w.captionActive ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
        }
    }
    gdi.release_dc(hdc);
}

// Centred in the bar, in the system font; a text too wide for it starts at its left and is cut at
// its right. Without a font (none installed) the caption shows no text.
void DrawCaptionText(HDC hdc, const RECT& area, const std::string& text, COLORREF colour) {
    Gdi& gdi = Runtime::current().gdi();
    const Font* font = gdi.font_of(gdi.stock(SYSTEM_FONT));
    static TextBitmap bitmap;  // keeps its storage from one caption to the next
    if (!font || text.empty()) return;
    font->render(text, bitmap);
    const int width = font->text_width(text);
    const int s = font->scale();
    const int x = area.left + std::max(0, HalfInSteps(area.right - area.left - width, s));
    const int y = area.top + HalfInSteps(area.bottom - area.top - font->metrics().height, s);
    // y is the top of the text line, so y + ascent is its baseline; subtracting the bitmap's own
    // baseline and origin gives the corner where the bitmap goes.
    gdi.fill_mask(hdc, x - bitmap.origin_x, y + font->metrics().ascent - bitmap.baseline,
                  bitmap.width, bitmap.height, bitmap.coverage.data(), area, colour);
}

}  // namespace starlume
