/*
 * Sets the saver up in the order it depends on and steps its message loop by timer messages. The
 * constructor writes the settings and resets the program's state before it creates the window, and
 * frames() then dispatches messages until enough WM_TIMER messages have gone through. The trace is
 * attached just for the window's creation and for the timer messages, so calls made while other
 * messages are dispatched stay out of it.
 */
#include "saver_fixture.h"

#include <stdexcept>

#include "display/display.h"
#include "settings/settings.h"
#include "shell/shell.h"

namespace starlume::testing {

TempDir::TempDir() {
    // mkdtemp writes the chosen name over the six X's, so it needs a string of its own to change.
    std::string pattern = (std::filesystem::temp_directory_path() / "starlume-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TempDir::write(const std::string& name, const std::string& content) const {
    auto file = path_ / name;
    std::ofstream(file, std::ios::binary) << content;
    return file;
}

MemoryTrace::MemoryTrace() : file_(open_memstream(&buffer_, &size_)), writer_(std::make_unique<TraceWriter>(file_)) {}

MemoryTrace::~MemoryTrace() {
    std::fclose(file_);
    std::free(buffer_);
}

std::string MemoryTrace::text() {
    // The flush brings buffer_ and size_ up to date; until then they may miss what was written
    // last.
    std::fflush(file_);
    return std::string(buffer_, size_);
}

std::vector<std::string> MemoryTrace::lines() {
    std::vector<std::string> result;
    std::istringstream in(text());
    for (std::string line; std::getline(in, line);) result.push_back(line);
    return result;
}

// The generator is seeded from the clock in seconds: a clock that starts at the seed gives it.
SaverUnderTest::SaverUnderTest(const SaverSetup& setup, bool traced)
    : backend_(setup.width, setup.height, setup.seed), runtime_(backend_, dir_.path()) {
    if (!setup.settings.empty()) dir_.write(SETTINGS_FILE, setup.settings);
    if (traced) trace_ = std::make_unique<MemoryTrace>();
    ResetProgramState();
    AppInstance = runtime_.instance();
    if (trace_) trace_->writer().begin_create();
    observe(true);
    CreateSaverWindow(AppInstance, nullptr, SW_SHOWNORMAL, nullptr);
    observe(false);
    window_ = SaverWindow;
}

SaverUnderTest::~SaverUnderTest() {
    if (IsWindow(window_)) DestroyWindow(window_);
}

void SaverUnderTest::frames(int n) {
    MSG msg;
    // The target counts on from earlier calls: frames(3) and then frames(2) stops at 5, or sooner
    // if GetMessage returns 0 for WM_QUIT.
    for (int target = frames_ + n; frames_ < target && GetMessage(&msg, nullptr, 0, 0);) {
        TranslateMessage(&msg);
        bool frame = msg.message == WM_TIMER;
        if (frame) {
            backend_.restart_patience();  // each frame is a step this loop asked for
            ++frames_;
            if (trace_) trace_->writer().begin_frame(frames_);
        }
        observe(frame);
        DispatchMessage(&msg);
        observe(false);
    }
}

std::string SettingsText(const std::string& keys) { return "[Screen saver.Fireworks]\n" + keys; }

}  // namespace starlume::testing
