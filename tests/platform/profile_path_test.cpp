// GetPrivateProfilePath: where the profile calls keep a file, as a message can name it.
#include <string>

#include <gtest/gtest.h>

#include "runtime/kernel/profile.h"
#include "runtime/winapi.h"
#include "support/saver_fixture.h"

namespace starlume::testing {
namespace {

using ProfilePathTest = HeadlessTest<64, 48>;

TEST_F(ProfilePathTest, TheFileAsTheCallsFindItOrItsNameWhenThePathDoesNotFit) {
    // Mapped in lower case and asked for below in upper case, so the lookup has to ignore case.
    runtime.profiles().map_file("mapped.ini", "/elsewhere/real.ini");
    const std::string bare = (dir.path() / "STLM-SCR.INI").string();
    const struct {
        const char* file;
        // Counts the terminating NUL: bare.size() + 1 just holds the path, one less falls back to
        // the bare name, and 5 cuts that name to "STLM" plus its NUL.
        DWORD size;
        std::string expected;
    } cases[] = {
        {"STLM-SCR.INI", 260, bare},
        {"MAPPED.INI", 260, "/elsewhere/real.ini"},
        {"/abs/control.ini", 260, "/abs/control.ini"},
        {"STLM-SCR.INI", static_cast<DWORD>(bare.size() + 1), bare},
        {"STLM-SCR.INI", static_cast<DWORD>(bare.size()), "STLM-SCR.INI"},
        {"STLM-SCR.INI", 5, "STLM"},
    };
    for (const auto& c : cases) {
        // Refilled for each case, so a call that writes nothing can't pass on the previous result.
        char buffer[260] = "untouched";
        EXPECT_EQ(GetPrivateProfilePath(c.file, buffer, c.size), c.expected.size()) << c.file << " in " << c.size;
        EXPECT_EQ(std::string(buffer), c.expected) << c.file << " in " << c.size;
    }
    // With size 0 not even a terminator may be written, so the old text must survive.
    char buffer[4] = "abc";
    EXPECT_EQ(GetPrivateProfilePath("STLM-SCR.INI", buffer, 0), 0u);
    EXPECT_STREQ(buffer, "abc");
}

}  // namespace
}  // namespace starlume::testing
