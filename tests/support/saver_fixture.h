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

#include "render/saver_run.h"
#include "render/trace_writer.h"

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

// A saver run with its own settings file and an optional trace.
class SaverUnderTest {
public:
    explicit SaverUnderTest(const SaverSetup& setup, bool traced = false);
    SaverRun& run() { return *run_; }
    void frames(int n) {
        for (int i = 0; i < n; ++i) run_->run_frame();
    }
    std::string trace() { return trace_ ? trace_->text() : std::string(); }
    std::vector<std::string> trace_lines() { return trace_ ? trace_->lines() : std::vector<std::string>(); }

private:
    TempDir dir_;
    std::unique_ptr<MemoryTrace> trace_;
    std::unique_ptr<SaverRun> run_;
};

std::string SettingsText(const std::string& keys);  // "[Screen saver.Fireworks]\n" + keys

}  // namespace starlume::testing
