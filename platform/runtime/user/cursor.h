// The mouse cursor: SetCursor's shape, which the backend shows (the system's arrow or I-beam; no
// cursor hides the pointer), and the pointer's place on the screen (GetCursorPos, SetCursorPos),
// both kept by the backend.
#pragma once

#include "runtime/winapi_types.h"

namespace starlume {

class Backend;

class Cursor {
public:
    explicit Cursor(Backend& backend) : backend_(backend) {}

    // Returns the previous cursor. The backend hears of it only when the shape may have changed.
    HCURSOR set(HCURSOR cursor);

private:
    Backend& backend_;
    HCURSOR cursor_ = nullptr;
    bool set_ = false;  // until the first SetCursor the backend's pointer is as the desktop left it
};

}  // namespace starlume
