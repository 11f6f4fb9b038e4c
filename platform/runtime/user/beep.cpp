#include "beep.h"

#include "runtime/winapi.h"

namespace starlume {

namespace {
long g_beeps = 0;
}  // namespace

void WarningBeep() {
    ++g_beeps;
    MessageBeep(0);
}

long WarningBeeps() { return g_beeps; }

}  // namespace starlume
