// The window tree: children and owners, the messages of creation and destruction, the stacking
// order, and window longs.
#include "runtime/user/timer.h"
#include "runtime/user/window.h"
#include "window_fixture.h"

namespace starlume::testing {
namespace {

// These tests build small window trees with top() and child(), change them through Win32 calls and
// compare the handles, styles and messages that come back. Where messages matter, a test clears
// Log() just before the step it checks, so that the traffic of its own setup does not count.
// Stacking is read in two ways: from the runtime's list of top-level windows, or by walking
// siblings with GetWindow. Many steps build on the order left by the step before, so moving one
// changes what the later expectations mean.
class TreeTest : public WindowTest {};

TEST_F(TreeTest, ChildrenStackInTheOrderTheyWereMadeAndAreFoundByTheirIdentifiers) {
    HWND dialog = top(RECT{10, 10, 310, 210});
    HWND first = child(dialog, 101, RECT{0, 0, 50, 20});
    HWND second = child(dialog, 102, RECT{0, 30, 50, 50});
    HWND third = child(dialog, 101, RECT{0, 60, 50, 80});  // a duplicate identifier
    HWND nested = child(second, 201, RECT{0, 0, 10, 10});

    // A new child goes below its siblings, so the first one made is what GW_CHILD finds and
    // GW_HWNDNEXT walks in order of creation.
    EXPECT_EQ(GetWindow(dialog, GW_CHILD), first);
    EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), second);
    EXPECT_EQ(GetWindow(second, GW_HWNDNEXT), third);
    EXPECT_EQ(GetWindow(third, GW_HWNDNEXT), nullptr);
    EXPECT_EQ(GetWindow(third, GW_HWNDPREV), second);
    EXPECT_EQ(GetWindow(second, GW_HWNDFIRST), first);
    EXPECT_EQ(GetWindow(first, GW_HWNDLAST), third);
    EXPECT_EQ(GetWindow(first, GW_CHILD), nullptr);

    EXPECT_EQ(GetParent(nested), second);
    // GetParent climbs one level, from nested to second, while GA_ROOT climbs on to the top-level
    // window.
    EXPECT_EQ(GetAncestor(nested, GA_ROOT), dialog);
    EXPECT_TRUE(IsChild(dialog, nested));
    EXPECT_FALSE(IsChild(nested, dialog));
    // IsChild is strict: a window is not its own descendant.
    EXPECT_FALSE(IsChild(dialog, dialog));

    EXPECT_EQ(GetDlgItem(dialog, 101), first);  // the first with the identifier
    EXPECT_EQ(GetDlgItem(dialog, 102), second);
    EXPECT_EQ(GetDlgItem(dialog, 201), nullptr);  // only the dialog's own children
    EXPECT_EQ(GetDlgCtrlID(third), 101);
    // A top-level window has no control identifier, which reads as 0.
    EXPECT_EQ(GetDlgCtrlID(dialog), 0);
    EXPECT_EQ(GetWindowLongPtr(nested, GWLP_HWNDPARENT), reinterpret_cast<LONG_PTR>(second));
}

TEST_F(TreeTest, AChildNeedsAParentAndAnOwnerMustExist) {
    EXPECT_EQ(child(nullptr, 1, RECT{0, 0, 10, 10}), nullptr);
    // The handle belongs to no window. Creation fails outright instead of making a popup without
    // an owner.
    EXPECT_EQ(top(RECT{0, 0, 10, 10}, WS_POPUP, reinterpret_cast<HWND>(0x4242)), nullptr);
}

TEST_F(TreeTest, AnOwnedWindowKnowsItsOwnerAndAChildGivenAsOwnerStandsForItsTopLevelWindow) {
    HWND owner = top(RECT{0, 0, 100, 100});
    HWND control = child(owner, 1, RECT{0, 0, 10, 10});
    HWND popup = top(RECT{20, 20, 60, 60}, WS_POPUP | WS_VISIBLE, control);
    // The popup was given the control, but ownership holds between top-level windows, so the owner
    // is found by climbing from the control to its root.
    EXPECT_EQ(GetWindow(popup, GW_OWNER), owner);
    EXPECT_EQ(GetParent(popup), owner);  // a popup's parent is its owner
    HWND overlapped = top(RECT{20, 20, 60, 60}, WS_OVERLAPPED | WS_VISIBLE, owner);
    // GetParent reports an owner only for popups. For an overlapped window it gives null although
    // the owner is there, and GW_OWNER is the way to see it.
    EXPECT_EQ(GetParent(overlapped), nullptr);
    EXPECT_EQ(GetWindow(overlapped, GW_OWNER), owner);
    // An overlapped window always has a caption and clips its siblings.
    EXPECT_EQ(GetWindowLong(overlapped, GWL_STYLE) & (WS_CAPTION | WS_CLIPSIBLINGS), WS_CAPTION | WS_CLIPSIBLINGS);
}

