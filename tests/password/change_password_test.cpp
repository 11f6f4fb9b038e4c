// The Change Password dialog on our runtime, driven by keys: a first password, a change after a
// wrong old password, a removal, and Enter while no new password is typed.
#include <algorithm>

#include <gtest/gtest.h>

#include "support/program_dialogs.h"

namespace starlume::testing {
namespace {

class ChangePasswordTest : public ProgramDialogTest {
protected:
    void SetUp() override {
        ProgramDialogTest::SetUp();
        LoadShellStrings();
    }
    void store(const char* password) {
        dir.write("control.ini", "[ScreenSaver]\nPassword=" + encoded(password) + "\n");
    }
    INT_PTR run() { return DialogBox(AppInstance, MAKEINTRESOURCE(DLG_CHANGE_PASSWORD), nullptr, DLGCHANGEPASSWORD); }
};

TEST_F(ChangePasswordTest, AWrongOldPasswordIsRefusedAndTheRightOneChangesIt) {
    store("secret");
    type("wrong");
    keys({VK_TAB});
    type("new1");
    keys({VK_TAB});
    type("new1");
    keys({VK_RETURN});
    keys({VK_RETURN});  // the message box's OK
    type("secret");     // the fields were emptied and the focus is on the old one
    keys({VK_TAB});
    type("new1");
    keys({VK_TAB});
    type("new1");
    keys({VK_RETURN});
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(captions(), (std::vector<std::string>{"Change Password"}));  // the box has the dialog's caption
    const auto box = std::find_if(KeysSeen().begin(), KeysSeen().end(), [](const KeySeen& k) { return k.filterCode == MSGF_MESSAGEBOX; });
    ASSERT_NE(box, KeysSeen().end()) << "no message box";
    EXPECT_EQ(box - KeysSeen().begin(), 16) << "the box came with the first Enter";
    EXPECT_EQ(box[1].focusId, IDC_CHANGE_OLD);
    EXPECT_EQ(stored_password(), encoded("new1"));
}

TEST_F(ChangePasswordTest, TheOldPasswordWithEmptyNewFieldsRemovesIt) {
    store("secret");
    type("SECRET");
    keys({VK_RETURN});
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(stored_password(), "");
}

TEST_F(ChangePasswordTest, AFirstPasswordNeedsBothFieldsToMatch) {
    keys({VK_RETURN});  // nothing typed: Cancel is the default
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(KeysSeen().front().focusId, IDC_CHANGE_NEW);
    EXPECT_EQ(stored_password(), "");

    KeysSeen().clear();
    at_ = backend.now_ms();
    type("one");
    keys({VK_TAB});
    type("two");
    keys({VK_RETURN, VK_RETURN});  // OK, then the mismatch box's OK
    type("two");
    keys({VK_TAB});
    type("two");
    keys({VK_RETURN});
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(stored_password(), encoded("two"));
    const auto box = std::find_if(KeysSeen().begin(), KeysSeen().end(), [](const KeySeen& k) { return k.filterCode == MSGF_MESSAGEBOX; });
    ASSERT_NE(box, KeysSeen().end());
    EXPECT_EQ(box[1].focusId, IDC_CHANGE_NEW);
}

}  // namespace
}  // namespace starlume::testing
