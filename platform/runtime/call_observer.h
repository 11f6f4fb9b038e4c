// What traces and tests hear of the drawing and sound calls: the runtime tells the observer it is
// given (Runtime::set_observer) of each call as it is made, before it acts.
#pragma once

#include "runtime/winapi_types.h"

namespace starlume {

// Told of every drawing and sound call, for traces and tests.
class CallObserver {
public:
    virtual ~CallObserver() = default;
    virtual void create_pen(HPEN pen, COLORREF colour) = 0;
    virtual void delete_object(HGDIOBJ object) = 0;
    virtual void select_object(HDC hdc, HGDIOBJ object) = 0;
    virtual void move_to(int x, int y) = 0;
    virtual void line_to(int x, int y) = 0;
    virtual void fill_rect(const RECT& rect, HBRUSH brush) = 0;
    virtual void play_sound(LPCSTR sound, UINT flags) = 0;
};

}  // namespace starlume