// The parent hears WM_DESTROY before its children, and WM_NCDESTROY after theirs; the owned
// window goes first of all.
TEST_F(TreeTest, DestructionGoesThroughOwnedWindowsThenParentBeforeChildren) {
    HWND parent = top(RECT{0, 0, 200, 200});
    HWND a = child(parent, 1, RECT{0, 0, 10, 10});
    HWND a1 = child(a, 11, RECT{0, 0, 5, 5});
    HWND b = child(parent, 2, RECT{20, 0, 30, 10});
    HWND owned = top(RECT{50, 50, 80, 80}, WS_POPUP | WS_VISIBLE, parent);
    // The timer and the posted message are work still pending for two of the children when the
    // tree goes. Destruction has to discard both, as the checks at the end show.
    SetTimer(a1, 1, 100, nullptr);
    PostMessage(b, WM_USER, 0, 0);
    Log().clear();
    ASSERT_TRUE(DestroyWindow(parent));

    std::vector<std::pair<HWND, UINT>> order;
    // Only the two destruction messages are kept, so others that destruction may bring, such as
    // activation changes, do not disturb the comparison.
    for (const Received& r : Log())
        if (r.message == WM_DESTROY || r.message == WM_NCDESTROY) order.emplace_back(r.hwnd, r.message);
    const std::vector<std::pair<HWND, UINT>> expected = {
        {owned, WM_DESTROY},  {owned, WM_NCDESTROY}, {parent, WM_DESTROY}, {a, WM_DESTROY},
        {a1, WM_DESTROY},     {a1, WM_NCDESTROY},    {a, WM_NCDESTROY},    {b, WM_DESTROY},
        {b, WM_NCDESTROY},    {parent, WM_NCDESTROY}};
    EXPECT_EQ(order, expected);
    for (HWND gone : {parent, a, a1, b, owned}) EXPECT_FALSE(IsWindow(gone));
    // The test never kills the timer of a1 itself, so nothing being due shows that it went with
    // its window.
    EXPECT_FALSE(runtime.timers().next_due());
    // The WM_USER posted to b must not come out of the queue for a handle that no longer exists.
    EXPECT_TRUE(drain().empty());
    EXPECT_FALSE(DestroyWindow(parent));
}

TEST_F(TreeTest, DestroyingAChildLeavesItsSiblingsInOrder) {
    HWND parent = top(RECT{0, 0, 200, 200});
    HWND a = child(parent, 1, RECT{0, 0, 10, 10});
    HWND b = child(parent, 2, RECT{0, 0, 10, 10});
    HWND c = child(parent, 3, RECT{0, 0, 10, 10});
    DestroyWindow(b);
    // The middle child goes, and the gap must close in both directions: a leads down to c, and c
    // leads back up to a.
    EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), c);
    EXPECT_EQ(GetWindow(c, GW_HWNDPREV), a);
    EXPECT_TRUE(IsWindow(parent));
}

