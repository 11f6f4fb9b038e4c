// The settings dialog on our runtime, driven by keys: what it stores, what it refuses, its
// password button and its help.
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>

#include "support/program_dialogs.h"

namespace starlume::testing {
namespace {

using ConfigDialogTest = ProgramDialogTest;

TEST_F(ConfigDialogTest, TooFewSparksBringTheErrorBoxAfterSevenKeysAreWritten) {
    keys({VK_TAB, VK_TAB, VK_TAB});  // Fountains -> Rockets -> Strobe sparkles -> the sparks field
    type("49");
    keys({VK_RETURN});
    keys({VK_RETURN});  // the box's OK
    keys({VK_ESCAPE});
    EXPECT_EQ(run_settings(), 1);
    EXPECT_EQ(captions(), (std::vector<std::string>{"Starlume: Fireworks", "Error", "Starlume: Fireworks"}));
    EXPECT_EQ(KeysSeen()[3].focusId, IDC_CONFIG_NUM_SPARKS);
    EXPECT_EQ(backend.sound().alerts(), 1) << "the refusal beeps";
    EXPECT_EQ(settings_keys(), (std::vector<std::string>{"Rockets", "Candles", "SmokeNone", "SmokeGrey", "SmokeOutIn",
                                                         "SmokeInOut", "Sparkles"}));
    EXPECT_EQ(KeysSeen().back().focusId, IDC_CONFIG_NUM_SPARKS) << "the focus comes back to the field";
}

TEST_F(ConfigDialogTest, OkStoresTheChangesAndCancelStoresNothing) {
    keys({VK_TAB, VK_TAB, VK_TAB});
    type("120");
    keys({VK_TAB});
    type("3");
    keys({VK_TAB, VK_SPACE, VK_RETURN});  // Sound effects on, then OK
    EXPECT_EQ(run_settings(), 1);
    EXPECT_EQ(settings_value("NumSparks"), "120");
    EXPECT_EQ(settings_value("NumRockets"), "3");
    EXPECT_EQ(settings_value("Sound"), "1");
    EXPECT_EQ(settings_value("PWProtected"), "0");
    EXPECT_EQ(settings_keys().size(), 11u);

    std::filesystem::remove(dir.path() / SETTINGS_FILE);
    at_ = backend.now_ms();
    keys({VK_TAB, VK_TAB, VK_TAB});
    type("200");
    keys({VK_ESCAPE});
    EXPECT_EQ(run_settings(), 1);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / SETTINGS_FILE));
}

TEST_F(ConfigDialogTest, PasswordProtectedTwiceLeavesItOffAndSetPasswordDisabled) {
    alt('p');
    alt('p');
    keys({kLook, VK_RETURN});
    EXPECT_EQ(run_settings(), 1);
    ASSERT_EQ(KeysSeen().size(), 4u);
    EXPECT_FALSE(KeysSeen()[0].setPasswordEnabled);
    EXPECT_TRUE(KeysSeen()[1].setPasswordEnabled);
    EXPECT_FALSE(KeysSeen()[2].setPasswordEnabled);
    EXPECT_EQ(KeysSeen()[2].focusId, IDC_CONFIG_PASSWORD_PROTECTED);
    EXPECT_EQ(settings_value("PWProtected"), "0");
}

TEST_F(ConfigDialogTest, SetPasswordStoresAFirstPasswordAndTheFocusComesBackToOk) {
    alt('p');
    alt('s');
    type("secret");
    keys({VK_TAB});
    type("secret");
    keys({VK_RETURN});  // the Change Password dialog's OK
    keys({VK_RETURN});  // the settings dialog's OK, which has the focus
    EXPECT_EQ(run_settings(), 1);
    EXPECT_EQ(captions(), (std::vector<std::string>{"Starlume: Fireworks", "Change Password", "Starlume: Fireworks"}));
    EXPECT_EQ(KeysSeen().back().focusId, IDOK);
    EXPECT_EQ(stored_password(), encoded("secret"));
    EXPECT_EQ(settings_value("PWProtected"), "1");
}

