// Runs with the given umask, putting the old one back at the end of the scope.
#pragma once

#include <sys/stat.h>

namespace starlume::testing {

class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : saved_(::umask(mask)) {}
    ~ScopedUmask() { ::umask(saved_); }
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    mode_t saved_;
};

}  // namespace starlume::testing
