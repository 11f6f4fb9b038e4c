// Holds the test to file modes as any user is held, root included: for the scope, CAP_DAC_OVERRIDE
// leaves the thread's effective capabilities (a user has none to leave), so that a folder without
// write bits takes no new file. It stays permitted and comes back at the end of the scope.
#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace starlume::testing {

class FileModesHeld {
public:
    FileModesHeld() {
        if (::syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct held[_LINUX_CAPABILITY_U32S_3] = {saved_[0], saved_[1]};
        held[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
        header_.pid = 0;
        active_ = ::syscall(SYS_capset, &header_, held) == 0;
    }
    ~FileModesHeld() {
        if (active_) ::syscall(SYS_capset, &header_, saved_);
    }
    FileModesHeld(const FileModesHeld&) = delete;
    FileModesHeld& operator=(const FileModesHeld&) = delete;

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[_LINUX_CAPABILITY_U32S_3] = {};
    bool active_ = false;
};

}  // namespace starlume::testing
