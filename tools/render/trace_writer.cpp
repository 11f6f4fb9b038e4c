/*
 * Turns each observed drawing or sound call into one line of text. Pens appear as numbers instead
 * of handles, so the text does not hang on handle values: create_pen fills the map that
 * delete_object and select_object read through pen_number.
 */
#include "trace_writer.h"

#include "runtime/kernel/resource.h"
#include "runtime/runtime.h"
#include "runtime/winapi.h"

namespace starlume {

void TraceWriter::begin_create() { std::fputs("create\n", out_); }

void TraceWriter::begin_frame(int frame) { std::fprintf(out_, "frame %d\n", frame); }

// Gives 0 for a handle that create_pen never recorded; made pens count from 1.
int TraceWriter::pen_number(HGDIOBJ pen) const {
    auto it = penNumbers_.find(pen);
    return it == penNumbers_.end() ? 0 : it->second;
}

void TraceWriter::create_pen(HPEN pen, COLORREF colour) {
    std::fprintf(out_, "CreatePen %08X\n", static_cast<unsigned>(colour));
    // A handle of a deleted pen may come back for a new one: the number follows the handle.
    penNumbers_[pen] = ++pensMade_;
}

// The map entry stays after deletion, until create_pen overwrites it for a reused handle: pen 1's
// handle then reads as, say, 2.
void TraceWriter::delete_object(HGDIOBJ object) { std::fprintf(out_, "DeleteObject %d\n", pen_number(object)); }

void TraceWriter::select_object(HDC, HGDIOBJ object) {
    // The default pen has no number here, so without this case it would be written as 0, like a
    // null object.
    if (object && object == Runtime::current().gdi().default_pen())
        std::fputs("SelectObject dc\n", out_);
    else
        std::fprintf(out_, "SelectObject %d\n", pen_number(object));
}

void TraceWriter::move_to(int x, int y) { std::fprintf(out_, "MoveTo %d %d\n", x, y); }

void TraceWriter::line_to(int x, int y) { std::fprintf(out_, "LineTo %d %d\n", x, y); }

void TraceWriter::fill_rect(const RECT& r, HBRUSH brush) {
    // Any brush but the stock white one is written as black.
    const char* colour = brush == GetStockObject(WHITE_BRUSH) ? "white" : "black";
    std::fprintf(out_, "FillRect %d %d %d %d %s\n", static_cast<int>(r.left), static_cast<int>(r.top),
                 static_cast<int>(r.right), static_cast<int>(r.bottom), colour);
}

void TraceWriter::play_sound(LPCSTR sound, UINT flags) {
    // The pointer is looked up as resource data; a null pointer or a null name is written as
    // "null".
    const char* name = sound ? Runtime::current().resources().name_of_data(sound) : nullptr;
    std::fprintf(out_, "sndPlaySound %s %u\n", name ? name : "null", flags);
}

}  // namespace starlume
