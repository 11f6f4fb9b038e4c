// Painting and clipping: update areas, WM_PAINT and erasing, the frame, and drawing that never
// strays outside what shows of a window.
#include "window_fixture.h"

#include "runtime/gdi/region.h"

namespace starlume::testing {
namespace {

struct Paint {
    HWND hwnd;
    RECT rcPaint;
    BOOL fErase;
};
std::vector<Paint> g_paints;

LRESULT CALLBACK PaintingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Log().push_back(Received{hwnd, message, wParam, lParam});
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        g_paints.push_back(Paint{hwnd, ps.rcPaint, ps.fErase});
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

class PaintTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        g_paints.clear();
        WNDCLASS wc = {};
        wc.lpfnWndProc = PaintingProc;
        wc.hbrBackground = ColourBrush(COLOR_BACKGROUND);
        wc.lpszClassName = "Painting";
        RegisterClass(&wc);
    }
    // Fills the window's client area (or all of it, through its window DC) with a stock brush.
    void fill(HWND hwnd, int brush, bool wholeWindow = false) {
        HDC hdc = wholeWindow ? GetWindowDC(hwnd) : GetDC(hwnd);
        RECT everything{-1000, -1000, 1000, 1000};
        FillRect(hdc, &everything, static_cast<HBRUSH>(GetStockObject(brush)));
        ReleaseDC(hwnd, hdc);
    }
};

bool Same(const RECT& a, RECT b) { return EqualRect(&a, &b); }

TEST_F(PaintTest, SeveralInvalidationsMakeOnePaintOfTheirUnion) {
    HWND w = top(RECT{0, 0, 200, 100}, WS_POPUP | WS_VISIBLE, nullptr, 0, "Painting");
    drain();
    ASSERT_EQ(g_paints.size(), 1u);
    EXPECT_TRUE(Same(g_paints[0].rcPaint, RECT{0, 0, 200, 100}));
    g_paints.clear();

    RECT a{10, 10, 20, 20}, b{50, 5, 60, 15};
    InvalidateRect(w, &a, FALSE);
    InvalidateRect(w, &b, FALSE);
    RECT pending;
    EXPECT_TRUE(GetUpdateRect(w, &pending, FALSE));
    EXPECT_TRUE(Same(pending, RECT{10, 5, 60, 20}));
    EXPECT_EQ(drain(), (std::vector<UINT>{WM_PAINT}));
    ASSERT_EQ(g_paints.size(), 1u);
    EXPECT_TRUE(Same(g_paints[0].rcPaint, RECT{10, 5, 60, 20}));
    EXPECT_FALSE(GetUpdateRect(w, &pending, FALSE));
    EXPECT_TRUE(drain().empty());

    // Invalidation beyond the client area is cut to it.
    RECT beyond{150, 50, 400, 400};
    InvalidateRect(w, &beyond, FALSE);
    drain();
    EXPECT_TRUE(Same(g_paints.back().rcPaint, RECT{150, 50, 200, 100}));
}

TEST_F(PaintTest, ErasingPaintsTheClassBrushOnlyWhereInvalidatedAndOnlyWhenAsked) {
    HWND w = top(RECT{0, 0, 100, 100}, WS_POPUP | WS_VISIBLE, nullptr, 0, "Painting");
    drain();
    EXPECT_TRUE(filled(RECT{0, 0, 100, 100}, kTeal));
    fill(w, BLACK_BRUSH);

    RECT kept{10, 10, 30, 30};
    InvalidateRect(w, &kept, FALSE);
    drain();
    EXPECT_TRUE(filled(RECT{0, 0, 100, 100}, kBlack));
    EXPECT_FALSE(g_paints.back().fErase);

    RECT erased{10, 10, 30, 30};
    InvalidateRect(w, &erased, TRUE);
    drain();
    EXPECT_TRUE(filled(erased, kTeal));
    EXPECT_TRUE(filled(RECT{30, 0, 100, 100}, kBlack));
    EXPECT_TRUE(filled(RECT{0, 30, 100, 100}, kBlack));
    EXPECT_FALSE(g_paints.back().fErase);  // the class brush did it

    // Without a brush the window must erase for itself: fErase says so.
    WNDCLASS wc = {};
    wc.lpfnWndProc = PaintingProc;
    wc.lpszClassName = "Bare";
    RegisterClass(&wc);
    top(RECT{200, 0, 300, 100}, WS_POPUP | WS_VISIBLE, nullptr, 0, "Bare");
    drain();
    EXPECT_TRUE(g_paints.back().fErase);
}

