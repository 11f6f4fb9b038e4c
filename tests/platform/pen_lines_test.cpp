// Lines through a window's device context: each in the colour of the pen selected when it is
// drawn, nothing for the null pen, and the observer told of every call, drawing the same pixels.
#include <string>
#include <vector>

#include "runtime/call_observer.h"
#include "runtime/gdi/gdi.h"
#include "support/pixel_points.h"
#include "window_fixture.h"

namespace starlume::testing {
namespace {

class PenLinesTest : public WindowTest {};

// The calls the observer hears, one letter each: S SelectObject, M MoveTo, L LineTo.
class CallLetters : public CallObserver {
public:
    std::string letters;
    void create_pen(HPEN, COLORREF) override { letters += 'P'; }
    void delete_object(HGDIOBJ) override { letters += 'D'; }
    void select_object(HDC, HGDIOBJ) override { letters += 'S'; }
    void move_to(int, int) override { letters += 'M'; }
    void line_to(int, int) override { letters += 'L'; }
    void fill_rect(const RECT&, HBRUSH) override { letters += 'F'; }
    void play_sound(LPCSTR, UINT) override { letters += 'W'; }
};

// A row of the client area of a window at (100, 50): one line per pen, each 20 pixels long, drawn
// with the pen selected just before it; the default pen of a new device context first.
struct PenLine {
    HGDIOBJ pen;  // none: the device context's own
    uint32_t pixel;
    bool draws;
};

// Each line's pixels in the screen's coordinates.
Points row_pixels(int row) {
    Points points;
    for (int x = 100 + 10; x < 100 + 30; ++x) points.push_back({x, 50 + row});
    return points;
}

void draw_rows(HDC hdc, const std::vector<PenLine>& lines) {
    for (size_t row = 0; row < lines.size(); ++row) {
        if (lines[row].pen) SelectObject(hdc, lines[row].pen);
        MoveTo(hdc, 10, static_cast<int>(row));
        LineTo(hdc, 30, static_cast<int>(row));
    }
}

TEST_F(PenLinesTest, EachLineHasThePenSelectedBeforeItAndTheObserverHearsEveryCall) {
    HPEN orange = CreatePen(PS_SOLID, 1, RGB(255, 128, 0));
    HPEN grey = CreatePen(PS_SOLID, 1, RGB(32, 32, 32));
    const std::vector<PenLine> lines = {
        {nullptr, 0x000000, true},                      // the black pen a device context starts with
        {orange, 0xFF8000, true},
        {grey, 0x202020, true},
        {GetStockObject(NULL_PEN), 0, false},
        {orange, 0xFF8000, true},                      // selected again after another
        {GetStockObject(WHITE_PEN), 0xFFFFFF, true},
    };
    for (bool observed : {false, true}) {
        SCOPED_TRACE(observed ? "observed" : "not observed");
        HWND window = top(RECT{100, 50, 300, 150}, WS_POPUP | WS_VISIBLE, nullptr, 0, "Teal");
        drain();
        CallLetters heard;
        if (observed) runtime.set_observer(&heard);
        HDC hdc = GetDC(window);
        draw_rows(hdc, lines);
        ReleaseDC(window, hdc);
        runtime.set_observer(nullptr);
        const Framebuffer& screen = runtime.gdi().screen();
        for (size_t row = 0; row < lines.size(); ++row) {
            SCOPED_TRACE(row);
            const uint32_t expected = lines[row].draws ? lines[row].pixel : kTeal;
            for (const Point& p : row_pixels(static_cast<int>(row))) ASSERT_EQ(screen.pixel(p.x, p.y), expected) << p;
            EXPECT_EQ(screen.pixel(100 + 30, 50 + static_cast<int>(row)), kTeal) << "the end point is left out";
        }
        EXPECT_EQ(heard.letters, observed ? "MLSMLSMLSMLSMLSML" : "");
        DestroyWindow(window);
        drain();
    }
    DeleteObject(orange);
    DeleteObject(grey);
}

// A window partly under another draws its lines clipped to what shows of it, through the clipping
// walk, with the pen it holds.
TEST_F(PenLinesTest, AWindowUnderAnotherDrawsOnlyWhereItShows) {
    HWND below = top(RECT{0, 0, 200, 100}, WS_POPUP | WS_VISIBLE, nullptr, 0, "Black");
    top(RECT{50, 20, 120, 60}, WS_POPUP | WS_VISIBLE, nullptr, 0, "White");
    drain();
    HPEN orange = CreatePen(PS_SOLID, 1, RGB(255, 128, 0));
    HDC hdc = GetDC(below);
    HGDIOBJ old = SelectObject(hdc, orange);
    MoveTo(hdc, 10, 40);
    LineTo(hdc, 190, 40);
    SelectObject(hdc, old);
    ReleaseDC(below, hdc);
    DeleteObject(orange);
    for (int x = 0; x < 200; ++x) {
        SCOPED_TRACE(x);
        const uint32_t expected = x >= 50 && x < 120 ? kWhite : x >= 10 && x < 190 ? 0xFF8000 : kBlack;
        ASSERT_EQ(pixel(x, 40), expected);
    }
}

// A pen is held by each device context it is selected into, and cannot be deleted until all of
// them have let it go, by selecting another or by being released; a handle that is no device
// context holds nothing.
TEST_F(PenLinesTest, APenCannotBeDeletedWhileADeviceContextHoldsIt) {
    HWND window = top(RECT{0, 0, 100, 100}, WS_POPUP | WS_VISIBLE, nullptr, 0, "Black");
    drain();
    HPEN orange = CreatePen(PS_SOLID, 1, RGB(255, 128, 0));
    HDC first = GetDC(window), second = GetDC(window);
    EXPECT_EQ(SelectObject(first, orange), GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectObject(first, orange), orange) << "selected again, still held once";
    EXPECT_EQ(SelectObject(second, orange), GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectObject(reinterpret_cast<HDC>(static_cast<uintptr_t>(7)), orange), nullptr);
    EXPECT_FALSE(DeleteObject(orange)) << "held by both";
    EXPECT_EQ(SelectObject(first, GetStockObject(WHITE_PEN)), orange);
    EXPECT_FALSE(DeleteObject(orange)) << "held by the second";
    ReleaseDC(window, second);
    EXPECT_EQ(SelectObject(second, GetStockObject(WHITE_PEN)), nullptr) << "released";
    EXPECT_TRUE(DeleteObject(orange));
    EXPECT_EQ(SelectObject(first, orange), nullptr) << "deleted";
    MoveTo(first, 10, 10);
    LineTo(first, 20, 10);
    EXPECT_EQ(pixel(15, 10), kWhite) << "the white pen stays selected";
    ReleaseDC(window, first);
}

}  // namespace
}  // namespace starlume::testing
