/*
 * Finds the user's and the shared folders from the environment and the user database, keeping no
 * state between calls. BaseFolder tries its variable, then HomeFolder; both read variables through
 * AbsolutePathFromEnvironment, while DataFolders splits its own list. An empty path means nothing
 * was found.
 */
#include "base_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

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
    // An empty home joined with ".cache" would give the relative path ".cache", under the current
    // folder.
    return home.empty() ? home : home / inHome;
}

std::vector<std::filesystem::path> DataFolders() {
    std::vector<std::filesystem::path> folders;
    const char* value = std::getenv("XDG_DATA_DIRS");
    for (std::string_view rest = value ? value : ""; !rest.empty();) {
        const size_t colon = rest.find(':');
        const std::string_view folder = rest.substr(0, colon);
        // Empty and relative entries are dropped: "/a::b:/c" gives /a and /c.
        if (folder.starts_with('/')) folders.emplace_back(folder);
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
    if (folders.empty()) folders = {"/usr/local/share", "/usr/share"};
    return folders;
}

}  // namespace starlume
