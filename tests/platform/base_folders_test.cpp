// Where the Linux programs keep their files: the base-directory rules, shared by the settings
// folder and the help pages' cache folder.
#include "runtime/kernel/base_folders.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "linux/settings_folder.h"
#include "support/scoped_env.h"

namespace starlume {
namespace {

using starlume::testing::ScopedEnv;

// A relative folder in a variable is ignored, never taken under the current folder; without HOME
// the user database names the home folder ("~" below).
TEST(BaseFoldersTest, AbsoluteVariablesElseTheHomeFolder) {
    const passwd* user = ::getpwuid(::getuid());
    ASSERT_NE(user, nullptr);
    const std::string databaseHome = user->pw_dir;
    const struct {
        const char* home;  // nullptr: unset
        const char* config;
        const char* cache;
        const char* settingsFolder;
        const char* cacheFolder;
    } cases[] = {
        {"/h", nullptr, nullptr, "/h/.config/starlume", "/h/.cache"},
        {"/h", "/c", "/k", "/c/starlume", "/k"},
        {"/h", "rel/c", "rel/k", "/h/.config/starlume", "/h/.cache"},
        {"/h", "./c", ".", "/h/.config/starlume", "/h/.cache"},
        {"/h", "", "", "/h/.config/starlume", "/h/.cache"},
        {nullptr, nullptr, nullptr, "~/.config/starlume", "~/.cache"},
        {"", nullptr, nullptr, "~/.config/starlume", "~/.cache"},
        {"h", nullptr, nullptr, "~/.config/starlume", "~/.cache"},
        {nullptr, "/c", "/k", "/c/starlume", "/k"},
    };
    const auto expanded = [&](const std::string& folder) {
        return folder.starts_with("~") ? databaseHome + folder.substr(1) : folder;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "HOME " << (c.home ? c.home : "unset") << ", XDG_CONFIG_HOME "
                                          << (c.config ? c.config : "unset") << ", XDG_CACHE_HOME "
                                          << (c.cache ? c.cache : "unset"));
        const ScopedEnv home("HOME", c.home), config("XDG_CONFIG_HOME", c.config), cache("XDG_CACHE_HOME", c.cache);
        EXPECT_EQ(SettingsFolder(), expanded(c.settingsFolder));
        EXPECT_EQ(BaseFolder("XDG_CACHE_HOME", ".cache"), expanded(c.cacheFolder));
    }
}

// The shared data folders: the variable's absolute folders in order, relative and empty ones
// ignored; without any, the two defaults.
TEST(BaseFoldersTest, DataFoldersAreTheVariablesAbsoluteOnesElseTheDefaults) {
    const std::vector<std::filesystem::path> defaults = {"/usr/local/share", "/usr/share"};
    const struct {
        const char* value;  // nullptr: unset
        std::vector<std::filesystem::path> folders;
    } cases[] = {
        {nullptr, defaults},
        {"", defaults},
        {"/a", {"/a"}},
        {"/a:/b/c", {"/a", "/b/c"}},
        {"rel:/a::./b:/c:", {"/a", "/c"}},
        {"rel:.", defaults},
        {":", defaults},
    };
    for (const auto& c : cases) {
        const ScopedEnv dataDirs("XDG_DATA_DIRS", c.value);
        EXPECT_EQ(DataFolders(), c.folders) << "XDG_DATA_DIRS " << (c.value ? c.value : "unset");
    }
}

}  // namespace
}  // namespace starlume
