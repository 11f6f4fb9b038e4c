// The lock that tells a second copy of the program that one runs.
#include "linux/instance_lock.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/file_mode.h"
#include "support/saver_fixture.h"
#include "support/scoped_env.h"
#include "support/scoped_umask.h"

namespace starlume {
namespace {

namespace fs = std::filesystem;
using starlume::testing::EntryModeOf;
using starlume::testing::ScopedEnv;
using starlume::testing::ScopedUmask;
using starlume::testing::TempDir;

// Without a runtime folder (or with a relative one, which is ignored) the lock goes into the
// settings folder, made for the user alone whatever the umask.
TEST(InstanceLockTest, WithoutARuntimeFolderTheLockIsInThePrivateSettingsFolder) {
    for (const char* runtimeFolder : {static_cast<const char*>(nullptr), "", "run/user"}) {
        SCOPED_TRACE(runtimeFolder ? runtimeFolder : "unset");
        TempDir dir;
        const fs::path settings = dir.path() / "config" / "starlume";
        const ScopedEnv runtime("XDG_RUNTIME_DIR", runtimeFolder);
        const ScopedUmask umask(0);
        ASSERT_EQ(InstanceLockFile(settings), settings / "starlume.lock");

        const InstanceLock first(InstanceLockFile(settings));
        EXPECT_FALSE(first.another_copy_runs());
        EXPECT_EQ(EntryModeOf(dir.path() / "config"), 0700u);
        EXPECT_EQ(EntryModeOf(settings), 0700u);
        EXPECT_EQ(EntryModeOf(settings / "starlume.lock"), 0600u);
        EXPECT_TRUE(InstanceLock(InstanceLockFile(settings)).another_copy_runs());
        EXPECT_FALSE(fs::exists(dir.path() / "run"));
    }
}

// Where someone else could take the lock first or plant a link at its name, none is kept.
TEST(InstanceLockTest, NoLockInAFolderOthersMayWriteTo) {
    TempDir dir;
    const fs::path settings = dir.path() / "starlume";
    fs::create_directory(settings);
    fs::permissions(settings, fs::perms(0777));
    const ScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
    const InstanceLock first(InstanceLockFile(settings));
    EXPECT_FALSE(fs::exists(settings / "starlume.lock"));
    EXPECT_EQ(EntryModeOf(settings), 0777u);
}

TEST(InstanceLockTest, AnAbsoluteRuntimeFolderHoldsTheLock) {
    TempDir dir;
    const ScopedEnv runtime("XDG_RUNTIME_DIR", dir.path().string());
    EXPECT_EQ(InstanceLockFile("/settings"), dir.path() / "starlume.lock");
    const InstanceLock first(InstanceLockFile("/settings"));
    EXPECT_TRUE(InstanceLock(InstanceLockFile("/settings")).another_copy_runs());
}

}  // namespace
}  // namespace starlume