TEST_F(PaintTest, ValidatingStopsThePaintAndUpdateWindowPaintsAtOnceParentFirst) {
    HWND w = top(RECT{0, 0, 100, 100}, WS_POPUP | WS_VISIBLE, nullptr, 0, "Painting");
    HWND c = child(w, 1, RECT{10, 10, 50, 50}, WS_CHILD | WS_VISIBLE, "Painting");
    ValidateRect(w, nullptr);
    ValidateRect(c, nullptr);
    EXPECT_TRUE(drain().empty());

    RECT top{0, 0, 100, 40};
    InvalidateRect(w, &top, TRUE);
    RECT stripe{0, 0, 100, 10};
    ValidateRect(w, &stripe);  // takes a band off the top of the update area
    RECT pending;
    GetUpdateRect(w, &pending, FALSE);
    EXPECT_TRUE(Same(pending, RECT{0, 10, 100, 40}));

    Log().clear();
    UpdateWindow(w);
    EXPECT_EQ(g_paints.size(), 2u);
    EXPECT_EQ(g_paints[0].hwnd, w);
    EXPECT_EQ(g_paints[1].hwnd, c);  // the parent's painting covered part of the child
    EXPECT_TRUE(Same(g_paints[1].rcPaint, RECT{0, 0, 40, 30}));
    EXPECT_TRUE(drain().empty());
}

// A parent without WS_CLIPCHILDREN paints over its children, so invalidating it invalidates them.
TEST_F(PaintTest, InvalidatingAParentInvalidatesTheChildrenItsPaintingCovers) {
    for (DWORD clip : {DWORD{0}, DWORD{WS_CLIPCHILDREN}}) {
        HWND w = top(RECT{0, 0, 100, 100}, WS_POPUP | WS_VISIBLE | clip, nullptr, 0, "Painting");
        HWND c = child(w, 1, RECT{10, 10, 50, 50}, WS_CHILD | WS_VISIBLE, "Painting");
        drain();
        fill(c, BLACK_BRUSH);
        g_paints.clear();
        InvalidateRect(w, nullptr, TRUE);
        drain();
        ASSERT_EQ(g_paints.size(), clip ? 1u : 2u);
        EXPECT_EQ(g_paints.back().hwnd, clip ? w : c);
        EXPECT_TRUE(filled(RECT{10, 10, 50, 50}, clip ? kBlack : kTeal));
        DestroyWindow(w);
    }
}

TEST_F(PaintTest, AChildNeverDrawsOutsideItsParentsClientArea) {
    HWND dialog = top(RECT{100, 100, 300, 250}, WS_POPUP | WS_VISIBLE | WS_BORDER, nullptr, 0, "White");
    HWND wide = child(dialog, 1, RECT{150, 100, 400, 300}, WS_CHILD | WS_VISIBLE, "White");
    drain();
    fill(wide, BLACK_BRUSH);
    fill(wide, BLACK_BRUSH, true);
    // The child covers the dialog's client area from 251,201 on; the border and beyond stay.
    EXPECT_TRUE(filled(RECT{251, 201, 299, 249}, kBlack));
    EXPECT_TRUE(filled(RECT{101, 101, 251, 249}, kWhite));
    EXPECT_TRUE(filled(RECT{100, 249, 300, 250}, kBlack));  // the dialog's own border line
    EXPECT_EQ(pixel(300, 240), 0u);  // beyond the dialog: the untouched screen
    EXPECT_TRUE(filled(RECT{300, 100, 640, 480}, 0));
    EXPECT_TRUE(filled(RECT{100, 250, 300, 480}, 0));
}

