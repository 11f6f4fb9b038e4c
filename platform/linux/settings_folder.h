// Where the Linux program keeps its profile files: $XDG_CONFIG_HOME/starlume, else
// ~/.config/starlume in $HOME, else in the home folder the user database names, else in /tmp.
#pragma once

#include <filesystem>

namespace starlume {

std::filesystem::path SettingsFolder();

}  // namespace starlume
