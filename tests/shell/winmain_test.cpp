// The program's entry on the headless machine: run modes, exit codes and the F1 hook.
#include <gtest/gtest.h>

#include "display/display.h"
#include "headless/headless_backend.h"
#include "runtime/runtime.h"
#include "runtime/user/hook.h"
#include "shell/shell.h"
#include "support/saver_fixture.h"

namespace starlume::testing {
namespace {

// The match is on the whole string: one blank before "/s" or after "/c", or a number attached as
// in "/c:1234", already makes it an unknown word, and unknown words get the same mode as an empty
// line.
TEST(CommandLine, WholeWordsWithoutRegardToCase) {
    struct Case {
        const char* line;
        RunMode mode;
    } cases[] = {
        {"/s", MODE_SAVER},  {"-s", MODE_SAVER},  {"s", MODE_SAVER},  {"/S", MODE_SAVER},
        {"-S", MODE_SAVER},  {"S", MODE_SAVER},   {"/c", MODE_CONFIGURE_OWNED},
        {"-C", MODE_CONFIGURE_OWNED},             {"c", MODE_CONFIGURE_OWNED},
        {"", MODE_CONFIGURE_UNOWNED},             {"/c ", MODE_CONFIGURE_UNOWNED},
        {" /s", MODE_CONFIGURE_UNOWNED},          {"/c:1234", MODE_CONFIGURE_UNOWNED},
        {"/p 1234", MODE_CONFIGURE_UNOWNED},      {"/ss", MODE_CONFIGURE_UNOWNED},
    };
    for (const Case& c : cases) EXPECT_EQ(ModeFromCommandLine(c.line), c.mode) << '"' << c.line << '"';
}

// Base for tests that call WinMain in the test process; the machine's clock, script and windows
// belong to the fixture, so a test can examine them after WinMain has returned.
class WinMainTest : public HeadlessTest<640, 480> {
protected:
    // Globals such as SaverWindow outlive a run in the same process, so each test starts by
    // clearing them.
    void SetUp() override { ResetProgramState(); }
    int run(const char* commandLine, HINSTANCE previous = nullptr) {
        // WinMain takes a writable char*, so the literal is copied into a string that lives until
        // the call returns.
        std::string line = commandLine;
        return WinMain(runtime.instance(), previous, line.data(), SW_SHOWNORMAL);
    }
    // Call this before run(), which comes back only when the program has ended.
    void press_key_at(uint64_t ms) {
        backend.script(ms, input::KeyDown('Q'));
    }
};

TEST_F(WinMainTest, SaverRunsUntilAKeyAndEndsWithZero) {
    press_key_at(1000);
    EXPECT_EQ(run("/s"), 0);
    // Shows that the saver was still running when the key came, not that it ended early by itself.
    EXPECT_GE(backend.now_ms(), 1000u);
    EXPECT_TRUE(backend.shown_windows().empty());  // the window is gone
    EXPECT_FALSE(runtime.hooks().filter(nullptr, MSGF_DIALOGBOX));  // the hook was removed
}

TEST_F(WinMainTest, SaverWindowIsTopMostAndCoversTheScreen) {
    // The key arrives after the window is up; look at it from a frame.
    press_key_at(200);
    EXPECT_EQ(run("S"), 0);
    // The global keeps its old handle after the window is destroyed: non-null proves that a window
    // was made, and IsWindow below that it no longer exists.
    ASSERT_NE(SaverWindow, nullptr);
    EXPECT_EQ(ScreenWidth, 640);
    EXPECT_EQ(ScreenHeight, 480);
    EXPECT_FALSE(IsWindow(SaverWindow));
}

TEST_F(WinMainTest, AnotherCopyRunningShowsNothingAndEndsWithZero) {
    EXPECT_EQ(run("/s", runtime.instance()), 0);
    // The clock has not moved, so the run ended before any waiting or drawing took time.
    EXPECT_EQ(backend.now_ms(), 0u);
    EXPECT_EQ(SaverWindow, nullptr);
}

TEST_F(WinMainTest, ConfigurationModeEndsWithOneWhateverElseRuns) {
    for (auto [line, previous] : {std::pair{"/c", HINSTANCE{}}, std::pair{"", HINSTANCE{}}, std::pair{"/c", runtime.instance()}}) {
        // The three runs share one clock that keeps advancing, so each key is set relative to the
        // present time.
        backend.script(backend.now_ms() + 100, input::KeyDown(VK_ESCAPE));  // the settings dialog's Cancel
        EXPECT_EQ(run(line, previous), 1) << line;
        EXPECT_TRUE(backend.shown_windows().empty()) << line;
    }
}

// The hook on a dialog's control: F1 goes to the dialog as the help message.
class HelpHookTest : public WinMainTest {
protected:
    HWND dialog = nullptr, control = nullptr;
    void SetUp() override {
        WinMainTest::SetUp();
        AppInstance = runtime.instance();
        // WinMain does not run in these tests, so the globals it would leave for the hook are
        // filled in here.
        HelpMessage = RegisterWindowMessage("ScreenSaver.------");
        PrevFilterHook = SetWindowsHook(WH_MSGFILTER, HELPMESSAGEFILTERHOOKFUNCTION);
        WNDCLASS wc = {};
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "HookTestWindow";
        RegisterClass(&wc);
        dialog = CreateWindowEx(0, "HookTestWindow", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, AppInstance, nullptr);
        // The control is a grandchild of the dialog: a hook that stopped at the direct parent
        // would post to the group, and the count for the dialog would be 0.
        HWND group = CreateWindowEx(0, "HookTestWindow", "", WS_CHILD, 0, 0, 50, 50, dialog, nullptr, AppInstance, nullptr);
        control = CreateWindowEx(0, "HookTestWindow", "", WS_CHILD, 0, 0, 10, 10, group, nullptr, AppInstance, nullptr);
    }
    LRESULT filter(int code, UINT message, WPARAM key, HWND window) {
        MSG msg{window, message, key, 0, 0, {}};
        return HELPMESSAGEFILTERHOOKFUNCTION(code, 0, reinterpret_cast<LPARAM>(&msg));
    }
    // Empties the whole queue, dropping messages for other windows too, so each count covers only
    // what was posted since the last one.
    int help_messages_to(HWND window) {
        int count = 0;
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) count += msg.hwnd == window && msg.message == HelpMessage;
        return count;
    }
};

TEST_F(HelpHookTest, F1OnAControlReachesItsDialog) {
    EXPECT_EQ(filter(MSGF_DIALOGBOX, WM_KEYDOWN, VK_F1, control), 1);
    EXPECT_EQ(help_messages_to(dialog), 1);
    EXPECT_EQ(filter(MSGF_DIALOGBOX, WM_KEYDOWN, VK_F1, dialog), 1);
    EXPECT_EQ(help_messages_to(dialog), 1);
    EXPECT_EQ(filter(MSGF_DIALOGBOX, WM_KEYDOWN, VK_F1, nullptr), 1);  // taken, nothing to tell
    // A message posted to a null window lands in the thread's queue with a null hwnd, so this
    // count would catch one.
    EXPECT_EQ(help_messages_to(nullptr), 0);
}

TEST_F(HelpHookTest, OtherMessagesPassThrough) {
    // Each case departs from the accepted F1 press in a single point: the key, the message or the
    // code.
    struct Case {
        int code;
        UINT message;
        WPARAM key;
    } cases[] = {{MSGF_DIALOGBOX, WM_KEYDOWN, 'A'}, {MSGF_DIALOGBOX, WM_KEYUP, VK_F1}, {-1, WM_KEYDOWN, VK_F1}, {2, WM_KEYDOWN, VK_F1}};
    for (const Case& c : cases) {
        EXPECT_EQ(filter(c.code, c.message, c.key, control), 0) << c.code << " " << c.message;
        EXPECT_EQ(help_messages_to(dialog), 0);
    }
}

TEST_F(HelpHookTest, HandsOnToTheHookBefore) {
    // A lambda converts to a HOOKPROC only without captures, so the counter has to be static and
    // is set back to 0 for repeated runs.
    static int calls;
    calls = 0;
    HOOKPROC earlier = [](int, WPARAM, LPARAM) -> LRESULT { return ++calls, 7; };
    // SetUp has already installed the hook; it is taken out and put back after the earlier one, so
    // that SetWindowsHook returns the earlier one as its predecessor.
    UnhookWindowsHook(WH_MSGFILTER, HELPMESSAGEFILTERHOOKFUNCTION);
    SetWindowsHook(WH_MSGFILTER, earlier);
    PrevFilterHook = SetWindowsHook(WH_MSGFILTER, HELPMESSAGEFILTERHOOKFUNCTION);
    // 7 is neither of the hook's own answers, 0 and 1, so it can only have come from the earlier
    // hook.
    EXPECT_EQ(filter(MSGF_DIALOGBOX, WM_KEYDOWN, 'A', control), 7);
    EXPECT_EQ(filter(3, WM_KEYDOWN, 'A', control), 0);  // other loops are not handed on
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace starlume::testing
