// The program's real entry on Win32.
//
// Today's Windows starts a saver with two command lines that 16-bit Windows never gave, both
// naming a window of another program: "/p HWND" for the preview in that window and "/a HWND" for
// the password change over it (host_modes.h). The system's WinMain would open its configuration
// dialog for both, so they are told here first; every other command line goes to it.
//
// 16-bit Windows told a program that another copy of it was running through WinMain's previous
// instance; Win32 always passes none. So each copy holds a named mutex while it runs: when the
// mutex exists already, another copy runs, and the system's WinMain (renamed SaverWinMain by
// win16_shim.h, which this file does not include) gets a previous instance. All copies of a
// module share one instance handle in Win32, so the copy's own handle stands for it.
#include <windows.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "host_modes.h"

int WINAPI SaverWinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand);

namespace {

constexpr char kRunningMutexName[] = "Starlume.Fireworks.Running";

enum class HostMode { None, Preview, PasswordChange };

struct HostRequest {
    HostMode mode = HostMode::None;
    HWND window = nullptr;  // none when the text after the word is not a handle
};

// The word ("/p" or "/a", "-" for "/", either letter case) begins the command line and ends at
// its end, a blank or a colon; the handle follows, in decimal, with blanks around it.
HostRequest HostRequestFromCommandLine(const char* commandLine) {
    HostRequest request;
    if (commandLine[0] != '/' && commandLine[0] != '-') return request;
    const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(commandLine[1])));
    const char* rest = commandLine + 2;
    if ((letter != 'p' && letter != 'a') || (*rest && *rest != ':' && *rest != ' ')) return request;
    request.mode = letter == 'p' ? HostMode::Preview : HostMode::PasswordChange;
    if (*rest == ':') ++rest;
    while (*rest == ' ') ++rest;
    if (!std::isdigit(static_cast<unsigned char>(*rest))) return request;
    char* end = nullptr;
    errno = 0;
    const unsigned long long handle = std::strtoull(rest, &end, 10);
    while (*end == ' ') ++end;
    if (errno == 0 && *end == 0 && handle <= UINTPTR_MAX)
        request.window = reinterpret_cast<HWND>(static_cast<uintptr_t>(handle));
    return request;
}

int RunSaverOrConfiguration(HINSTANCE instance, LPSTR commandLine, int showCommand) {
    HANDLE running = CreateMutexA(nullptr, FALSE, kRunningMutexName);
    const bool anotherCopyRuns = running && GetLastError() == ERROR_ALREADY_EXISTS;
    const int result = SaverWinMain(instance, anotherCopyRuns ? instance : nullptr, commandLine, showCommand);
    if (running) CloseHandle(running);  // the mutex goes when its last copy closes it
    return result;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showCommand) {
    const HostRequest request = HostRequestFromCommandLine(commandLine);
    switch (request.mode) {
    case HostMode::Preview:
        return RunPreview(instance, request.window, showCommand);
    case HostMode::PasswordChange:
        return RunPasswordChange(instance, request.window);
    case HostMode::None:
        break;
    }
    return RunSaverOrConfiguration(instance, commandLine, showCommand);
}
