// Window and client rectangles, the frames styles ask for, coordinate mapping, moving, and which
// window lies under a point.
#include "window_fixture.h"

namespace starlume::testing {
namespace {

class GeometryTest : public WindowTest {};

// For each style the frame is measured in two ways that must agree: from the client area of a real
// window, and by growing that client area back with AdjustWindowRectEx. A plain border takes 1
// pixel a side and a dialog frame 4, and a caption adds 18 at the top. WS_CAPTION contains the
// WS_DLGFRAME bit, yet gets the 1 pixel border. In the last row the modal frame replaces the
// border: the inset is 4, not 5.
TEST_F(GeometryTest, TheFrameAStyleAsksForSurroundsTheClientArea) {
    struct Case {
        DWORD style, exStyle;
        RECT client;  // for the window 100,50 - 300,250
    } cases[] = {
        {WS_POPUP, 0, {100, 50, 300, 250}},
        {WS_POPUP | WS_BORDER, 0, {101, 51, 299, 249}},
        {WS_POPUP | WS_DLGFRAME, 0, {104, 54, 296, 246}},
        {WS_POPUP | WS_CAPTION, 0, {101, 51 + 18, 299, 249}},
        {WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME, {104, 54 + 18, 296, 246}},
        {WS_POPUP | WS_BORDER, WS_EX_DLGMODALFRAME, {104, 54, 296, 246}},
    };
    for (const Case& c : cases) {
        HWND w = top(RECT{100, 50, 300, 250}, c.style, nullptr, c.exStyle);
        RECT window, client;
        GetWindowRect(w, &window);
        GetClientRect(w, &client);
        // GetClientRect is relative to the client area itself, so its left and top are 0. The
        // screen position has to come from mapping the client origin.
        POINT origin{0, 0};
        ClientToScreen(w, &origin);
        EXPECT_EQ((std::vector<LONG>{window.left, window.top, window.right, window.bottom}),
                  (std::vector<LONG>{100, 50, 300, 250}));
        EXPECT_EQ((std::vector<LONG>{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom}),
                  (std::vector<LONG>{c.client.left, c.client.top, c.client.right, c.client.bottom}))
            << std::hex << c.style << " " << c.exStyle;
        // AdjustWindowRectEx gives back the window for the client area.
        RECT adjusted = c.client;
        // FALSE means no menu bar. For the caption row, 101,69 - 299,249 grows by 1 on each side
        // and 18 more at the top, back to 100,50 - 300,250.
        AdjustWindowRectEx(&adjusted, c.style, FALSE, c.exStyle);
        EXPECT_TRUE(EqualRect(&adjusted, &window)) << std::hex << c.style << " " << c.exStyle;
        DestroyWindow(w);
    }
    EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), 18);
    EXPECT_EQ(GetSystemMetrics(SM_CXBORDER), 1);
    EXPECT_EQ(GetSystemMetrics(SM_CXDLGFRAME), 4);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
}

// Each level adds its parent's client origin and its own frame. The dialog at 100,50 has a 4 pixel
// frame and an 18 pixel caption, giving 104,72. The group at 10,20 inside it has a 1 pixel border,
// giving 115,93. The button at 5,6 inside that lands on 120,99.
TEST_F(GeometryTest, ChildrenArePlacedInTheirParentsClientAreaAndPointsMapBetweenWindows) {
    HWND dialog = top(RECT{100, 50, 400, 300}, WS_POPUP | WS_VISIBLE | WS_CAPTION, nullptr, WS_EX_DLGMODALFRAME);
    HWND group = child(dialog, 1, RECT{10, 20, 110, 120}, WS_CHILD | WS_VISIBLE | WS_BORDER);
    HWND button = child(group, 2, RECT{5, 6, 55, 26});
    RECT r;
    GetWindowRect(button, &r);
    // The dialog's client area starts at 104,72; the group's at 115,93.
    EXPECT_EQ((std::vector<LONG>{r.left, r.top, r.right, r.bottom}), (std::vector<LONG>{120, 99, 170, 119}));

    POINT p{1, 2};
    // The point is 121,101 on the screen, less the dialog's client origin 104,72: 17,29. The two
    // calls below make the same trip backwards through screen coordinates.
    MapWindowPoints(button, dialog, &p, 1);
    EXPECT_EQ((std::vector<LONG>{p.x, p.y}), (std::vector<LONG>{17, 29}));
    POINT q{17, 29};
    ClientToScreen(dialog, &q);
    ScreenToClient(button, &q);
    EXPECT_EQ((std::vector<LONG>{q.x, q.y}), (std::vector<LONG>{1, 2}));
    POINT none[1] = {{0, 0}};
    // A null window stands for the screen. The result packs the offset that was added to each
    // point, x in the low word and y in the high word, both signed.
    EXPECT_EQ(MapWindowPoints(nullptr, button, none, 1), MAKELONG(-120, -99));
    EXPECT_EQ((std::vector<LONG>{none[0].x, none[0].y}), (std::vector<LONG>{-120, -99}));
}

