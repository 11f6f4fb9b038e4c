// The Change Password dialog on our runtime, driven by keys: a first password, a change after a
// wrong old password, a removal, Enter while no new password is typed, and a control.ini that does
// not take the password.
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

// A control.ini that does not take the password: OK beeps and says where the file is, and the
// dialog stays open with what was typed, so that OK tries again; nothing is stored.
TEST_F(ChangePasswordTest, APasswordThatCannotBeSavedIsToldAndTheDialogStays) {
    const std::filesystem::path file = dir.path() / "control.ini";
    const SaveFault faults[] = {SaveFault::ReadOnlyFile, SaveFault::ReadOnlyFolder, SaveFault::FullDisk};
    for (const SaveFault fault : faults) {
        SCOPED_TRACE(static_cast<int>(fault));
        dir.write("control.ini", "[ScreenSaver]\nPassword=\n");
        KeysSeen().clear();
        const int alerts = backend.sound().alerts();
        at_ = backend.now_ms();
        type("secret");
        keys({VK_TAB});
        type("secret");
        keys({VK_RETURN, VK_RETURN});  // OK, then the box's OK
        keys({VK_RETURN, VK_RETURN});  // OK again: the fields still hold the password, and it fails again
        keys({kLook, VK_ESCAPE});
        INT_PTR result = -1;
        {
            const FailingSaves failing(fault, dir.path(), "control.ini", 0);
            result = run();
        }
        EXPECT_EQ(result, 0) << "only Cancel ended the dialog";
        std::vector<std::string> boxes;
        for (const KeySeen& k : KeysSeen()) {
            if (k.filterCode != MSGF_MESSAGEBOX) continue;
            EXPECT_EQ(k.activeCaption, "Change Password");
            boxes.push_back(k.boxText);
        }
        ASSERT_EQ(boxes.size(), 2u) << "a box at each OK";
        EXPECT_EQ(boxes[0].rfind("The password could not be saved in\n" + file.string() + "\n\n", 0), 0u) << boxes[0];
        EXPECT_EQ(boxes[1], boxes[0]);
        EXPECT_EQ(backend.sound().alerts(), alerts + 2) << "each failed save beeps";
        EXPECT_EQ(KeysSeen()[KeysSeen().size() - 2].filterCode, MSGF_DIALOGBOX) << "the dialog is still open";
        EXPECT_EQ(stored_password(), "");
    }
}

}  // namespace
}  // namespace starlume::testing