TEST_F(TreeTest, CreationSendsNcCreateAndCreateWithTheArgumentsAndRefusalUndoesIt) {
    // Static because a member function of a local class cannot use the automatic variables of the
    // function around it.
    static CREATESTRUCT seen;
    struct Refuser {
        static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
            // Logged before anything is decided, so the WM_CREATE that gets refused shows in the
            // log too.
            Log().push_back(Received{hwnd, message, wParam, lParam});
            if (message == WM_NCCREATE) seen = *reinterpret_cast<const CREATESTRUCT*>(lParam);
            if (message == WM_CREATE) {
                const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
                // Answering -1 to WM_CREATE refuses the window. The creation parameter chooses:
                // the address of refuse gives -1, a null pointer gives 0.
                return cs->lpCreateParams ? -1 : 0;
            }
            return DefWindowProc(hwnd, message, wParam, lParam);
        }
    };
    WNDCLASS wc = {};
    wc.lpfnWndProc = Refuser::Proc;
    wc.lpszClassName = "Refuser";
    RegisterClass(&wc);
    HWND parent = top(RECT{0, 0, 100, 100});
    Log().clear();
    // Only the address matters; the value is never read.
    int refuse = 1;
    HWND refused = CreateWindowEx(0, "Refuser", "no", WS_CHILD | WS_VISIBLE, 5, 6, 7, 8, parent,
                                  reinterpret_cast<HMENU>(9), nullptr, &refuse);
    EXPECT_EQ(refused, nullptr);
    // By the time of WM_CREATE the window exists, so refusing it runs the whole destruction, with
    // both messages, before CreateWindowEx returns null.
    EXPECT_EQ(messages(), (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}));
    EXPECT_EQ(GetWindow(parent, GW_CHILD), nullptr);

    Log().clear();
    HWND made = CreateWindowEx(0, "Refuser", "yes", WS_CHILD | WS_VISIBLE, 5, 6, 7, 8, parent,
                               reinterpret_cast<HMENU>(9), nullptr, nullptr);
    ASSERT_NE(made, nullptr);
    // Both creations pass the same numbers, so it is the name "yes" below that proves the
    // structure comes from the second one.
    EXPECT_EQ((std::vector<int>{seen.x, seen.y, seen.cx, seen.cy}), (std::vector<int>{5, 6, 7, 8}));
    // For a child window the menu argument carries the control identifier, hence 9 here and from
    // GetDlgCtrlID.
    EXPECT_EQ(seen.hMenu, reinterpret_cast<HMENU>(9));
    EXPECT_EQ(seen.hwndParent, parent);
    EXPECT_STREQ(seen.lpszName, "yes");
    EXPECT_EQ(GetDlgCtrlID(made), 9);
    char text[8];
    GetWindowText(made, text, sizeof text);
    EXPECT_STREQ(text, "yes");
    EXPECT_TRUE(IsWindowVisible(made));
}

