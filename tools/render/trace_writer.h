// The display's call trace: one call per line, in call order, pens numbered in the order they
// were made. Only what the saver does while its window is made (its WM_CREATE) and while it handles
// WM_TIMER is written; the saver run switches the writer on for exactly those.
#pragma once

#include <cstdio>
#include <unordered_map>

#include "runtime/gdi/gdi.h"

namespace starlume {

class TraceWriter : public CallObserver {
public:
    // Writes to `out`, which the caller owns.
    explicit TraceWriter(std::FILE* out) : out_(out) {}

    void begin_create();
    void begin_frame(int frame);

    void create_pen(HPEN pen, COLORREF colour) override;
    void delete_object(HGDIOBJ object) override;
    void select_object(HDC hdc, HGDIOBJ object) override;
    void move_to(int x, int y) override;
    void line_to(int x, int y) override;
    void fill_rect(const RECT& rect, HBRUSH brush) override;
    void play_sound(LPCSTR sound, UINT flags) override;

private:
    int pen_number(HGDIOBJ pen) const;

    std::FILE* out_;
    std::unordered_map<HGDIOBJ, int> penNumbers_;
    int pensMade_ = 0;
};

}  // namespace starlume
