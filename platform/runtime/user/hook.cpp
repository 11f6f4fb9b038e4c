/*
 * Keeps the installed message filters in order of installation and runs the newest, which decides
 * itself whether to pass the message on to the one before it.
 */
#include "hook.h"

#include <algorithm>

#include "runtime/runtime.h"
#include "runtime/winapi.h"

namespace starlume {

// The handle returned is the earlier hook's function pointer itself, null for the first hook.
HHOOK HookChain::install(HOOKPROC hook) {
    HHOOK previous = hooks_.empty() ? nullptr : reinterpret_cast<HHOOK>(hooks_.back());
    hooks_.push_back(hook);
    return previous;
}

// If a hook was installed twice, one call removes only its oldest entry.
bool HookChain::remove(HOOKPROC hook) {
    auto it = std::find(hooks_.begin(), hooks_.end(), hook);
    if (it == hooks_.end()) return false;
    hooks_.erase(it);
    return true;
}

// The handle is looked up before the call, so a hook removed in the meantime is skipped and the
// answer is 0.
LRESULT HookChain::call_previous(HHOOK previous, int code, WPARAM wParam, LPARAM lParam) const {
    auto hook = reinterpret_cast<HOOKPROC>(previous);
    if (!hook || std::find(hooks_.begin(), hooks_.end(), hook) == hooks_.end()) return 0;
    return hook(code, wParam, lParam);
}

bool HookChain::filter(LPMSG msg, int code) const {
    if (hooks_.empty()) return false;
    return hooks_.back()(code, 0, reinterpret_cast<LPARAM>(msg)) != 0;
}

}  // namespace starlume

using starlume::Runtime;

// Null means a refused kind or hook, but also a successful first installation.
HHOOK SetWindowsHook(int kind, HOOKPROC hook) {
    if (kind != WH_MSGFILTER || !hook) return nullptr;
    return Runtime::current().hooks().install(hook);
}

LRESULT DefHookProc(int code, WPARAM wParam, LPARAM lParam, HHOOK* previous) {
    return previous ? Runtime::current().hooks().call_previous(*previous, code, wParam, lParam) : 0;
}

BOOL UnhookWindowsHook(int kind, HOOKPROC hook) {
    return kind == WH_MSGFILTER && Runtime::current().hooks().remove(hook);
}

BOOL CallMsgFilter(LPMSG msg, int code) { return Runtime::current().hooks().filter(msg, code); }