TEST_F(PaintTest, AWindowBelowNeverDrawsOverAWindowAbove) {
    HWND lower = top(RECT{0, 0, 300, 300}, WS_POPUP | WS_VISIBLE, nullptr, 0, "White");
    HWND upper = top(RECT{100, 100, 200, 200}, WS_POPUP | WS_VISIBLE, nullptr, 0, "Teal");
    drain();
    fill(lower, BLACK_BRUSH);
    EXPECT_TRUE(filled(RECT{100, 100, 200, 200}, kTeal));
    EXPECT_TRUE(filled(RECT{0, 0, 300, 100}, kBlack));
    EXPECT_TRUE(filled(RECT{200, 100, 300, 300}, kBlack));
    // Raising the lower window repaints the part that was hidden, and then it draws there.
    BringWindowToTop(lower);
    drain();
    EXPECT_TRUE(filled(RECT{100, 100, 200, 200}, kWhite));
    fill(upper, BLACK_BRUSH);
    EXPECT_TRUE(filled(RECT{100, 100, 200, 200}, kWhite));
}

// Siblings clip each other only where the lower one asks for it (WS_CLIPSIBLINGS); a parent
// leaves its children alone only with WS_CLIPCHILDREN.
TEST_F(PaintTest, SiblingsAndChildrenClipAsTheirStylesSay) {
    struct Case {
        DWORD parentStyle, lowerStyle;
        bool lowerCoversUpper, parentCoversChildren;
    } cases[] = {
        {0, 0, true, true},
        {0, WS_CLIPSIBLINGS, false, true},
        {WS_CLIPCHILDREN, WS_CLIPSIBLINGS, false, false},
    };
    for (const Case& c : cases) {
        HWND parent = top(RECT{0, 0, 300, 300}, WS_POPUP | WS_VISIBLE | c.parentStyle, nullptr, 0, "White");
        HWND upper = child(parent, 1, RECT{50, 50, 150, 150}, WS_CHILD | WS_VISIBLE, "Teal");
        HWND lower = child(parent, 2, RECT{100, 100, 200, 200}, WS_CHILD | WS_VISIBLE | c.lowerStyle, "Grey");
        ASSERT_EQ(GetWindow(upper, GW_HWNDNEXT), lower);
        drain();
        fill(lower, BLACK_BRUSH);
        EXPECT_EQ(pixel(120, 120), c.lowerCoversUpper ? kBlack : kTeal) << c.parentStyle << " " << c.lowerStyle;
        EXPECT_EQ(pixel(180, 180), kBlack);
        fill(parent, BLACK_BRUSH);
        EXPECT_EQ(pixel(60, 60), c.parentCoversChildren ? kBlack : kTeal) << c.parentStyle;
        EXPECT_EQ(pixel(10, 10), kBlack);
        DestroyWindow(parent);
    }
}

