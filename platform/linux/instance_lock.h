// Tells whether another copy of the program runs, as Windows' previous instance did: every copy
// holds a shared lock on one file while it runs; a copy that cannot take it exclusively first
// knows another copy holds it. The lock's folder is made private to the user (see
// MakePrivateFolder); in one that is not, no lock is taken.
#pragma once

#include <filesystem>

namespace starlume {

class InstanceLock {
public:
    explicit InstanceLock(const std::filesystem::path& file);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    bool another_copy_runs() const { return anotherCopy_; }

private:
    int fd_ = -1;
    bool anotherCopy_ = false;
};

// Where the program's lock lives: $XDG_RUNTIME_DIR when absolute, else the settings folder.
std::filesystem::path InstanceLockFile(const std::filesystem::path& settingsFolder);

}  // namespace starlume
