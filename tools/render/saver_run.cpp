#include "saver_run.h"

#include <cerrno>
#include <ctime>
#include <stdexcept>
#include <string>
#include <system_error>

#include "display/display.h"
#include "program_state.h"
#include "settings/settings.h"
#include "shell/shell.h"

namespace starlume {

namespace {

constexpr char kClassName[] = "StarlumeRenderWindow";
SaverRun* g_run = nullptr;  // the window procedure's way back to its run

// A fresh, empty folder for the profile files, so a render never reads or writes the user's.
std::filesystem::path MakeProfileDirectory() {
    std::error_code error;
    const std::filesystem::path temporaries = std::filesystem::temp_directory_path(error);
    if (error) throw std::system_error(error, "no folder for temporary files (TMPDIR)");
    std::string pattern = (temporaries / "starlume-render-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::system_error(errno, std::generic_category(), "cannot make a folder in " + temporaries.string());
    return pattern;
}

int64_t WallClockFor(const SaverRunOptions& options) {
    // The saver seeds with the low 16 bits of the time in seconds: a clock that starts at the seed gives it.
    return options.seed ? static_cast<int64_t>(*options.seed) : static_cast<int64_t>(std::time(nullptr));
}

}  // namespace

SaverRun::SaverRun(const SaverRunOptions& options, TraceWriter* trace)
    : profileDirectory_(MakeProfileDirectory()),
      backend_(options.width, options.height, WallClockFor(options)),
      trace_(trace) {
    if (g_run) throw std::logic_error("one saver run at a time");
    runtime_ = std::make_unique<Runtime>(backend_, profileDirectory_);
    if (options.settingsFile) runtime_->profiles().map_file(SETTINGS_FILE, *options.settingsFile);
    ResetProgramGlobals();
    AppInstance = runtime_->instance();
    g_run = this;

    WNDCLASS wc = {};
    wc.style = SAVER_CLASS_STYLE;
    wc.lpfnWndProc = RecordingProc;
    wc.hInstance = AppInstance;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = kClassName;
    RegisterClass(&wc);
    window_ = CreateWindowEx(WS_EX_TOPMOST, kClassName, "", WS_POPUP | WS_VISIBLE, 0, 0, options.width, options.height,
                             nullptr, nullptr, AppInstance, nullptr);
    SaverWindow = window_;
}

SaverRun::~SaverRun() {
    if (IsWindow(window_)) DestroyWindow(window_);
    runtime_.reset();
    g_run = nullptr;
    std::error_code ignored;
    std::filesystem::remove_all(profileDirectory_, ignored);
}

void SaverRun::run_frame() {
    int target = frames_ + 1;
    MSG msg;
    while (frames_ < target && GetMessage(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

LRESULT CALLBACK SaverRun::RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    SaverRun& run = *g_run;
    bool recorded = message == WM_CREATE || message == WM_TIMER;
    if (message == WM_TIMER) ++run.frames_;
    if (recorded && run.trace_) {
        if (message == WM_CREATE)
            run.trace_->begin_create();
        else
            run.trace_->begin_frame(run.frames_);
        run.runtime_->set_observer(run.trace_);
    }
    LRESULT result = SCREENSAVERPROC(hwnd, message, wParam, lParam);
    if (recorded) run.runtime_->set_observer(nullptr);
    return result;
}

}  // namespace starlume
