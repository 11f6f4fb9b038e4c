// Plays the settings page's part for wine_preview_test.sh: it makes small windows and starts the
// saver for them, as Windows starts it for the picture of a monitor, and tells from Win32's side
// what became of them. Commands come one a line on standard input, answers one a line on
// standard output:
//   window NAME X Y       a window NAME whose client area is 152x112 at (X, Y) on the screen
//                         -> "window NAME hwnd=H"
//   start NAME ARGS...    starts SAVER with ARGS, each "{}" in them replaced by NAME's handle
//                         -> "started NAME"
//   report NAME           -> "report NAME running=0|1 exit=N children=K toplevel=T owned=O"
//                         then a line per child of NAME's window: "child NAME class=C rect=L,T,R,B"
//                         (K: its child windows; T: the visible top-level windows of the started
//                         program; O: those of them owned by NAME's window; exit -1 while running)
//   destroy NAME          destroys NAME's window, then waits at most 1 s for the started program
//                         -> "destroyed NAME ended=0|1 exit=N"
//   quit
//   wine-preview-host.exe SAVER
#include <windows.h>

#include <cstdio>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

namespace {

constexpr char kHostClass[] = "PreviewHost";
constexpr int kClientWidth = 152, kClientHeight = 112;
constexpr UINT WM_COMMAND_LINE = WM_APP + 1;
// The hosts' own colour, which the saver never draws: where it shows, the preview does not.
constexpr COLORREF kHostColour = RGB(0x33, 0x66, 0x99);

struct Host {
    HWND window = nullptr;
    PROCESS_INFORMATION started = {};
};

std::map<std::string, Host> Hosts;
std::string Saver;

void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

std::string Rect(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

void MakeWindow(const std::string& name, int x, int y) {
    HWND window = CreateWindowExA(0, kHostClass, name.c_str(), WS_POPUP | WS_VISIBLE, x, y, kClientWidth, kClientHeight,
                                  nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    Hosts[name].window = window;
    Say("window " + name + " hwnd=" + std::to_string(reinterpret_cast<uintptr_t>(window)));
}

void Start(const std::string& name, std::string args) {
    Host& host = Hosts[name];
    const std::string handle = std::to_string(reinterpret_cast<uintptr_t>(host.window));
    for (size_t at; (at = args.find("{}")) != std::string::npos;) args.replace(at, 2, handle);
    std::string commandLine = "\"" + Saver + "\" " + args;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    if (!CreateProcessA(Saver.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &host.started)) {
        Say("failed to start " + name + " (error " + std::to_string(GetLastError()) + ")");
        return;
    }
    Say("started " + name);
}

DWORD ExitCode(const Host& host) {
    DWORD code = STILL_ACTIVE;
    if (host.started.hProcess) GetExitCodeProcess(host.started.hProcess, &code);
    return code;
}

struct Census {
    const Host* host;
    int children = 0, toplevel = 0, owned = 0;
    std::string childLines;
    std::string name;
};

BOOL CALLBACK CountChild(HWND child, LPARAM census) {
    Census& c = *reinterpret_cast<Census*>(census);
    if (GetParent(child) != c.host->window) return TRUE;
    ++c.children;
    char className[64] = {};
    GetClassNameA(child, className, sizeof className);
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(HWND_DESKTOP, c.host->window, reinterpret_cast<POINT*>(&r), 2);
    c.childLines += "child " + c.name + " class=" + className + " rect=" + Rect(r) + "\n";
    return TRUE;
}

BOOL CALLBACK CountTopLevel(HWND window, LPARAM census) {
    Census& c = *reinterpret_cast<Census*>(census);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != c.host->started.dwProcessId || !IsWindowVisible(window)) return TRUE;
    ++c.toplevel;
    if (GetWindow(window, GW_OWNER) == c.host->window) ++c.owned;
    return TRUE;
}

void Report(const std::string& name) {
    const Host& host = Hosts[name];
    Census census;
    census.host = &host;
    census.name = name;
    if (host.window) EnumChildWindows(host.window, CountChild, reinterpret_cast<LPARAM>(&census));
    if (host.started.dwProcessId) EnumWindows(CountTopLevel, reinterpret_cast<LPARAM>(&census));
    const DWORD code = ExitCode(host);
    const bool running = host.started.hProcess && code == STILL_ACTIVE;
    std::printf("%s", census.childLines.c_str());
    Say("report " + name + " running=" + (running ? "1" : "0") + " exit=" + (running ? "-1" : std::to_string(code)) +
        " children=" + std::to_string(census.children) + " toplevel=" + std::to_string(census.toplevel) +
        " owned=" + std::to_string(census.owned));
}

void Destroy(const std::string& name) {
    Host& host = Hosts[name];
    DestroyWindow(host.window);
    host.window = nullptr;
    const bool ended = host.started.hProcess && WaitForSingleObject(host.started.hProcess, 1000) == WAIT_OBJECT_0;
    Say("destroyed " + name + " ended=" + (ended ? "1" : "0") + " exit=" + std::to_string(static_cast<long>(ExitCode(host))));
}

// Returns false on "quit".
bool Run(const std::string& line) {
    std::istringstream words(line);
    std::string command, name;
    words >> command >> name;
    if (command == "window") {
        int x = 0, y = 0;
        words >> x >> y;
        MakeWindow(name, x, y);
    } else if (command == "start") {
        std::string args;
        std::getline(words >> std::ws, args);
        Start(name, args);
    } else if (command == "report") {
        Report(name);
    } else if (command == "destroy") {
        Destroy(name);
    } else if (command == "quit") {
        return false;
    } else {
        Say("unknown command: " + line);
    }
    return true;
}

// Standard input is read on a thread of its own; the window thread keeps answering its messages.
DWORD WINAPI ReadCommands(LPVOID mainThread) {
    for (std::string line; std::getline(std::cin, line);)
        PostThreadMessageA(static_cast<DWORD>(reinterpret_cast<uintptr_t>(mainThread)), WM_COMMAND_LINE, 0,
                           reinterpret_cast<LPARAM>(new std::string(line)));
    PostThreadMessageA(static_cast<DWORD>(reinterpret_cast<uintptr_t>(mainThread)), WM_COMMAND_LINE, 0,
                       reinterpret_cast<LPARAM>(new std::string("quit")));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: wine-preview-host.exe SAVER\n");
        return 2;
    }
    Saver = argv[1];
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = CreateSolidBrush(kHostColour);
    wc.lpszClassName = kHostClass;
    RegisterClassA(&wc);
    MSG msg;
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);  // the thread's queue, before the reader posts to it
    CreateThread(nullptr, 0, ReadCommands, reinterpret_cast<LPVOID>(static_cast<uintptr_t>(GetCurrentThreadId())), 0,
                 nullptr);
    while (GetMessageA(&msg, nullptr, 0, 0)) {
        if (!msg.hwnd && msg.message == WM_COMMAND_LINE) {
            std::string* line = reinterpret_cast<std::string*>(msg.lParam);
            const bool goOn = Run(*line);
            delete line;
            if (!goOn) break;
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}
