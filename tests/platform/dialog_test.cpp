// The dialog manager: dialogs from templates, the modal loop, DefDlgProc's defaults and the
// dialog keyboard, with stand-in controls that answer it as the standard ones do.
#include <cctype>
#include <functional>

#include <gtest/gtest.h>

#include "dialog_fixture.h"
#include "resources/scrncore.h"
#include "runtime/gdi/font.h"
#include "runtime/kernel/resource.h"
#include "runtime/user/nonclient.h"

namespace starlume::testing {
namespace {

// A face that cannot be opened records a failure but still returns value-initialised units, so the
// caller runs on. Tests that build expectations on the result assert the units first.
DialogBaseUnits UnitsOf(const char* face) {
    std::unique_ptr<Font> font = Font::open(FontRequest{face, 8});
    EXPECT_TRUE(font) << face;
    return font ? font->dialog_base_units() : DialogBaseUnits{};
}

// Origin and size are converted apart and then added, because the sum may round differently. At 6
// pixels to 4 units, x 1 and cx 1 are 1.5 pixels each, which round apart to 2 or 4 in total, while
// 2 units converted at once are 3.
RECT Pixels(const DialogBaseUnits& u, int x, int y, int cx, int cy) {
    return RECT{u.pixels_x(x), u.pixels_y(y), u.pixels_x(x) + u.pixels_x(cx), u.pixels_y(y) + u.pixels_y(cy)};
}

// DLG_CONFIGURE has to be among the runtime's resources: the lookup's result is dereferenced
// without a check.
const resources::DialogTemplate& Configure(Runtime& runtime) {
    return *runtime.resources().dialog(MAKEINTRESOURCE(DLG_CONFIGURE));
}

// --- Layout ---

TEST_F(DialogTest, TheSettingsTemplatePlacesItsControlsInItsFontsDialogUnits) {
    HWND d = open(Configure(runtime));
    ASSERT_NE(d, nullptr);
    const DialogBaseUnits u = UnitsOf("Helv");
    // Base units of 4 and 8 would make a dialog unit exactly one pixel, and a layout that forgot
    // to convert would pass. Asserting larger ones also stops the test when the font did not open.
    ASSERT_GT(u.x, 4);
    ASSERT_GT(u.y, 8);
    // The client area has the template's size at the template's place on the screen (no owner);
    // the window is that and the frame round it.
    const RECT client = client_rect_on_screen(d);
    EXPECT_EQ(client.right - client.left, u.pixels_x(192));
    EXPECT_EQ(client.bottom - client.top, u.pixels_y(174));
    RECT window;
    GetWindowRect(d, &window);
    EXPECT_EQ(client.left, u.pixels_x(80));
    EXPECT_EQ(client.top, u.pixels_y(69));
    // The window's outer edge lies one frame's width left of the client area, and a frame's width
    // plus the caption's height above it, so the template's position is not where the window
    // itself starts.
    EXPECT_EQ(client.left - window.left, kDialogFrameWidth);
    EXPECT_EQ(client.top - window.top, kDialogFrameWidth + kCaptionHeight);
    EXPECT_EQ(GetWindowLong(d, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME, WS_EX_DLGMODALFRAME);

    struct Placed {
        int id;
        RECT dialogUnits;  // x, y, cx, cy
    };
    const Placed placed[] = {{IDOK, {141, 4, 50, 14}},
                             {IDC_CONFIG_NUM_SPARKS, {106, 100, 24, 12}},
                             {IDC_CONFIG_PASSWORD_PROTECTED, {10, 155, 78, 10}},
                             {IDC_CONFIG_SET_PASSWORD, {116, 151, 66, 16}}};
    for (const Placed& p : placed) {
        const RECT& r = p.dialogUnits;
        // The table's RECT is borrowed for a position and a size: its right and bottom hold cx and
        // cy, and Pixels() turns them into real edges. The result is compared in the dialog's
        // client coordinates, which rect_in_parent() gives.
        EXPECT_EQ(rect_in_parent(GetDlgItem(d, p.id)), Pixels(u, r.left, r.top, r.right, r.bottom)) << p.id;
    }
    // The template's font, for the dialog and every control; each control the dialog's child.
    const auto font = reinterpret_cast<HFONT>(SendMessage(d, WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);
    ASSERT_NE(runtime.gdi().font_of(font), nullptr);
    // The handle alone would not show which font was made, so the font behind it is compared with
    // the expected face by its base width.
    EXPECT_EQ(runtime.gdi().font_of(font)->dialog_base_units().x, u.x);
    // This follows the sibling list from the first child until GetWindow returns null, so it
    // covers controls without an id of their own and hidden ones as well.
    for (HWND c = GetWindow(d, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        EXPECT_EQ(reinterpret_cast<HFONT>(SendMessage(c, WM_GETFONT, 0, 0)), font) << GetDlgCtrlID(c);
        EXPECT_EQ(GetParent(c), d) << GetDlgCtrlID(c);
    }
    char cls[16];
    GetClassName(d, cls, sizeof cls);
    EXPECT_STREQ(cls, "#32770");
    char caption[64];
    GetWindowText(d, caption, sizeof caption);
    EXPECT_STREQ(caption, "Starlume: Fireworks");
}

// The template's x, y, cx, cy are the client area's; the frame and caption grow outward round it,
// as Windows' dialog manager does (measured under Wine). Screen 640x480; the owner's client area
// starts at (101, 69) (its window at 100, 50, with a border and a caption); MS Sans Serif 8 gives
// base units (6, 13). The frame is 4 pixels, the caption 18, a thin border 1.
TEST_F(DialogTest, TheTemplatePlacesTheClientAreaAndTheWindowGrowsRoundIt) {
    constexpr DWORD kModal = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    constexpr DWORD kBordered = WS_POPUP | WS_BORDER;
    constexpr int cx = 60, cy = 40;  // 90x65 pixels
    struct Case {
        const char* what;
        DWORD style;
        bool owned;
        int x, y;
        RECT window;
    };
    // For the first row, 10 * 6 / 4 = 15 and 16 * 13 / 8 = 26 place the client area. The window
    // then runs from 15 - 4 = 11 and 26 - 4 - 18 = 4 to 15 + 90 + 4 = 109 and 26 + 65 + 4 = 95. An
    // owner adds (101, 69), unless DS_ABSALIGN makes the place the screen's. With a thin border
    // instead of the frame, the left edge is 101 + 15 - 1 = 115 and the top 69 + 26 - 1 = 94.
    const Case cases[] = {
        // The client area at (15, 26) from the screen's or the owner's.
        {"modal frame, no owner", kModal, false, 10, 16, RECT{11, 4, 109, 95}},
        {"modal frame, owned", kModal, true, 10, 16, RECT{112, 73, 210, 164}},
        {"absolute, owned", kModal | DS_ABSALIGN, true, 10, 16, RECT{11, 4, 109, 95}},
        {"bordered, owned", kBordered, true, 10, 16, RECT{115, 94, 207, 161}},
        {"at 0,0 the caption would be off the top", kModal, false, 0, 0, RECT{0, 0, 98, 91}},
        {"past the far corner", kModal, true, 1000, 1000, RECT{542, 389, 640, 480}},
        {"centred", kModal | DS_CENTER, true, 10, 16, RECT{271, 194, 369, 285}},
    };
    HWND owner = owner_window(RECT{100, 50, 400, 250});
    // The table's rectangles are worked out for this client origin and, below, for these base
    // units. If either premise fails the test stops here, instead of reporting each row as a
    // misplaced window.
    ASSERT_EQ(client_rect_on_screen(owner).left, 101);
    ASSERT_EQ(client_rect_on_screen(owner).top, 69);
    const DialogBaseUnits u = UnitsOf("MS Sans Serif");
    ASSERT_EQ(u.pixels_x(4), 6);
    ASSERT_EQ(u.pixels_y(8), 13);
    for (const Case& c : cases) {
        HWND d = open(dialog(c.x, c.y, cx, cy, c.style), c.owned ? owner : nullptr);
        ASSERT_TRUE(d) << c.what;
        EXPECT_EQ(GetParent(d), c.owned ? owner : nullptr) << c.what;  // a popup's parent is its owner
        RECT r;
        GetWindowRect(d, &r);
        // The framed window measures 98x91. At 0,0 it would start at (-4, -22) and is moved back
        // to (0, 0). Past the far corner it is pushed in to 640 - 98 = 542 and 480 - 91 = 389.
        // DS_CENTER ignores the template's place and the owner and centres on the screen: (640 -
        // 98) / 2 = 271, and (480 - 91) / 2 = 194 rounded down.
        EXPECT_EQ(r, c.window) << c.what;
        const RECT client = client_rect_on_screen(d);
        EXPECT_EQ(client.right - client.left, u.pixels_x(cx)) << c.what;
        EXPECT_EQ(client.bottom - client.top, u.pixels_y(cy)) << c.what;
        DestroyWindow(d);
    }
}

TEST_F(DialogTest, TheInitialFocusGoesToTheFirstTabStopUnlessTheProcedureSaysOtherwise) {
    resources::DialogTemplate t = dialog(0, 0, 100, 60);
    // The static is no tab stop and the first edit is disabled, so control 12 is the first one
    // that can take the focus. It needs some text, since AllSelected() is false for an empty edit.
    item(t, "TestStatic", "&Name:", 10, 0);
    item(t, "TestEdit", "", 11, WS_TABSTOP | WS_DISABLED);
    item(t, "TestEdit", "text", 12, WS_TABSTOP);
    item(t, "TestButton", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP);
    HWND d = open(t, nullptr, 1234);
    EXPECT_EQ(Record().initParam, 1234);
    // WM_INITDIALOG carries the control about to get the focus in its wParam. The recorder answers
    // TRUE by default, which lets the dialog manager go on and focus it.
    EXPECT_EQ(reinterpret_cast<HWND>(Record().initFocus), GetDlgItem(d, 12));
    EXPECT_EQ(GetFocus(), GetDlgItem(d, 12));
    EXPECT_TRUE(AllSelected(GetDlgItem(d, 12)));

    // A procedure that answers FALSE puts the focus where it wants it.
    DestroyWindow(d);
    // The record is not reset between the two dialogs, so these settings reach the second one. Its
    // procedure focuses OK during WM_INITDIALOG; were the FALSE ignored, the focus would end on
    // control 12 again.
    Record().initAnswer = FALSE;
    Record().initFocusTo = IDOK;
    d = open(t);
    EXPECT_EQ(GetFocus(), GetDlgItem(d, IDOK));
}

TEST_F(DialogTest, ADialogThatCannotBeMadeIsNone) {
    resources::DialogTemplate t = dialog(0, 0, 100, 60);
    // No class of this name is registered, so creating the control fails, and one failed control
    // fails the whole dialog. The modeless calls report that as null and the modal ones as -1, and
    // a template missing from the resources gives the same answers.
    item(t, "NoSuchClass", "", 10, 0);
    EXPECT_EQ(open(t), nullptr);
    EXPECT_EQ(RunModalDialog(t, nullptr, nullptr, RecordingDialog, 0, MSGF_DIALOGBOX), -1);
    EXPECT_EQ(DialogBox(runtime.instance(), MAKEINTRESOURCE(4711), nullptr, RecordingDialog), -1);
    EXPECT_EQ(CreateDialog(runtime.instance(), "NOSUCHDIALOG", nullptr, RecordingDialog), nullptr);
}

// --- The modal loop ---

struct HookSeen {
    // The filter code of each hook call in order, which tells a dialog's loop from a message
    // box's.
    std::vector<int> codes;
    // Escape key-downs the hook has seen, whether it took them or let them through.
    int escapes = 0;
    int eatEscapes = 0;  // the first this many Escapes are taken by the hook
    // The hook sets this to true and never clears it. A test has to set it to false before the
    // loop starts, or it says nothing.
    bool ownerEnabled = true;
    HWND owner = nullptr;
    // Timer messages are counted for this window alone, so that a caret's or another window's
    // timer does not add to `timers`.
    HWND timerWindow = nullptr;
    int timers = 0;
};
// A hook procedure is a plain function with no argument for a test's own data, so it shares its
// state with the tests through this static. ModalTest::SetUp() gives each test a fresh one.
HookSeen& Seen() {
    static HookSeen seen;
    return seen;
}

LRESULT CALLBACK RecordingHook(int code, WPARAM, LPARAM lParam) {
    HookSeen& s = Seen();
    const MSG* msg = reinterpret_cast<const MSG*>(lParam);
    s.codes.push_back(code);
    // Looking at the owner on each message catches it being enabled even for a moment in mid-loop,
    // which a check after the loop could not tell from the normal re-enabling.
    if (s.owner && IsWindowEnabled(s.owner)) s.ownerEnabled = true;
    if (msg->message == WM_TIMER && msg->hwnd == s.timerWindow) ++s.timers;
    // A non-zero answer takes the message away from the dialog. With eatEscapes at 1, the first
    // Escape gives 1 <= 1 and is taken, and the second gives 2 <= 1 and goes on to the dialog.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) return ++s.escapes <= s.eatEscapes;
    return 0;
}

class ModalTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // The state is cleared before the hook goes in, so nothing left by an earlier test is
        // counted. The owner is recorded once it exists; until then the hook skips its check on
        // it.
        Seen() = HookSeen{};
        SetWindowsHook(WH_MSGFILTER, RecordingHook);
        owner = owner_window(RECT{10, 10, 410, 310});
        Seen().owner = owner;
        t = dialog(10, 10, 120, 60, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
        item(t, "TestEdit", "", 11, WS_TABSTOP);
        item(t, "TestButton", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP);
        item(t, "TestButton", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP);
    }
    // The hook writes to a static that outlives the fixture, so it is taken out here to keep it
    // from running in later tests.
    void TearDown() override { UnhookWindowsHook(WH_MSGFILTER, RecordingHook); }

    // This returns once the dialog has ended, so the input that ends it has to be scripted
    // beforehand. The latch is cleared here rather than in SetUp() because the owner is rightly
    // enabled until the loop begins.
    INT_PTR run(int filterCode = MSGF_DIALOGBOX) {
        Seen().ownerEnabled = false;
        return RunModalDialog(t, runtime.instance(), owner, RecordingDialog, 0, filterCode);
    }

    HWND owner = nullptr;
    resources::DialogTemplate t;
};

TEST_F(ModalTest, TheOwnerIsDisabledWhileTheDialogRunsAndActiveAgainAfterIt) {
    // Escape becomes WM_COMMAND with IDCANCEL, the recorder answers that id with EndDialog, and
    // the id comes back as the loop's result.
    Record().endOn = IDCANCEL;
    backend.script(backend.now_ms() + 100, input::KeyDown(VK_ESCAPE));
    EXPECT_EQ(run(), IDCANCEL);
    EXPECT_FALSE(Seen().ownerEnabled) << "the owner took input during the dialog";
    // The list is checked for being empty first, because all_of is true of an empty range and
    // would pass if the hook were never called.
    EXPECT_FALSE(Seen().codes.empty());
    EXPECT_TRUE(std::all_of(Seen().codes.begin(), Seen().codes.end(), [](int c) { return c == MSGF_DIALOGBOX; }));
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetActiveWindow(), owner);
    EXPECT_FALSE(IsWindow(Record().dialog)) << "the dialog is destroyed when it ends";
}

TEST_F(ModalTest, TheHookSeesEachMessageBeforeTheDialogKeyboard) {
    Record().endOn = IDCANCEL;
    // If the dialog's keyboard ran before the hook, the first Escape would already cancel the
    // dialog: the result would still be IDCANCEL, but the hook would have counted fewer than two.
    Seen().eatEscapes = 1;
    backend.script(backend.now_ms() + 100, input::KeyDown(VK_ESCAPE));
    backend.script(backend.now_ms() + 200, input::KeyDown(VK_ESCAPE));
    EXPECT_EQ(run(), IDCANCEL);
    EXPECT_EQ(Seen().escapes, 2);
    EXPECT_EQ(Record().commands.size(), 1u) << "the Escape the hook took reached no one";
}

TEST_F(ModalTest, TheThreadsOtherWindowsKeepTheirTimersUnderTheDialog) {
    Seen().timerWindow = owner;
    SetTimer(owner, 1, 50, nullptr);
    Record().endOn = IDOK;
    backend.script(backend.now_ms() + 1000, input::KeyDown(VK_RETURN));
    EXPECT_EQ(run(), IDOK);
    // A 50 ms timer fires about 1000 / 50 = 20 times before Enter arrives; 18 leaves room for a
    // tick or two at the ends. That the owner is disabled must not hold its timers back.
    EXPECT_GE(Seen().timers, 18);
}

TEST_F(ModalTest, EndDialogEndsTheLoopAfterTheCurrentMessageWithItsResult) {
    // EndDialog during WM_INITDIALOG: the dialog never shows, and the loop never waits.
    struct Ends {
        static INT_PTR CALLBACK Procedure(HWND dialog, UINT message, WPARAM, LPARAM) {
            if (message == WM_INITDIALOG) EndDialog(dialog, 42);
            return message == WM_INITDIALOG;
        }
    };
    EXPECT_EQ(RunModalDialog(t, nullptr, owner, Ends::Procedure, 0, MSGF_DIALOGBOX), 42);
    EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(ModalTest, AQuitMessageEndsTheLoopAndIsPostedAgain) {
    struct Quits {
        static INT_PTR CALLBACK Procedure(HWND, UINT message, WPARAM, LPARAM) {
            if (message == WM_INITDIALOG) PostQuitMessage(7);
            return message == WM_INITDIALOG;
        }
    };
    // A loop ended by WM_QUIT has no EndDialog result and returns 0. The quit message must survive
    // for the program's own loop: GetMessage below returns false for it and finds the exit code 7
    // in wParam.
    EXPECT_EQ(RunModalDialog(t, nullptr, owner, Quits::Procedure, 0, MSGF_DIALOGBOX), 0);
    EXPECT_TRUE(IsWindowEnabled(owner));
    MSG msg;
    EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.wParam, 7u);
}

TEST_F(ModalTest, MessageBoxesGiveTheHookTheirOwnCode) {
    backend.script(backend.now_ms() + 100, input::KeyDown(VK_RETURN));
    // The message box does not go through run(), so the latch has to be cleared by hand.
    Seen().ownerEnabled = false;
    EXPECT_EQ(MessageBox(owner, "Text", "Caption", MB_OK), IDOK);
    ASSERT_FALSE(Seen().codes.empty());
    EXPECT_EQ(Seen().codes.front(), MSGF_MESSAGEBOX);
    EXPECT_FALSE(Seen().ownerEnabled);
}

// --- A dialog left waiting for input ---

// The machine of these tests gives up by itself long after its patience, so that a machine that
// never gives up fails them instead of hanging the suite.
class GuardedMachine : public HeadlessBackend {
public:
    using HeadlessBackend::HeadlessBackend;
    // The check comes before the base class may wait, and it reads virtual time, so a machine that
    // never gives up fails without real minutes passing. The exception leaves through the dialog's
    // loop and reaches the test.
    std::optional<InputEvent> wait_event(std::optional<uint64_t> deadline_ms) override {
        if (now_ms() > 10 * kInputPatienceMs) throw std::logic_error("the machine waited on for input and never gave up");
        return HeadlessBackend::wait_event(deadline_ms);
    }
};

// A modal dialog with an edit (its caret blinking) and its default OK, over an owner, on a guarded
// machine; the script's keys come 100 ms apart from `firstAt`.
struct DialogLeftOpen {
    explicit DialogLeftOpen(const std::string& keys, uint64_t firstAt = 100) {
        uint64_t at = firstAt;
        // The time is advanced before it is used, so with firstAt at 100 the first event comes at
        // 200 and the next at 300. lastInputAt ends as the time of the last event, or stays 0 for
        // an empty script.
        for (const InputEvent& event : input::ParseKeyScript(keys)) machine.script(lastInputAt = at += 100, event);
        t.items.clear();
        DialogTest::item(t, "EDIT", "", 11, WS_TABSTOP | WS_BORDER, RECT{4, 4, 80, 16});
        DialogTest::item(t, "BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, RECT{4, 24, 44, 38});
        owner = DialogTest::owner_window(RECT{10, 10, 410, 310});
        // This struct is used without the DialogTest fixture, so it clears the shared record
        // itself before setting the command that ends the dialog.
        Record() = DialogRecord{};
        Record().endOn = IDOK;
    }
    INT_PTR run() { return RunModalDialog(t, runtime.instance(), owner, RecordingDialog, 0, MSGF_DIALOGBOX); }

    // The order of these members matters: the runtime is built from the machine and the directory,
    // so both have to be constructed before it and destroyed after it.
    TempDir dir;
    GuardedMachine machine{640, 480};
    Runtime runtime{machine, dir.path()};
    resources::DialogTemplate t = DialogTest::dialog(10, 10, 120, 60);
    HWND owner = nullptr;
    uint64_t lastInputAt = 0;
};

// Whether woken only by the caret's blinks (its GetMessage never returns) or by a timer too, the
// loop of a dialog that the script leaves open ends, once no input is left to come and the
// machine's patience is spent, in an error that names the window still waiting.
TEST(DialogLeftOpen, TheMachineGivesUpOnceNoInputIsLeftAndItsPatienceIsSpent) {
    const struct {
        const char* what;
        const char* keys;
        bool timer;
    } cases[] = {
        {"nothing scripted, the caret blinking", "", false},
        {"the script typed and ran out", "a b Tab shift+Tab", false},
        {"a timer of the owner's ticking under it", "a", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DialogLeftOpen left(c.keys);
        // The timer keeps messages coming, so GetMessage does return now and then. Patience
        // therefore has to be measured from the last input and not from the last message.
        if (c.timer) SetTimer(left.owner, 1, 55, nullptr);
        try {
            left.run();
            // run() returning at all is a failure here, since no key in these scripts ends the
            // dialog.
            ADD_FAILURE() << "the dialog ended";
        } catch (const InputNeverCame& e) {
            EXPECT_EQ(std::string(e.what()),
                      "a window still waits for input (the active window is \"Test\"): no scripted input is left, "
                      "and 60 s of virtual time passed without any");
            const uint64_t patience = HeadlessBackend::kInputPatienceMs;
            // Giving up is accepted from 600 ms before the patience runs out up to the moment it
            // does, counted from the last scripted input, or from time 0 when there was none.
            EXPECT_GE(left.machine.now_ms(), left.lastInputAt + patience - 600) << "it gave up before its patience was spent";
            EXPECT_LE(left.machine.now_ms(), left.lastInputAt + patience);
        } catch (const std::logic_error& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

// Input still to come is waited for however far off it is, and each input that comes starts the
// machine's patience again.
TEST(DialogLeftOpen, InputStillToComeIsWaitedForHoweverFarOff) {
    DialogLeftOpen left("a", 5 * HeadlessBackend::kInputPatienceMs);
    // Enter comes one second before the patience counted from the last typed event would end. That
    // is about six patiences after the start, so it is reached only if the typed input starts the
    // count again, and it still lies below the guard's ten.
    const uint64_t late = left.lastInputAt + HeadlessBackend::kInputPatienceMs - 1000;
    left.machine.script(late, input::KeyDown(VK_RETURN));
    EXPECT_EQ(left.run(), IDOK);
    // The virtual clock stands exactly at Enter's time: the dialog neither ended early nor waited
    // on after it.
    EXPECT_EQ(left.machine.now_ms(), late);
}

// --- The keyboard ---

std::vector<int> TabOrder(DialogTest& test, HWND d, bool backwards, int steps) {
    std::vector<int> ids;
    for (int i = 0; i < steps; ++i) {
        test.press(VK_TAB, backwards);
        MSG msg;
        // Messages the dialog does not take are dispatched without TranslateMessage, unlike in
        // pump(), as Tab needs no characters. The queue is emptied before the focus is read, so
        // each id is the result of one key.
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            if (!IsDialogMessage(d, &msg)) DispatchMessage(&msg);
        ids.push_back(GetDlgCtrlID(GetFocus()));
    }
    return ids;
}

TEST_F(DialogTest, TabWalksTheSettingsDialogsTabStopsSkippingHiddenAndDisabledOnes) {
    HWND d = open(Configure(runtime));
    ASSERT_EQ(GetDlgCtrlID(GetFocus()), IDC_CONFIG_FOUNTAINS);
    // Eleven steps visit ten other stops and come back to the start, which shows the wrap from
    // Help to the first control. The order is that of the dialog's children, so Set Password comes
    // before its check box.
    const std::vector<int> forwards{IDC_CONFIG_ROCKETS,    IDC_CONFIG_SPARKLES, IDC_CONFIG_NUM_SPARKS,
                                    IDC_CONFIG_NUM_ROCKETS, IDC_CONFIG_SOUND,    IDC_CONFIG_SET_PASSWORD,
                                    IDC_CONFIG_PASSWORD_PROTECTED, IDOK, IDCANCEL, IDC_CONFIG_HELP,
                                    IDC_CONFIG_FOUNTAINS};
    EXPECT_EQ(TabOrder(*this, d, false, 11), forwards);

    // As the program has it while the saver is not protected: Set Password is disabled.
    EnableWindow(GetDlgItem(d, IDC_CONFIG_SET_PASSWORD), FALSE);
    // Walking back from Fountains wraps to Help at once. With Set Password disabled, the step from
    // its check box goes straight to the sound box.
    const std::vector<int> backwards{IDC_CONFIG_HELP, IDCANCEL, IDOK, IDC_CONFIG_PASSWORD_PROTECTED, IDC_CONFIG_SOUND};
    EXPECT_EQ(TabOrder(*this, d, true, 5), backwards);
    EXPECT_EQ(GetNextDlgTabItem(d, GetDlgItem(d, IDC_CONFIG_SOUND), FALSE), GetDlgItem(d, IDC_CONFIG_PASSWORD_PROTECTED));
    // With no control to start from, searching backwards gives the last tab stop.
    EXPECT_EQ(GetNextDlgTabItem(d, nullptr, TRUE), GetDlgItem(d, IDC_CONFIG_HELP));
}

TEST_F(DialogTest, TabbingIntoAnEditSelectsItsText) {
    HWND d = open(Configure(runtime));
    HWND sparks = GetDlgItem(d, IDC_CONFIG_NUM_SPARKS);
    SetWindowText(sparks, "120");
    // The caret is put after the first character with nothing selected, so the full selection
    // found later can come only from Tab. Focusing the control before it must not select the
    // edit's text either.
    SendMessage(sparks, EM_SETSEL, 1, 1);
    SetFocus(GetDlgItem(d, IDC_CONFIG_SPARKLES));
    EXPECT_FALSE(AllSelected(sparks));
    press_in(d, VK_TAB);
    EXPECT_EQ(GetFocus(), sparks);
    EXPECT_TRUE(AllSelected(sparks));
}

class GroupTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        resources::DialogTemplate t = dialog(0, 0, 120, 100);
        // The group runs from this button to the control before the next WS_GROUP, that is ids 1
        // to 5, the static included. The other radio buttons are no tab stops, so Tab leaves the
        // group for the check box.
        item(t, "TestButton", "One", 1, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP);
        item(t, "TestButton", "Two", 2, BS_AUTORADIOBUTTON);
        item(t, "TestButton", "Three", 3, BS_AUTORADIOBUTTON | WS_DISABLED);
        item(t, "TestButton", "Four", 4, BS_AUTORADIOBUTTON);
        item(t, "TestStatic", "Note", 5, 0);
        item(t, "TestButton", "Check", 6, BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP);
        d = open(t);
    }
    int checked(int id) { return static_cast<int>(IsDlgButtonChecked(d, id)); }
    HWND d = nullptr;
};

TEST_F(GroupTest, ArrowsMoveWithinTheGroupAndClickAnUncheckedAutoRadioButton) {
    ASSERT_EQ(GetDlgCtrlID(GetFocus()), 1);
    struct Step {
        UINT key;
        int focus;
        std::vector<int> clicked;  // BN_CLICKED from these, in order, since the start
    };
    const Step steps[] = {
        {VK_DOWN, 2, {2}},
        {VK_RIGHT, 4, {2, 4}},   // past the disabled radio button
        {VK_DOWN, 5, {2, 4}},     // the static is a stop too
        {VK_DOWN, 1, {2, 4, 1}},  // the group wraps
        {VK_UP, 5, {2, 4, 1}},
        {VK_UP, 4, {2, 4, 1}},    // already checked by then: not clicked again
        {VK_LEFT, 2, {2, 4, 1}},
    };
    for (const Step& s : steps) {
        press_in(d, s.key);
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), s.focus) << s.key;
        std::vector<int> clicked;
        // The record is not cleared between steps, so each row lists the whole history of clicks.
        for (const Command& c : Record().commands) clicked.push_back(c.id);
        EXPECT_EQ(clicked, s.clicked) << s.key;
    }
    // Out of the group only by Tab.
    press_in(d, VK_TAB);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), 6);
    // The check box is alone in its group, so an arrow has nowhere to go, and unlike an auto radio
    // button it must not be clicked by one.
    press_in(d, VK_DOWN);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), 6);
    EXPECT_EQ(checked(6), 0);
}

