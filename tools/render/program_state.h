// The saver program's globals as they stand when the program starts: all zero. A tool or test
// that runs the saver several times in one process starts each run from here.
#pragma once

namespace starlume {
void ResetProgramGlobals();
}
