// The program's warning beep, for input it cannot take: a typed character outside its code page,
// a click on a window that a modal dialog disabled. It sounds as MessageBeep(0) does, and the
// runtime counts the beeps it asked for.
#pragma once

namespace starlume {

void WarningBeep();
// How many warning beeps this runtime has asked for since it started.
long WarningBeeps();

}  // namespace starlume
