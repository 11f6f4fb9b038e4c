#include "saver_run.h"

#include <ctime>

#include "display/display.h"
#include "runtime/kernel/profile.h"
#include "settings/settings.h"
#include "shell/shell.h"

namespace starlume {

namespace {

int64_t WallClockFor(const SaverRunOptions& options) {
    // The saver seeds with the low 16 bits of the time in seconds: a clock that starts at the seed gives it.
    return options.seed ? static_cast<int64_t>(*options.seed) : static_cast<int64_t>(std::time(nullptr));
}

}  // namespace

SaverRun::SaverRun(const SaverRunOptions& options, TraceWriter* trace)
    : profiles_(options.settingsFile),
      backend_(options.width, options.height, WallClockFor(options)),
      runtime_(std::make_unique<Runtime>(backend_, profiles_.folder())),
      trace_(trace) {
    ResetProgramState();
    AppInstance = runtime_->instance();
    // The saver's own window, made as its WinMain makes it: it covers the virtual screen.
    if (trace_) trace_->begin_create();
    runtime_->set_observer(trace_);
    CreateSaverWindow(AppInstance, nullptr, SW_SHOWNORMAL, nullptr);
    runtime_->set_observer(nullptr);
    window_ = SaverWindow;
}

SaverRun::~SaverRun() {
    if (IsWindow(window_)) DestroyWindow(window_);
    runtime_.reset();
}

void SaverRun::run_frame() {
    backend_.restart_patience();  // the waits for the frames before were the steps asked for
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        bool frame = msg.message == WM_TIMER;
        if (frame) {
            ++frames_;
            if (trace_) trace_->begin_frame(frames_);
            runtime_->set_observer(trace_);
        }
        DispatchMessage(&msg);
        runtime_->set_observer(nullptr);
        if (frame) return;
    }
}

}  // namespace starlume
