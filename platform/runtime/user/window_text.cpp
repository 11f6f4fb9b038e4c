/*
 * Reads and writes window text by message and builds the dialog-item calls on that. Those first
 * turn the identifier into a handle with GetDlgItem and give 0 or FALSE when there is none.
 * Numbers go out through snprintf and SetDlgItemText and come back through GetWindowText and
 * NumberOf, which is strict, so a caller of GetDlgItemInt needs `translated` to tell a real 0 from
 * a failure.
 */
#include "window_text.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/runtime.h"
#include "runtime/user/nonclient.h"
#include "runtime/user/window.h"
#include "runtime/user/window_pos.h"
#include "runtime/winapi.h"

void starlume::SetWindowTextNow(Window& w, LPCSTR text) {
    // A null text counts as empty. TellBackend passes over children and hidden windows by itself.
    w.text = text ? text : "";
    if (HasCaption(w.style)) PaintFrame(w);
    TellBackend(w);
}

std::string starlume::WindowText(HWND hwnd) {
    // One more than the length leaves room for the zero, which the resize drops: "Setup" needs 6
    // bytes and ends with size 5.
    std::string text(static_cast<size_t>(std::max(GetWindowTextLength(hwnd), 0)) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowText(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

BOOL SetWindowText(HWND hwnd, LPCSTR text) {
    return IsWindow(hwnd) && SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) != FALSE;
}

int GetWindowText(HWND hwnd, LPSTR buffer, int size) {
    if (!buffer || size <= 0) return 0;
    // Leaves an empty string behind if the window procedure copies nothing.
    buffer[0] = '\0';
    return static_cast<int>(SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd) { return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0)); }

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND item = GetDlgItem(dialog, id);
    return item ? SendMessage(item, message, wParam, lParam) : 0;
}

BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text) {
    HWND item = GetDlgItem(dialog, id);
    return item && SetWindowText(item, text);
}

UINT GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size) {
    HWND item = GetDlgItem(dialog, id);
    if (!item) {
        if (buffer && size > 0) buffer[0] = '\0';
        return 0;
    }
    return static_cast<UINT>(GetWindowText(item, buffer, size));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
    // The longest result, "-2147483648", takes 12 bytes with its zero.
    char text[16];
    if (isSigned)
        std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    else
        std::snprintf(text, sizeof text, "%u", value);
    return SetDlgItemText(dialog, id, text);
}

namespace {

// Blanks before the number are skipped; a minus sign is taken when signed; then decimal digits up
// to the end of the text. Anything else, no digits, or a value beyond INT_MAX (signed) or UINT_MAX
// fails.
std::optional<UINT> NumberOf(std::string_view text, BOOL isSigned) {
    size_t at = text.find_first_not_of(' ');
    if (at == std::string_view::npos) return std::nullopt;
    const bool negative = isSigned && text[at] == '-';
    if (negative) ++at;
    // A minus sign allows one more, as INT_MIN is -2147483648.
    const uint64_t limit = isSigned ? (negative ? uint64_t{INT_MAX} + 1 : uint64_t{INT_MAX}) : uint64_t{UINT_MAX};
    uint64_t value = 0;
    if (at == text.size()) return std::nullopt;
    for (; at < text.size(); ++at) {
        if (text[at] < '0' || text[at] > '9') return std::nullopt;
        value = value * 10 + static_cast<uint64_t>(text[at] - '0');
        // Checked at each digit, so that `value` stays small enough for the next multiplication
        // however long the text is.
        if (value > limit) return std::nullopt;
    }
    // A negative result travels as its bit pattern: -5 comes back as 4294967291.
    return negative ? static_cast<UINT>(-static_cast<int64_t>(value)) : static_cast<UINT>(value);
}

}  // namespace

// A failure gives 0.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
    if (translated) *translated = FALSE;
    HWND item = GetDlgItem(dialog, id);
    if (!item) return 0;
    std::string text(static_cast<size_t>(GetWindowTextLength(item)) + 1, '\0');
    const auto length = static_cast<size_t>(GetWindowText(item, text.data(), static_cast<int>(text.size())));
    const std::optional<UINT> value = NumberOf(std::string_view(text).substr(0, length), isSigned);
    // Comes before the test of `value`, so that a text that is no number is cleared too.
    SecureZeroMemory(text.data(), text.size());
    if (!value) return 0;
    if (translated) *translated = TRUE;
    return *value;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    HWND item = GetDlgItem(dialog, id);
    if (!item) return FALSE;
    SendMessage(item, BM_SETCHECK, check, 0);
    // Says that the item exists, not that it took the check.
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
    return static_cast<UINT>(SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0));
}
