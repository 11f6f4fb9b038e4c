// GDI text and the drawing the controls use: font objects, TextOut/ExtTextOut/DrawText with their
// colours, modes, alignment, wrapping, mnemonics and clipping, the extents and metrics, and
// FrameRect, Rectangle and DrawFocusRect.
#include <cstring>

#include "runtime/gdi/font.h"
#include "runtime/gdi/text.h"
#include "window_fixture.h"

namespace starlume::testing {
namespace {

// Fixture for drawing text into a white window whose top left corner is the screen's. As a popup
// it has no frame here, so a point given to a GDI call is the same point that pixel() reads from
// the screen, and the tests pass coordinates to both without converting.
class GdiTextTest : public WindowTest {
protected:
    // The base SetUp comes first because it registers the "White" class that top() uses. Draining
    // the queue lets the window erase itself before a test draws, so a late erase cannot wipe the
    // ink and unpainted pixels are white.
    void SetUp() override {
        WindowTest::SetUp();
        window = top(RECT{0, 0, 300, 200});
        drain();
        // A negative height asks for the em and not the cell: 11 pixels at 96 dpi are 11 * 72 / 96
        // = 8.25, so 8 points.
        font = CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
        dialogFont = runtime.gdi().font_of(font);
        ASSERT_NE(dialogFont, nullptr) << "the dialogs' font is not installed";
        hdc = GetDC(window);
        SelectObject(hdc, font);
    }
    void TearDown() override { ReleaseDC(window, hdc); }

    // The box of the pixels of the colour within the rectangle; right < 0 when there are none.
    RECT ink(RECT r, uint32_t colour = kBlack) {
        // The box starts inside out, so the first match sets all four sides: one pixel at (5, 7)
        // gives {5, 7, 6, 8}. Without a match, right stays -1, which none() looks for.
        RECT box{INT32_MAX, INT32_MAX, -1, -1};
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (pixel(x, y) == colour) {
                    // The right and bottom sides are exclusive, as in every RECT here, hence the +
                    // 1.
                    box.left = std::min<LONG>(box.left, x), box.right = std::max<LONG>(box.right, x + 1);
                    box.top = std::min<LONG>(box.top, y), box.bottom = std::max<LONG>(box.bottom, y + 1);
                }
        return box;
    }
    static bool none(const RECT& box) { return box.right < 0; }
    // Counts matching pixels, for tests where the amount of a colour matters and not where it
    // lies.
    int count_in(RECT r, uint32_t colour) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += pixel(x, y) == colour;
        return n;
    }
    // The height of one text line, which the tests also take as the step from one wrapped line to
    // the next.
    int line() const { return dialogFont->metrics().height; }

