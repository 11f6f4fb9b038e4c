/*
 * Counts each warning beep in the current runtime before sounding it through MessageBeep.
 */
#include "beep.h"

#include "runtime/runtime.h"
#include "runtime/winapi.h"

namespace starlume {

void WarningBeep() {
    ++Runtime::current().warning_beeps();
    MessageBeep(0);
}

long WarningBeeps() { return Runtime::current().warning_beeps(); }

}  // namespace starlume
