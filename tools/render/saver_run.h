// One run of the saver window on the headless machine: the program's CreateSaverWindow makes the
// window, then the program's message loop runs frame by frame, each frame 55 ms of virtual time
// later than the one before. The trace, if any, observes the making of the window and each frame.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "headless/headless_backend.h"
#include "private_profiles.h"
#include "runtime/runtime.h"
#include "trace_writer.h"

namespace starlume {

struct SaverRunOptions {
    int width = 1920;
    int height = 1080;
    // The generator's seed; without it the time of day seeds it, as in the saver.
    std::optional<uint16_t> seed;
    // Copied to be read as the saver's settings file (private_profiles.h); without it every
    // setting has its default.
    std::optional<std::filesystem::path> settingsFile;
};

class SaverRun {
public:
    explicit SaverRun(const SaverRunOptions& options, TraceWriter* trace = nullptr);
    ~SaverRun();
    SaverRun(const SaverRun&) = delete;
    SaverRun& operator=(const SaverRun&) = delete;

    // Runs the message loop until the next frame has been drawn.
    void run_frame();
    int frames() const { return frames_; }

    HWND window() const { return window_; }
    HeadlessBackend& backend() { return backend_; }
    Runtime& runtime() { return *runtime_; }
    const Framebuffer& screen() { return runtime_->gdi().screen(); }

private:
    PrivateProfiles profiles_;
    HeadlessBackend backend_;
    std::unique_ptr<Runtime> runtime_;
    HWND window_ = nullptr;
    int frames_ = 0;
    TraceWriter* trace_;
};

}  // namespace starlume
