// The ordinary build's form of a fuzz target: it feeds each file given, or each file of each folder
// given (in name order), to LLVMFuzzerTestOneInput once, as libFuzzer would. A target reports a
// fault by ending the process (abort, a signal, a sanitizer's report); the file it was given is
// named on stderr before that. Exit code 0 when every input ran, 1 when there was none to run or one could not be read.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// Present only in a sanitizer build: called when a sanitizer ends the process after its report.
extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

namespace {

// The line naming the input that is running, kept whole so that a signal handler can write it.
char FailureLine[4096];

void ReportFailure() {
    ssize_t ignored = write(STDERR_FILENO, FailureLine, std::strlen(FailureLine));
    (void)ignored;
}

void OnFatalSignal(int signal) {
    ReportFailure();
    ::signal(signal, SIG_DFL);
    raise(signal);
}

std::vector<std::filesystem::path> Inputs(int argc, char** argv) {
    std::vector<std::filesystem::path> inputs;
    for (int i = 1; i < argc; ++i) {
        std::filesystem::path given = argv[i];
        if (!std::filesystem::is_directory(given)) {
            inputs.push_back(given);
            continue;
        }
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(given))
            if (entry.is_regular_file()) files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        inputs.insert(inputs.end(), files.begin(), files.end());
    }
    return inputs;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::filesystem::path> inputs = Inputs(argc, argv);
    if (inputs.empty()) {
        std::fprintf(stderr, "usage: %s FILE_OR_FOLDER...: no input files given\n", argv[0]);
        return 1;
    }
    for (int signal : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL}) ::signal(signal, OnFatalSignal);
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(ReportFailure);

    for (const std::filesystem::path& input : inputs) {
        std::ifstream in(input, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "%s: cannot read %s\n", argv[0], input.c_str());
            return 1;
        }
        std::string read{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // A block of exactly the input's size, as libFuzzer gives, so that AddressSanitizer sees
        // a read past its end.
        std::unique_ptr<uint8_t[]> bytes(new uint8_t[read.size()]);
        std::memcpy(bytes.get(), read.data(), read.size());
        std::snprintf(FailureLine, sizeof FailureLine, "%s: FAILED on input %s\n", argv[0], input.c_str());
        LLVMFuzzerTestOneInput(bytes.get(), read.size());
    }
    std::printf("%zu inputs ran without a fault\n", inputs.size());
    return 0;
}