// The settings dialog's first group has no WS_GROUP of its own: it goes on from the last one
// (OK, Cancel, Help) round the end of the list, up to the text after the first black frame.
TEST_F(DialogTest, ArrowsInTheSettingsDialogVisitEveryShownMemberOfTheGroupRoundTheListsEnd) {
    HWND d = open(Configure(runtime));
    auto item = [&](int id) { return GetDlgItem(d, id); };
    auto after = [](HWND c) { return GetWindow(c, GW_HWNDNEXT); };
    // Texts and frames are found by their place in the child list and compared by handle, not by
    // id. `options` is the dialog's first child.
    HWND options = GetWindow(d, GW_CHILD), fountains = item(IDC_CONFIG_FOUNTAINS), rockets = item(IDC_CONFIG_ROCKETS);
    HWND sparkles = item(IDC_CONFIG_SPARKLES), frameAboveSparkles = GetWindow(sparkles, GW_HWNDPREV);
    struct Case {
        const char* what;
        HWND from;
        UINT key;
        std::vector<HWND> stops;
    };
    const Case cases[] = {
        {"down from Fountains", fountains, VK_DOWN,
         {rockets, after(rockets), item(IDOK), item(IDCANCEL), item(IDC_CONFIG_HELP), options, fountains}},
        {"up from Fountains", fountains, VK_UP,
         {options, item(IDC_CONFIG_HELP), item(IDCANCEL), item(IDOK), after(rockets), rockets, fountains}},
        {"right from Strobe sparkles, past the hidden smoke buttons", sparkles, VK_RIGHT, {frameAboveSparkles, sparkles}},
        {"left from Strobe sparkles", sparkles, VK_LEFT, {frameAboveSparkles, sparkles}},
    };
    for (const Case& c : cases) {
        SetFocus(c.from);
        std::vector<HWND> stops;
        // One key is pressed for each expected stop. Each list ends with the starting control, so
        // a match shows that the arrows close the round and miss nothing on the way.
        for (size_t i = 0; i < c.stops.size(); ++i) {
            press_in(d, c.key);
            stops.push_back(GetFocus());
        }
        EXPECT_EQ(stops, c.stops) << c.what;
    }
    EXPECT_TRUE(Record().commands.empty()) << "arrows click no check box";
}

class ButtonsTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        resources::DialogTemplate t = dialog(0, 0, 160, 100);
        item(t, "TestEdit", "text", 10, WS_TABSTOP);
        item(t, "TestButton", "&Go", 9, BS_PUSHBUTTON | WS_TABSTOP);
        item(t, "TestButton", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP);
        item(t, "TestButton", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP);
        item(t, "TestButton", "Off", 8, BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED);
        d = open(t);
        edit = GetDlgItem(d, 10);
    }
    DWORD type(int id) { return static_cast<DWORD>(GetWindowLong(GetDlgItem(d, id), GWL_STYLE)) & BS_TYPEMASK; }
    // The old commands are dropped first and the queue is emptied before the record is read, so
    // the result is what this one key caused.
    std::vector<Command> commands_after(UINT vk) {
        Record().commands.clear();
        press_in(d, vk);
        return Record().commands;
    }
    HWND d = nullptr, edit = nullptr;
};

TEST_F(ButtonsTest, EnterAndEscapeSendTheRightCommand) {
    ASSERT_EQ(GetFocus(), edit);
    HWND ok = GetDlgItem(d, IDOK), cancel = GetDlgItem(d, IDCANCEL), go = GetDlgItem(d, 9);
    // DM_GETDEFID packs the default id in the low word and DC_HASDEFID in the high one, so a
    // dialog without a default can answer plain 0.
    EXPECT_EQ(SendMessage(d, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
    struct Case {
        const char* what;
        std::function<void()> arrange;
        UINT key;
        std::vector<Command> sent;
    };
    // The rows build on one another, so their order matters: the focus and the default id carry
    // over. The fourth row puts the focus back in the edit, because a focused push button would
    // win over the default id in the rows after it.
    const Case cases[] = {
        {"Enter in the edit: the template's default", [] {}, VK_RETURN, {{IDOK, BN_CLICKED, ok}}},
        {"Escape", [] {}, VK_ESCAPE, {{IDCANCEL, BN_CLICKED, cancel}}},
        {"Enter on a focused push button: its own id", [&] { SendMessage(d, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(go), TRUE); },
         VK_RETURN, {{9, BN_CLICKED, go}}},
        {"DM_SETDEFID's id", [&] { SendMessage(d, DM_SETDEFID, IDCANCEL, 0); SetFocus(edit); }, VK_RETURN,
         {{IDCANCEL, BN_CLICKED, cancel}}},
        {"a disabled default: nothing", [&] { SendMessage(d, DM_SETDEFID, 8, 0); }, VK_RETURN, {}},
        {"a default that is no control: its id all the same", [&] { SendMessage(d, DM_SETDEFID, 77, 0); }, VK_RETURN,
         {{77, BN_CLICKED, nullptr}}},
    };
    for (const Case& c : cases) {
        c.arrange();
        EXPECT_EQ(commands_after(c.key), c.sent) << c.what;
    }
}

TEST_F(DialogTest, EnterWithoutAnyDefaultSendsOk) {
    resources::DialogTemplate t = dialog(0, 0, 100, 60);
    // The focus is in the edit, so the push button does not answer Enter itself. The command
    // carries IDOK although no control has that id, hence the null handle.
    item(t, "TestEdit", "", 10, WS_TABSTOP);
    item(t, "TestButton", "Yes", 5, BS_PUSHBUTTON | WS_TABSTOP);
    HWND d = open(t);
    EXPECT_EQ(SendMessage(d, DM_GETDEFID, 0, 0), 0);
    press_in(d, VK_RETURN);
    EXPECT_EQ(Record().commands, (std::vector<Command>{{IDOK, BN_CLICKED, nullptr}}));
}

TEST_F(ButtonsTest, TheDefaultBorderFollowsTheFocusAmongPushButtons) {
    EXPECT_EQ(type(IDOK), static_cast<DWORD>(BS_DEFPUSHBUTTON));
    press_in(d, VK_TAB);  // to Go
    EXPECT_EQ(type(9), static_cast<DWORD>(BS_DEFPUSHBUTTON));
    // The border moves rather than multiplies: the button that gains it and the one that loses it
    // change on the same Tab.
    EXPECT_EQ(type(IDOK), static_cast<DWORD>(BS_PUSHBUTTON));
    press_in(d, VK_TAB);  // to OK
    EXPECT_EQ(type(9), static_cast<DWORD>(BS_PUSHBUTTON));
    EXPECT_EQ(type(IDOK), static_cast<DWORD>(BS_DEFPUSHBUTTON));
    press_in(d, VK_TAB);  // to Cancel
    EXPECT_EQ(type(IDCANCEL), static_cast<DWORD>(BS_DEFPUSHBUTTON));
    EXPECT_EQ(type(IDOK), static_cast<DWORD>(BS_PUSHBUTTON));
    press_in(d, VK_TAB);  // past the disabled one, round to the edit: OK has it back
    EXPECT_EQ(GetFocus(), edit);
    // The edit is no push button, so the border goes back to the dialog's default id, which moving
    // the focus never changed.
    EXPECT_EQ(type(IDCANCEL), static_cast<DWORD>(BS_PUSHBUTTON));
    EXPECT_EQ(type(IDOK), static_cast<DWORD>(BS_DEFPUSHBUTTON));
    // A new default id takes the border while the focus is on no push button.
    SendMessage(d, DM_SETDEFID, IDCANCEL, 0);
    EXPECT_EQ(SendMessage(d, DM_GETDEFID, 0, 0), MAKELONG(IDCANCEL, DC_HASDEFID));
    EXPECT_EQ(type(IDCANCEL), static_cast<DWORD>(BS_DEFPUSHBUTTON));
    EXPECT_EQ(type(IDOK), static_cast<DWORD>(BS_PUSHBUTTON));
}

TEST_F(ButtonsTest, NextDialogControlMovesTheFocusToAControlOrTheNextOrPreviousTabStop) {
    // With TRUE in lParam, wParam is the control to focus. With FALSE, it is a direction: 0 for
    // the next tab stop and non-zero for the previous one. Between Cancel and the edit, both
    // directions pass over the disabled button.
    SendMessage(d, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(d, IDCANCEL)), TRUE);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDCANCEL);
    SendMessage(d, WM_NEXTDLGCTL, 0, FALSE);
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_TRUE(AllSelected(edit));
    SendMessage(d, WM_NEXTDLGCTL, 1, FALSE);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDCANCEL);
}

class MnemonicTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        resources::DialogTemplate t = dialog(0, 0, 160, 100);
        item(t, "TestStatic", "&Name:", 20, 0);
        item(t, "TestEdit", "", 10, WS_TABSTOP);
        item(t, "TestButton", "&Check", 11, BS_AUTOCHECKBOX | WS_TABSTOP);
        item(t, "TestButton", "&Go", 9, BS_PUSHBUTTON | WS_TABSTOP);
        item(t, "TestButton", "&Off", 8, BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED);
        item(t, "TestButton", "&Hidden", 7, BS_PUSHBUTTON | WS_TABSTOP);
        item(t, "TestStatic", "&Plain", 21, SS_NOPREFIX);
        item(t, "TestButton", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP);
        d = open(t);
        // The button is hidden after the dialog opens because item() gives every control
        // WS_VISIBLE.
        ShowWindow(GetDlgItem(d, 7), SW_HIDE);
        edit = GetDlgItem(d, 10);
        check = GetDlgItem(d, 11);
    }
    HWND d = nullptr, edit = nullptr, check = nullptr;
};

TEST_F(MnemonicTest, AltAndALetterFindsTheControlThatMarksIt) {
    struct Case {
        char letter;
        int focusAfter;
        std::vector<int> commands;
    };
    // The focus carries over from row to row. It is still on the check box when 'g' clicks Go,
    // then 'n' moves it to the edit behind the label, and the rows that find nothing leave it
    // there.
    const Case cases[] = {
        {'c', 11, {11}},  // a check box: focused and clicked
        {'g', 11, {9}},   // a push button: clicked where the focus is
        {'n', 10, {}},    // a static: the focus goes to what follows it
        {'o', 10, {}},    // disabled
        {'h', 10, {}},    // hidden
        {'p', 10, {}},    // a static without prefixes marks nothing
        {'C', 11, {11}},  // either case
    };
    for (const Case& c : cases) {
        Record().commands.clear();
        // Virtual key codes for letters are the capitals, so the case of the letter travels as the
        // shift state instead.
        const UINT vk = static_cast<UINT>(std::toupper(c.letter));
        press_in(d, vk, std::isupper(c.letter) != 0, true);
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), c.focusAfter) << c.letter;
        std::vector<int> ids;
        for (const Command& command : Record().commands) ids.push_back(command.id);
        EXPECT_EQ(ids, c.commands) << c.letter;
    }
    // The letters 'c' and 'C' each toggled the box once, so it is unchecked again.
    EXPECT_EQ(IsDlgButtonChecked(d, 11), 0u) << "clicked twice";
}

