// The one platform header of the system code: the real Windows API with a small shim for what
// 16-bit Windows had and Win32 changed, or our own runtime's implementation of the same API.
//
// On Windows these names of the system code do not reach Win32 directly:
// | name                                          | goes to                           | why                                                 |
// |-----------------------------------------------|-----------------------------------|-----------------------------------------------------|
// | MoveTo                                        | win16_shim.cpp, over MoveToEx     | Win32 has only MoveToEx                             |
// | GetWindowWord (GWW_HWNDPARENT, GWW_HINSTANCE) | win16_shim.cpp, GetWindowLongPtr  | a window word cannot hold a Win32 handle            |
// | FreeProcInstance                              | nothing                           | Win32's is its bare argument                        |
// | Get/WritePrivateProfile*                      | win16_shim.cpp                    | a bare file name goes to %APPDATA%\Starlume         |
// | WinHelp                                       | win16_shim.cpp                    | no help viewer today: the page opens in the browser |
// | WinMain                                       | SaverWinMain, called by entry.cpp | Win32 passes no previous instance                   |
// | GetSystemMetrics                              | saver_screens.cpp                 | a preview's screen is its parent's client area      |
// | GetDC, ReleaseDC                              | saver_screens.cpp                 | a preview draws on its parent's device context      |
// | CreateWindowEx                                | saver_screens.cpp                 | the preview's child, or covers on other monitors    |
// | sndPlaySound                                  | saver_screens.cpp                 | a preview is silent                                 |
// win32/win16_shim.h declares the first six, win32/host_screens.h the rest.
#pragma once

#ifdef _WIN32
#include "win32/win16_shim.h"
#else
#include "runtime/winapi.h"
#endif
