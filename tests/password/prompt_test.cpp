// The password prompt's and the invalid-password box's answers to the messages that could take
// the activation away from them, switch to another window or close them.
#include <gtest/gtest.h>

#include "password/password.h"
#include "support/saver_fixture.h"

namespace starlume::testing {
namespace {

// Calls the two dialog procedures directly, with no window, and looks only at whether each reports
// a message as handled, which keeps the dialog manager from acting on it. The answers depend on
// program-wide flags, InvalidBoxUp for the prompt and InvalidBoxClosing for the box, so each case
// sets its flag before the call and each test puts it back to 0 for whatever runs next.
struct Answer {
    UINT message;
    WPARAM wParam;
    WORD invalidBoxUp;
    BOOL handled;
};

using PasswordPrompt = HeadlessTest<640, 480>;

TEST_F(PasswordPrompt, KeepsItsActivationAndDropsTheSwitchingCommands) {
    const UINT help = RegisterWindowMessage("ScreenSaver.------");
    // With the invalid-password box up, the prompt has to let its activation go to that box, so
    // the same deactivation is handled with flag 0 and passed on with flag 1. Close, the task list
    // and the hot key are dropped even then. SC_CLOSE | 2 must count as SC_CLOSE: the low four
    // bits of the command are the system's and have to be masked off before comparing.
    const Answer answers[] = {
        {WM_NCACTIVATE, FALSE, 0, TRUE},         {WM_NCACTIVATE, TRUE, 0, FALSE},
        {WM_NCACTIVATE, FALSE, 1, FALSE},        {WM_ACTIVATE, WA_INACTIVE, 0, TRUE},
        {WM_ACTIVATE, WA_ACTIVE, 0, FALSE},      {WM_ACTIVATE, WA_INACTIVE, 1, FALSE},
        {WM_ACTIVATEAPP, FALSE, 0, TRUE},        {WM_ACTIVATEAPP, FALSE, 1, FALSE},
        {WM_SYSCOMMAND, SC_CLOSE, 0, TRUE},      {WM_SYSCOMMAND, SC_CLOSE, 1, TRUE},
        {WM_SYSCOMMAND, SC_NEXTWINDOW, 0, TRUE}, {WM_SYSCOMMAND, SC_NEXTWINDOW, 1, FALSE},
        {WM_SYSCOMMAND, SC_PREVWINDOW, 0, TRUE}, {WM_SYSCOMMAND, SC_PREVWINDOW, 1, FALSE},
        {WM_SYSCOMMAND, SC_TASKLIST, 1, TRUE},   {WM_SYSCOMMAND, SC_HOTKEY, 1, TRUE},
        {WM_SYSCOMMAND, SC_MINIMIZE, 0, FALSE},  {WM_SYSCOMMAND, SC_CLOSE | 2, 0, TRUE},  // the system's low bits
        {help, 0, 0, FALSE},
    };
    for (const Answer& a : answers) {
        SCOPED_TRACE(::testing::Message() << std::hex << a.message << " " << a.wParam << " box up " << a.invalidBoxUp);
        InvalidBoxUp = a.invalidBoxUp;
        // Both sides are reduced to zero or nonzero, as any nonzero answer means handled.
        EXPECT_EQ(DLGGETPASSWORD(nullptr, a.message, a.wParam, 0) != 0, a.handled != 0);
    }
    InvalidBoxUp = 0;
}

// Unlike the prompt, the box lets WM_ACTIVATE and SC_CLOSE through. Once the closing flag is set
// it also gives up its activation.
TEST(InvalidPasswordBox, KeepsItsActivationUntilClosingAndDropsAllButClose) {
    const struct {
        UINT message;
        WPARAM wParam;
        WORD closing;
        BOOL handled;
    } answers[] = {
        {WM_NCACTIVATE, FALSE, 0, TRUE},         {WM_NCACTIVATE, FALSE, 1, FALSE},
        {WM_NCACTIVATE, TRUE, 0, FALSE},         {WM_ACTIVATE, WA_INACTIVE, 0, FALSE},
        {WM_SYSCOMMAND, SC_NEXTWINDOW, 0, TRUE}, {WM_SYSCOMMAND, SC_PREVWINDOW, 0, TRUE},
        {WM_SYSCOMMAND, SC_TASKLIST, 0, TRUE},   {WM_SYSCOMMAND, SC_HOTKEY, 0, TRUE},
        {WM_SYSCOMMAND, SC_CLOSE, 0, FALSE},
    };
    for (const auto& a : answers) {
        SCOPED_TRACE(::testing::Message() << std::hex << a.message << " " << a.wParam << " closing " << a.closing);
        InvalidBoxClosing = a.closing;
        EXPECT_EQ(DLGINVALIDPASSWORD(nullptr, a.message, a.wParam, 0) != 0, a.handled != 0);
    }
    InvalidBoxClosing = 0;
}

}  // namespace
}  // namespace starlume::testing
