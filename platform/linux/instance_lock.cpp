#include "instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "runtime/kernel/base_folders.h"
#include "runtime/kernel/private_folder.h"

namespace starlume {

InstanceLock::InstanceLock(const std::filesystem::path& file) {
    // Without a lock file every copy runs as the first. It is kept only where no one else could
    // take it first or put a link in its place.
    std::string why;
    if (!MakePrivateFolder(file.parent_path(), {}, &why)) {
        std::fprintf(stderr, "starlume: no lock against a second copy: %s\n", why.c_str());
        return;
    }
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd_ < 0) return;
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) anotherCopy_ = true;
    ::flock(fd_, LOCK_SH);
}

InstanceLock::~InstanceLock() {
    if (fd_ >= 0) ::close(fd_);
}

std::filesystem::path InstanceLockFile(const std::filesystem::path& settingsFolder) {
    const std::filesystem::path runtimeFolder = AbsolutePathFromEnvironment("XDG_RUNTIME_DIR");
    return (runtimeFolder.empty() ? settingsFolder : runtimeFolder) / "starlume.lock";
}

}  // namespace starlume
