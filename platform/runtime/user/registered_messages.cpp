/*
 * Hands out message numbers from a list of names that only grows, so a name's place, and with it
 * its number, holds as long as the table does.
 */
#include "registered_messages.h"

#include "runtime/kernel/strings.h"
#include "runtime/runtime.h"
#include "runtime/winapi.h"

namespace starlume {

namespace {
constexpr UINT kFirstRegisteredMessage = 0xC000;
constexpr size_t kRegisteredMessages = 0x4000;  // up to 0xFFFF, the last message number
}  // namespace

UINT RegisteredMessages::register_name(LPCSTR name) {
    if (!name || !*name) return 0;
    for (size_t i = 0; i < names_.size(); ++i)
        if (EqualIgnoringAsciiCase(names_[i], name)) return kFirstRegisteredMessage + static_cast<UINT>(i);
    // The last place, 0x3FFF, gives 0xFFFF; one more would run past the message numbers.
    if (names_.size() == kRegisteredMessages) return 0;
    names_.emplace_back(name);
    return kFirstRegisteredMessage + static_cast<UINT>(names_.size() - 1);
}

}  // namespace starlume

UINT RegisterWindowMessage(LPCSTR name) { return starlume::Runtime::current().registered_messages().register_name(name); }
