#include "instance_lock.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace starlume {

InstanceLock::InstanceLock(const std::filesystem::path& file) {
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) return;  // without a lock file every copy runs as the first
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) anotherCopy_ = true;
    ::flock(fd_, LOCK_SH);
}

InstanceLock::~InstanceLock() {
    if (fd_ >= 0) ::close(fd_);
}

std::filesystem::path InstanceLockFile(const std::filesystem::path& settingsFolder) {
    const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
    if (runtimeDir && *runtimeDir) return std::filesystem::path(runtimeDir) / "starlume.lock";
    return settingsFolder / "starlume.lock";
}

}  // namespace starlume
