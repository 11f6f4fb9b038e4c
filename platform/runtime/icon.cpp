#include "resource.h"
#include "runtime.h"
#include "winapi.h"

// Icons are only handed on to classes and dialogs; the handle carries the icon's number. Without
// an instance they are the system's, with one the program's.
using starlume::Runtime;

namespace {
// The system's icons (IDI_APPLICATION to IDI_ASTERISK), which LoadIcon gives without an instance.
constexpr uintptr_t kFirstSystemIcon = 32512;
constexpr uintptr_t kLastSystemIcon = 32516;
}  // namespace

HICON LoadIcon(HINSTANCE instance, LPCSTR name) {
    if (instance) return Runtime::current().resources().load_icon(name);
    const auto number = reinterpret_cast<uintptr_t>(name);
    return number >= kFirstSystemIcon && number <= kLastSystemIcon
               ? reinterpret_cast<HICON>(const_cast<char*>(name))
               : nullptr;
}
