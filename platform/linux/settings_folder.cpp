/*
 * Joins starlume to the folder that BaseFolder finds; an empty result means /tmp/.config instead.
 */
#include "settings_folder.h"

#include "runtime/kernel/base_folders.h"

namespace starlume {

std::filesystem::path SettingsFolder() {
    std::filesystem::path config = BaseFolder("XDG_CONFIG_HOME", ".config");
    if (config.empty()) config = "/tmp/.config";
    return config / "starlume";
}

}  // namespace starlume
