// Window timers with the Windows rules: a WM_TIMER is made only when the thread's queue holds
// nothing else, at most one is pending per timer, and periods that were missed collapse into one.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "runtime/winapi_types.h"

namespace starlume {

class TimerTable {
public:
    // Starts or restarts the timer (hwnd, id); the first tick is due one period from now.
    UINT_PTR set(HWND hwnd, UINT_PTR id, UINT period_ms, TIMERPROC callback, uint64_t now_ms);
    bool kill(HWND hwnd, UINT_PTR id);
    void kill_all(HWND hwnd);

    // The earliest due time, if any timer runs.
    std::optional<uint64_t> next_due() const;
    // Takes one timer that is due at now_ms as a WM_TIMER message; its next tick is the next
    // whole period after now on the timer's own beat, so late ticks are dropped, not queued.
    bool take_due(uint64_t now_ms, HWND filter, MSG& msg);

private:
    struct Timer {
        HWND hwnd;
        UINT_PTR id;
        UINT period;
        TIMERPROC callback;
        uint64_t due;
    };
    std::vector<Timer> timers_;
};

}  // namespace starlume
