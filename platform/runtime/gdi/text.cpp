/*
 * Implements the Windows text calls on top of the current runtime's Gdi and the font module. Font
 * creation funnels into one path: CreateFont packs a LOGFONT, CreateFontIndirect turns it into a
 * FontRequest, and CreateFontFor hands that to the Gdi. The drawing calls look up the device
 * context's font, give up when there is none, and send each run through DrawRun, which paints
 * background, ink and underline in that order. The measuring calls ask the same font, so measured
 * and drawn widths agree.
 */
#include "text.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string_view>

#include "runtime/gdi/gdi.h"
#include "runtime/runtime.h"
#include "runtime/winapi.h"

namespace starlume {

namespace {

Gdi& TheGdi() { return Runtime::current().gdi(); }

constexpr int kDefaultPoints = 8;
// Half the int range on each side, so that right - left is exactly INT_MAX and does not overflow.
constexpr RECT kNoLimit{INT_MIN / 2, INT_MIN / 2, INT_MAX / 2, INT_MAX / 2};

// Rounds to the nearest whole number, halves away from zero, for a positive c. The product is
// taken in 64 bits so that it cannot overflow before the division.
int RoundedMulDiv(int a, int b, int c) {
    const int64_t product = static_cast<int64_t>(a) * b;
    return static_cast<int>((product >= 0 ? product + c / 2 : product - c / 2) / c);
}

// A negative count means the text runs to its terminating zero; otherwise exactly count characters
// are taken, with no search for a terminator. Null text gives an empty run whatever the count. The
// result only views the caller's characters.
std::string_view Run(LPCSTR text, int count) {
    if (!text) return {};
    return std::string_view(text, count < 0 ? std::strlen(text) : static_cast<size_t>(count));
}

// One run with its cell's top-left at (x, y), within `limit`, in the device context's colours and
// mode; `mnemonic` indexes the character to underline (-1: none).
void DrawRun(HDC hdc, const Font& font, int x, int y, std::string_view run, int mnemonic, const RECT& limit) {
    static TextBitmap bitmap;  // keeps its storage from one run to the next
    Gdi& gdi = TheGdi();
    const int width = font.text_width(run);
    const COLORREF colour = gdi.text_colour(hdc);
    if (gdi.background_mode(hdc) == OPAQUE) {
        RECT cell{x, y, x + width, y + font.metrics().height};
        // IntersectRect returns FALSE when nothing is left, so a cell wholly outside the limit is
        // not filled. The fill must come before the ink, which it would otherwise cover.
        if (IntersectRect(&cell, &cell, &limit)) gdi.fill_colour(hdc, cell, gdi.background_colour(hdc));
    }
    if (!run.empty()) {
        font.render(run, bitmap);
        // Shifts the bitmap so that its own baseline row lands on the cell's, ascent pixels below
        // y, and its origin column lands on x. Ink may therefore start left of the cell.
        gdi.fill_mask(hdc, x - bitmap.origin_x, y + font.metrics().ascent - bitmap.baseline, bitmap.width,
                      bitmap.height, bitmap.coverage.data(), limit, colour);
    }
    const Underline line = font.underline(run, mnemonic);
    if (line.empty()) return;
    RECT under{x + line.left, y + line.top, x + line.left + line.width, y + line.top + line.thickness};
    if (IntersectRect(&under, &under, &limit)) gdi.fill_colour(hdc, under, colour);
}

}  // namespace

HFONT CreateFontFor(const FontRequest& request) { return TheGdi().create_font(request); }

FontRequest FontRequestFor(const LOGFONT& font) {
    int em = 0;
    // Both signs end as an em in pixels, then as points at 96 pixels to the inch. A height of -11
    // gives em 11 and (11 * 72 + 48) / 96 = 8 points; a height of 13 gives (13 * 6 + 3) / 7 = 11,
    // so 8 points too.
    if (font.lfHeight < 0) em = -font.lfHeight;
    else if (font.lfHeight > 0) em = RoundedMulDiv(font.lfHeight, 6, 7);
    const int points = em ? RoundedMulDiv(em, 72, 96) : kDefaultPoints;
    // A name may fill the whole array without a terminator, so the search stops at LF_FACESIZE.
    const size_t faceLength = strnlen(font.lfFaceName, LF_FACESIZE);
    FontRequest request;
    request.face = faceLength ? std::string(font.lfFaceName, faceLength) : "MS Sans Serif";
    request.points = std::clamp(points, 1, kMaxFontPoints);
    // A weight of 0 leaves the choice to the system, taken here as normal.
    request.weight = font.lfWeight > 0 ? std::clamp(static_cast<int>(font.lfWeight), 1, 1000) : kFontWeightNormal;
    return request;
}

}  // namespace starlume