TEST_F(MnemonicTest, APlainLetterIsAMnemonicOnlyWhereTheFocusTakesNoCharacters) {
    ASSERT_EQ(GetFocus(), edit);
    press_in(d, 'G', false, false, "g");
    EXPECT_TRUE(Record().commands.empty()) << "the edit takes the letter";
    SetFocus(check);
    press_in(d, 'G', false, false, "g");
    EXPECT_EQ(Record().commands, (std::vector<Command>{{9, BN_CLICKED, GetDlgItem(d, 9)}}));
}

// A control that asks for keys keeps them: the dialog neither moves the focus nor sends a command.
template <UINT Code>
LRESULT CALLBACK Wanting(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The code is a template argument because a window procedure has no room for one: each
    // instance is a function of its own and can serve as a class.
    if (message == WM_GETDLGCODE) return Code;
    return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST_F(DialogTest, AControlThatWantsKeysGetsThem) {
    add_class("WantsAll", Wanting<DLGC_WANTALLKEYS>);
    add_class("WantsTab", Wanting<DLGC_WANTTAB>);
    add_class("WantsArrows", Wanting<DLGC_WANTARROWS>);
    struct Case {
        LPCSTR cls;
        UINT key;
        bool dialogActs;
    };
    // Asking for one kind of key leaves the others to the dialog: WantsTab still gives up the
    // arrows and Escape, and WantsArrows still gives up Tab and Enter.
    const Case cases[] = {
        {"WantsAll", VK_TAB, false},    {"WantsAll", VK_RETURN, false}, {"WantsAll", VK_ESCAPE, false},
        {"WantsAll", VK_DOWN, false},   {"WantsTab", VK_TAB, false},    {"WantsTab", VK_DOWN, true},
        {"WantsTab", VK_ESCAPE, true},  {"WantsArrows", VK_DOWN, false}, {"WantsArrows", VK_TAB, true},
        {"WantsArrows", VK_RETURN, true},
    };
    for (const Case& c : cases) {
        resources::DialogTemplate t = dialog(0, 0, 100, 60);
        // Both controls are in one group and both are tab stops, so an arrow or a Tab the dialog
        // handles must move the focus to 11.
        item(t, c.cls, "", 10, WS_TABSTOP | WS_GROUP);
        item(t, "TestButton", "Two", 11, BS_AUTOCHECKBOX | WS_TABSTOP);
        HWND d = open(t);
        ASSERT_EQ(GetDlgCtrlID(GetFocus()), 10);
        Record().commands.clear();
        press_in(d, c.key);
        // Tab and the arrows show themselves by the focus moving, Enter and Escape by a command,
        // so either one counts as the dialog having acted.
        const bool acted = GetDlgCtrlID(GetFocus()) != 10 || !Record().commands.empty();
        EXPECT_EQ(acted, c.dialogActs) << c.cls << " " << c.key;
        DestroyWindow(d);
    }
}

// --- DefDlgProc ---

TEST_F(ButtonsTest, CloseBecomesCancelAndADisabledCancelRefusesIt) {
    SendMessage(d, WM_SYSCOMMAND, SC_CLOSE, 0);
    // The command is read after the queue is emptied, so it counts whether it was sent at once or
    // posted. The dialog survives it because the record's endOn is 0.
    pump(d);
    EXPECT_EQ(Record().commands, (std::vector<Command>{{IDCANCEL, BN_CLICKED, GetDlgItem(d, IDCANCEL)}}));
    Record().commands.clear();
    EnableWindow(GetDlgItem(d, IDCANCEL), FALSE);
    SendMessage(d, WM_CLOSE, 0, 0);
    pump(d);
    EXPECT_TRUE(Record().commands.empty());
    EXPECT_TRUE(IsWindow(d));
}

TEST_F(ButtonsTest, TheFocusComesBackToItsControlWhenTheDialogIsActiveAgain) {
    SendMessage(d, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(d, IDCANCEL)), TRUE);
    WNDCLASS wc = {};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "Other";
    RegisterClass(&wc);
    HWND other = CreateWindowEx(0, "Other", "", WS_POPUP | WS_VISIBLE, 300, 300, 50, 50, nullptr, nullptr, nullptr, nullptr);
    // Showing the new window activates it and takes the focus away. Cancel was focused beforehand
    // because it is not the first tab stop, so getting it back cannot be mistaken for the initial
    // focus.
    EXPECT_EQ(GetFocus(), other);
    SetActiveWindow(d);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDCANCEL);
    SetFocus(d);  // the dialog itself hands the focus on
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDCANCEL);
}

