// Password protection: the gate that decides whether the saver may close.
#pragma once

#include "windows_api.h"

#define DLG_PASSWORD_PROMPT 2001

// Non-zero when the saver may close, 0 when it must stay.
WORD CheckPasswordGate(HWND owner);
