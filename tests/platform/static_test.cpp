// The STATIC class: text with its wrapping, alignment and mnemonics, icons, frames and
// rectangles, the parent's colours, and clicks passing through.
#include "control_fixture.h"
#include "runtime/gdi/font.h"

namespace starlume::testing {
namespace {

// The tests judge a control by the pixels it leaves on the parent. Expected positions are worked
// out from the font's own measurements, so they hold whatever its glyph widths are.
class StaticTest : public ControlTest {
protected:
    const Font& dialog_font() { return *runtime.gdi().font_of(font); }
    int line_height() { return dialog_font().metrics().height; }

    // The columns and rows of the rectangle that hold ink of the colour.
    struct Ink {
        // The bounds start inside out, so the first matching pixel sets all four. Right and bottom
        // are exclusive, as in a RECT: a lone pixel at x = 12 gives left 12 and right 13. With no
        // match, right stays at -1, which none() tests.
        int left = INT32_MAX, top = INT32_MAX, right = -1, bottom = -1;
        bool none() const { return right < 0; }
    };
    // The colour must match exactly. That lets one rectangle be searched for black and then for
    // grey, to tell which colour its text was drawn in.
    Ink ink(RECT r, uint32_t colour = kBlack) {
        Ink found;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (pixel(x, y) == colour) {
                    found.left = std::min(found.left, x), found.right = std::max(found.right, x + 1);
                    found.top = std::min(found.top, y), found.bottom = std::max(found.bottom, y + 1);
                }
        return found;
    }
};

TEST_F(StaticTest, LeftTextWrapsAtWordsAndNoWordWrapOnlyAtLineFeeds) {
    const int lh = line_height();
    // One pixel too narrow for "AAA BBB" on a single line, so a style that wraps has to break at
    // the space.
    const int width = dialog_font().text_width("AAA BBB") - 1;
    struct Case {
        DWORD style;
        int linesWithInk;
    };
    // SS_LEFT gives AAA, BBB and CCC on three lines. SS_LEFTNOWORDWRAP breaks only at the line
    // feed, giving two, with the first cut at the control's edge. SS_SIMPLE keeps to one line.
    const Case cases[] = {{SS_LEFT, 3}, {SS_LEFTNOWORDWRAP, 2}, {SS_SIMPLE, 1}};
    for (const Case& c : cases) {
        HWND s = control("STATIC", "AAA BBB\nCCC", c.style, RECT{10, 10, 10 + width, 10 + 4 * lh});
        paint();
        int lines = 0;
        // Four rows are probed though three is the most expected, so a line too many would be
        // counted as well.
        for (int line = 0; line < 4; ++line)
            lines += !ink(RECT{10, 10 + line * lh, 10 + width, 10 + (line + 1) * lh}).none();
        EXPECT_EQ(lines, c.linesWithInk) << "style " << c.style;
        EXPECT_TRUE(ink(RECT{10 + width, 0, 400, 300}).none()) << "text stays inside its control";
        // The control is removed and the parent painted again, so that no ink of this case is
        // counted in the next.
        DestroyWindow(s);
        paint();
    }
}

TEST_F(StaticTest, TextAlignsAsItsStyleSays) {
    const int width = dialog_font().text_width("Password:");
    struct Case {
        DWORD style;
        int left;  // of the text's cell
    };
    // The control spans x from 10 to 210, 200 pixels. For a text 60 wide the cell would start at
    // 10, at 10 + 140 / 2 = 80, or at 210 - 60 = 150.
    const Case cases[] = {{SS_LEFT, 10}, {SS_CENTER, 10 + (200 - width) / 2}, {SS_RIGHT, 210 - width}};
    for (const Case& c : cases) {
        HWND s = control("STATIC", "Password:", c.style, RECT{10, 10, 210, 40});
        paint();
        const Ink found = ink(RECT{10, 10, 210, 40});
        // "P" starts at its cell's left edge or a pixel in; ":" ends at the cell's right or a pixel before.
        EXPECT_NEAR(found.left, c.left, 1) << "style " << c.style;
        EXPECT_NEAR(found.right, c.left + width, 2) << "style " << c.style;
        EXPECT_LT(found.bottom, 10 + line_height() + 1) << "text starts at the top";
        DestroyWindow(s);
        paint();
    }
}

TEST_F(StaticTest, AmpersandUnderlinesTheMnemonicUnlessNoPrefix) {
    const int lh = line_height();
    // Three one-line controls at tops 10, 40 and 70. The middle one has no ampersand and is the
    // reference for the other two.
    control("STATIC", "&Old Password:", SS_LEFT, RECT{10, 10, 200, 10 + lh}, 1);
    control("STATIC", "Old Password:", SS_LEFT, RECT{10, 40, 200, 40 + lh}, 2);
    control("STATIC", "&Old Password:", SS_LEFT | SS_NOPREFIX, RECT{10, 70, 200, 70 + lh}, 3);
    paint();
    // The underline is asked for by the letter's index in the text without its '&', and is
    // relative to the text's corner. Adding the control's 10, 10 makes it a place on the parent.
    const Underline under = dialog_font().underline("Old Password:", 0);
    ASSERT_FALSE(under.empty());
    const RECT underRow{10 + under.left, 10 + under.top, 10 + under.left + under.width, 10 + under.top + 1};
    EXPECT_TRUE(filled(underRow, kBlack)) << "the line under O";
    // The same row in the reference control must be free of black. This also shows that no letter
    // of the text reaches it, so the black found above can only be the underline.
    EXPECT_EQ(count_colour(RECT{10, 40 + under.top, 200, 41 + under.top}, kBlack), 0) << "no mnemonic, no line";
    EXPECT_EQ(ink(RECT{10, 10, 200, 10 + lh}).right, ink(RECT{10, 40, 200, 40 + lh}).right) << "the '&' takes no room";
    EXPECT_GT(ink(RECT{10, 70, 200, 70 + lh}).right, ink(RECT{10, 40, 200, 40 + lh}).right) << "SS_NOPREFIX shows the '&'";
}

TEST_F(StaticTest, ColoursComeFromTheParentAndDisabledTextIsGrey) {
    HWND s = control("STATIC", "Number of sparks", SS_LEFT, RECT{10, 10, 200, 30});
    paint();
    // A point near the control's lower right corner, clear of the text, shows the background
    // alone.
    EXPECT_EQ(pixel(195, 25), kFace) << "the dialog's grey by default";
    EXPECT_FALSE(ink(RECT{10, 10, 200, 30}).none());
    EnableWindow(s, FALSE);
    paint();
    // No black may remain: disabled text is drawn in grey instead of black, not on top of it.
    EXPECT_TRUE(ink(RECT{10, 10, 200, 30}).none());
    EXPECT_FALSE(ink(RECT{10, 10, 200, 30}, kGrey).none());
}

// A parent that paints its statics' background teal and their text white.
LRESULT CALLBACK TealStatics(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The control sends this with its device context in wParam before it draws. The text colour is
    // set on that context, while the background goes back as the returned brush. Both are needed
    // to change both colours.
    if (message == WM_CTLCOLORSTATIC) {
        SetTextColor(reinterpret_cast<HDC>(wParam), RGB(255, 255, 255));
        // A system colour brush belongs to the system, so neither this procedure nor the control
        // has to delete it.
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BACKGROUND));
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST_F(StaticTest, ParentsBrushAndTextColourAreUsed) {
    // The parent's procedure is replaced outright: messages other than the colour request go to
    // DefWindowProc, not to the procedure it had before.
    SetWindowLongPtr(parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(TealStatics));
    control("STATIC", "Number of sparks", SS_LEFT, RECT{10, 10, 200, 30});
    paint();
    EXPECT_EQ(pixel(195, 25), kTeal);
    EXPECT_TRUE(ink(RECT{10, 10, 200, 30}).none());
    EXPECT_FALSE(ink(RECT{10, 10, 200, 30}, kWhite).none());
}

TEST_F(StaticTest, IconStaticTakesItsIconsSize) {
    struct Case {
        const char* name;
        LPCSTR text;
        RECT made;
        LONG width;
    };
    // The width is the expected client width. An icon forces 32 whether the control was made empty
    // or larger; without one, the 65 - 10 = 55 it was made with remains.
    const Case cases[] = {
        {"made empty", IDI_HAND, RECT{10, 10, 10, 10}, 32},
        {"made larger", IDI_HAND, RECT{10, 10, 65, 62}, 32},
        {"the program's icon", MAKEINTRESOURCE(100), RECT{10, 10, 10, 10}, 32},
        {"the program's icon by \"#100\"", "#100", RECT{10, 10, 10, 10}, 32},
        {"no icon keeps its size", "", RECT{10, 10, 65, 62}, 55},
        {"nor an icon that is none", MAKEINTRESOURCE(999), RECT{10, 10, 65, 62}, 55},
    };
    for (const Case& c : cases) {
        HWND s = control("STATIC", c.text, SS_ICON, c.made);
        RECT r;
        GetClientRect(s, &r);
        EXPECT_EQ(r.right, c.width) << c.name;
        // A width of 32 marks the cases with an icon, which are square. The others keep their made
        // height, 62 - 10 = 52.
        EXPECT_EQ(r.bottom, c.width == 32 ? 32 : c.made.bottom - c.made.top) << c.name;
        DestroyWindow(s);
    }
    control("STATIC", IDI_HAND, SS_ICON, RECT{10, 10, 10, 10}, 1);
    HWND warning = control("STATIC", IDI_EXCLAMATION, SS_ICON, RECT{100, 10, 150, 60}, 2);
    paint();
    EXPECT_EQ(pixel(10 + 8, 10 + 16), 0xFF0000u) << "IDI_HAND's red";
    EXPECT_EQ(pixel(100 + 22, 10 + 24), 0xFFFF00u) << "IDI_EXCLAMATION's yellow";
    EXPECT_EQ(pixel(10, 10), kFace) << "the icon's transparent corner shows the background";
    // The handle of a predefined icon compares equal to its identifier here, so the identifier can
    // stand for the expected handle.
    EXPECT_EQ(SendMessage(warning, STM_GETICON, 0, 0), reinterpret_cast<LRESULT>(IDI_EXCLAMATION));
}

TEST_F(StaticTest, SetIconSwapsTheIconAndALargerFontScalesIt) {
    HWND s = control("STATIC", "", SS_ICON, RECT{10, 10, 60, 60});
    // STM_SETICON returns the icon it replaces: none at first, then the hand when the asterisk
    // takes its place.
    EXPECT_EQ(SendMessage(s, STM_SETICON, reinterpret_cast<WPARAM>(LoadIcon(nullptr, IDI_HAND)), 0), 0);
    RECT r;
    GetClientRect(s, &r);
    EXPECT_EQ(r.right, 32) << "a new icon sizes it";
    HICON asterisk = LoadIcon(nullptr, IDI_ASTERISK);
    EXPECT_EQ(SendMessage(s, STM_SETICON, reinterpret_cast<WPARAM>(asterisk), 0), reinterpret_cast<LRESULT>(IDI_HAND));
    EXPECT_EQ(SendMessage(s, STM_GETICON, 0, 0), reinterpret_cast<LRESULT>(asterisk));
    paint();
    EXPECT_EQ(pixel(10 + 8, 10 + 16), 0x0000FFu) << "IDI_ASTERISK's blue";
    HFONT doubled = CreateFontFor(FontRequest{"MS Sans Serif", 8, kFontWeightNormal, 2});
    SendMessage(s, WM_SETFONT, reinterpret_cast<WPARAM>(doubled), TRUE);
    GetClientRect(s, &r);
    // The icon grows with the control's font, and the control with the icon: 2 x 32 = 64.
    EXPECT_EQ(r.right, 64);
    paint();
    // A sample of 7 rows by 11 columns of the 32 x 32 icon. Icon pixel (x, y) lands at (10 + 2x,
    // 10 + 2y), and the opposite corner of its block must have the same colour.
    for (int y = 0; y < 32; y += 5)
        for (int x = 0; x < 32; x += 3) {
            const uint32_t p = pixel(10 + 2 * x, 10 + 2 * y);
            EXPECT_EQ(pixel(11 + 2 * x, 11 + 2 * y), p) << "every pixel a 2 x 2 block at " << x << "," << y;
        }
}

TEST_F(StaticTest, FramesDrawTheirBorderOnlyAndRectanglesFill) {
    struct Case {
        DWORD style;
        uint32_t colour;
        bool fills;
    };
    const Case cases[] = {
        {SS_BLACKFRAME, kBlack, false}, {SS_GRAYFRAME, kGrey, false}, {SS_WHITEFRAME, kWhite, false},
        {SS_BLACKRECT, kBlack, true},   {SS_GRAYRECT, kGrey, true},   {SS_WHITERECT, kWhite, true},
    };
    const RECT area{20, 20, 60, 50};
    for (const Case& c : cases) {
        // Pending painting is finished first; otherwise the parent could erase the highlight
        // colour laid down next.
        paint();
        HDC hdc = GetDC(parent);
        // The area is filled with a colour none of the styles uses. A frame must leave it showing
        // inside, while a rectangle must cover it.
        FillRect(hdc, &area, ColourBrush(COLOR_HIGHLIGHT));
        ReleaseDC(parent, hdc);
        HWND s = control("STATIC", "", c.style, area);
        paint();
        // The three points are the middle of the left edge, the last pixel at the bottom right
        // (59, 49, as the area ends before 60, 50) and the centre, where frames and rectangles
        // differ.
        EXPECT_EQ(pixel(20, 35), c.colour) << "style " << c.style;
        EXPECT_EQ(pixel(59, 49), c.colour) << "style " << c.style;
        EXPECT_EQ(pixel(40, 35), c.fills ? c.colour : kHighlight) << "style " << c.style;
        DestroyWindow(s);
    }
}

TEST_F(StaticTest, TakesNoInputAndSaysSo) {
    HWND s = control("STATIC", "Password:", SS_LEFT, RECT{10, 10, 200, 30});
    EXPECT_EQ(SendMessage(s, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
    // Messages logged while the control was being made are dropped, so the count below covers the
    // click alone.
    Log().clear();
    click(50, 20);
    drain();
    EXPECT_EQ(count(parent, WM_LBUTTONDOWN), 1u) << "the click reaches the window below";
}

// A static whose subclass answers WM_GETTEXTLENGTH with a negative count, as a careless procedure
// may: the control paints as one without text.
WNDPROC staticProcedure = nullptr;
// Only the length is falsified. The rest goes to the control's own procedure, saved in
// staticProcedure, so it is the real painting code that meets the -2.
LRESULT CALLBACK NegativeLength(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_GETTEXTLENGTH) return -2;
    return CallWindowProc(staticProcedure, hwnd, message, wParam, lParam);
}

TEST_F(StaticTest, ANegativeTextLengthPaintsNoText) {
    HWND s = control("STATIC", "Number of sparks", SS_LEFT, RECT{10, 10, 200, 30});
    // SetWindowLongPtr returns the procedure it replaces. It has to be stored before the control
    // is painted, as NegativeLength passes the paint messages on to it.
    staticProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(s, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(NegativeLength)));
    InvalidateRect(s, nullptr, TRUE);
    paint();
    EXPECT_TRUE(ink(RECT{10, 10, 200, 30}).none());
    // The background is still painted, so the missing text does not come from the control skipping
    // its painting altogether.
    EXPECT_EQ(pixel(195, 25), kFace);
}

TEST_F(StaticTest, NewTextRepaints) {
    HWND s = control("STATIC", "Old", SS_LEFT, RECT{10, 10, 200, 30});
    paint();
    const std::vector<uint32_t> before = pixels(RECT{10, 10, 200, 30});
    // Nothing is invalidated by hand here: setting the text must itself cause the repaint that
    // changes the pixels.
    SetWindowText(s, "Newer text");
    paint();
    EXPECT_NE(pixels(RECT{10, 10, 200, 30}), before);
    EXPECT_EQ(text_of(s), "Newer text");
}

}  // namespace
}  // namespace starlume::testing
