// The BUTTON class: clicks by mouse, Space and BM_CLICK, the check boxes and the auto radio
// group, the states and styles the dialog manager uses, and the look that matters.
#include "control_fixture.h"
#include "runtime/user/beep.h"
#include "runtime/user/window.h"

namespace starlume::testing {
namespace {

// Exercises the BUTTON window class on the grey parent window. Input goes through the message
// queue or straight in by SendMessage, and the outcome is read back as recorded WM_COMMAND
// notifications, as BM_GETSTATE and BM_GETCHECK answers, or as pixels. Tests clear the log after
// their setup, so that only the step under test is compared. Pixels are read after paint(),
// because drawing waits for the queue to run empty. Loops that make a button per case destroy it
// at the end, so the next one at the same place receives the input.
class ButtonTest : public ControlTest {
protected:
    // The default rectangle and id are what the tests count on: (60, 30) and (40, 30) lie inside
    // it, and clicked() expects id 10 unless told otherwise.
    HWND button(LPCSTR text, DWORD style, RECT r = RECT{20, 20, 120, 43}, int id = 10) {
        return control("BUTTON", text, style, r, id);
    }
    std::vector<Notification> clicked(HWND hwnd, int id = 10) const { return {Notification{id, BN_CLICKED, hwnd}}; }
    // BM_GETSTATE answers with check, pushed and focus bits together, so the pushed bit is masked
    // out before it is compared.
    bool pushed(HWND hwnd) { return (SendMessage(hwnd, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0; }
};

TEST_F(ButtonTest, MouseClicksWhenReleasedOverTheButtonOnly) {
    struct Case {
        const char* name;
        POINT releaseAt;
        bool clicks;
    };
    // A rectangle's right edge is exclusive: with 20 to 120 the last column of the button is 119,
    // so a release at x = 120 is already outside.
    const Case cases[] = {
        {"released inside", {60, 30}, true},
        {"released outside", {200, 100}, false},
        {"released just past the right edge", {120, 30}, false},
    };
    for (const Case& c : cases) {
        HWND b = button("OK", BS_PUSHBUTTON);
        Log().clear();
        mouse_at(InputEvent::Kind::ButtonDown, 60, 30);
        EXPECT_TRUE(pushed(b)) << c.name;
        EXPECT_EQ(GetCapture(), b) << c.name;
        EXPECT_EQ(GetFocus(), b) << c.name;
        // The capture taken by the press keeps moves outside the button coming to it, which is how
        // it can show itself raised there and pushed again on return.
        mouse_at(InputEvent::Kind::MouseMove, c.releaseAt.x, c.releaseAt.y);
        EXPECT_EQ(pushed(b), c.clicks) << c.name << ": shown pushed only over the button";
        mouse_at(InputEvent::Kind::ButtonUp, c.releaseAt.x, c.releaseAt.y);
        EXPECT_FALSE(pushed(b)) << c.name;
        EXPECT_EQ(GetCapture(), nullptr) << c.name;
        EXPECT_EQ(notifications(), c.clicks ? clicked(b) : std::vector<Notification>{}) << c.name;
        DestroyWindow(b);
    }
}

TEST_F(ButtonTest, PressMovedOutAndBackInStillClicks) {
    HWND b = button("OK", BS_PUSHBUTTON);
    Log().clear();
    mouse_at(InputEvent::Kind::ButtonDown, 60, 30);
    mouse_at(InputEvent::Kind::MouseMove, 300, 200);
    EXPECT_FALSE(pushed(b));
    mouse_at(InputEvent::Kind::MouseMove, 61, 31);
    EXPECT_TRUE(pushed(b));
    mouse_at(InputEvent::Kind::ButtonUp, 61, 31);
    EXPECT_EQ(notifications(), clicked(b));
}

TEST_F(ButtonTest, LosingFocusOrCaptureEndsThePressWithoutAClick) {
    // The second button lies below the first, at y 60 to 83, so it can take the focus without ever
    // being under the mouse at (60, 30).
    HWND other = button("Other", BS_PUSHBUTTON, RECT{20, 60, 120, 83}, 11);
    for (bool byFocus : {true, false}) {
        HWND b = button("OK", BS_PUSHBUTTON);
        mouse_at(InputEvent::Kind::ButtonDown, 60, 30);
        ASSERT_TRUE(pushed(b));
        // Cleared between the press and its loss, so a click sent either at the loss or at the
        // later release would be caught.
        Log().clear();
        if (byFocus) SetFocus(other);
        else ReleaseCapture();
        EXPECT_FALSE(pushed(b));
        // The release is still over the button. No click may follow, because the press has ended,
        // not because the mouse is elsewhere.
        mouse_at(InputEvent::Kind::ButtonUp, 60, 30);
        EXPECT_EQ(notifications(), std::vector<Notification>{}) << (byFocus ? "focus" : "capture");
        DestroyWindow(b);
    }
}

TEST_F(ButtonTest, SpacePressesOnItsDownAndClicksOnItsUp) {
    HWND b = button("OK", BS_PUSHBUTTON);
    // Keys go to the focus window, so the button needs the focus before Space can reach it.
    SetFocus(b);
    Log().clear();
    key_down(VK_SPACE);
    EXPECT_TRUE(pushed(b));
    EXPECT_EQ(notifications(), std::vector<Notification>{});
    key_up(VK_SPACE);
    EXPECT_FALSE(pushed(b));
    EXPECT_EQ(notifications(), clicked(b));
}

TEST_F(ButtonTest, CheckBoxesToggleOnClickAndSpaceAsTheirKindSays) {
    struct Case {
        DWORD style;
        std::vector<UINT> checks;  // after each of three clicks
    };
    // Starting unchecked, the automatic kinds step on by themselves: two states alternate, three
    // go checked, indeterminate, unchecked. BS_CHECKBOX only notifies and leaves the check to its
    // parent, so it stays unchecked throughout.
    const Case cases[] = {
        {BS_AUTOCHECKBOX, {BST_CHECKED, BST_UNCHECKED, BST_CHECKED}},
        {BS_CHECKBOX, {BST_UNCHECKED, BST_UNCHECKED, BST_UNCHECKED}},
        {BS_AUTO3STATE, {BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED}},
    };
    for (const Case& c : cases) {
        for (bool bySpace : {false, true}) {
            HWND b = button("Fountains", c.style);
            SetFocus(b);
            Log().clear();
            for (UINT expected : c.checks) {
                if (bySpace) {
                    key(VK_SPACE);
                } else {
                    click(40, 30);
                    drain();
                }
                EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), static_cast<LRESULT>(expected))
                    << "style " << c.style << (bySpace ? " by Space" : " by mouse");
            }
            // The log is cleared once before the three clicks, so each must have added exactly one
            // notification.
            EXPECT_EQ(notifications().size(), 3u) << "every click notifies, whether it toggles or not";
            DestroyWindow(b);
        }
    }
}

// The kind limits the stored check. Two-state kinds take any non-zero value as checked, so
// BST_INDETERMINATE (2) and 7 both become 1; a three-state box keeps 2; push buttons and group
// boxes stay at 0.
TEST_F(ButtonTest, SetCheckKeepsToWhatTheKindTakes) {
    struct Case {
        DWORD style;
        WPARAM asked;
        LRESULT kept;
    };
    const Case cases[] = {
        {BS_CHECKBOX, BST_CHECKED, BST_CHECKED},       {BS_CHECKBOX, BST_INDETERMINATE, BST_CHECKED},
        {BS_3STATE, BST_INDETERMINATE, BST_INDETERMINATE}, {BS_AUTORADIOBUTTON, 7, BST_CHECKED},
        {BS_PUSHBUTTON, BST_CHECKED, BST_UNCHECKED},   {BS_GROUPBOX, BST_CHECKED, BST_UNCHECKED},
    };
    for (const Case& c : cases) {
        HWND b = button("x", c.style);
        SendMessage(b, BM_SETCHECK, c.asked, 0);
        EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), c.kept) << "style " << c.style << " asked " << c.asked;
        // Asks again through the parent by control id, which must agree with the button's own
        // answer.
        EXPECT_EQ(IsDlgButtonChecked(parent, 10), static_cast<UINT>(c.kept));
        DestroyWindow(b);
    }
}

