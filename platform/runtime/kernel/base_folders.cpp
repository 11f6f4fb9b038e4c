#include "base_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace starlume {

std::filesystem::path AbsolutePathFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (!value || *value != '/') return {};
    return value;
}

std::filesystem::path HomeFolder() {
    if (std::filesystem::path home = AbsolutePathFromEnvironment("HOME"); !home.empty()) return home;
    const passwd* user = ::getpwuid(::getuid());
    if (!user || !user->pw_dir || *user->pw_dir != '/') return {};
    return user->pw_dir;
}

std::filesystem::path BaseFolder(const char* variable, const char* inHome) {
    if (std::filesystem::path folder = AbsolutePathFromEnvironment(variable); !folder.empty()) return folder;
    const std::filesystem::path home = HomeFolder();
    return home.empty() ? home : home / inHome;
}

}  // namespace starlume
