// Where the Linux programs keep their files, by the desktop's base-directory rules: a variable such
// as XDG_CACHE_HOME names its folder only when it holds an absolute path (a relative one is ignored,
// never taken under the current folder); without it the folder is the default one in the user's
// home, which is $HOME when absolute, else the home folder the user database names. The shared
// data folders, where packages install what programs read, are $XDG_DATA_DIRS's.
#pragma once

#include <filesystem>
#include <vector>

namespace starlume {

// The value of the environment variable `name` when it is an absolute path; else empty.
std::filesystem::path AbsolutePathFromEnvironment(const char* name);

// $HOME, else the user database's home folder of the real user; empty when neither is absolute.
std::filesystem::path HomeFolder();

// `variable`'s folder, else `inHome` (".cache", ".config") in the home folder; empty when there is
// no home folder either.
std::filesystem::path BaseFolder(const char* variable, const char* inHome);

// The absolute folders of $XDG_DATA_DIRS (separated by ":"), in its order; without any, the
// default /usr/local/share and /usr/share.
std::vector<std::filesystem::path> DataFolders();

}  // namespace starlume