// Topmost windows lie above the rest; an owned window stays above its owner and is topmost when
// its owner is; raising a window raises the windows it owns with it.
TEST_F(TreeTest, StackingKeepsTheTopmostBandAndOwnedWindowsAboveTheirOwners) {
    HWND saver = top(RECT{0, 0, 640, 480}, WS_POPUP | WS_VISIBLE, nullptr, WS_EX_TOPMOST);
    HWND plain = top(RECT{0, 0, 100, 100});
    HWND prompt = top(RECT{100, 100, 300, 200}, WS_POPUP | WS_VISIBLE, saver);
    // Lists the top-level windows from the highest to the lowest.
    auto order = [] {
        std::vector<HWND> list;
        for (Window* t : Runtime::current().windows().top_levels()) list.push_back(t->handle);
        return list;
    };
    // The prompt did not ask for WS_EX_TOPMOST but takes it from its owner, the saver. The plain
    // window was made after the saver and still lies below it, because a new ordinary window only
    // reaches the top of its own band.
    EXPECT_EQ(order(), (std::vector<HWND>{prompt, saver, plain}));
    EXPECT_TRUE(GetWindowLong(prompt, GWL_EXSTYLE) & WS_EX_TOPMOST);

    HWND other = top(RECT{0, 0, 50, 50});
    HWND owned = top(RECT{0, 0, 20, 20}, WS_POPUP | WS_VISIBLE, plain);
    EXPECT_EQ(order(), (std::vector<HWND>{prompt, saver, owned, other, plain}));
    BringWindowToTop(plain);
    // Raising plain carries owned along, and the pair passes other but stops below the topmost
    // band.
    EXPECT_EQ(order(), (std::vector<HWND>{prompt, saver, owned, plain, other}));
    EXPECT_EQ(GetActiveWindow(), plain);

    // The zero position and size are ignored because of SWP_NOMOVE and SWP_NOSIZE; only the order
    // changes. Joining the topmost band puts other at its top, above the prompt.
    SetWindowPos(other, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(order(), (std::vector<HWND>{other, prompt, saver, owned, plain}));
    SetWindowPos(saver, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // The saver leaves the topmost band, its prompt with it.
    EXPECT_EQ(order(), (std::vector<HWND>{other, prompt, saver, owned, plain}));
    // The saver and its prompt land at the top of the ordinary band, so the list looks the same as
    // before. Only the style shows that they changed bands.
    EXPECT_FALSE(GetWindowLong(prompt, GWL_EXSTYLE) & WS_EX_TOPMOST);
    // At the bottom of its band the prompt still stays above its owner.
    SetWindowPos(prompt, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(order(), (std::vector<HWND>{other, prompt, saver, owned, plain}));
    EXPECT_EQ(GetWindow(other, GW_HWNDFIRST), other);
}

TEST_F(TreeTest, ChildrenRestackAmongTheirSiblings) {
    HWND parent = top(RECT{0, 0, 200, 200});
    HWND a = child(parent, 1, RECT{0, 0, 10, 10});
    HWND b = child(parent, 2, RECT{0, 0, 10, 10});
    HWND c = child(parent, 3, RECT{0, 0, 10, 10});
    auto order = [&] {
        std::vector<HWND> list;
        for (HWND h = GetWindow(parent, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) list.push_back(h);
        return list;
    };
    // SWP_NOACTIVATE is left out here on purpose of the last check, which needs calls that would
    // activate a top-level window.
    SetWindowPos(c, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(order(), (std::vector<HWND>{c, a, b}));
    // A window given as the second argument is the one to go below: c, a, b becomes a, b, c.
    SetWindowPos(c, b, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);  // just below b
    EXPECT_EQ(order(), (std::vector<HWND>{a, b, c}));
    SetWindowPos(a, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(order(), (std::vector<HWND>{b, c, a}));
    EXPECT_EQ(GetActiveWindow(), parent);  // children are never activated
}

TEST_F(TreeTest, WindowLongsStylesIdsUserDataAndExtraBytes) {
    // The class reserves DLGWINDOWEXTRA bytes for each window, the room that the DWLP slots
    // further down are read from and written to.
    add_class("Extra", nullptr, 0, DLGWINDOWEXTRA);
    HWND dialog = top(RECT{0, 0, 100, 100}, WS_POPUP | WS_VISIBLE | WS_CAPTION, nullptr, WS_EX_DLGMODALFRAME, "Extra");
    HWND control = child(dialog, 7, RECT{0, 0, 10, 10});

    // The whole style is compared, so a bit added at creation would fail. A popup gets none,
    // unlike the overlapped window in the owner test.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLong(dialog, GWL_STYLE)), WS_POPUP | WS_VISIBLE | WS_CAPTION);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLong(dialog, GWL_EXSTYLE)), static_cast<DWORD>(WS_EX_DLGMODALFRAME));
    EXPECT_EQ(GetWindowLong(control, GWL_ID), 7);
    // The setter returns the value it replaces, 7, and GetDlgItem finds the control under its new
    // identifier at once.
    EXPECT_EQ(SetWindowLongPtr(control, GWLP_ID, 8), 7);
    EXPECT_EQ(GetDlgItem(dialog, 8), control);

    // The value needs more than 32 bits, so a slot cut to a LONG would lose its top digit.
    EXPECT_EQ(SetWindowLongPtr(dialog, GWLP_USERDATA, 0x123456789), 0);
    EXPECT_EQ(GetWindowLongPtr(dialog, GWLP_USERDATA), 0x123456789);

    // The dialog manager's slots: handle-sized, in the extra bytes.
    EXPECT_EQ(GetWindowLongPtr(dialog, DWLP_MSGRESULT), 0);
    // All three slots are written before any is read, so slots that overlapped would spoil each
    // other. The values also test the sign and the bits above the lowest 32.
    SetWindowLongPtr(dialog, DWLP_MSGRESULT, -5);
    SetWindowLongPtr(dialog, DWLP_DLGPROC, 0x7FFF00001111);
    SetWindowLongPtr(dialog, DWLP_USER, 42);
    EXPECT_EQ(GetWindowLongPtr(dialog, DWLP_MSGRESULT), -5);
    EXPECT_EQ(GetWindowLongPtr(dialog, DWLP_DLGPROC), 0x7FFF00001111);
    EXPECT_EQ(GetWindowLongPtr(dialog, DWLP_USER), 42);
    EXPECT_EQ(GetWindowLong(dialog, DWLP_USER), 42);
    // Beyond the extra bytes there is nothing, and nothing is written.
    EXPECT_EQ(SetWindowLongPtr(dialog, DLGWINDOWEXTRA - 4, 1), 0);
    // Four bytes before the end there is room for only half of an eight-byte value. The write is
    // refused as a whole, not cut short.
    EXPECT_EQ(GetWindowLongPtr(dialog, DLGWINDOWEXTRA - 4), 0);
    EXPECT_EQ(GetWindowLong(control, 0), 0);

    // Styles change, except what only their own functions change.
    SetWindowLong(control, GWL_STYLE, WS_CHILD | WS_DISABLED | WS_TABSTOP);
    // The new style lacks WS_VISIBLE, yet the bit stays: showing and hiding belong to other
    // functions.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLong(control, GWL_STYLE)), WS_CHILD | WS_VISIBLE | WS_DISABLED | WS_TABSTOP);
    SetWindowLong(control, GWL_STYLE, WS_VISIBLE);
    // WS_CHILD stays as well, though it was not passed, while WS_DISABLED and WS_TABSTOP are
    // cleared as asked.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLong(control, GWL_STYLE)), WS_CHILD | WS_VISIBLE);

    // The word functions return a whole handle here, not 16 bits of it.
    EXPECT_EQ(GetWindowWord(control, GWW_HWNDPARENT), reinterpret_cast<UINT_PTR>(dialog));
    EXPECT_EQ(GetWindowWord(dialog, GWW_HINSTANCE), reinterpret_cast<UINT_PTR>(runtime.instance()));
    EXPECT_EQ(GetWindowLong(dialog, GWLP_HWNDPARENT), 0);  // a handle does not fit in 32 bits
}

// At file scope because a window procedure is a plain function and cannot reach the members of the
// test.
std::vector<UINT> g_subclassed;
// Filled from the return value of the call that installs Subclass, so it must be set before any
// message other than WM_USER arrives.
WNDPROC g_original = nullptr;

LRESULT CALLBACK Subclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    g_subclassed.push_back(message);
    // Answered here and not passed on, so WM_USER never reaches the recording procedure.
    if (message == WM_USER) return 77;
    return CallWindowProc(g_original, hwnd, message, wParam, lParam);
}

TEST_F(TreeTest, SubclassingReplacesTheProcedureAndPassesOnTheRest) {
    HWND w = top(RECT{0, 0, 10, 10});
    g_original = reinterpret_cast<WNDPROC>(SetWindowLongPtr(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Subclass)));
    EXPECT_EQ(g_original, &RecordingProc);
    EXPECT_EQ(GetWindowLongPtr(w, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(Subclass));
    Log().clear();
    EXPECT_EQ(SendMessage(w, WM_USER, 0, 0), 77);
    SendMessage(w, WM_USER + 1, 0, 0);
    // The subclass sees both messages, but the log below holds only WM_USER + 1, the one it handed
    // on.
    EXPECT_EQ(g_subclassed, (std::vector<UINT>{WM_USER, WM_USER + 1}));
    EXPECT_EQ(messages(), (std::vector<UINT>{WM_USER + 1}));
}

TEST_F(TreeTest, ClassNamesAreFoundWithoutRegardToCase) {
    HWND w = top(RECT{0, 0, 10, 10}, WS_POPUP, nullptr, 0, "tEaL");
    ASSERT_NE(w, nullptr);
    char name[16];
    EXPECT_EQ(GetClassName(w, name, sizeof name), 4);
    // The name comes back as it was registered, not as the creation call spelled it.
    EXPECT_STREQ(name, "Teal");
    // A buffer of three takes two characters and the terminator; the count returned leaves the
    // terminator out.
    EXPECT_EQ(GetClassName(w, name, 3), 2);
    EXPECT_STREQ(name, "Te");
    EXPECT_FALSE(UnregisterClass("TEAL", nullptr));  // still in use
    DestroyWindow(w);
    // With its last window destroyed the class can go, and this lookup ignores case too.
    EXPECT_TRUE(UnregisterClass("TEAL", nullptr));
}

}  // namespace
}  // namespace starlume::testing