TEST_F(ButtonTest, AutoRadioButtonChecksItselfAndUnchecksTheRestOfItsGroupOnly) {
    // Two groups: A B C (a plain radio button among them) and D E.
    HWND a = button("A", BS_AUTORADIOBUTTON | WS_GROUP, RECT{10, 10, 90, 26}, 1);
    // Without WS_GROUP a control belongs to the group opened before it, in creation order. A opens
    // the first group and D the second.
    HWND b = button("B", BS_AUTORADIOBUTTON, RECT{10, 30, 90, 46}, 2);
    HWND plain = button("P", BS_RADIOBUTTON, RECT{10, 50, 90, 66}, 3);
    HWND c = button("C", BS_AUTORADIOBUTTON, RECT{10, 70, 90, 86}, 4);
    HWND d = button("D", BS_AUTORADIOBUTTON | WS_GROUP, RECT{10, 90, 90, 106}, 5);
    HWND e = button("E", BS_AUTORADIOBUTTON, RECT{10, 110, 90, 126}, 6);
    // Checks A and C, on either side of B, so the click on B has to clear both backwards and
    // forwards in the group. P and D are checked to show what must be left alone.
    for (HWND h : {a, c, plain, d}) SendMessage(h, BM_SETCHECK, BST_CHECKED, 0);
    Log().clear();
    // (20, 38) falls in B, which covers x 10 to 90 and y 30 to 46.
    click(20, 38);
    drain();
    EXPECT_EQ(notifications(), clicked(b, 2));
    auto checked = [](HWND h) { return SendMessage(h, BM_GETCHECK, 0, 0) == BST_CHECKED; };
    EXPECT_FALSE(checked(a));
    EXPECT_TRUE(checked(b));
    EXPECT_TRUE(checked(plain)) << "only auto radio buttons are unchecked";
    EXPECT_FALSE(checked(c));
    EXPECT_TRUE(checked(d)) << "the next group keeps its check";
    EXPECT_FALSE(checked(e));
    // A radio button is a tab stop while it is checked.
    for (HWND h : {a, b, c, d, e})
        EXPECT_EQ((GetWindowLong(h, GWL_STYLE) & WS_TABSTOP) != 0, checked(h)) << GetDlgCtrlID(h);
    // The last button of the group, clicked, unchecks back to the group's first.
    SendMessage(e, BM_CLICK, 0, 0);
    EXPECT_FALSE(checked(d));
    EXPECT_TRUE(checked(b)) << "another group";
}

