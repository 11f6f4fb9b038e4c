// Folders of the user's own. Every folder the Linux programs make is made here, with mode 0700
// whatever the umask, so that no one else may look into it or put anything there.
#pragma once

#include <filesystem>
#include <string>

namespace starlume {

// Makes `folder` and each missing folder above it, each with mode 0700; one that exists is taken
// as it is. True when `folder` is then a folder (its links followed).
bool MakeFolders(const std::filesystem::path& folder);

// Makes `base` / `below` (see MakeFolders) for files that must stay the user's alone, and checks
// that no one else can reach into them: `base` (its links followed: the user may keep it anywhere)
// and every folder of `below` (not followed: a link there is refused) must be a folder owned by
// this user that neither group nor others may write to. False, with `why` set, when one is not;
// what exists is left as it is then.
bool MakePrivateFolder(const std::filesystem::path& base, const std::filesystem::path& below, std::string* why);

}  // namespace starlume