    HWND window = nullptr;
    HFONT font = nullptr;
    // The Font that the runtime opened for `font`. The tests measure with it to work out where GDI
    // should have drawn; it is borrowed and not freed here.
    const Font* dialogFont = nullptr;
    HDC hdc = nullptr;
};

// Checks how a LOGFONT's height becomes points. -16 gives 16 * 72 / 96 = 12 points, and 0 gives
// the default of 8. -1000 would be 750 points, and is expected to come out as kMaxFontPoints.
TEST_F(GdiTextTest, LogicalFontsAskForThePointsTheirHeightMeans) {
    struct Case {
        LONG height;
        int points;
    };
    // 96 dpi: an em of 11 pixels is 8 points; a cell of 13 pixels is an em of 11.
    const Case cases[] = {{-11, 8}, {0, 8}, {13, 8}, {-16, 12}, {-1000, kMaxFontPoints}};
    for (const Case& c : cases) {
        LOGFONT lf{};
        lf.lfHeight = c.height;
        lf.lfWeight = FW_BOLD;
        std::strcpy(lf.lfFaceName, "Helv");
        const FontRequest request = FontRequestFor(lf);
        EXPECT_EQ(request.points, c.points) << c.height;
        EXPECT_EQ(request.face, "Helv");
        EXPECT_EQ(request.weight, FW_BOLD);
    }
    // All zeroes means an empty face name and a weight of 0, which is FW_DONTCARE; the request
    // must still name a face and a real weight.
    LOGFONT unnamed{};
    EXPECT_EQ(FontRequestFor(unnamed).face, "MS Sans Serif") << "no face: the dialogs' one";
    EXPECT_EQ(FontRequestFor(unnamed).weight, kFontWeightNormal);
}

// Compares what GDI reports for the selected font with what the Font itself says, so that programs
// measuring through a DC get the widths used for drawing.
TEST_F(GdiTextTest, MetricsAndExtentsAreTheFontModules) {
    TEXTMETRIC tm;
    ASSERT_TRUE(GetTextMetrics(hdc, &tm));
    const FontMetrics& m = dialogFont->metrics();
    EXPECT_EQ(tm.tmHeight, m.height);
    EXPECT_EQ(tm.tmAscent, m.ascent);
    EXPECT_EQ(tm.tmDescent, m.descent);
    EXPECT_EQ(tm.tmInternalLeading, m.internal_leading);
    EXPECT_EQ(tm.tmExternalLeading, 0);
    EXPECT_EQ(tm.tmAveCharWidth, m.average_char_width);
    EXPECT_GE(tm.tmMaxCharWidth, dialogFont->char_width('W'));
    SIZE size;
    ASSERT_TRUE(GetTextExtentPoint32(hdc, "Number of sparks", 16, &size));
    EXPECT_EQ(size.cx, dialogFont->text_width("Number of sparks"));
    EXPECT_EQ(size.cy, m.height);
    // The count limits the measuring: 6 of the 16 characters leave just "Number".
    ASSERT_TRUE(GetTextExtentPoint32(hdc, "Number of sparks", 6, &size));
    EXPECT_EQ(size.cx, dialogFont->text_width("Number"));
    // A DC starts with the system font, which is bold.
    HDC fresh = GetDC(window);
    // The font selected into hdc must not show up in a second DC of the same window.
    GetTextMetrics(fresh, &tm);
    EXPECT_GE(tm.tmWeight, FW_BOLD);
    ReleaseDC(window, fresh);
    // 7 is no DC's handle. The call must fail and also clear the structure, which still holds the
    // metrics read just above.
    EXPECT_FALSE(GetTextMetrics(reinterpret_cast<HDC>(static_cast<uintptr_t>(7)), &tm));
    EXPECT_EQ(tm.tmHeight, 0);
}

// Follows a font through selecting and deleting. SelectObject returns the object it replaces, and
// DeleteObject refuses a font while a DC holds it, so the old font has to be selected back first.
TEST_F(GdiTextTest, FontObjectsSelectAndDeleteAsOtherObjects) {
    HFONT other = CreateFont(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "MS Sans Serif");
    EXPECT_EQ(SelectObject(hdc, other), font);
    EXPECT_FALSE(DeleteObject(other)) << "still selected";
    EXPECT_EQ(SelectObject(hdc, font), other);
    EXPECT_TRUE(DeleteObject(other));
    EXPECT_EQ(runtime.gdi().font_of(other), nullptr);
    HFONT same = CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "MS Sans Serif");
    EXPECT_NE(same, font);
    // Two handles, one Font: comparing the pointers shows that equal requests share the opened
    // font.
    EXPECT_EQ(runtime.gdi().font_of(same), dialogFont) << "the same font opens once";
    for (int stock : {SYSTEM_FONT, ANSI_VAR_FONT, DEFAULT_GUI_FONT}) {
        EXPECT_NE(runtime.gdi().font_of(GetStockObject(stock)), nullptr) << stock;
        // Deleting a stock object reports success yet must leave it usable, so the font is looked
        // up before and after.
        EXPECT_TRUE(DeleteObject(GetStockObject(stock))) << "stock objects stay";
        EXPECT_NE(runtime.gdi().font_of(GetStockObject(stock)), nullptr) << stock;
    }
}