using starlume::TheGdi;

HFONT CreateFontIndirect(const LOGFONT* font) {
    return font ? starlume::CreateFontFor(starlume::FontRequestFor(*font)) : nullptr;
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                 DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                 DWORD pitchAndFamily, LPCSTR face) {
    LOGFONT font{height,
                 width,
                 escapement,
                 orientation,
                 weight,
                 static_cast<BYTE>(italic),
                 static_cast<BYTE>(underline),
                 static_cast<BYTE>(strikeOut),
                 static_cast<BYTE>(charSet),
                 static_cast<BYTE>(outPrecision),
                 static_cast<BYTE>(clipPrecision),
                 static_cast<BYTE>(quality),
                 static_cast<BYTE>(pitchAndFamily),
                 {}};
    // The array starts zeroed and at most LF_FACESIZE - 1 characters are copied, so a longer name
    // is cut and still ends in a zero. A null face leaves it empty, which selects the default
    // face.
    if (face) std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirect(&font);
}

COLORREF SetTextColor(HDC hdc, COLORREF colour) { return TheGdi().set_text_colour(hdc, colour); }
COLORREF GetTextColor(HDC hdc) { return TheGdi().text_colour(hdc); }
COLORREF SetBkColor(HDC hdc, COLORREF colour) { return TheGdi().set_background_colour(hdc, colour); }
COLORREF GetBkColor(HDC hdc) { return TheGdi().background_colour(hdc); }
int SetBkMode(HDC hdc, int mode) { return TheGdi().set_background_mode(hdc, mode); }
int GetBkMode(HDC hdc) { return TheGdi().background_mode(hdc); }

BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int count) {
    const starlume::Font* font = TheGdi().dc_font(hdc);
    if (!font) return FALSE;
    starlume::DrawRun(hdc, *font, x, y, starlume::Run(text, count), -1, starlume::kNoLimit);
    return TRUE;
}

BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count, const INT*) {
    starlume::Gdi& gdi = TheGdi();
    const starlume::Font* font = gdi.dc_font(hdc);
    if (!font) return FALSE;
    // ETO_OPAQUE fills the whole rectangle whatever the background mode, even when the run is
    // empty; DrawRun may then fill the run's own cell again.
    if (rect && (options & ETO_OPAQUE)) gdi.fill_colour(hdc, *rect, gdi.background_colour(hdc));
    const RECT limit = rect && (options & ETO_CLIPPED) ? *rect : starlume::kNoLimit;
    starlume::DrawRun(hdc, *font, x, y, starlume::Run(text, static_cast<int>(count)), -1, limit);
    return TRUE;
}

