// The protection flag: the gate and the settings read it the same way.
#include <cctype>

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
    // Letters typed into whatever has the focus then.
    void type(const char* letters) {
        for (const char* p = letters; *p; ++p) {
            const char one[2] = {*p, 0};
            backend.script(backend.now_ms(), input::KeyDown(static_cast<UINT>(std::toupper(*p))));
            backend.script(backend.now_ms(), input::Typed(one));
        }
    }
    // What the prompt left queued.
    void drain() {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    }
};

// Whatever the file holds, the gate protects exactly when the loaded settings (and so the
// configuration dialog's check box) say so: a protected saver asks with its prompt, which
// Escape cancels.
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
        const uint64_t escapeAt = backend.now_ms() + 100;
        backend.script(escapeAt, input::KeyDown(VK_ESCAPE));
        EXPECT_EQ(CheckPasswordGate(nullptr), c.loaded ? 0 : 1);
        EXPECT_EQ(backend.now_ms() >= escapeAt, c.loaded != 0) << "only a protected saver shows the prompt";
        drain();
    }
}

// The prompt takes the stored password in any letter case; a wrong one shows the invalid-password
// box, whose OK leaves the prompt to try again.
TEST_F(GateTest, TheRightPasswordOpensTheGate) {
    dir.write(SETTINGS_FILE, "[Screen saver.Fireworks]\nPWProtected=1\n");
    char stored[PASSWORD_BUFFER_SIZE] = "secret";
    EncodePassword(stored);
    dir.write(ControlIniFile, std::string("[ScreenSaver]\nPassword=") + stored + "\n");
    type("wrong");
    backend.script(backend.now_ms(), input::KeyDown(VK_RETURN));
    backend.script(backend.now_ms() + 200, input::KeyDown(VK_RETURN));  // the invalid-password box's OK
    backend.script(backend.now_ms() + 300, input::KeyDown(VK_ESCAPE));
    EXPECT_EQ(CheckPasswordGate(nullptr), 0);
    drain();
    type("SeCrEt");
    backend.script(backend.now_ms(), input::KeyDown(VK_RETURN));
    EXPECT_EQ(CheckPasswordGate(nullptr), 1);
}

}  // namespace
}  // namespace starlume::testing
