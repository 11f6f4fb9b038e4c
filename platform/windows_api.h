// The one platform header of the system code: the real Windows API with a small shim for what
// 16-bit Windows had and Win32 changed, or our own runtime's implementation of the same API.
#pragma once

#ifdef _WIN32
#include "win32/win16_shim.h"
#else
#include "runtime/winapi.h"
#endif