TEST_F(DialogTest, TheProceduresAnswerIsTheMessageResultOrItsOwnForColours) {
    struct Answers {
        static INT_PTR CALLBACK Procedure(HWND dialog, UINT message, WPARAM, LPARAM) {
            if (message == WM_USER + 5) {
                // An ordinary message's result goes through DWLP_MSGRESULT, and TRUE only says
                // that it was handled. For a colour message the returned value is itself the
                // result, so the next branch stores nothing.
                SetWindowLongPtr(dialog, DWLP_MSGRESULT, 42);
                return TRUE;
            }
            if (message == WM_CTLCOLORSTATIC) return 0x5150;
            return message == WM_INITDIALOG;
        }
    };
    HWND d = CreateDialogFromTemplate(dialog(0, 0, 50, 50), nullptr, nullptr, Answers::Procedure, 0, DialogKind::Modeless);
    EXPECT_EQ(SendMessage(d, WM_USER + 5, 0, 0), 42);
    EXPECT_EQ(SendMessage(d, WM_CTLCOLORSTATIC, 0, 0), 0x5150);
    // The procedure answers FALSE to these two, so the dialog's defaults supply the brush: the
    // window colour for an edit and the button face for a button.
    EXPECT_EQ(SendMessage(d, WM_CTLCOLOREDIT, 0, 0), reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW)));
    EXPECT_EQ(SendMessage(d, WM_CTLCOLORBTN, 0, 0), reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE)));
    EXPECT_EQ(SendMessage(d, WM_GETDLGCODE, 0, 0), 0);
    EXPECT_EQ(GetWindowLongPtr(d, DWLP_DLGPROC), reinterpret_cast<LONG_PTR>(Answers::Procedure));
}

