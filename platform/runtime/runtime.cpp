#include "runtime.h"

#include <algorithm>
#include <stdexcept>
#include <strings.h>

#include "winapi.h"

namespace starlume {

Runtime* Runtime::current_ = nullptr;

namespace {
constexpr UINT kFirstRegisteredMessage = 0xC000;
constexpr size_t kRegisteredMessages = 0x4000;
}  // namespace

Runtime::Runtime(Backend& backend, std::filesystem::path profileDirectory)
    : backend_(backend),
      gdi_(backend.screen_width(), backend.screen_height()),
      profiles_(std::move(profileDirectory)),
      sound_(backend.sound(), resources_),
      queue_(*this) {
    if (current_) throw std::logic_error("a runtime already exists in this process");
    current_ = this;
}

Runtime::~Runtime() { current_ = nullptr; }

void Runtime::no_runtime() { throw std::logic_error("no runtime exists"); }

HCURSOR Runtime::set_cursor(HCURSOR cursor) {
    HCURSOR previous = cursor_;
    if (!cursorSet_ || cursor != cursor_) backend_.set_cursor_visible(cursor != nullptr);
    cursor_ = cursor;
    cursorSet_ = true;
    return previous;
}

UINT Runtime::register_message(LPCSTR name) {
    if (!name || !*name) return 0;
    for (size_t i = 0; i < registeredMessages_.size(); ++i)
        if (strcasecmp(registeredMessages_[i].c_str(), name) == 0) return kFirstRegisteredMessage + static_cast<UINT>(i);
    if (registeredMessages_.size() == kRegisteredMessages) return 0;
    registeredMessages_.emplace_back(name);
    return kFirstRegisteredMessage + static_cast<UINT>(registeredMessages_.size() - 1);
}

}  // namespace starlume

using starlume::Runtime;

HCURSOR SetCursor(HCURSOR cursor) { return Runtime::current().set_cursor(cursor); }

BOOL GetCursorPos(LPPOINT point) {
    if (!point) return FALSE;
    *point = Runtime::current().backend().cursor_position();
    return TRUE;
}

BOOL SetCursorPos(int x, int y) {
    auto& backend = Runtime::current().backend();
    // The pointer is kept on the screen.
    x = std::clamp(x, 0, backend.screen_width() - 1);
    y = std::clamp(y, 0, backend.screen_height() - 1);
    backend.warp_cursor(x, y);
    return TRUE;
}

UINT RegisterWindowMessage(LPCSTR name) { return Runtime::current().register_message(name); }

FARPROC GetProcAddress(HMODULE, LPCSTR) { return nullptr; }

int64_t CurrentTimeSeconds() { return Runtime::current().backend().wall_seconds(); }

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR file) {
    return Runtime::current().profiles().get_int(section, key, defaultValue, file);
}

DWORD GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size, LPCSTR file) {
    return Runtime::current().profiles().get_string(section, key, defaultValue, buffer, size, file);
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR text, LPCSTR file) {
    return Runtime::current().profiles().write_string(section, key, text, file);
}
