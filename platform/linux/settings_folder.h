// Where the Linux program keeps its profile files: starlume in the user's configuration folder,
// $XDG_CONFIG_HOME or ~/.config (see base_folders.h), else /tmp/.config/starlume when there is no
// home folder at all.
#pragma once

#include <filesystem>

namespace starlume {

std::filesystem::path SettingsFolder();

}  // namespace starlume
