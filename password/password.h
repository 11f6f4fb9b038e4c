// Password protection: the gate that decides whether the saver may close.
#pragma once

#include "windows_api.h"

// Non-zero when the saver may close, 0 when it must stay.
WORD CheckPasswordGate(HWND owner);
