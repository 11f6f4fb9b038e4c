#include "private_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace starlume {
namespace {

constexpr mode_t kFolderMode = 0700;

// Why no one but this user may be trusted with `folder`; empty when it is private.
std::string why_not_private(const std::filesystem::path& folder, bool followLinks) {
    struct stat info {};
    if ((followLinks ? ::stat(folder.c_str(), &info) : ::lstat(folder.c_str(), &info)) != 0)
        return folder.string() + ": " + std::strerror(errno);
    if (S_ISLNK(info.st_mode)) return folder.string() + ": a link, not a folder of its own";
    if (!S_ISDIR(info.st_mode)) return folder.string() + ": not a folder";
    if (info.st_uid != ::geteuid()) return folder.string() + ": owned by another user";
    if (info.st_mode & (S_IWGRP | S_IWOTH)) return folder.string() + ": others may write to it";
    return {};
}

// Makes the one folder `folder`, its parent being there; true when it was made or was there.
bool make_folder(const std::filesystem::path& folder) {
    if (::mkdir(folder.c_str(), kFolderMode) != 0) return errno == EEXIST;
    // The umask may have taken some of the owner's own bits: the new folder's mode is set whole.
    if (const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC); fd >= 0) {
        ::fchmod(fd, kFolderMode);
        ::close(fd);
    }
    return true;
}

}  // namespace

bool MakeFolders(const std::filesystem::path& folder) {
    std::filesystem::path prefix;
    for (const auto& part : folder)
        if (!make_folder(prefix /= part)) return false;
    std::error_code error;
    return std::filesystem::is_directory(folder, error);
}

// Each folder of `below` is made only once the one above it is known to be private, so that
// nothing is made in a folder that is someone else's.
bool MakePrivateFolder(const std::filesystem::path& base, const std::filesystem::path& below, std::string* why) {
    std::string reason = MakeFolders(base) ? why_not_private(base, true) : base.string() + ": cannot make the folder";
    std::filesystem::path folder = base;
    for (auto part = below.begin(); reason.empty() && part != below.end(); ++part) {
        if (part->empty()) continue;
        folder /= *part;
        reason = make_folder(folder) ? why_not_private(folder, false)
                                     : folder.string() + ": cannot make the folder: " + std::strerror(errno);
    }
    if (why) *why = reason;
    return reason.empty();
}

}  // namespace starlume
