// The protection flag: the gate and the settings read it the same way; the prompt it runs, and
// what a typed entry leaves behind once the prompt is gone.
#include <cctype>
#include <cstdio>
#include <iterator>

#include <gtest/gtest.h>

#include "password/password.h"
#include "settings/settings.h"
#include "shell/shell.h"
#include "shell/shell_strings.h"
#include "support/process_memory.h"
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
    // Protection on, with `password` stored.
    void protect_with(const char* password) {
        dir.write(SETTINGS_FILE, "[Screen saver.Fireworks]\nPWProtected=1\n");
        char stored[PASSWORD_BUFFER_SIZE] = {};
        std::snprintf(stored, sizeof stored, "%s", password);
        EncodePassword(stored);
        dir.write(ControlIniFile, std::string("[ScreenSaver]\nPassword=") + stored + "\n");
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
    protect_with("secret");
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

// The entry looked for while the prompt is up, and whether it was found then.
const char* ProbedEntry;
bool FoundWhilePromptUp;

void CALLBACK ProbeWhilePromptUp(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    FoundWhilePromptUp = FindRunInMemory(ProbedEntry, 7) != nullptr;
}

// A wrong entry of 20 characters, however it was typed or edited, leaves no 7 characters of it
// in a row anywhere in the heap once the invalid-password box and the prompt are gone: not in the
// field's storage as it grew and shrank, nor in the input on its way to the field. The entry
// lives on this test's stack only, and while the prompt is up the same search finds it.
TEST_F(GateTest, AWrongEntryLeavesNoCopyInMemoryOnceThePromptIsGone) {
    protect_with("secret");
    enum class Typing { KeyByKey, AllAtOnce, KeyByKeyThenBackToSeven };
    const struct {
        Typing typing;
        const char* name;
    } cases[] = {
        {Typing::KeyByKey, "key by key"},
        {Typing::AllAtOnce, "all at once, as an input method gives it"},
        {Typing::KeyByKeyThenBackToSeven, "key by key, then all but 7 taken back with Backspace"},
    };
    for (size_t c = 0; c < std::size(cases); ++c) {
        SCOPED_TRACE(cases[c].name);
        // 20 different letters, a step of 3, 7 or 11 apart in the alphabet: no two cases' entries
        // have 7 letters in a row in common.
        char entry[PASSWORD_BUFFER_SIZE] = {};
        const size_t step = 3 + 4 * c;
        for (size_t i = 0; i < PASSWORD_BUFFER_SIZE - 1; ++i) entry[i] = static_cast<char>('A' + step * i % 26);
        if (cases[c].typing == Typing::AllAtOnce) {
            backend.script(backend.now_ms(), input::Typed(entry));
        } else {
            type(entry);
        }
        if (cases[c].typing == Typing::KeyByKeyThenBackToSeven)
            for (int i = 0; i < 13; ++i) backend.script(backend.now_ms(), input::KeyDown(VK_BACK));
        ProbedEntry = entry;
        FoundWhilePromptUp = false;
        SetTimer(nullptr, 0, 100, ProbeWhilePromptUp);
        backend.script(backend.now_ms() + 200, input::KeyDown(VK_RETURN));
        backend.script(backend.now_ms() + 400, input::KeyDown(VK_RETURN));  // the invalid-password box's OK
        EXPECT_EQ(CheckPasswordGate(nullptr), 0);
        drain();
        EXPECT_TRUE(FoundWhilePromptUp) << "the search cannot see the field's text";
        EXPECT_EQ(FindRunInMemory(entry, 7), nullptr) << "7 characters of the entry in a row are still in memory";
        SecureZeroMemory(entry, sizeof entry);
    }
}

}  // namespace
}  // namespace starlume::testing