TEST_F(GdiTextTest, OpaqueModeFillsTheCellAndTransparentOnlyInks) {
    RECT area{0, 0, 300, 200};
    // A teal ground, unlike both the text and the background colour, tells pixels that TextOut
    // left alone from those it painted.
    FillRect(hdc, &area, ColourBrush(COLOR_BACKGROUND));
    SetTextColor(hdc, RGB(255, 255, 255));
    EXPECT_EQ(SetBkColor(hdc, RGB(0, 0, 0)), RGB(255, 255, 255)) << "a DC starts with white";
    EXPECT_EQ(GetBkMode(hdc), OPAQUE);
    // A length of -1 stands for the whole string here; the second TextOut below passes its 7
    // characters outright.
    TextOut(hdc, 10, 10, "Rockets", -1);
    const int width = dialogFont->text_width("Rockets");
    EXPECT_EQ(count_in(RECT{10, 10, 10 + width, 10 + line()}, kTeal), 0) << "the whole cell is painted";
    EXPECT_FALSE(none(ink(RECT{10, 10, 10 + width, 10 + line()}, kWhite)));
    EXPECT_EQ(SetBkMode(hdc, TRANSPARENT), OPAQUE);
    TextOut(hdc, 10, 50, "Rockets", 7);
    // Black is still the background colour, so a single black pixel would mean the cell had been
    // filled in spite of TRANSPARENT.
    EXPECT_TRUE(none(ink(RECT{0, 45, 300, 70}, kBlack)));
    EXPECT_GT(count_in(RECT{10, 50, 10 + width, 50 + line()}, kTeal), width * line() / 2);
    // Both runs start at x = 10, so their leftmost ink must agree: the mode changes the fill and
    // not the placing.
    EXPECT_EQ(ink(RECT{0, 45, 300, 70}, kWhite).left, ink(RECT{0, 5, 300, 30}, kWhite).left);
}

// The text keeps its default black on a navy fill, so ink() finds letters and not the filled
// rectangle.
TEST_F(GdiTextTest, ExtTextOutFillsAndClipsToItsRectangle) {
    SetBkColor(hdc, RGB(0, 0, 128));
    const RECT box{10, 10, 40, 30};
    ExtTextOut(hdc, 12, 12, ETO_OPAQUE | ETO_CLIPPED, &box, "Fountains and rockets", 21, nullptr);
    // (39, 29) is the last pixel inside the box, whose right side 40 and bottom 30 are excluded.
    EXPECT_EQ(pixel(39, 29), kNavy) << "the rectangle is filled";
    EXPECT_TRUE(none(ink(RECT{40, 0, 300, 200}))) << "nothing past it";
    EXPECT_FALSE(none(ink(box)));
    // With no flags the rectangle neither fills nor clips: the run passes x = 100 although the box
    // ends at 40, and it is drawn at y = 62, well below the box.
    ExtTextOut(hdc, 12, 62, 0, &box, "Fountains and rockets", 21, nullptr);
    EXPECT_GT(ink(RECT{0, 60, 300, 80}).right, 100) << "without ETO_CLIPPED the run goes on";
}

TEST_F(GdiTextTest, DrawTextPlacesItsLinesAsTheFormatSays) {
    const int width = dialogFont->text_width("OK");
    struct Case {
        UINT format;
        int cellLeft, cellTop;
    };
    const RECT box{20, 20, 120, 60};
    const Case cases[] = {
        {DT_LEFT | DT_SINGLELINE, 20, 20},
        {DT_CENTER | DT_SINGLELINE, 20 + (100 - width) / 2, 20},
        {DT_RIGHT | DT_SINGLELINE, 120 - width, 20},
        {DT_CENTER | DT_VCENTER | DT_SINGLELINE, 20 + (100 - width) / 2, 20 + (40 - line()) / 2},
        {DT_LEFT | DT_BOTTOM | DT_SINGLELINE, 20, 60 - line()},
        {DT_LEFT | DT_VCENTER, 20, 20},  // centring takes one line only
    };
    SetBkMode(hdc, TRANSPARENT);
    for (const Case& c : cases) {
        RECT whole{0, 0, 300, 200};
        FillRect(hdc, &whole, ColourBrush(COLOR_WINDOW));
        // DrawText takes a rectangle it may write to, so each case gets its own copy.
        RECT r = box;
        const int bottom = DrawText(hdc, "OK", -1, &r, c.format);
        // The return value runs from the top of the box to the bottom of the text, and so includes
        // the gap above it: with DT_BOTTOM it is the box's whole height of 40, with the text at
        // the top just one line.
        EXPECT_EQ(bottom, c.cellTop + line() - 20) << "format " << c.format;
        // The reference: the same run by TextOut at the cell the format should give.
        const std::vector<uint32_t> drawn = [&] {
            // The area compared reaches 20 pixels past the box on each side, so stray ink around
            // it also fails the test.
            std::vector<uint32_t> p;
            for (int y = 0; y < 80; ++y)
                for (int x = 0; x < 140; ++x) p.push_back(pixel(x, y));
            return p;
        }();
        // The first drawing has to go before the reference is drawn, or its ink would be counted
        // in both pictures.
        FillRect(hdc, &whole, ColourBrush(COLOR_WINDOW));
        TextOut(hdc, c.cellLeft, c.cellTop, "OK", 2);
        std::vector<uint32_t> expected;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 140; ++x) expected.push_back(pixel(x, y));
        EXPECT_EQ(drawn, expected) << "format " << c.format;
    }
}

