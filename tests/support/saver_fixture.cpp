#include "saver_fixture.h"

#include <stdexcept>

namespace starlume::testing {

TempDir::TempDir() {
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
    std::fflush(file_);
    return std::string(buffer_, size_);
}

std::vector<std::string> MemoryTrace::lines() {
    std::vector<std::string> result;
    std::istringstream in(text());
    for (std::string line; std::getline(in, line);) result.push_back(line);
    return result;
}

SaverUnderTest::SaverUnderTest(const SaverSetup& setup, bool traced) {
    SaverRunOptions options;
    options.width = setup.width;
    options.height = setup.height;
    options.seed = setup.seed;
    if (!setup.settings.empty()) options.settingsFile = dir_.write("STLM-SCR.INI", setup.settings);
    if (traced) trace_ = std::make_unique<MemoryTrace>();
    run_ = std::make_unique<SaverRun>(options, trace_ ? &trace_->writer() : nullptr);
}

std::string SettingsText(const std::string& keys) { return "[Screen saver.Fireworks]\n" + keys; }

}  // namespace starlume::testing
