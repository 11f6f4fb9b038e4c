// The stored password through control.ini: encoded as the system encodes it, written and read
// with the profile functions as the Change Password dialog and the prompt call them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "password/encoding_cases.h"
#include "password/password.h"
#include "support/saver_fixture.h"

namespace starlume::testing {
namespace {

using StoredPasswordTest = HeadlessTest<64, 64>;

TEST_F(StoredPasswordTest, EveryStoredFormReadsBackAsWritten) {
    for (const char* typed : STORED_PASSWORD_CASES) {
        SCOPED_TRACE(::testing::PrintToString(std::string(typed)));
        char encoded[PASSWORD_BUFFER_SIZE] = {};
        std::strcpy(encoded, typed);
        EncodePassword(encoded);
        ASSERT_TRUE(WritePrivateProfileString("ScreenSaver", "Password", encoded, "control.ini"));
        char stored[PASSWORD_BUFFER_SIZE];
        GetPrivateProfileString("ScreenSaver", "Password", "", stored, sizeof stored, "control.ini");
        EXPECT_EQ(std::string(stored), std::string(encoded));
    }
}

}  // namespace
}  // namespace starlume::testing