// Takes one long text through measuring, clipping and DT_NOCLIP. The box is as wide as its first
// three words, which forces it to wrap.
TEST_F(GdiTextTest, DrawTextWrapsMeasuresAndClips) {
    const char* text = "The screen saver you are using is password protected.";
    const int width = dialogFont->text_width("The screen saver");
    RECT measured{10, 10, 10 + width, 10};
    const int height = DrawText(hdc, text, -1, &measured, DT_WORDBREAK | DT_CALCRECT);
    const size_t lines = WrapText(text, width, *dialogFont).size();
    // At least three lines are needed, or the box two lines high further down would have nothing
    // to cut off.
    EXPECT_GT(lines, 2u);
    EXPECT_EQ(height, static_cast<int>(lines) * line());
    EXPECT_EQ(measured.bottom, 10 + height);
    EXPECT_LE(measured.right, 10 + width);
    EXPECT_TRUE(none(ink(RECT{0, 0, 300, 200}))) << "DT_CALCRECT draws nothing";
    RECT single{10, 10, 10, 10};
    // On a single line the width is measured too: the box starts with no width and grows to the
    // whole text.
    DrawText(hdc, text, -1, &single, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(single.right, 10 + dialogFont->text_width(text));
    EXPECT_EQ(single.bottom, 10 + line());

    // Drawn in a box two lines high, the rest is cut off; DT_NOCLIP lets it run on.
    RECT box{10, 10, 10 + width, 10 + 2 * line()};
    DrawText(hdc, text, -1, &box, DT_WORDBREAK);
    EXPECT_FALSE(none(ink(RECT{10, 10 + line(), 10 + width, 10 + 2 * line()})));
    EXPECT_TRUE(none(ink(RECT{0, 10 + 2 * line(), 300, 200})));
    RECT unclipped{10, 100, 10 + width, 100 + line()};
    DrawText(hdc, text, -1, &unclipped, DT_WORDBREAK | DT_NOCLIP);
    // The box is one line high, so ink in the third line's place proves that nothing cut the text.
    EXPECT_FALSE(none(ink(RECT{0, 100 + 2 * line(), 300, 100 + 3 * line()})));
}

TEST_F(GdiTextTest, DrawTextUnderlinesTheMnemonicUnlessNoPrefix) {
    // The index counts in the text as drawn, without its ampersand, so the H of "&Help" is
    // character 0.
    const Underline under = dialogFont->underline("Help", 0);
    RECT r{10, 10, 200, 40};
    DrawText(hdc, "&Help", -1, &r, DT_SINGLELINE);
    EXPECT_TRUE(filled(RECT{10 + under.left, 10 + under.top, 10 + under.left + under.width, 11 + under.top}, kBlack));
    RECT doubled{10, 50, 200, 80};
    DrawText(hdc, "A&&B", -1, &doubled, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(doubled.right - doubled.left, dialogFont->text_width("A&B"));
    RECT literal{10, 50, 200, 80};
    DrawText(hdc, "&Help", -1, &literal, DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
    EXPECT_EQ(literal.right - literal.left, dialogFont->text_width("&Help"));
    // On the second line of a wrapped text, the line falls under that line's letter.
    RECT wrapped{10, 100, 10 + dialogFont->text_width("Old"), 140};
    // The box is only as wide as "Old", so "Password" has to start a second line, one line() below
    // 100.
    DrawText(hdc, "Old &Password", -1, &wrapped, DT_WORDBREAK);
    // Counted from the start of its own line, the P is character 0 again.
    const Underline second = dialogFont->underline("Password", 0);
    EXPECT_TRUE(filled(RECT{10 + second.left, 100 + line() + second.top, 10 + second.left + second.width,
                            101 + line() + second.top},
                       kBlack));
}

TEST_F(GdiTextTest, TextIsClippedToWhatShowsOfTheWindow) {
    // A window above covers the right half of ours.
    HWND above = top(RECT{150, 0, 300, 200}, WS_POPUP | WS_VISIBLE, nullptr, 0, "Teal");
    // The covering window must paint its teal first, or the check below could not tell it from
    // spilt text.
    drain();
    HDC dc = GetDC(window);
    SelectObject(dc, font);
    RECT r{0, 10, 300, 40};
    // DT_NOCLIP lifts the clipping to the rectangle, so only the window's visible part can stop
    // the letters at x = 150.
    DrawText(dc, "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", -1, &r, DT_SINGLELINE | DT_NOCLIP);
    ReleaseDC(window, dc);
    EXPECT_FALSE(none(ink(RECT{0, 0, 150, 200})));
    EXPECT_TRUE(filled(RECT{150, 0, 300, 200}, kTeal));
    DestroyWindow(above);
}

TEST_F(GdiTextTest, FrameRectRectangleAndTheDottedFocusRectangle) {
    RECT frame{10, 10, 30, 20};
    FrameRect(hdc, &frame, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(pixel(10, 10), kBlack);
    EXPECT_EQ(pixel(29, 19), kBlack);
    EXPECT_EQ(pixel(20, 15), kWhite) << "the inside is left";
    EXPECT_EQ(pixel(30, 15), kWhite) << "right and bottom excluded";

    HBRUSH teal = CreateSolidBrush(RGB(0, 128, 128));
    SelectObject(hdc, teal);
    Rectangle(hdc, 40, 10, 60, 20);
    EXPECT_EQ(pixel(40, 10), kBlack) << "the pen's outline";
    EXPECT_EQ(pixel(59, 19), kBlack);
    EXPECT_TRUE(filled(RECT{41, 11, 59, 19}, kTeal)) << "the brush inside";
    // The brush must leave the DC before it can be deleted.
    SelectObject(hdc, GetStockObject(WHITE_BRUSH));
    EXPECT_TRUE(DeleteObject(teal));

    const RECT focus{70, 10, 80, 16};
    const std::vector<uint32_t> before = [&] {
        std::vector<uint32_t> p;
        for (int y = 10; y < 16; ++y)
            for (int x = 70; x < 80; ++x) p.push_back(pixel(x, y));
        return p;
    }();
    // The focus rectangle inverts every other pixel of its border, starting with the corner, so on
    // white the dots come out black.
    DrawFocusRect(hdc, &focus);
    EXPECT_EQ(pixel(70, 10), kBlack) << "inverted white";
    EXPECT_EQ(pixel(71, 10), kWhite);
    EXPECT_EQ(pixel(72, 10), kBlack);
    EXPECT_EQ(pixel(70, 11), kWhite) << "the dots go on round the corner";
    EXPECT_EQ(pixel(70, 12), kBlack);
    EXPECT_EQ(pixel(74, 13), kWhite) << "the inside is left";
    DrawFocusRect(hdc, &focus);
    std::vector<uint32_t> after;
    for (int y = 10; y < 16; ++y)
        for (int x = 70; x < 80; ++x) after.push_back(pixel(x, y));
    EXPECT_EQ(after, before) << "drawn twice, it is gone";
    // One pixel high: every other pixel, once.
    const RECT thin{70, 30, 76, 31};
    DrawFocusRect(hdc, &thin);
    // A row of 6 pixels has 3 dots. Were the row inverted once as the top edge and again as the
    // bottom one, the dots would vanish.
    EXPECT_EQ(count_in(RECT{70, 30, 76, 31}, kBlack), 3);
}

TEST_F(GdiTextTest, AttributesOfADcThatIsNoneAreInvalid) {
    // A made-up handle; the local name hides the none() helper within this test.
    HDC none = reinterpret_cast<HDC>(static_cast<uintptr_t>(3));
    EXPECT_EQ(SetTextColor(none, 0), CLR_INVALID);
    EXPECT_EQ(GetBkColor(none), CLR_INVALID);
    EXPECT_EQ(SetBkMode(none, OPAQUE), 0);
    EXPECT_EQ(SetBkMode(hdc, 7), 0) << "no such mode";
    // The refused mode must leave the old one in force.
    EXPECT_EQ(GetBkMode(hdc), OPAQUE);
    // Setters return the previous value, here the black that a DC starts with.
    EXPECT_EQ(SetTextColor(hdc, RGB(1, 2, 3)), RGB(0, 0, 0));
    EXPECT_EQ(GetTextColor(hdc), RGB(1, 2, 3));
    EXPECT_FALSE(TextOut(none, 0, 0, "x", 1));
}

}  // namespace
}  // namespace starlume::testing
