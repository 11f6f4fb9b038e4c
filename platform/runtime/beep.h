// The program's warning beep, for input it cannot take: a typed character outside its code page,
// a click on a window that a modal dialog disabled. Its sound belongs to the message-box module
// (MessageBeep), which makes it audible; until then the runtime only counts the beeps it asked for.
#pragma once

namespace starlume {

void WarningBeep();
// How many warning beeps the runtime has asked for since the program started.
long WarningBeeps();

}  // namespace starlume
