// The thread's message-filter hooks, called by the modal loops of dialogs and message boxes
// through CallMsgFilter. SetWindowsHook hands back the hook installed before, which the new one
// passes messages on to with DefHookProc.
#pragma once

#include <vector>

#include "runtime/winapi_types.h"

namespace starlume {

class HookChain {
public:
    HHOOK install(HOOKPROC hook);
    bool remove(HOOKPROC hook);
    LRESULT call_previous(HHOOK previous, int code, WPARAM wParam, LPARAM lParam) const;
    // Runs the newest hook; false when there is none or it let the message through.
    bool filter(LPMSG msg, int code) const;

private:
    std::vector<HOOKPROC> hooks_;
};

}  // namespace starlume
