// Modules other than the program's own. None is ever loaded (GetSystemMetrics reports no pen
// extension, for one), so no procedure can be found in one.
#include "runtime/winapi.h"

FARPROC GetProcAddress(HMODULE, LPCSTR) { return nullptr; }
