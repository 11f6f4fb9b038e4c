#include "settings_folder.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace starlume {

std::filesystem::path SettingsFolder() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && *config) return std::filesystem::path(config) / "starlume";
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* user = getpwuid(getuid());
        home = user ? user->pw_dir : "/tmp";
    }
    return std::filesystem::path(home) / ".config" / "starlume";
}

}  // namespace starlume