TEST_F(GeometryTest, MovingAWindowMovesItsChildrenAndTellsBothChangesOnce) {
    HWND dialog = top(RECT{100, 50, 400, 300});
    HWND control = child(dialog, 1, RECT{10, 10, 60, 30});
    // Creating the windows may log messages too, so the log is cleared before each step and the
    // indexes below count from the move alone.
    Log().clear();
    // The last two sizes are width and height, not right and bottom. 300 by 250 is the size the
    // dialog already has, so WM_MOVE comes without WM_SIZE.
    MoveWindow(dialog, 120, 70, 300, 250, TRUE);
    RECT r;
    GetWindowRect(control, &r);
    EXPECT_EQ((std::vector<LONG>{r.left, r.top}), (std::vector<LONG>{130, 80}));
    EXPECT_EQ(messages_to(dialog), (std::vector<UINT>{WM_MOVE}));
    EXPECT_EQ(Log()[0].lParam, MAKELPARAM(120, 70));

    Log().clear();
    MoveWindow(control, 20, 15, 80, 40, TRUE);
    EXPECT_EQ(messages_to(control), (std::vector<UINT>{WM_MOVE, WM_SIZE}));
    EXPECT_EQ(Log()[0].lParam, MAKELPARAM(20, 15));  // in the parent's client coordinates
    EXPECT_EQ(Log()[1].lParam, MAKELPARAM(80, 40));
    GetWindowRect(control, &r);
    EXPECT_EQ((std::vector<LONG>{r.left, r.top, r.right, r.bottom}), (std::vector<LONG>{140, 85, 220, 125}));

    Log().clear();
    // SWP_NOZORDER makes the null second argument ignored. Without it, null means HWND_TOP and
    // would ask for a change of order.
    SetWindowPos(control, nullptr, 20, 15, 80, 40, SWP_NOZORDER);  // nothing changes: nothing is said
    EXPECT_TRUE(messages_to(control).empty());
}

// The dialog's 1 pixel border and 18 pixel caption put its client area, and so the panel, at
// 101,119; the sums in the table start from there. Hidden and disabled children are passed over,
// and the point then belongs to the panel behind them. The dialog was created after the back
// window and lies above it.
TEST_F(GeometryTest, WindowFromPointFindsTheDeepestShownEnabledWindow) {
    HWND back = top(RECT{0, 0, 640, 480});
    HWND dialog = top(RECT{100, 100, 400, 300}, WS_POPUP | WS_VISIBLE | WS_CAPTION);
    HWND panel = child(dialog, 1, RECT{0, 0, 200, 100});
    HWND button = child(panel, 2, RECT{10, 10, 60, 30});
    HWND hidden = child(panel, 3, RECT{100, 10, 150, 30}, WS_CHILD);
    HWND disabled = child(panel, 4, RECT{10, 50, 60, 70}, WS_CHILD | WS_VISIBLE | WS_DISABLED);
    struct Case {
        POINT at;
        HWND found;
    } cases[] = {
        {{5, 5}, back},               // beside the dialog
        {{150, 105}, dialog},         // its caption
        {{101 + 10 + 5, 119 + 10 + 5}, button},
        {{101 + 110, 119 + 15}, panel},  // where the hidden control is
        {{101 + 15, 119 + 55}, panel},   // where the disabled control is
        {{101 + 250, 119 + 50}, dialog},
        {{700, 5}, nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(WindowFromPoint(c.at), c.found) << c.at.x << "," << c.at.y;

    EXPECT_EQ(ChildWindowFromPoint(panel, POINT{15, 55}), disabled);  // every child counts here
    EXPECT_EQ(ChildWindowFromPoint(panel, POINT{110, 15}), hidden);
    // Points are in the panel's client coordinates. Inside the panel but on no child gives the
    // panel itself; outside its 200 by 100 area gives null.
    EXPECT_EQ(ChildWindowFromPoint(panel, POINT{190, 90}), panel);
    EXPECT_EQ(ChildWindowFromPoint(panel, POINT{250, 5}), nullptr);
    EXPECT_EQ(ChildWindowFromPoint(dialog, POINT{15, 15}), panel);  // immediate children only
}

// The expected rectangle is taken by value so that a literal can be passed and still have an
// address for EqualRect.
bool Is(const RECT& r, RECT expected) { return EqualRect(&r, &expected); }

TEST_F(GeometryTest, RectangleHelpersFollowWindowsRules) {
    RECT a{0, 0, 10, 10}, b{5, 5, 20, 20}, out;
    EXPECT_TRUE(IntersectRect(&out, &a, &b));
    EXPECT_TRUE(Is(out, RECT{5, 5, 10, 10}));
    RECT far{30, 30, 40, 40};
    // Rectangles that don't meet also leave the output empty, rather than holding the earlier
    // result.
    EXPECT_FALSE(IntersectRect(&out, &a, &far));
    EXPECT_TRUE(IsRectEmpty(&out));
    RECT empty{};
    // An empty rectangle adds nothing to a union. Were its 0,0 corner counted, the result would
    // start at 0,0 instead of 5,5.
    EXPECT_TRUE(UnionRect(&out, &empty, &b));
    EXPECT_TRUE(EqualRect(&out, &b));
    UnionRect(&out, &a, &far);
    EXPECT_TRUE(Is(out, RECT{0, 0, 40, 40}));
    EXPECT_TRUE(PtInRect(&a, POINT{0, 9}));
    EXPECT_FALSE(PtInRect(&a, POINT{10, 5}));  // right and bottom are outside
    // Inflating moves each side outwards, giving -2,-3 - 12,13; the offset then shifts all four by
    // 1.
    InflateRect(&a, 2, 3);
    OffsetRect(&a, 1, 1);
    EXPECT_TRUE(Is(a, RECT{-1, -2, 13, 14}));
}

}  // namespace
}  // namespace starlume::testing
