// The program's real entry on Win32.
//
// 16-bit Windows told a program that another copy of it was running through WinMain's previous
// instance; Win32 always passes none. So each copy holds a named mutex while it runs: when the
// mutex exists already, another copy runs, and the system's WinMain (renamed SaverWinMain by
// win16_shim.h, which this file does not include) gets a previous instance. All copies of a
// module share one instance handle in Win32, so the copy's own handle stands for it.
#include <windows.h>

int WINAPI SaverWinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand);

namespace {
constexpr char kRunningMutexName[] = "Starlume.Fireworks.Running";
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showCommand) {
    HANDLE running = CreateMutexA(nullptr, FALSE, kRunningMutexName);
    const bool anotherCopyRuns = running && GetLastError() == ERROR_ALREADY_EXISTS;
    const int result = SaverWinMain(instance, anotherCopyRuns ? instance : nullptr, commandLine, showCommand);
    if (running) CloseHandle(running);  // the mutex goes when its last copy closes it
    return result;
}
