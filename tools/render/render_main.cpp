// starlume-render: runs the fireworks display on the headless machine and writes what it drew.
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "image_output.h"
#include "saver_run.h"

namespace {

constexpr const char* kUsage =
    "usage: starlume-render [options]\n"
    "  --width W --height H   screen size in pixels (default 1920x1080)\n"
    "  --frames N             frames to run, 55 ms each (default 200)\n"
    "  --seed S               seed the display's generator with S (0 to 65535) instead of the time\n"
    "  --settings FILE        read FILE as the saver's settings file (default: every setting's default)\n"
    "  --png FILE             write the last frame as a PNG\n"
    "  --gif FILE             write an animated GIF\n"
    "  --gif-every N          one GIF frame per N frames (default 2)\n"
    "  --trace FILE           write the display's call trace\n";

struct Options {
    starlume::SaverRunOptions run;
    long frames = 200;
    long gifEvery = 2;
    std::string png, gif, trace;
};

int Report(const std::string& message) {
    std::fprintf(stderr, "starlume-render: %s\n", message.c_str());
    return 1;
}

[[noreturn]] void Fail(int code, const std::string& message) {
    Report(message);
    std::exit(code);
}

long ParseNumber(std::string_view option, std::string_view text, long min, long max) {
    long value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < min || value > max)
        Fail(2, std::string(option) + " takes a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
                    ", not \"" + std::string(text) + "\"");
    return value;
}

Options ParseOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string_view option = argv[i];
        if (option == "--help" || option == "-h") {
            std::fputs(kUsage, stdout);
            std::exit(0);
        }
        if (i + 1 >= argc) Fail(2, "unknown option or missing value: " + std::string(option) + "\n" + kUsage);
        std::string_view value = argv[++i];
        if (option == "--width")
            o.run.width = static_cast<int>(ParseNumber(option, value, 1, 32767));
        else if (option == "--height")
            o.run.height = static_cast<int>(ParseNumber(option, value, 1, 32767));
        else if (option == "--frames")
            o.frames = ParseNumber(option, value, 0, 100000000);
        else if (option == "--seed")
            o.run.seed = static_cast<uint16_t>(ParseNumber(option, value, 0, 65535));
        else if (option == "--settings")
            o.run.settingsFile = std::string(value);
        else if (option == "--png")
            o.png = value;
        else if (option == "--gif")
            o.gif = value;
        else if (option == "--gif-every")
            o.gifEvery = ParseNumber(option, value, 1, 100000);
        else if (option == "--trace")
            o.trace = value;
        else
            Fail(2, "unknown option " + std::string(option) + "\n" + kUsage);
    }
    if (static_cast<long long>(o.run.width) * o.run.height > 64LL * 1024 * 1024)
        Fail(2, "a screen of " + std::to_string(o.run.width) + "x" + std::to_string(o.run.height) + " is too large");
    return o;
}

void CheckSettingsReadable(const Options& o) {
    if (!o.run.settingsFile) return;
    std::ifstream in(*o.run.settingsFile);
    if (!in) Fail(1, "cannot read settings file " + o.run.settingsFile->string() + ": " + std::strerror(errno));
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// Tells how far a long render has come, on one line that it rewrites.
class Progress {
public:
    explicit Progress(long total) : total_(total), shown_(total >= 500) {}
    void update(long done) {
        if (shown_ && (done % 100 == 0 || done == total_)) std::fprintf(stderr, "\rframe %ld of %ld", done, total_);
    }
    void finish() {
        if (shown_) std::fputc('\n', stderr);
    }

private:
    long total_;
    bool shown_;
};

// Runs the display and writes the outputs; a message and a non-zero result when one cannot be written.
int Render(const Options& o, std::FILE* traceFile) {
    std::unique_ptr<starlume::TraceWriter> trace;
    if (traceFile) trace = std::make_unique<starlume::TraceWriter>(traceFile);

    std::string error;
    starlume::GifAnimation gif;
    int gifDelay = static_cast<int>(std::lround(o.gifEvery * 5.5));  // hundredths of a second
    if (!o.gif.empty() && !gif.open(o.gif, o.run.width, o.run.height, gifDelay, error)) return Report(error);

    starlume::SaverRun run(o.run, trace.get());
    Progress progress(o.frames);
    for (long frame = 1; frame <= o.frames; ++frame) {
        run.run_frame();
        if (!o.gif.empty() && frame % o.gifEvery == 0 && !gif.add_frame(run.screen().pixels(), error))
            return Report(error);
        progress.update(frame);
    }
    progress.finish();

    if (!o.gif.empty() && !gif.close(error)) return Report(error);
    if (!o.png.empty() &&
        !starlume::WritePng(o.png, run.screen().width(), run.screen().height(), run.screen().pixels(), error))
        return Report(error);
    if (traceFile && (std::fflush(traceFile) != 0 || std::ferror(traceFile)))
        return Report("cannot write trace file " + o.trace + ": " + std::strerror(errno));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o = ParseOptions(argc, argv);
    CheckSettingsReadable(o);
    std::unique_ptr<std::FILE, FileCloser> traceFile;
    if (!o.trace.empty()) {
        traceFile.reset(std::fopen(o.trace.c_str(), "w"));
        if (!traceFile) Fail(1, "cannot write trace file " + o.trace + ": " + std::strerror(errno));
    }
    return Render(o, traceFile.get());
}