// What a window uncovers repaints: the window below it erases there.
TEST_F(PaintTest, HidingMovingOrDestroyingAWindowRepaintsWhatItUncovered) {
    enum class Change { Hide, Move, Destroy };
    for (Change change : {Change::Hide, Change::Move, Change::Destroy}) {
        HWND lower = top(RECT{0, 0, 300, 300}, WS_POPUP | WS_VISIBLE, nullptr, 0, "Teal");
        HWND upper = top(RECT{100, 100, 200, 200}, WS_POPUP | WS_VISIBLE, nullptr, 0, "White");
        drain();
        fill(lower, BLACK_BRUSH);  // what lies around the upper window, so that its repaint shows
        g_paints.clear();
        switch (change) {
        case Change::Hide: ShowWindow(upper, SW_HIDE); break;
        case Change::Move: MoveWindow(upper, 150, 100, 100, 100, TRUE); break;
        case Change::Destroy: DestroyWindow(upper); break;
        }
        drain();
        const int uncoveredRight = change == Change::Move ? 150 : 200;
        EXPECT_TRUE(filled(RECT{100, 100, uncoveredRight, 200}, kTeal)) << static_cast<int>(change);
        EXPECT_TRUE(filled(RECT{0, 0, 300, 100}, kBlack)) << static_cast<int>(change);  // nothing else repainted
        if (change == Change::Move) {
            EXPECT_TRUE(filled(RECT{150, 100, 250, 200}, kWhite));
        }
        DestroyWindow(lower);
        if (IsWindow(upper)) DestroyWindow(upper);
    }

    // A child that moves within its parent: the parent repaints the old place.
    HWND parent = top(RECT{0, 0, 300, 300}, WS_POPUP | WS_VISIBLE, nullptr, 0, "Teal");
    HWND control = child(parent, 1, RECT{10, 10, 60, 60}, WS_CHILD | WS_VISIBLE, "White");
    drain();
    MoveWindow(control, 100, 10, 50, 50, TRUE);
    drain();
    EXPECT_TRUE(filled(RECT{10, 10, 60, 60}, kTeal));
    EXPECT_TRUE(filled(RECT{100, 10, 150, 60}, kWhite));
}

TEST_F(PaintTest, TheFrameShowsTheBorderTheCaptionAndTheCloseBoxGreyedWhenInactive) {
    HWND dialog = top(RECT{100, 100, 300, 250}, WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU, nullptr,
                      WS_EX_DLGMODALFRAME, "White");
    drain();
    const uint32_t navy = kNavy, lightGrey = 0xC0C0C0;
    EXPECT_EQ(pixel(100, 100), kBlack);  // the outer line
    EXPECT_EQ(pixel(101, 150), navy);    // the frame's band, the active caption's colour
    EXPECT_EQ(pixel(103, 150), kBlack);  // the inner line
    EXPECT_EQ(pixel(110, 110), navy);    // the caption bar: y 104 to 120
    EXPECT_EQ(pixel(110, 121), kBlack);  // the line under it
    EXPECT_EQ(pixel(110, 122), kWhite);  // the client area
    EXPECT_EQ(pixel(293, 105), lightGrey);  // the close box's face, at the caption's right end
    EXPECT_EQ(pixel(279, 110), kBlack);     // its separating line
    // Its cross: both diagonals.
    int crossPixels = 0;
    for (int y = 104; y < 121; ++y)
        for (int x = 280; x < 296; ++x) crossPixels += pixel(x, y) == kBlack;
    EXPECT_GE(crossPixels, 24);

    HWND other = top(RECT{400, 300, 500, 400});
    ASSERT_EQ(GetActiveWindow(), other);
    EXPECT_EQ(pixel(110, 110), lightGrey);  // greyed at once
    EXPECT_EQ(pixel(101, 150), lightGrey);
    SetActiveWindow(dialog);
    EXPECT_EQ(pixel(110, 110), navy);

    // A window over the frame that goes away leaves the frame to repaint.
    HWND cover = top(RECT{90, 90, 200, 130}, WS_POPUP, nullptr, 0, "Black");
    ShowWindow(cover, SW_SHOWNA);
    drain();
    EXPECT_EQ(pixel(110, 110), kBlack);
    ShowWindow(cover, SW_HIDE);
    ASSERT_EQ(GetActiveWindow(), dialog);
    drain();
    EXPECT_EQ(pixel(110, 110), navy);
    EXPECT_EQ(pixel(100, 100), kBlack);
    EXPECT_EQ(pixel(101, 125), navy);
}