// A settings file that does not take a key: OK beeps and says where the file is, the keys after
// the refused one are not written and the dialog stays open, to try again or cancel.
TEST_F(ConfigDialogTest, ASaveThatFailsIsToldAndTheDialogStays) {
    const std::filesystem::path file = dir.path() / SETTINGS_FILE;
    const std::string before = SettingsText("NumSparks=120\n");
    const struct {
        SaveFault fault;
        const char* name;
        std::vector<std::string> keysAfter;
    } cases[] = {
        {SaveFault::ReadOnlyFile, "read-only file", {"NumSparks"}},
        {SaveFault::ReadOnlyFolder, "read-only folder", {"NumSparks"}},
        // Room for the section and two keys: the third write is the first that fails.
        {SaveFault::FullDisk, "full disk", {"Rockets", "Candles"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(file);
        if (c.fault != SaveFault::FullDisk) dir.write(SETTINGS_FILE, before);
        KeysSeen().clear();
        const int alerts = backend.sound().alerts();
        at_ = backend.now_ms();
        keys({VK_RETURN, VK_RETURN, kLook, VK_ESCAPE});  // OK, the box's OK, a look, Cancel
        {
            const FailingSaves failing(c.fault, dir.path(), SETTINGS_FILE, 50);
            EXPECT_EQ(run_settings(), 1);
        }
        EXPECT_EQ(captions(), (std::vector<std::string>{"Starlume: Fireworks", "Error", "Starlume: Fireworks"}));
        EXPECT_EQ(backend.sound().alerts(), alerts + 1) << "the failed save beeps";
        ASSERT_EQ(KeysSeen().size(), 4u);
        EXPECT_EQ(KeysSeen()[1].boxText.rfind("The settings could not be saved in\n" + file.string() + "\n\n", 0), 0u)
            << KeysSeen()[1].boxText;
        EXPECT_EQ(KeysSeen()[2].filterCode, MSGF_DIALOGBOX) << "the dialog is still open";
        EXPECT_EQ(settings_keys(), c.keysAfter);
    }
}

// F1, through the program's hook, opens the settings' help page with the desktop's opener.
TEST_F(ConfigDialogTest, F1OpensTheHelpPageAndTheDialogStays) {
    TempDir bin, cache;
    const std::filesystem::path calls = bin.path() / "calls.txt";
    const auto opener = bin.write("xdg-open", "#!/bin/sh\necho \"$@\" >> '" + calls.string() + "'\n");
    chmod(opener.c_str(), 0755);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    const std::string oldCache = std::getenv("XDG_CACHE_HOME") ? std::getenv("XDG_CACHE_HOME") : "";
    setenv("PATH", bin.path().c_str(), 1);
    setenv("XDG_CACHE_HOME", cache.path().c_str(), 1);
    LoadString(AppInstance, IDS_HELP_MESSAGE_NAME, HelpMessageName, sizeof HelpMessageName);
    HelpMessage = RegisterWindowMessage(HelpMessageName);
    PrevFilterHook = SetWindowsHook(WH_MSGFILTER, HELPMESSAGEFILTERHOOKFUNCTION);

    keys({VK_F1, kLook, VK_ESCAPE});
    EXPECT_EQ(run_settings(), 1);
    UnhookWindowsHook(WH_MSGFILTER, HELPMESSAGEFILTERHOOKFUNCTION);
    setenv("PATH", oldPath.c_str(), 1);
    oldCache.empty() ? unsetenv("XDG_CACHE_HOME") : setenv("XDG_CACHE_HOME", oldCache.c_str(), 1);

    std::string recorded;
    for (int i = 0; i < 500 && recorded.find('\n') == std::string::npos; ++i) {
        std::ifstream in(calls);
        recorded.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (recorded.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_NE(recorded.find("starlume/help/starlume.html#context-"), std::string::npos) << recorded;
    // The program's hook took F1: the hooks after it never saw it, only what came after it.
    ASSERT_GE(KeysSeen().size(), 2u);
    EXPECT_EQ(KeysSeen()[0].key, kLook);
    EXPECT_EQ(KeysSeen()[0].activeCaption, "Starlume: Fireworks");
}

}  // namespace
}  // namespace starlume::testing
