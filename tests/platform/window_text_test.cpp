// Window text through its messages, and the dialog-item helpers that route to a child by its
// identifier.
#include "window_fixture.h"

namespace starlume::testing {
namespace {

// Sets text on recording windows and reads it back, first through the window calls, then through
// the dialog-item calls that find a child by its identifier. The log from the fixture shows which
// messages carried each call, so a test clears it just before the step it checks. The children
// here are plain recording windows and not real controls; what they answer comes from
// DefWindowProc.
class TextTest : public WindowTest {};

TEST_F(TextTest, TextGoesThroughItsMessagesAndIsCutToTheBuffer) {
    HWND w = top(RECT{0, 0, 100, 100}, WS_POPUP | WS_VISIBLE, nullptr, 0, "White", "Settings");
    char buffer[16];
    EXPECT_EQ(GetWindowTextLength(w), 8);
    EXPECT_EQ(GetWindowText(w, buffer, sizeof buffer), 8);
    EXPECT_STREQ(buffer, "Settings");
    // The size counts the terminator: a size of 4 leaves room for three characters, so "Settings"
    // comes back as "Set" with a result of 3.
    EXPECT_EQ(GetWindowText(w, buffer, 4), 3);
    EXPECT_STREQ(buffer, "Set");
    EXPECT_EQ(GetWindowText(w, buffer, 0), 0);

    Log().clear();
    EXPECT_TRUE(SetWindowText(w, "Caf\xE9"));  // Windows-1252 text stays as it is
    EXPECT_EQ(messages(), (std::vector<UINT>{WM_SETTEXT}));
    EXPECT_EQ(GetWindowText(w, buffer, sizeof buffer), 4);
    EXPECT_STREQ(buffer, "Caf\xE9");
    SetWindowText(w, nullptr);
    EXPECT_EQ(GetWindowTextLength(w), 0);
    EXPECT_FALSE(SetWindowText(reinterpret_cast<HWND>(0x999), "x"));
}

TEST_F(TextTest, AShownWindowsNewTextReachesTheBackendAsItsTitle) {
    HWND w = top(RECT{0, 0, 100, 100}, WS_POPUP | WS_VISIBLE | WS_CAPTION, nullptr, 0, "White", "First");
    EXPECT_EQ(backend.shown_windows().at(w).title, "First");
    SetWindowText(w, "Second");
    // The backend's record is read anew because the title must follow the text of a window already
    // shown, with no second show call.
    EXPECT_EQ(backend.shown_windows().at(w).title, "Second");
}

TEST_F(TextTest, DialogItemsAreReachedByTheirIdentifiers) {
    HWND dialog = top(RECT{0, 0, 200, 200});
    HWND name = child(dialog, 10, RECT{0, 0, 50, 20});
    char buffer[32] = "untouched";
    EXPECT_TRUE(SetDlgItemText(dialog, 10, "Fireworks"));
    EXPECT_EQ(GetDlgItemText(dialog, 10, buffer, sizeof buffer), 9u);
    EXPECT_STREQ(buffer, "Fireworks");
    EXPECT_FALSE(SetDlgItemText(dialog, 11, "x"));
    EXPECT_EQ(GetDlgItemText(dialog, 11, buffer, sizeof buffer), 0u);
    // The buffer still held "Fireworks" before the failed call, so the empty string shows that a
    // missing item ends the buffer at its start.
    EXPECT_STREQ(buffer, "");

    Log().clear();
    CheckDlgButton(dialog, 10, BST_CHECKED);
    IsDlgButtonChecked(dialog, 10);
    EXPECT_EQ(SendDlgItemMessage(dialog, 10, WM_GETTEXTLENGTH, 0, 0), 9);
    EXPECT_EQ(messages_to(name), (std::vector<UINT>{BM_SETCHECK, BM_GETCHECK, WM_GETTEXTLENGTH}));
    EXPECT_EQ(Log()[0].wParam, static_cast<WPARAM>(BST_CHECKED));
    EXPECT_FALSE(CheckDlgButton(dialog, 11, BST_CHECKED));
}

// Blanks before the number are skipped, a minus sign is taken only when signed, and the rest must
// be digits that fit.
TEST_F(TextTest, DialogItemNumbersReadBackAsWindowsReadsThem) {
    HWND dialog = top(RECT{0, 0, 200, 200});
    child(dialog, 5, RECT{0, 0, 50, 20});
    struct Case {
        const char* text;
        BOOL isSigned;
        BOOL translated;
        UINT value;
    } cases[] = {
        {"42", FALSE, TRUE, 42},
        {"   42", FALSE, TRUE, 42},
        {"-42", TRUE, TRUE, static_cast<UINT>(-42)},
        {"-42", FALSE, FALSE, 0},
        {"42 ", FALSE, FALSE, 0},
        {"4x2", FALSE, FALSE, 0},
        {"", FALSE, FALSE, 0},
        {"-", TRUE, FALSE, 0},
        {"4294967295", FALSE, TRUE, 4294967295u},
        {"4294967296", FALSE, FALSE, 0},
        {"2147483647", TRUE, TRUE, 2147483647u},
        {"2147483648", TRUE, FALSE, 0},
        {"-2147483648", TRUE, TRUE, 0x80000000u},
        {"-2147483649", TRUE, FALSE, 0},
    };
    for (const Case& c : cases) {
        SetDlgItemText(dialog, 5, c.text);
        // 2 is neither TRUE nor FALSE, so a match below proves that the call wrote the flag.
        BOOL translated = 2;
        EXPECT_EQ(GetDlgItemInt(dialog, 5, &translated, c.isSigned), c.value) << "'" << c.text << "'";
        EXPECT_EQ(translated, c.translated) << "'" << c.text << "'";
    }
    SetDlgItemInt(dialog, 5, static_cast<UINT>(-7), TRUE);
    char buffer[16];
    GetDlgItemText(dialog, 5, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "-7");
    // The same 32 bits are now read as unsigned: 4294967296 - 7 = 4294967289.
    SetDlgItemInt(dialog, 5, static_cast<UINT>(-7), FALSE);
    GetDlgItemText(dialog, 5, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "4294967289");
    // Starts as TRUE so that the FALSE for a missing item must have been written by the call.
    BOOL translated = TRUE;
    EXPECT_EQ(GetDlgItemInt(dialog, 99, &translated, FALSE), 0u);
    EXPECT_FALSE(translated);
}

}  // namespace
}  // namespace starlume::testing
