#include "cursor.h"

#include <algorithm>

#include "runtime/backend.h"
#include "runtime/runtime.h"
#include "runtime/winapi.h"

namespace starlume {

namespace {

PointerShape ShapeOf(HCURSOR cursor) {
    if (!cursor) return PointerShape::Hidden;
    return cursor == LoadCursor(nullptr, IDC_IBEAM) ? PointerShape::IBeam : PointerShape::Arrow;
}

}  // namespace

HCURSOR Cursor::set(HCURSOR cursor) {
    HCURSOR previous = cursor_;
    if (!set_ || cursor != cursor_) backend_.set_cursor(ShapeOf(cursor));
    cursor_ = cursor;
    set_ = true;
    return previous;
}

}  // namespace starlume

using starlume::Runtime;

HCURSOR SetCursor(HCURSOR cursor) { return Runtime::current().cursor().set(cursor); }

BOOL GetCursorPos(LPPOINT point) {
    if (!point) return FALSE;
    *point = Runtime::current().backend().cursor_position();
    return TRUE;
}

BOOL SetCursorPos(int x, int y) {
    auto& backend = Runtime::current().backend();
    // The pointer is kept where the backend's monitors are.
    const RECT reach = backend.pointer_bounds();
    x = std::clamp(x, static_cast<int>(reach.left), static_cast<int>(reach.right) - 1);
    y = std::clamp(y, static_cast<int>(reach.top), static_cast<int>(reach.bottom) - 1);
    backend.warp_cursor(x, y);
    return TRUE;
}

// The system's cursors (IDC_ARROW, IDC_IBEAM), which the backend draws as its own arrow and
// I-beam: the handle carries the cursor's number. The program has no cursors of its own.
HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) {
    const auto number = reinterpret_cast<uintptr_t>(name);
    const bool system = number == reinterpret_cast<uintptr_t>(IDC_ARROW) || number == reinterpret_cast<uintptr_t>(IDC_IBEAM);
    return !instance && system ? reinterpret_cast<HCURSOR>(const_cast<char*>(name)) : nullptr;
}
