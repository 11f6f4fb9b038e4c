// The time of day for the system code, from the backend's clock: the machine's on the real screen,
// the virtual clock on the headless backend, so that a render with a fixed start is repeatable.
#include "runtime/backend.h"
#include "runtime/runtime.h"
#include "runtime/winapi.h"

int64_t CurrentTimeSeconds() { return starlume::Runtime::current().backend().wall_seconds(); }
