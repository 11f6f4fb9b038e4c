/*
 * Keeps the running timers in a plain list, each with the time of its next tick. Nothing fires by
 * itself: a caller asks next_due how long it may wait, then take_due for one message, which also
 * moves that timer on to its next tick.
 */
#include "timer.h"

#include <algorithm>

#include "runtime/backend.h"
#include "runtime/runtime.h"
#include "runtime/user/window.h"
#include "runtime/winapi.h"

namespace starlume {

UINT_PTR TimerTable::set(HWND hwnd, UINT_PTR id, UINT period_ms, TIMERPROC callback, uint64_t now_ms) {
    if (!hwnd && id == 0) id = 1;  // a thread timer needs an identifier of its own
    UINT period = std::max<UINT>(period_ms, 10);  // Windows raises shorter periods to its minimum
    // A timer set again restarts in its own slot, so a window and identifier never hold two
    // entries.
    for (auto& t : timers_) {
        if (t.hwnd == hwnd && t.id == id) {
            t = Timer{hwnd, id, period, callback, now_ms + period};
            return id;
        }
    }
    timers_.push_back(Timer{hwnd, id, period, callback, now_ms + period});
    return id;
}

bool TimerTable::kill(HWND hwnd, UINT_PTR id) {
    return std::erase_if(timers_, [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; }) > 0;
}

void TimerTable::kill_all(HWND hwnd) {
    std::erase_if(timers_, [&](const Timer& t) { return t.hwnd == hwnd; });
}

std::optional<uint64_t> TimerTable::next_due() const {
    std::optional<uint64_t> due;
    for (auto& t : timers_)
        if (!due || t.due < *due) due = t.due;
    return due;
}

bool TimerTable::take_due(uint64_t now_ms, HWND filter, MSG& msg) {
    Timer* earliest = nullptr;
    // The longest overdue timer goes first; on a tie, the one set earlier.
    for (auto& t : timers_)
        if (t.due <= now_ms && (!filter || t.hwnd == filter) && (!earliest || t.due < earliest->due)) earliest = &t;
    if (!earliest) return false;
    // Periods that were missed collapse into this one tick; the clock keeps its phase.
    uint64_t missed = (now_ms - earliest->due) / earliest->period;
    // Due at 100 with period 50 and taken at 230: two periods were missed, so the next tick is 100
    // + 3 * 50 = 250. The minimum period set above keeps the division from meeting zero.
    earliest->due += (missed + 1) * earliest->period;
    msg = MSG{earliest->hwnd, WM_TIMER, earliest->id, reinterpret_cast<LPARAM>(earliest->callback),
              static_cast<DWORD>(now_ms), {}};
    return true;
}

}  // namespace starlume

using starlume::Runtime;

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT milliseconds, TIMERPROC callback) {
    Runtime& rt = Runtime::current();
    if (hwnd && !rt.windows().find(hwnd)) return 0;
    return rt.timers().set(hwnd, id, milliseconds, callback, rt.backend().now_ms());
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) { return Runtime::current().timers().kill(hwnd, id); }
