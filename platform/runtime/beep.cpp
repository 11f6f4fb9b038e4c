/*
 * Counts the warning beeps asked for; plays no sound itself.
 */
#include "beep.h"

namespace starlume {

namespace {
long g_beeps = 0;
}  // namespace

void WarningBeep() { ++g_beeps; }

long WarningBeeps() { return g_beeps; }

}  // namespace starlume
