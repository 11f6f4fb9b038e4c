// Runs the saver on the headless machine for tests: a small screen, a seed, settings written to a
// temporary file, and the call trace kept in memory.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "headless/headless_backend.h"
#include "headless/scripted_input.h"
#include "render/trace_writer.h"
#include "runtime/runtime.h"
#include "shell/shell.h"

namespace starlume::testing {

// A temporary folder, removed with its contents at the end of the test.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path write(const std::string& name, const std::string& content) const;

private:
    std::filesystem::path path_;
};

// The trace written into memory.
class MemoryTrace {
public:
    MemoryTrace();
    ~MemoryTrace();
    TraceWriter& writer() { return *writer_; }
    std::string text();
    std::vector<std::string> lines();

private:
    char* buffer_ = nullptr;
    size_t size_ = 0;
    std::FILE* file_;
    std::unique_ptr<TraceWriter> writer_;
};

// A test with a runtime on a headless machine of the given screen size and its own profile folder.
template <int Width, int Height>
class HeadlessTest : public ::testing::Test {
protected:
    TempDir dir;
    HeadlessBackend backend{Width, Height};
    Runtime runtime{backend, dir.path()};
};

struct SaverSetup {
    int width = 640;
    int height = 480;
    uint16_t seed = 1234;
    std::string settings;  // the text of the settings file; empty: no file
};

// The saver on a headless machine through the program's own entry points: CreateSaverWindow makes
// its window and the message loop runs it, with the settings file in the runtime's profile folder
// and, if asked, the call trace of the window's making and of each frame kept in memory.
class SaverUnderTest {
public:
    explicit SaverUnderTest(const SaverSetup& setup, bool traced = false);
    ~SaverUnderTest();
    SaverUnderTest(const SaverUnderTest&) = delete;
    SaverUnderTest& operator=(const SaverUnderTest&) = delete;

    // Runs the message loop until n more frames have been drawn.
    void frames(int n);
    int frames_run() const { return frames_; }

    HWND window() const { return window_; }
    HeadlessBackend& backend() { return backend_; }
    Runtime& runtime() { return runtime_; }
    const Framebuffer& screen() { return runtime_.gdi().screen(); }
    std::string trace() { return trace_ ? trace_->text() : std::string(); }
    std::vector<std::string> trace_lines() { return trace_ ? trace_->lines() : std::vector<std::string>(); }

private:
    // The trace observes the runtime's calls while `on`.
    void observe(bool on) { runtime_.set_observer(on && trace_ ? &trace_->writer() : nullptr); }

    TempDir dir_;
    HeadlessBackend backend_;
    Runtime runtime_;
    std::unique_ptr<MemoryTrace> trace_;
    HWND window_ = nullptr;
    int frames_ = 0;
};

std::string SettingsText(const std::string& keys);  // "[Screen saver.Fireworks]\n" + keys

}  // namespace starlume::testing