TEST_F(ButtonTest, BmClickClicksLikeTheMouseAndMovesTheFocusUnlessDisabled) {
    HWND b = button("Fountains", BS_AUTOCHECKBOX);
    HWND other = button("Other", BS_PUSHBUTTON, RECT{20, 60, 120, 83}, 11);
    // The focus starts on the other button, so finding it on the check box afterwards proves that
    // the click moved it.
    SetFocus(other);
    Log().clear();
    SendMessage(b, BM_CLICK, 0, 0);
    EXPECT_EQ(notifications(), clicked(b));
    EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(GetFocus(), b);
    EXPECT_EQ(GetCapture(), nullptr);
    EnableWindow(b, FALSE);
    Log().clear();
    SendMessage(b, BM_CLICK, 0, 0);
    EXPECT_EQ(notifications(), std::vector<Notification>{});
    // The first click left the box checked, so a toggle while disabled would show here as
    // unchecked.
    EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), BST_CHECKED);
}

// WM_GETDLGCODE is how the dialog manager tells default push buttons, plain ones and radio buttons
// apart, so its answer must follow the current kind, including one set later by BM_SETSTYLE.
TEST_F(ButtonTest, DialogCodesFollowTheKindAndSetStyleChangesIt) {
    struct Case {
        DWORD style;
        LRESULT code;
    };
    const Case cases[] = {
        {BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON}, {BS_DEFPUSHBUTTON, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
        {BS_CHECKBOX, DLGC_BUTTON},                          {BS_AUTOCHECKBOX, DLGC_BUTTON},
        {BS_RADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},    {BS_AUTORADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON},
        {BS_GROUPBOX, DLGC_STATIC},
    };
    for (const Case& c : cases) {
        HWND b = button("x", c.style | WS_TABSTOP);
        EXPECT_EQ(SendMessage(b, WM_GETDLGCODE, 0, 0), c.code) << "style " << c.style;
        DestroyWindow(b);
    }
    HWND b = button("OK", BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP);
    SendMessage(b, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    EXPECT_EQ(SendMessage(b, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
    // WS_VISIBLE comes from the fixture's control() and is masked off. The other bits must survive
    // BM_SETSTYLE, or the button would lose its tab stop or its group.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLong(b, GWL_STYLE)) & ~WS_VISIBLE,
              WS_CHILD | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON)
        << "only the kind changes";
    SendMessage(b, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    EXPECT_EQ(SendMessage(b, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
}

// The bits combine freely: checked (1), pushed (4) and focus (8) give 13, and dropping the push
// leaves 9. BM_SETSTATE changes the pushed bit without any mouse or key.
TEST_F(ButtonTest, StateGivesTheCheckWithPushedAndFocus) {
    HWND b = button("Fountains", BS_AUTOCHECKBOX);
    SendMessage(b, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0), BST_CHECKED);
    SetFocus(b);
    SendMessage(b, BM_SETSTATE, TRUE, 0);
    EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0), BST_CHECKED | BST_PUSHED | BST_FOCUS);
    SendMessage(b, BM_SETSTATE, FALSE, 0);
    EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0), BST_CHECKED | BST_FOCUS);
}

TEST_F(ButtonTest, DefaultButtonHasTheThickerBorderAndSetStyleMovesIt) {
    HWND ok = button("OK", BS_DEFPUSHBUTTON, RECT{20, 20, 100, 43}, 1);
    HWND cancel = button("Cancel", BS_PUSHBUTTON, RECT{20, 60, 100, 83}, 2);
    paint();
    // The outer border is black; the default button's second ring is black too, a plain one's is
    // the bevel's white.
    EXPECT_EQ(pixel(20, 30), kBlack);
    EXPECT_EQ(pixel(21, 30), kBlack);
    EXPECT_EQ(pixel(20, 70), kBlack);
    EXPECT_EQ(pixel(21, 70), kWhite);
    // The button ends at (100, 43) exclusive, so (99, 42) is its outer corner and (98, 41) the
    // second ring. On the plain button the same ring shows the bevel's shadow.
    EXPECT_EQ(pixel(99, 42), kBlack);
    EXPECT_EQ(pixel(98, 41), kBlack);
    EXPECT_EQ(pixel(98, 81), kShadow);
    SendMessage(ok, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    SendMessage(cancel, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    paint();
    EXPECT_EQ(pixel(21, 30), kWhite);
    EXPECT_EQ(pixel(21, 70), kBlack);
}

TEST_F(ButtonTest, PushedButtonLooksSunken) {
    HWND b = button("OK", BS_PUSHBUTTON, RECT{20, 20, 100, 43});
    paint();
    // The whole image is kept, so that releasing the button must restore every pixel, not just the
    // sampled ones.
    const std::vector<uint32_t> up = pixels(RECT{20, 20, 100, 43});
    EXPECT_EQ(pixel(21, 21), kWhite);
    SendMessage(b, BM_SETSTATE, TRUE, 0);
    paint();
    EXPECT_EQ(pixel(21, 21), kShadow) << "the shadow moves to the top and left";
    EXPECT_EQ(pixel(98, 41), kFace);
    SendMessage(b, BM_SETSTATE, FALSE, 0);
    paint();
    EXPECT_EQ(pixels(RECT{20, 20, 100, 43}), up);
}

TEST_F(ButtonTest, CheckedBoxShowsItsMarkAndRadioItsDot) {
    HWND box = button("Fountains", BS_AUTOCHECKBOX, RECT{20, 20, 120, 37}, 1);
    HWND radio = button("No smoke", BS_AUTORADIOBUTTON, RECT{20, 60, 120, 76}, 2);
    paint();
    // The box: 13 x 13 at the left, centred in the height (top 22); the mark 3 pixels in.
    EXPECT_EQ(pixel(20, 22), kBlack) << "the box's frame";
    EXPECT_EQ(pixel(32, 34), kBlack);
    // The 13 x 13 box less its one-pixel frame leaves 11 x 11, all white while unchecked.
    EXPECT_EQ(count_colour(RECT{21, 23, 32, 34}, kWhite), 11 * 11);
    // The radio button: 12 x 12 at (20, 62); the dot's middle is at (25, 67).
    EXPECT_EQ(pixel(25, 67), kWhite);
    SendMessage(box, BM_SETCHECK, BST_CHECKED, 0);
    SendMessage(radio, BM_SETCHECK, BST_CHECKED, 0);
    paint();
    EXPECT_EQ(count_colour(RECT{21, 23, 32, 34}, kBlack), 21) << "the check mark's pixels";
    EXPECT_EQ(pixel(24, 29), kBlack) << "the mark's short stroke";
    EXPECT_EQ(pixel(29, 25), kBlack) << "the mark's long stroke";
    EXPECT_EQ(count_colour(RECT{24, 66, 28, 70}, kBlack), 12) << "a dot of four by four less its corners";
}

TEST_F(ButtonTest, FocusShowsADottedRectangleRoundTheText) {
    HWND b = button("Cancel", BS_PUSHBUTTON, RECT{20, 20, 100, 43});
    HWND other = button("Other", BS_PUSHBUTTON, RECT{20, 60, 100, 83}, 11);
    SetFocus(other);
    paint();
    const std::vector<uint32_t> unfocused = pixels(RECT{20, 20, 100, 43});
    SetFocus(b);
    paint();
    // Find the dotted top edge: a row between the border and the text with every other pixel
    // inverted from the face's grey.
    int dottedRows = 0;
    // Rows 22 to 40 stay clear of the borders. The rectangle's vertical sides add at most two
    // inverted pixels to a row, far below the ten asked for, so only its top and bottom edges
    // count.
    for (int y = 22; y < 41; ++y) {
        int inverted = 0, face = 0;
        for (int x = 24; x < 96; ++x) {
            inverted += pixel(x, y) == (kFace ^ 0xFFFFFF);
            face += pixel(x, y) == kFace;
        }
        if (inverted >= 10 && face >= inverted - 2) ++dottedRows;
    }
    EXPECT_EQ(dottedRows, 2) << "the top and bottom edges of the focus rectangle";
    SetFocus(other);
    paint();
    // Losing the focus must bring back the exact earlier image, with no dots left behind.
    EXPECT_EQ(pixels(RECT{20, 20, 100, 43}), unfocused);
}

TEST_F(ButtonTest, DisabledTextIsGreyAndMnemonicUnderlined) {
    HWND help = button("&Help", BS_PUSHBUTTON, RECT{20, 20, 100, 43}, 1);
    button("Help", BS_PUSHBUTTON, RECT{20, 60, 100, 83}, 2);
    paint();
    // Both rectangles are inset from the borders, so their black is not counted, and they sit at
    // the same offset in each button. The underline is then the only difference in ink.
    const RECT label{25, 24, 95, 39}, plainLabel{25, 64, 95, 79};
    const int underlined = count_colour(label, kBlack), plain = count_colour(plainLabel, kBlack);
    EXPECT_GE(underlined, plain + 5) << "the underline adds a row of ink";
    EnableWindow(help, FALSE);
    paint();
    EXPECT_EQ(count_colour(label, kBlack), 0);
    EXPECT_EQ(count_colour(label, kGrey), underlined) << "the same text, in grey";
}

TEST_F(ButtonTest, GroupBoxLetsClicksThroughAndLeavesItsInside) {
    // The parent's inside shows a colour of its own where the group box lies.
    HWND box = button("Options", BS_GROUPBOX, RECT{10, 10, 200, 150});
    paint();
    HDC hdc = GetDC(parent);
    const RECT marked{50, 60, 80, 90};
    FillRect(hdc, &marked, ColourBrush(COLOR_HIGHLIGHT));
    ReleaseDC(parent, hdc);
    // Makes the group box repaint over the marked patch. If it filled its inside, the highlight
    // colour would be gone.
    InvalidateRect(box, nullptr, TRUE);
    paint();
    EXPECT_TRUE(filled(marked, kHighlight)) << "the group box paints only its frame and text";
    EXPECT_EQ(pixel(10, 100), kShadow) << "the etched frame's dark line";
    EXPECT_EQ(pixel(11, 100), kWhite) << "and its light one";
    Log().clear();
    // Inside the group box, away from its frame. The press must arrive at the parent as if nothing
    // lay there.
    click(100, 100);
    drain();
    EXPECT_EQ(count(parent, WM_LBUTTONDOWN), 1u);
    EXPECT_EQ(notifications(), std::vector<Notification>{});
}

TEST_F(ButtonTest, AtTwiceTheFontsScaleEveryLineAndBoxIsTwiceAsLarge) {
    HFONT doubled = CreateFontFor(FontRequest{"MS Sans Serif", 8, kFontWeightNormal, 2});
    HWND ok = button("OK", BS_DEFPUSHBUTTON, RECT{20, 20, 180, 66}, 1);
    HWND box = button("Fountains", BS_AUTOCHECKBOX, RECT{20, 100, 220, 134}, 2);
    // Replaces the font control() gave them. The buttons take their line and box sizes from the
    // font's scale, not from their own size.
    for (HWND h : {ok, box}) SendMessage(h, WM_SETFONT, reinterpret_cast<WPARAM>(doubled), TRUE);
    SendMessage(box, BM_SETCHECK, BST_CHECKED, 0);
    paint();
    EXPECT_TRUE(filled(RECT{20, 20, 24, 66}, kBlack)) << "a default border of 2 x 2 pixels";
    EXPECT_EQ(pixel(24, 40), kWhite);
    EXPECT_EQ(pixel(25, 40), kWhite) << "a highlight of 2";
    // The box: 26 x 26, centred in the height (top 104), its frame 2 pixels, the mark 21 blocks of 2 x 2.
    EXPECT_TRUE(filled(RECT{20, 104, 46, 106}, kBlack));
    EXPECT_EQ(pixel(20, 129), kBlack);
    EXPECT_EQ(pixel(20, 130), kFace);
    // The inside is 26 less two frames of 2, so 22 square, and 21 blocks of 4 pixels make 84.
    EXPECT_EQ(count_colour(RECT{22, 106, 44, 128}, kBlack), 21 * 4);
}

TEST_F(ButtonTest, DrawsOnTheSurfaceOfADesktopWindow) {
    backend.act_as_desktop(true);
    add_class("Own", ColourBrush(COLOR_BTNFACE), 0);
    HWND dialog = top(RECT{100, 100, 300, 200}, WS_POPUP | WS_VISIBLE, nullptr, 0, "Own");
    // Borrowed from the window, which must outlive its use here.
    Framebuffer* surface = runtime.windows().find(dialog)->ownSurface.get();
    ASSERT_NE(surface, nullptr);
    // Created directly because control() puts its buttons on the fixture's parent, which draws to
    // the screen.
    HWND ok = CreateWindowEx(0, "BUTTON", "OK", BS_DEFPUSHBUTTON | WS_CHILD | WS_VISIBLE, 10, 10, 80, 23, dialog,
                             reinterpret_cast<HMENU>(1), runtime.instance(), nullptr);
    SendMessage(ok, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
    paint();
    // The surface counts from the dialog's own corner: its (10, 20) is the screen's (110, 120),
    // checked below. Columns 10 and 11 are the default border, and 12 is the highlight.
    EXPECT_EQ(surface->pixel(10, 20), kBlack);
    EXPECT_EQ(surface->pixel(12, 20), kWhite);
    EXPECT_EQ(pixel(110, 120), kFace) << "the screen keeps the window below, without the button";
}

}  // namespace
}  // namespace starlume::testing
