// The protection flag: the gate and the settings read it the same way.
#include <gtest/gtest.h>

#include "password/password.h"
#include "settings/settings.h"
#include "shell/shell.h"
#include "shell/shell_strings.h"
#include "support/saver_fixture.h"

namespace starlume::testing {
namespace {

class GateTest : public HeadlessTest<640, 480> {
protected:
    void SetUp() override {
        ResetProgramState();
        AppInstance = runtime.instance();
        LoadShellStrings();
    }
};

// Whatever the file holds, the gate protects exactly when the loaded settings (and so the
// configuration dialog's check box) say so. A protected saver stays until its prompt exists.
TEST_F(GateTest, ProtectsExactlyWhenTheSettingsSayProtected) {
    const struct {
        const char* value;
        WORD loaded;
    } cases[] = {{"0", 0}, {"1", 1}, {"65536", 0}, {"65537", 1}, {"-1", 0xFFFF}, {"x", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        dir.write(SETTINGS_FILE, std::string("[Screen saver.Fireworks]\nPWProtected=") + c.value + "\n");
        LoadSettings();
        EXPECT_EQ(SaverSettings.PWProtected, c.loaded);
        EXPECT_EQ(CheckPasswordGate(nullptr), c.loaded ? 0 : 1);
    }
}

}  // namespace
}  // namespace starlume::testing
