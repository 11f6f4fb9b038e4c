// starlume-hack: the fireworks display as a module of the host screen locker. The host makes the
// window, owns the input, the pointer and the lock, and ends the module with SIGTERM; the module
// draws the display in that window at its size, starting it again when the size changes.
#include <signal.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "display/display.h"
#include "hack_backend.h"
#include "hack_options.h"
#include "linux/settings_folder.h"
#include "runtime/kernel/profile.h"
#include "runtime/runtime.h"
#include "settings/settings.h"
#include "shell/shell.h"

namespace {

volatile std::sig_atomic_t g_stopSignal = 0;

void OnStopSignal(int signal) { g_stopSignal = signal; }

// SIGTERM (the host's), SIGINT and SIGHUP end the display at its next message. The handler
// stays: a sender may signal the process and its group both, and the second must not cut the
// ending short.
void CatchStopSignals() {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction action {};
        action.sa_handler = OnStopSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(signal, &action, nullptr);
    }
}

int Report(int status, const char* message) {
    std::fprintf(stderr, "starlume-hack: %s\n", message);
    return status;
}

enum class RunEnd { Stopped, Resized, Failed };

// One run of the display on a runtime of the backend's present size, until a stop signal, a new
// size or the end of the window.
RunEnd RunDisplay(starlume::HackBackend& backend, const std::map<std::string, WORD>& overrides) {
    starlume::Runtime runtime(backend, starlume::SettingsFolder());
    ResetProgramState();
    AppInstance = runtime.instance();
    {
        // The display reads its settings as its window is made; their copy goes at once after.
        const starlume::SettingsOverlay settings(starlume::SettingsFolder() / SETTINGS_FILE, overrides);
        runtime.profiles().map_file(SETTINGS_FILE, settings.file());
        if (!CreateSaverWindow(AppInstance, nullptr, SW_SHOWNORMAL, nullptr)) return RunEnd::Failed;
    }
    MSG msg;
    while (!g_stopSignal && !backend.new_size_pending() && !backend.closed() && GetMessage(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    // Its WM_DESTROY releases the display's pens and sounds.
    if (IsWindow(SaverWindow)) DestroyWindow(SaverWindow);
    return backend.new_size_pending() && !g_stopSignal && !backend.closed() ? RunEnd::Resized : RunEnd::Stopped;
}

int Run(const starlume::HackOptions& options) {
    const std::optional<unsigned long> window = starlume::ChosenWindow(options, std::getenv("XSCREENSAVER_WINDOW"));
    starlume::HackBackend backend(window, options.target == starlume::HackTarget::Root);
    if (!backend.has_screen()) return Report(1, backend.error().c_str());
    RunEnd end;
    while ((end = RunDisplay(backend, options.overrides)) == RunEnd::Resized) backend.use_new_size();
    return end == RunEnd::Failed ? Report(1, "the display's window could not be made") : 0;
}

}  // namespace

int main(int argc, char** argv) {
    CatchStopSignals();
    int status = 0;
    try {
        const starlume::HackOptions options = starlume::ParseHackOptions(argc, argv);
        if (options.help) {
            std::fputs(starlume::kHackUsage, stdout);
            return 0;
        }
        status = Run(options);
    } catch (const starlume::HackUsageError& e) {
        status = Report(2, e.what());
    } catch (const std::exception& e) {
        status = Report(1, e.what());
    }
    // Ended by a signal, with everything released: the process ends by that signal, as the host expects.
    if (const int signal = g_stopSignal) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
    }
    return status;
}