int DrawText(HDC hdc, LPCSTR text, int count, LPRECT rect, UINT format) {
    const starlume::Font* font = TheGdi().dc_font(hdc);
    if (!font || !rect) return 0;
    const std::string_view raw = starlume::Run(text, count);
    // Declared outside the block because shown, and the lines cut from it, may view its text until
    // the last line is drawn.
    starlume::MnemonicText marked;
    std::string_view shown = raw;
    if (!(format & DT_NOPREFIX)) {
        marked = starlume::StripMnemonics(raw);
        shown = marked.text;
    }
    std::vector<std::string_view> lines;
    if (format & DT_SINGLELINE)
        lines.push_back(shown);
    else
        lines = starlume::WrapText(shown, (format & DT_WORDBREAK) ? rect->right - rect->left : INT_MAX, *font);

    const int lineHeight = font->metrics().height;
    const int height = lineHeight * static_cast<int>(lines.size());
    int top = rect->top;
    if (format & DT_SINGLELINE) {
        // Vertical placement applies to DT_SINGLELINE alone. A line taller than the rectangle
        // gives a negative remainder, so it starts above the top.
        if (format & DT_VCENTER)
            top = rect->top + starlume::HalfInSteps(rect->bottom - rect->top - lineHeight, font->scale());
        else if (format & DT_BOTTOM) top = rect->bottom - lineHeight;
    }
    // Measuring ends here, before anything is drawn. Left and top stay as they were, and the
    // height returned ignores any vertical placement.
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (std::string_view line : lines) widest = std::max(widest, font->text_width(line));
        rect->right = rect->left + widest;
        rect->bottom = rect->top + height;
        return height;
    }
    const RECT limit = (format & DT_NOCLIP) ? starlume::kNoLimit : *rect;
    int y = top;
    for (std::string_view line : lines) {
        const int width = font->text_width(line);
        int x = rect->left;
        if (format & DT_CENTER) x = rect->left + starlume::HalfInSteps(rect->right - rect->left - width, font->scale());
        else if (format & DT_RIGHT) x = rect->right - width;
        // The mnemonic's index counts from the start of the whole text, so each line subtracts its
        // own offset, which requires lines to be views into shown. With index 7, a four-character
        // line at offset 5 underlines its character 2; one at offset 0 gets 7, past its end, and
        // so -1.
        const int start = static_cast<int>(line.data() - shown.data());
        const int mnemonic = marked.mnemonic_index - start;
        starlume::DrawRun(hdc, *font, x, y, line, mnemonic >= 0 && mnemonic < static_cast<int>(line.size()) ? mnemonic : -1,
                          limit);
        y += lineHeight;
    }
    // Includes the placement offset: a 16-pixel line at the bottom of a 40-pixel rectangle starts
    // at 24 and returns 40.
    return y - rect->top;
}

BOOL GetTextExtentPoint32(HDC hdc, LPCSTR text, int count, LPSIZE size) {
    const starlume::Font* font = TheGdi().dc_font(hdc);
    if (!size) return FALSE;
    *size = SIZE{0, 0};
    // The size is already zeroed, so a caller that ignores the result reads zeros rather than
    // stale values.
    if (!font) return FALSE;
    *size = SIZE{font->text_width(starlume::Run(text, count)), font->metrics().height};
    return TRUE;
}

BOOL GetTextMetrics(HDC hdc, LPTEXTMETRIC metrics) {
    const starlume::Font* font = TheGdi().dc_font(hdc);
    if (!metrics) return FALSE;
    *metrics = TEXTMETRIC{};
    if (!font) return FALSE;
    const starlume::FontMetrics& m = font->metrics();
    int widest = 0;
    // The counter is an int because an unsigned char could never exceed 0xFF and the loop would
    // not end.
    for (int c = 0x20; c <= 0xFF; ++c) widest = std::max(widest, font->char_width(static_cast<unsigned char>(c)));
    metrics->tmHeight = m.height;
    metrics->tmAscent = m.ascent;
    metrics->tmDescent = m.descent;
    metrics->tmInternalLeading = m.internal_leading;
    metrics->tmExternalLeading = 0;
    metrics->tmAveCharWidth = m.average_char_width;
    metrics->tmMaxCharWidth = widest;
    metrics->tmWeight = font->weight();
    // The same 96 pixels to the inch that FontRequestFor converts heights with.
    metrics->tmDigitizedAspectX = metrics->tmDigitizedAspectY = 96;
    metrics->tmFirstChar = 0x20;
    metrics->tmLastChar = 0xFF;
    metrics->tmDefaultChar = '?';
    metrics->tmBreakChar = ' ';
    // Despite its name, TMPF_FIXED_PITCH set means a variable-pitch font.
    metrics->tmPitchAndFamily = TMPF_FIXED_PITCH | FF_SWISS;
    metrics->tmCharSet = ANSI_CHARSET;
    return TRUE;
}