// The caption's text in the system font, centred between the frame and the close box, in the
// caption's text colour: white when active, grey when not; a new text redraws it at once.
TEST_F(PaintTest, TheCaptionShowsTheWindowTextCentred) {
    HWND dialog = top(RECT{100, 100, 300, 250}, WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU, nullptr, 0,
                      "White", "Password");
    drain();
    const RECT textArea{101, 101, 300 - 1 - 17, 118};  // the bar beside the close box
    auto ink = [&](uint32_t colour) {
        RECT box{10000, 10000, -1, -1};
        int count = 0;
        for (int y = textArea.top; y < textArea.bottom; ++y)
            for (int x = textArea.left; x < textArea.right; ++x) {
                if (pixel(x, y) != colour) continue;
                ++count;
                box = RECT{std::min<LONG>(box.left, x), std::min<LONG>(box.top, y), std::max<LONG>(box.right, x + 1),
                           std::max<LONG>(box.bottom, y + 1)};
            }
        return std::make_pair(count, box);
    };
    auto [white, box] = ink(kWhite);
    ASSERT_GT(white, 20);
    EXPECT_NEAR((box.left + box.right) / 2.0, (textArea.left + textArea.right) / 2.0, 2.0);
    EXPECT_NEAR((box.top + box.bottom) / 2.0, (textArea.top + textArea.bottom) / 2.0, 3.0);
    EXPECT_GT(box.left, textArea.left + 20);

    SetWindowText(dialog, "A much longer caption text than the bar can hold");
    auto [longWhite, longBox] = ink(kWhite);
    EXPECT_GT(longWhite, white);
    EXPECT_LE(longBox.left, textArea.left + 2);  // from the left, cut at the close box
    EXPECT_EQ(pixel(297, 102), 0xC0C0C0u);  // the close box stays clear of text

    SetWindowText(dialog, "");
    EXPECT_EQ(ink(kWhite).first, 0);
    SetWindowText(dialog, "Password");
    top(RECT{400, 400, 500, 450});  // the dialog goes inactive
    EXPECT_EQ(ink(kWhite).first, 0);
    EXPECT_EQ(ink(kGrey).first, white);
}

TEST_F(PaintTest, AWindowDcStartsAtTheWindowsCornerAndReachesTheFrame) {
    HWND w = top(RECT{100, 100, 200, 200}, WS_POPUP | WS_VISIBLE | WS_BORDER, nullptr, 0, "White");
    drain();
    HDC hdc = GetWindowDC(w);
    RECT corner{0, 0, 1, 1};
    FillRect(hdc, &corner, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    ReleaseDC(w, hdc);
    EXPECT_EQ(pixel(100, 100), kWhite);
    hdc = GetDC(w);
    FillRect(hdc, &corner, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(w, hdc);
    EXPECT_EQ(pixel(101, 101), kBlack);
}

// The region's rectangles never overlap and cover exactly what is left, pixel for pixel.
TEST(Region, SubtractingLeavesDisjointRectanglesCoveringExactlyTheRest) {
    const PixelRect holes[] = {{10, 10, 20, 20}, {0, 0, 5, 40}, {15, 15, 60, 25}, {30, 0, 35, 40}, {-5, 35, 70, 50}};
    Region region;
    region.set(PixelRect{0, 0, 50, 40});
    for (const PixelRect& hole : holes) region.subtract(hole);
    for (int y = -10; y < 60; ++y)
        for (int x = -10; x < 70; ++x) {
            bool inHole = false;
            for (const PixelRect& h : holes) inHole |= x >= h.left && x < h.right && y >= h.top && y < h.bottom;
            const bool expected = x >= 0 && x < 50 && y >= 0 && y < 40 && !inHole;
            int covering = 0;
            for (const PixelRect& r : region.rects()) covering += x >= r.left && x < r.right && y >= r.top && y < r.bottom;
            ASSERT_EQ(covering, expected ? 1 : 0) << x << "," << y;
        }
    region.intersect(PixelRect{0, 0, 10, 10});
    EXPECT_TRUE(region.contains(7, 7));
    EXPECT_FALSE(region.contains(3, 3));
    EXPECT_EQ(region.bounds(), (PixelRect{5, 0, 10, 10}));
}

}  // namespace
}  // namespace starlume::testing
