// The EDIT class: its keys, the limit, its messages and notifications, the clipboard and the
// password field, scrolling, the mouse, the caret, and its look.
#include <cstring>

#include "control_fixture.h"
#include "runtime/gdi/font.h"
#include "runtime/user/beep.h"
#include "support/process_memory.h"

namespace starlume::testing {
namespace {

// Positions are character offsets with the end exclusive: in "abcd", {1, 3} covers "bc", and equal
// values mean a bare caret. The defaulted comparison is what lets EXPECT_EQ take two of these.
struct Selection {
    DWORD start, end;
    bool operator==(const Selection&) const = default;
};

// GoogleTest finds this through the type's namespace and prints failing selections with it instead
// of raw bytes.
std::ostream& operator<<(std::ostream& out, const Selection& s) {
    return out << "(" << s.start << ", " << s.end << ")";
}

class EditTest : public ControlTest {
protected:
    // The defaults matter to callers: id 10 is the one the notification tests and GetDlgItemInt
    // look for, and ES_AUTOHSCROLL lets text grow wider than the field. A test that passes its own
    // style loses that flag unless it names it again.
    HWND field(LPCSTR text = "", DWORD style = WS_BORDER | ES_AUTOHSCROLL, RECT r = RECT{20, 20, 180, 43}, int id = 10) {
        return control("EDIT", text, style, r, id);
    }
    // Asks for the selection both ways EM_GETSEL gives it, through the two pointers and packed in
    // the result, and checks that they agree. The packed form has 16 bits for each half, so this
    // only suits texts shorter than 65536 characters. The starting 99s make a field that ignores
    // the pointers show up as a mismatch.
    static Selection selection(HWND e) {
        DWORD start = 99, end = 99;
        const auto packed = static_cast<DWORD>(SendMessage(e, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                                                           reinterpret_cast<LPARAM>(&end)));
        EXPECT_EQ(packed, static_cast<DWORD>(MAKELONG(start, end)));
        return Selection{start, end};
    }
    std::string clipboard() { return backend.clipboard_text(); }
    // The font the fields draw with, so tests can work out pixel positions from measured widths
    // instead of fixed numbers that would break with another font.
    const Font& dialog_font() { return *runtime.gdi().font_of(font); }
};

// One thing done at the keyboard: a key with its modifiers, or characters typed.
struct Action {
    // Used only when typed is null; a non-null typed wins and the key and its modifiers are
    // ignored.
    UINT vk = 0;
    bool shift = false;
    bool ctrl = false;
    const char* typed = nullptr;
};
Action Key(UINT vk, bool shift = false, bool ctrl = false) { return Action{vk, shift, ctrl, nullptr}; }
// Keeps the pointer and not the characters, so the argument has to outlive the action; string
// literals do.
Action Typed(const char* utf8) { return Action{0, false, false, utf8}; }

// Every case gets a field of its own, destroyed at the end of its round, so neither text nor
// selection carries over and cases can be added or reordered freely.
TEST_F(EditTest, KeysEditAndMoveAsWindowsDoes) {
    struct Case {
        const char* name;
        const char* text;
        // Sent as the two parameters of EM_SETSEL. The anchor stays put while shift moves the
        // caret, and it may be the larger one: 3, 1 selects the same characters as 1, 3 but leaves
        // the caret on the left. The expected selection is given in ascending order either way.
        int anchor, caret;
        std::vector<Action> actions;
        const char* after;
        Selection selected;
    };
    // Two rows are easy to misread. Left without shift over 0 to 3 steps from the caret, 3 to 2,
    // and does not jump to the start of the selection. With anchor 1 and caret 2, two shift+lefts
    // take the caret to 1 and then 0, so the selection flips to the other side of the anchor and
    // reads {0, 1}. The two UTF-8 bytes of the accented letter become one byte in the field, hence
    // a caret at 3.
    const Case cases[] = {
        {"typing at the end", "ab", 2, 2, {Typed("c")}, "abc", {3, 3}},
        {"typing in the middle", "ac", 1, 1, {Typed("b")}, "abc", {2, 2}},
        {"typing replaces the selection", "abcd", 1, 3, {Typed("X")}, "aXd", {2, 2}},
        {"a character of the code page", "ab", 2, 2, {Typed("\xC3\xA9")}, "ab\xE9", {3, 3}},
        {"control characters type nothing", "ab", 2, 2, {Typed("\t"), Key(VK_RETURN), Key(VK_ESCAPE)}, "ab", {2, 2}},
        {"backspace at the start does nothing", "ab", 0, 0, {Key(VK_BACK)}, "ab", {0, 0}},
        {"backspace at the end", "ab", 2, 2, {Key(VK_BACK)}, "a", {1, 1}},
        {"backspace takes the selection", "abcd", 3, 1, {Key(VK_BACK)}, "ad", {1, 1}},
        {"delete at the end does nothing", "ab", 2, 2, {Key(VK_DELETE)}, "ab", {2, 2}},
        {"delete at the start", "ab", 0, 0, {Key(VK_DELETE)}, "b", {0, 0}},
        {"delete takes the selection", "abcd", 1, 3, {Key(VK_DELETE)}, "ad", {1, 1}},
        {"home", "abc", 2, 2, {Key(VK_HOME)}, "abc", {0, 0}},
        {"end", "abc", 1, 1, {Key(VK_END)}, "abc", {3, 3}},
        {"left and right", "abc", 1, 1, {Key(VK_RIGHT), Key(VK_RIGHT), Key(VK_LEFT)}, "abc", {2, 2}},
        {"left at the start stays", "ab", 0, 0, {Key(VK_LEFT)}, "ab", {0, 0}},
        {"right at the end stays", "ab", 2, 2, {Key(VK_RIGHT)}, "ab", {2, 2}},
        {"left ends a selection a step left of the caret", "abcd", 0, 3, {Key(VK_LEFT)}, "abcd", {2, 2}},
        {"shift+left extends", "abc", 3, 3, {Key(VK_LEFT, true), Key(VK_LEFT, true)}, "abc", {1, 3}},
        {"shift+right extends", "abc", 0, 0, {Key(VK_RIGHT, true)}, "abc", {0, 1}},
        {"shift+left back over the anchor", "abc", 1, 2, {Key(VK_LEFT, true), Key(VK_LEFT, true)}, "abc", {0, 1}},
        {"shift+home", "abcd", 2, 2, {Key(VK_HOME, true)}, "abcd", {0, 2}},
        {"shift+end", "abcd", 1, 1, {Key(VK_END, true)}, "abcd", {1, 4}},
        {"ctrl+a selects all", "abc", 1, 1, {Key('A', false, true)}, "abc", {0, 3}},
        {"ctrl+a then typing replaces all", "abc", 1, 1, {Key('A', false, true), Typed("z")}, "z", {1, 1}},
    };
    for (const Case& c : cases) {
        HWND e = field(c.text);
        SetFocus(e);
        SendMessage(e, EM_SETSEL, c.anchor, c.caret);
        for (const Action& a : c.actions) {
            if (a.typed) type(a.typed);
            else key(a.vk, a.shift, a.ctrl);
        }
        EXPECT_EQ(text_of(e), c.after) << c.name;
        EXPECT_EQ(selection(e), c.selected) << c.name;
        DestroyWindow(e);
    }
}

TEST_F(EditTest, TypingPastTheLimitIsRefusedWithABeepAndMaxText) {
    HWND e = field();
    EXPECT_EQ(SendMessage(e, EM_GETLIMITTEXT, 0, 0), 30000);
    SendMessage(e, EM_LIMITTEXT, 3, 0);
    EXPECT_EQ(SendMessage(e, EM_GETLIMITTEXT, 0, 0), 3);
    SetFocus(e);
    Log().clear();
    // The beep count keeps running across tests, so only the difference from here is checked.
    const long beeps = WarningBeeps();
    type("abcd");
    EXPECT_EQ(text_of(e), "abc");
    EXPECT_EQ(WarningBeeps(), beeps + 1);
    // Each of the three accepted characters sends its own EN_UPDATE and EN_CHANGE pair; the
    // refused fourth changes nothing and sends EN_MAXTEXT alone.
    EXPECT_EQ(codes(), (std::vector<WORD>{EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE, EN_MAXTEXT}));
    // Over a selection the replaced characters make room.
    SendMessage(e, EM_SETSEL, 1, 2);
    // The text is at its limit of 3, but the selected "b" goes first, which leaves 2 characters
    // and room for one.
    type("X");
    EXPECT_EQ(text_of(e), "aXc");
    // WM_SETTEXT keeps no limit; EM_REPLACESEL keeps it, cutting what does not fit.
    SetWindowText(e, "abcdef");
    EXPECT_EQ(text_of(e), "abcdef");
    // The text has 6 characters, already over the old limit of 3. With 8 there is room for two
    // more, so "gh" goes in and "ij" is dropped, and EN_MAXTEXT comes ahead of the pair for the
    // part that fitted.
    SendMessage(e, EM_LIMITTEXT, 8, 0);
    SendMessage(e, EM_SETSEL, 6, 6);
    Log().clear();
    SendMessage(e, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>("ghij"));
    EXPECT_EQ(text_of(e), "abcdefgh");
    EXPECT_EQ(codes(), (std::vector<WORD>{EN_MAXTEXT, EN_UPDATE, EN_CHANGE}));
    // A limit of 0 does not forbid typing; it stands for the largest limit the field has.
    SendMessage(e, EM_LIMITTEXT, 0, 0);
    EXPECT_EQ(SendMessage(e, EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFE);
}

TEST_F(EditTest, WithoutAutoScrollTheTextMustFitTheField) {
    // Leaves out ES_AUTOHSCROLL, so the width of the field and not the character limit decides
    // what is accepted.
    HWND e = field("", WS_BORDER, RECT{20, 20, 80, 43});
    SetFocus(e);
    Log().clear();
    const long beeps = WarningBeeps();
    type("WWWWWWWWWWWW");
    // How many fit depends on the font, so the number is taken from the result and then checked
    // from both sides: this many must fit and one more must not.
    const int fitting = static_cast<int>(text_of(e).size());
    RECT client;
    GetClientRect(e, &client);
    // The 4 pixels are the text's margins, 2 on each side.
    EXPECT_LE(dialog_font().text_width(std::string(static_cast<size_t>(fitting), 'W')), client.right - 4);
    EXPECT_GT(dialog_font().text_width(std::string(static_cast<size_t>(fitting) + 1, 'W')), client.right - 4);
    EXPECT_LT(fitting, 12);
    // Each refused character beeps by itself: if 5 of the 12 fitted, 7 beeps are due.
    EXPECT_EQ(WarningBeeps(), beeps + (12 - fitting));
    EXPECT_EQ(codes().back(), EN_MAXTEXT);
}

TEST_F(EditTest, AutoScrollKeepsTheCaretInView) {
    HWND e = field("", WS_BORDER | ES_AUTOHSCROLL, RECT{20, 20, 80, 43});
    SetFocus(e);
    RECT client;
    GetClientRect(e, &client);
    // Looks at the caret after every character, because a field that scrolled too late would pass
    // a check made only at the end. Thirty of these letters are far wider than the 60-pixel field.
    for (int i = 0; i < 30; ++i) {
        type("W");
        POINT caret;
        // An assertion that stops the test, since without a caret the position below would be read
        // unset.
        ASSERT_TRUE(GetCaretPos(&caret));
        EXPECT_GE(caret.x, 0);
        EXPECT_LE(caret.x, client.right) << "after " << i + 1 << " characters";
    }
    EXPECT_EQ(text_of(e).size(), 30u);
    key(VK_HOME);
    POINT caret;
    GetCaretPos(&caret);
    EXPECT_EQ(caret.x, 2) << "back at the start, the text scrolled back";
    // The caret has to land in the right half of the field, so the view must follow it to the end
    // of the text without scrolling so far that the field looks nearly empty.
    key(VK_END);
    GetCaretPos(&caret);
    EXPECT_GT(caret.x, client.right / 2);
}

TEST_F(EditTest, GetLineFillsTheSizeItsFirstWordGivesWithoutAZero) {
    HWND e = field("password");
    struct Case {
        // The buffer size the message is told, which need not be the real size of the buffer.
        WORD size;
        LRESULT copied;
        // Ten bytes that may include zeros, so they are compared by length and not as a C string.
        // A Z marks a byte the message left alone.
        const char* bytes;  // the buffer after, its first 10 bytes
    };
    const Case cases[] = {
        {0, 0, "\0\0ZZZZZZZZ"}, {3, 3, "pasZZZZZZZ"}, {8, 8, "passwordZZ"}, {20, 8, "passwordZZ"},
    };
    for (const Case& c : cases) {
        char buffer[10];
        std::memset(buffer, 'Z', sizeof buffer);
        // EM_GETLINE has no parameter for the size; it reads it from the first two bytes of the
        // buffer, which the text then overwrites. With size 0 nothing is copied and the two zero
        // bytes remain. The size of 20 is larger than the buffer, so the field's text must not
        // grow past 10 characters here.
        std::memcpy(buffer, &c.size, sizeof c.size);
        EXPECT_EQ(SendMessage(e, EM_GETLINE, 0, reinterpret_cast<LPARAM>(buffer)), c.copied) << c.size;
        EXPECT_EQ(std::string(buffer, 10), std::string(c.bytes, 10)) << c.size;
    }
    EXPECT_EQ(SendMessage(e, EM_LINELENGTH, 0, 0), 8);
    EXPECT_EQ(SendMessage(e, EM_GETLINECOUNT, 0, 0), 1);
    char small[4];
    // Unlike EM_GETLINE, GetWindowText counts the terminating zero in the size, so 4 bytes hold 3
    // characters.
    EXPECT_EQ(GetWindowText(e, small, sizeof small), 3);
    EXPECT_STREQ(small, "pas");
}

TEST_F(EditTest, EveryChangeOfTheTextNotifiesAndNothingElseDoes) {
    HWND e = field("ab");
    struct Case {
        const char* name;
        // Sent before the actions, so a case can use EM_SETSEL to place the caret for the key that
        // follows.
        UINT message;  // sent first, when not 0
        WPARAM wParam;
        LPARAM lParam;
        std::vector<Action> actions;
        std::vector<WORD> codes;
    };
    // Setting the text notifies even when it equals the old text, as the first WM_SETTEXT row does
    // with "ab". A key that finds nothing to delete stays silent.
    const Case cases[] = {
        {"typing two", 0, 0, 0, {Typed("xy")}, {EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE}},
        {"WM_SETTEXT", WM_SETTEXT, 0, reinterpret_cast<LPARAM>("ab"), {}, {EN_UPDATE, EN_CHANGE}},
        {"WM_SETTEXT of nothing", WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""), {}, {EN_UPDATE, EN_CHANGE}},
        {"EM_SETSEL", EM_SETSEL, 0, -1, {}, {}},
        {"moving the caret", 0, 0, 0, {Key(VK_END), Key(VK_LEFT), Key(VK_HOME, true)}, {}},
        {"backspace at the start", EM_SETSEL, 0, 0, {Key(VK_BACK)}, {}},
        {"delete", EM_SETSEL, 0, 0, {Key(VK_DELETE)}, {EN_UPDATE, EN_CHANGE}},
    };
    SetFocus(e);
    for (const Case& c : cases) {
        // All cases share one field, so each starts again from "ab" with the caret at the end. The
        // log is cleared after that, because this call sends notifications of its own.
        SetWindowText(e, "ab");
        SendMessage(e, EM_SETSEL, 2, 2);
        Log().clear();
        if (c.message) SendMessage(e, c.message, c.wParam, c.lParam);
        for (const Action& a : c.actions) {
            if (a.typed) type(a.typed);
            else key(a.vk, a.shift, a.ctrl);
        }
        EXPECT_EQ(codes(), c.codes) << c.name;
        for (const Notification& n : notifications()) {
            EXPECT_EQ(n.id, 10);
            EXPECT_EQ(n.from, e);
        }
    }
}

TEST_F(EditTest, FocusMakesTheCaretAndNotifies) {
    HWND e = field("abc");
    HWND other = field("", WS_BORDER, RECT{20, 60, 180, 83}, 11);
    POINT caret;
    // The caret belongs to the focus, and no field has that yet.
    EXPECT_FALSE(GetCaretPos(&caret));
    Log().clear();
    SetFocus(e);
    EXPECT_EQ(notifications(), (std::vector<Notification>{{10, EN_SETFOCUS, e}}));
    ASSERT_TRUE(GetCaretPos(&caret));
    EXPECT_EQ(caret.x, 2) << "at the start, past the margin";
    SendMessage(e, EM_SETSEL, 3, 3);
    GetCaretPos(&caret);
    // Caret positions are client coordinates: the 2-pixel margin plus the width of the characters
    // before the caret.
    EXPECT_EQ(caret.x, 2 + dialog_font().text_width("abc"));
    Log().clear();
    SetFocus(other);
    // The order counts: the field losing the focus reports before the one gaining it.
    EXPECT_EQ(notifications(), (std::vector<Notification>{{10, EN_KILLFOCUS, e}, {11, EN_SETFOCUS, other}}));
    SetFocus(nullptr);
    EXPECT_FALSE(GetCaretPos(&caret)) << "the caret went with the focus";
}

TEST_F(EditTest, SetTextPutsTheCaretAtTheStartCutsAtALineBreakAndClearsModified) {
    HWND e = field("abc");
    SetFocus(e);
    EXPECT_EQ(SendMessage(e, EM_GETMODIFY, 0, 0), FALSE);
    // The caret is still at the start, so this makes "dabc", the 4 characters that the select-all
    // below counts.
    type("d");
    EXPECT_EQ(SendMessage(e, EM_GETMODIFY, 0, 0), TRUE);
    SendMessage(e, EM_SETMODIFY, FALSE, 0);
    EXPECT_EQ(SendMessage(e, EM_GETMODIFY, 0, 0), FALSE);
    SendMessage(e, EM_SETSEL, 0, -1);
    EXPECT_EQ(selection(e), (Selection{0, 4}));
    // Sets the modified flag again; without it the check that SetWindowText clears the flag would
    // pass for nothing.
    type("x");
    SetWindowText(e, "first\r\nsecond");
    EXPECT_EQ(text_of(e), "first");
    EXPECT_EQ(GetWindowTextLength(e), 5);
    EXPECT_EQ(selection(e), (Selection{0, 0}));
    EXPECT_EQ(SendMessage(e, EM_GETMODIFY, 0, 0), FALSE);
    // A start of -1 takes the selection away and leaves the caret.
    SendMessage(e, EM_SETSEL, 1, 4);
    // The caret was at 4, the second value of the call before, and the selection collapses there
    // and not at 1.
    SendMessage(e, EM_SETSEL, static_cast<WPARAM>(-1), 0);
    EXPECT_EQ(selection(e), (Selection{4, 4}));
    // Text given at creation is cut as well, here at a line feed with no carriage return before
    // it.
    HWND made = field("one\ntwo", WS_BORDER, RECT{20, 60, 180, 83}, 11);
    EXPECT_EQ(text_of(made), "one");
}

TEST_F(EditTest, PasteTakesTheFirstLineInTheCodePageUpToTheLimit) {
    struct Case {
        const char* name;
        const char* clipboard;
        const char* after;
        bool maxText;
    };
    // The euro sign exists in the code page as byte 0x80, while the arrow does not and vanishes
    // without a substitute. The literals are split after their hex escapes because a following b
    // or c would be read as more hex digits.
    const Case cases[] = {
        {"a line break ends it", "ab\ncd", "ab", false},
        {"so does a carriage return", "ab\r\ncd", "ab", false},
        {"characters outside the code page are left out", "a\xE2\x82\xAC" "b\xE2\x86\x92" "c", "a\x80" "bc", false},
        {"the limit cuts it", "abcdefgh", "abcdef", true},
    };
    // Both keyboard shortcuts for paste run through every case, and WM_PASTE follows on the same
    // field.
    const Action ways[] = {Key('V', false, true), Key(VK_INSERT, true)};
    for (const Case& c : cases) {
        for (const Action& way : ways) {
            HWND e = field();
            SendMessage(e, EM_LIMITTEXT, 6, 0);
            SetFocus(e);
            backend.set_clipboard_text(c.clipboard);
            Log().clear();
            key(way.vk, way.shift, way.ctrl);
            EXPECT_EQ(text_of(e), c.after) << c.name;
            // Kept in a variable so that begin and end below come from the same vector.
            const std::vector<WORD> got = codes();
            EXPECT_EQ(std::count(got.begin(), got.end(), EN_MAXTEXT), c.maxText ? 1 : 0) << c.name;
            EXPECT_EQ(SendMessage(e, EM_GETMODIFY, 0, 0), TRUE);
            // Empties the field for the second paste. The limit of 6 stays in force, so the same
            // result is expected again.
            SetWindowText(e, "");
            SendMessage(e, WM_PASTE, 0, 0);
            EXPECT_EQ(text_of(e), c.after) << c.name << " by WM_PASTE";
            DestroyWindow(e);
        }
    }
}

TEST_F(EditTest, CopyAndCutPutTheSelectionOnTheClipboardInUtf8) {
    struct Case {
        const char* name;
        // Left empty in the rows that send a message instead of pressing a key.
        Action action;
        UINT message;
        const char* after;
    };
    const Case cases[] = {
        {"ctrl+c", Key('C', false, true), 0, "caf\xE9s"},
        {"ctrl+insert", Key(VK_INSERT, false, true), 0, "caf\xE9s"},
        {"WM_COPY", {}, WM_COPY, "caf\xE9s"},
        {"ctrl+x", Key('X', false, true), 0, "cs"},
        {"shift+delete", Key(VK_DELETE, true), 0, "cs"},
        {"WM_CUT", {}, WM_CUT, "cs"},
    };
    for (const Case& c : cases) {
        HWND e = field("caf\xE9s");
        SetFocus(e);
        // Selects "af" and the accented letter, one byte in the field but two in the UTF-8 text
        // expected on the clipboard. Cutting it leaves "cs".
        SendMessage(e, EM_SETSEL, 1, 4);
        // Replaces what the previous case copied; since all cases expect the same text, a copy
        // that did nothing would otherwise pass.
        backend.set_clipboard_text("before");
        if (c.message) SendMessage(e, c.message, 0, 0);
        else key(c.action.vk, c.action.shift, c.action.ctrl);
        EXPECT_EQ(clipboard(), "af\xC3\xA9") << c.name;
        EXPECT_EQ(text_of(e), c.after) << c.name;
        DestroyWindow(e);
    }
}

TEST_F(EditTest, PasswordFieldNeverGivesItsTextToTheClipboardButTakesPaste) {
    // The keyboard shortcuts for copy and cut, each of which must be refused.
    const Action keys[] = {Key('C', false, true), Key('X', false, true), Key(VK_DELETE, true), Key(VK_INSERT, false, true)};
    HWND e = field("secret", WS_BORDER | ES_PASSWORD);
    EXPECT_EQ(SendMessage(e, EM_GETPASSWORDCHAR, 0, 0), '*');
    SetFocus(e);
    SendMessage(e, EM_SETSEL, 0, -1);
    backend.set_clipboard_text("before");
    long beeps = WarningBeeps();
    for (const Action& a : keys) key(a.vk, a.shift, a.ctrl);
    SendMessage(e, WM_COPY, 0, 0);
    SendMessage(e, WM_CUT, 0, 0);
    EXPECT_EQ(clipboard(), "before");
    EXPECT_EQ(text_of(e), "secret") << "WM_GETTEXT gives it to the program";
    // Four keys and two messages, each refused with one beep.
    EXPECT_EQ(WarningBeeps(), beeps + 6);
    // Drops the selection, which still covers the whole text, so that the paste adds to it instead
    // of replacing it.
    key(VK_END);
    key('V', false, true);
    EXPECT_EQ(text_of(e), "secretbefore");
    // Without its password character the field is a plain one again.
    SendMessage(e, EM_SETPASSWORDCHAR, 0, 0);
    EXPECT_EQ(GetWindowLong(e, GWL_STYLE) & ES_PASSWORD, 0);
    // Selects only the original "secret", so the clipboard must change from "before" to exactly
    // that.
    SendMessage(e, EM_SETSEL, 0, 6);
    key('C', false, true);
    EXPECT_EQ(clipboard(), "secret");
}

// A password field's text of 40 characters, typed in and then taken back to 5, read by the
// program as a number, or pasted, leaves no 7 characters of it in a row in memory once the field
// is gone (and the clipboard holds another text); while the field holds it, the same search finds
// it. The text lives on this test's stack only.
TEST_F(EditTest, PasswordFieldLeavesNoCopyOfItsTextOnceGone) {
    // Each use takes the text through different code that may make copies of it: growing and
    // shrinking one character at a time, reading it out for conversion, and converting it from the
    // clipboard.
    enum class Use { TypedInThenTakenBack, ReadAsNumber, Pasted };
    for (Use use : {Use::TypedInThenTakenBack, Use::ReadAsNumber, Use::Pasted}) {
        SCOPED_TRACE(use == Use::TypedInThenTakenBack ? "typed in, then taken back"
                     : use == Use::ReadAsNumber      ? "read as a number"
                                                     : "pasted");
        // A plain array and not a std::string, whose heap storage the search could find.
        char secret[41] = {};
        // The steps 3 and 7 share no factor with 10 and 26, so all digits or letters appear before
        // any repeats: 0, 3, 6, 9, 2 and so on, or a, h, o, v, c. Seven in a row are then unlikely
        // to turn up in memory by chance.
        for (size_t i = 0; i < sizeof secret - 1; ++i)
            secret[i] = static_cast<char>(use == Use::ReadAsNumber ? '0' + 3 * i % 10 : 'a' + 7 * i % 26);
        HWND e = field("", WS_BORDER | ES_AUTOHSCROLL | ES_PASSWORD);
        if (use == Use::TypedInThenTakenBack) {
            for (const char* p = secret; *p; ++p) SendMessage(e, WM_CHAR, static_cast<unsigned char>(*p), 0);
            // Proves that the search works while the text is there; otherwise the null result
            // after the field is gone would mean nothing.
            EXPECT_NE(FindRunInMemory(secret, 7), nullptr) << "the search cannot see the field's text";
            // Takes 40 characters down to 5, fewer than the 7 searched for, so what is found later
            // can only be left over from the longer text.
            for (int i = 0; i < 35; ++i) SendMessage(e, WM_CHAR, VK_BACK, 0);
            EXPECT_EQ(GetWindowTextLength(e), 5);
        } else if (use == Use::ReadAsNumber) {
            SetWindowText(e, secret);
            EXPECT_NE(FindRunInMemory(secret, 7), nullptr) << "the search cannot see the field's text";
            // Starts as TRUE so that the call has to write the FALSE itself. Forty digits do not
            // fit an integer, so the conversion fails, but only after the text has been read.
            BOOL translated = TRUE;
            EXPECT_EQ(GetDlgItemInt(parent, 10, &translated, FALSE), 0u);
            EXPECT_FALSE(translated);
        } else {
            // The password on the clipboard's first line, a second after it: the copies the paste
            // makes of the whole are of another size than the field's text, whose storage would
            // otherwise take the place of theirs. The text that then replaces it there is made
            // beforehand, so that it takes no storage the paste gave back, and is as long, so that
            // the clipboard's storage is written over in place. The clipboard's text is built in
            // place: a temporary would leave this test's own copy behind. A copy the paste frees
            // uncleared is found for certain in the sanitizer build, whose allocator keeps freed
            // storage from reuse for a while; in a plain build the allocator may write over it.
            std::string onClipboard;
            // Room for 72 characters, while 40, the line break and 30 more make 71. The appends
            // therefore never move the string and leave no old block holding the password.
            onClipboard.reserve(sizeof secret + 31);
            onClipboard.append(secret).append(1, '\n').append(30, '+');
            const std::string other(onClipboard.size(), '-');
            backend.set_clipboard_text(onClipboard);
            // Clears the test's own copy. The length stays 71, so the whole buffer is overwritten.
            SecureZeroMemory(onClipboard.data(), onClipboard.size());
            SendMessage(e, WM_PASTE, 0, 0);
            EXPECT_EQ(GetWindowTextLength(e), 40);
            // Comes before the search so that a hit must be in the field and not on the clipboard.
            backend.set_clipboard_text(other);
            EXPECT_NE(FindRunInMemory(secret, 7), nullptr) << "the search cannot see the field's text";
        }
        DestroyWindow(e);
        EXPECT_EQ(FindRunInMemory(secret, 7), nullptr) << "7 characters of the text in a row are still in memory";
        // Wipes the array before the next use builds its text.
        SecureZeroMemory(secret, sizeof secret);
    }
}

TEST_F(EditTest, PasswordFieldShowsOneMarkPerCharacter) {
    // Three fields of equal size and no focus, so there is no caret or highlight to tell them
    // apart and any difference in pixels comes from the text shown.
    HWND secret = field("abc", WS_BORDER | ES_PASSWORD, RECT{20, 20, 180, 43}, 1);
    HWND marks = field("***", WS_BORDER, RECT{20, 60, 180, 83}, 2);
    HWND plain = field("abc", WS_BORDER, RECT{20, 100, 180, 123}, 3);
    paint();
    // Takes a field's whole rectangle, border included; only the top differs between the three.
    auto area = [&](int top) { return pixels(RECT{20, top, 180, top + 23}); };
    EXPECT_EQ(area(20), area(60));
    EXPECT_NE(area(20), area(100));
    SendMessage(secret, EM_SETPASSWORDCHAR, '#', 0);
    EXPECT_EQ(SendMessage(secret, EM_GETPASSWORDCHAR, 0, 0), '#');
    SetWindowText(marks, "###");
    paint();
    EXPECT_EQ(area(20), area(60));
    // With no password character the field must match the plain "abc" and no longer the marks.
    SendMessage(secret, EM_SETPASSWORDCHAR, 0, 0);
    paint();
    EXPECT_EQ(area(20), area(100));
    (void)plain;
}

TEST_F(EditTest, MousePlacesTheCaretDragsASelectionAndDoubleClickSelectsAll) {
    HWND e = field("abcdef", WS_BORDER | ES_AUTOHSCROLL, RECT{20, 20, 180, 43});
    // The client area starts inside the 1-pixel border; the text 2 pixels further in.
    const int textLeft = 21 + 2;
    // The boundary between c and d, which is caret position 3.
    const int afterC = textLeft + dialog_font().text_width("abc");
    mouse_at(InputEvent::Kind::ButtonDown, afterC, 30);
    EXPECT_EQ(GetFocus(), e);
    EXPECT_EQ(GetCapture(), e);
    EXPECT_EQ(selection(e), (Selection{3, 3}));
    // Well past the last letter but still inside the field, so the caret goes to the end of the
    // text, 6.
    mouse_at(InputEvent::Kind::MouseMove, 170, 30);
    EXPECT_EQ(selection(e), (Selection{3, 6}));
    // Left of the field altogether; the move still arrives because the press captured the mouse.
    // The anchor stays at 3, so the selection turns round to {0, 3}.
    mouse_at(InputEvent::Kind::MouseMove, 0, 30);
    EXPECT_EQ(selection(e), (Selection{0, 3})) << "dragged back past the start";
    mouse_at(InputEvent::Kind::ButtonUp, 0, 30);
    EXPECT_EQ(GetCapture(), nullptr);
    // Shift+press extends from the anchor.
    backend.advance(1000);
    // A plain click between a and b puts the anchor at 1 for the shift+press that follows.
    mouse_at(InputEvent::Kind::ButtonDown, textLeft + dialog_font().text_width("a"), 30);
    mouse_at(InputEvent::Kind::ButtonUp, textLeft + dialog_font().text_width("a"), 30);
    EXPECT_EQ(selection(e), (Selection{1, 1}));
    key_down(VK_SHIFT, true);
    // Moves the clock on so that the next press is not taken as the second half of a double click.
    backend.advance(1000);
    mouse_at(InputEvent::Kind::ButtonDown, afterC + dialog_font().text_width("d"), 30);
    mouse_at(InputEvent::Kind::ButtonUp, afterC + dialog_font().text_width("d"), 30);
    key_up(VK_SHIFT);
    EXPECT_EQ(selection(e), (Selection{1, 4}));
    backend.advance(1000);
    // No time passes between these two clicks at the same place, which makes them a double click.
    click(100, 30);
    click(100, 30);
    drain();
    EXPECT_EQ(selection(e), (Selection{0, 6}));
}

// The pointer is the I-beam over a field's text, the arrow over its neighbour, a button.
TEST_F(EditTest, ThePointerIsTheIBeamOverTheFieldAndTheArrowOverAButton) {
    field("abcdef", WS_BORDER | ES_AUTOHSCROLL, RECT{20, 20, 180, 43});
    control("BUTTON", "OK", BS_PUSHBUTTON, RECT{200, 20, 260, 43}, 11);
    mouse_at(InputEvent::Kind::MouseMove, 100, 30);
    EXPECT_EQ(backend.cursor_shape(), PointerShape::IBeam);
    mouse_at(InputEvent::Kind::MouseMove, 230, 30);
    EXPECT_EQ(backend.cursor_shape(), PointerShape::Arrow);
    // Going back shows that the shape is chosen again on each move between windows and not just on
    // the first entry.
    mouse_at(InputEvent::Kind::MouseMove, 60, 30);
    EXPECT_EQ(backend.cursor_shape(), PointerShape::IBeam);
}

TEST_F(EditTest, SelectionShowsHighlightedWhileFocusedUnlessNoHideSel) {
    HWND e = field("abcdef", WS_BORDER | ES_AUTOHSCROLL, RECT{20, 20, 180, 43}, 1);
    HWND kept = field("abcdef", WS_BORDER | ES_AUTOHSCROLL | ES_NOHIDESEL, RECT{20, 60, 180, 83}, 2);
    SendMessage(e, EM_SETSEL, 0, -1);
    SendMessage(kept, EM_SETSEL, 0, -1);
    SetFocus(e);
    paint();
    // One pixel in from each field's edges, which keeps the border out of the counts.
    const RECT inside{21, 21, 179, 42}, keptInside{21, 61, 179, 82};
    const int highlighted = count_colour(inside, kHighlight);
    // The bound comes to 39 pixels, kept low because the letters take some of the highlighted
    // area.
    EXPECT_GT(highlighted, 6 * 13 / 2) << "the selected text's cells";
    EXPECT_GT(count_colour(inside, kWhite), highlighted) << "and white text on them, white field beyond";
    // This field does not have the focus at this point, so the highlight is there only because of
    // its style.
    EXPECT_GT(count_colour(keptInside, kHighlight), 0);
    // Moving the focus away hides the first field's highlight, though its selection was not
    // changed.
    SetFocus(kept);
    paint();
    EXPECT_EQ(count_colour(inside, kHighlight), 0);
    SetFocus(nullptr);
    paint();
    EXPECT_GT(count_colour(keptInside, kHighlight), 0) << "ES_NOHIDESEL";
}

TEST_F(EditTest, BorderFieldAndDisabledLook) {
    HWND e = field("300", WS_BORDER | ES_AUTOHSCROLL, RECT{20, 20, 80, 43});
    paint();
    EXPECT_EQ(pixel(20, 30), kBlack) << "the border";
    // The right border is at column 79, so 78 is the last column of the field itself, clear of the
    // short text.
    EXPECT_EQ(pixel(78, 30), kWhite) << "the field";
    EXPECT_GT(count_colour(RECT{21, 21, 79, 42}, kBlack), 10) << "the text";
    EnableWindow(e, FALSE);
    paint();
    EXPECT_EQ(pixel(78, 30), kFace);
    // Disabled text turns grey completely. The rectangle leaves out the border, whose black would
    // spoil the count.
    EXPECT_EQ(count_colour(RECT{21, 21, 79, 42}, kBlack), 0);
    EXPECT_GT(count_colour(RECT{21, 21, 79, 42}, kGrey), 10);
    // Asked while the field is disabled: the answer does not depend on that state. It tells a
    // dialog to leave characters and arrow keys to the field and to select its text when tabbing
    // in.
    EXPECT_EQ(SendMessage(e, WM_GETDLGCODE, 0, 0), DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS);
}

}  // namespace
}  // namespace starlume::testing
