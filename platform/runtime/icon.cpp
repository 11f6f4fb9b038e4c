// Icons are only handed on to window classes and dialogs, never drawn: the handle carries the
// icon's resource number, and a named icon has none.
#include "winapi.h"

HICON LoadIcon(HINSTANCE, LPCSTR name) {
    return IS_INTRESOURCE(name) ? reinterpret_cast<HICON>(const_cast<char*>(name)) : nullptr;
}