TEST_F(DialogTest, TheDialogIsPaintedInTheButtonFace) {
    HWND d = open(dialog(10, 10, 80, 50));
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    const RECT client = client_rect_on_screen(d);
    EXPECT_EQ(runtime.gdi().screen().pixel(client.left + 5, client.top + 5), GetSysColor(COLOR_BTNFACE));
    // The right and bottom edges are exclusive, so this is the last pixel inside the client area;
    // it shows that the background reaches the far corner.
    EXPECT_EQ(runtime.gdi().screen().pixel(client.right - 1, client.bottom - 1), GetSysColor(COLOR_BTNFACE));
}

TEST_F(ButtonsTest, IsDialogMessageLeavesOtherWindowsMessagesAlone) {
    WNDCLASS wc = {};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "Other";
    RegisterClass(&wc);
    HWND other = CreateWindowEx(0, "Other", "", WS_POPUP, 300, 300, 50, 50, nullptr, nullptr, nullptr, nullptr);
    // The message is built by hand and never queued, so its window is all that decides. The same
    // Escape is refused for a window outside the dialog and taken once it is addressed to the
    // dialog's edit.
    MSG msg{other, WM_KEYDOWN, VK_ESCAPE, 0, 0, {}};
    EXPECT_FALSE(IsDialogMessage(d, &msg));
    EXPECT_TRUE(Record().commands.empty());
    msg.hwnd = edit;
    EXPECT_TRUE(IsDialogMessage(d, &msg));
    EXPECT_EQ(Record().commands.size(), 1u);
}

}  // namespace
}  // namespace starlume::testing
