#include <cstdio>

#include "runtime.h"
#include "winapi.h"

// The program has no dialog templates yet: every dialog fails to start, as Windows reports a
// missing template, with a line on stderr that says which one.
INT_PTR DialogBox(HINSTANCE, LPCSTR templateName, HWND, DLGPROC) {
    if (IS_INTRESOURCE(templateName))
        std::fprintf(stderr, "starlume: dialog %u is not available yet\n",
                     static_cast<unsigned>(reinterpret_cast<uintptr_t>(templateName)));
    else
        std::fprintf(stderr, "starlume: dialog %s is not available yet\n", templateName);
    return -1;
}
