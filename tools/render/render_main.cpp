// starlume-render: runs the fireworks display, or one of the program's dialogs driven by scripted
// input, on the headless machine and writes what it drew.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "dialog_run.h"
#include "headless/scripted_input.h"
#include "image_output.h"
#include "runtime/gdi/font.h"
#include "runtime/kernel/profile.h"
#include "runtime/kernel/replacement_file.h"
#include "runtime/winapi.h"
#include "saver_run.h"

namespace {

using starlume::ReplacementFile;

constexpr const char* kUsage =
    "usage: starlume-render [options]\n"
    "  --width W --height H   screen size in pixels (default 1920x1080)\n"
    "  --frames N             frames to run, 55 ms each (default 200)\n"
    "  --seed S               seed the display's generator with S (0 to 65535) instead of the time\n"
    "  --settings FILE        read a copy of FILE, and of the control.ini beside it, as the saver's files\n"
    "  --png FILE             write the last frame as a PNG\n"
    "  --gif FILE             write an animated GIF\n"
    "  --gif-every N          one GIF frame per N frames (default 2)\n"
    "  --trace FILE           write the display's call trace: 50 to 140 KB a frame (30 MB for 600\n"
    "                         frames at the default settings)\n"
    "  --dialog ID            show dialog ID instead (2003 settings, 2000 Change Password, 2001 password\n"
    "                         prompt, 2002 invalid password; default screen 640x480), --png only\n"
    "  --keys SCRIPT          input for the dialog: key names (Tab Return Escape space BackSpace Delete\n"
    "                         Home End Left Right Up Down F1, with shift+ ctrl+ alt+), single characters\n"
    "                         to type, click:X,Y; e.g. --keys \"Tab Tab Tab 4 9 Return\"; help asked for\n"
    "                         is not opened: each request is a line \"help FILE CONTEXT\" on stdout\n"
    "  --scale N              draw the dialog as a desktop of whole-number scale N does (1 to 8, default\n"
    "                         1): on a screen N times the width and height, clicks in its pixels\n"
    "  --crop                 write only what the dialog and the boxes it opened cover, not the screen\n";

// A command line that cannot be run: the program ends with status 2, after any other failure with 1.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Options {
    starlume::SaverRunOptions run;
    std::optional<int> dialog;
    int scale = 1;
    bool sizeGiven = false;
    bool crop = false;
    std::string keys;
    long frames = 200;
    long gifEvery = 2;
    std::string png, gif, trace;
};

int Report(int status, const char* message) {
    std::fprintf(stderr, "starlume-render: %s\n", message);
    return status;
}

long ParseNumber(std::string_view option, std::string_view text, long min, long max) {
    long value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < min || value > max)
        throw UsageError(std::string(option) + " takes a whole number from " + std::to_string(min) + " to " +
                         std::to_string(max) + ", not \"" + std::string(text) + "\"");
    return value;
}

std::string ParseFileName(std::string_view option, std::string_view text) {
    if (text.empty()) throw UsageError(std::string(option) + " needs a file name");
    return std::string(text);
}

Options ParseOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string_view option = argv[i];
        if (option == "--help" || option == "-h") {
            std::fputs(kUsage, stdout);
            std::exit(0);
        }
        if (option == "--crop") {
            o.crop = true;
            continue;
        }
        if (i + 1 >= argc) throw UsageError("unknown option or missing value: " + std::string(option) + "\n" + kUsage);
        std::string_view value = argv[++i];
        if (option == "--width")
            o.run.width = static_cast<int>(ParseNumber(option, value, 1, 32767)), o.sizeGiven = true;
        else if (option == "--height")
            o.run.height = static_cast<int>(ParseNumber(option, value, 1, 32767)), o.sizeGiven = true;
        else if (option == "--frames")
            o.frames = ParseNumber(option, value, 0, 100000000);
        else if (option == "--seed")
            o.run.seed = static_cast<uint16_t>(ParseNumber(option, value, 0, 65535));
        else if (option == "--settings")
            o.run.settingsFile = ParseFileName(option, value);
        else if (option == "--png")
            o.png = ParseFileName(option, value);
        else if (option == "--gif")
            o.gif = ParseFileName(option, value);
        else if (option == "--gif-every")
            o.gifEvery = ParseNumber(option, value, 1, 100000);
        else if (option == "--trace")
            o.trace = ParseFileName(option, value);
        else if (option == "--dialog")
            o.dialog = static_cast<int>(ParseNumber(option, value, 0, 65535));
        else if (option == "--keys")
            o.keys = std::string(value);
        else if (option == "--scale")
            o.scale = static_cast<int>(ParseNumber(option, value, 1, starlume::kMaxFontScale));
        else
            throw UsageError("unknown option " + std::string(option) + "\n" + kUsage);
    }
    if (o.dialog) {
        if (!starlume::IsRenderableDialog(*o.dialog))
            throw UsageError("--dialog takes 2000, 2001, 2002 or 2003, not " + std::to_string(*o.dialog));
        if (!o.gif.empty() || !o.trace.empty()) throw UsageError("a dialog is written with --png only");
        if (o.png.empty()) throw UsageError("--dialog needs --png FILE");
    } else if (!o.keys.empty() || o.scale != 1 || o.crop) {
        throw UsageError(std::string(!o.keys.empty() ? "--keys" : o.scale != 1 ? "--scale" : "--crop") +
                         " drives a dialog: give --dialog ID");
    }
    const starlume::DialogRunOptions dialogDefaults;
    const bool dialogSize = o.dialog && !o.sizeGiven;
    const long long width = static_cast<long long>(dialogSize ? dialogDefaults.width : o.run.width) * o.scale;
    const long long height = static_cast<long long>(dialogSize ? dialogDefaults.height : o.run.height) * o.scale;
    if (width * height > 64LL * 1024 * 1024)
        throw UsageError("a screen of " + std::to_string(width) + "x" + std::to_string(height) + " is too large");
    return o;
}

// A standard stream that the caller closed keeps its number, held by /dev/null opened for reading
// only: no output file takes that number (the help lines on stdout would land in a picture), and a
// write to the stream fails and is told. open() gives the lowest free number, the one closed.
void HoldClosedStandardStreams() {
    for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
        if (::fcntl(fd, F_GETFD) == -1) ::open("/dev/null", O_RDONLY);
}

// SIGINT, SIGTERM and SIGHUP stop a render between frames; it then unwinds like any failure, so
// that every temporary goes, and the process ends by the signal that stopped it.
volatile std::sig_atomic_t g_stopSignal = 0;

void OnStopSignal(int signal) { g_stopSignal = signal; }

void CatchStopSignals() {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction action {};
        ::sigaction(signal, nullptr, &action);
        if (action.sa_handler == SIG_IGN) continue;  // as a background job's SIGINT: the caller's choice
        action.sa_handler = OnStopSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART | SA_RESETHAND;  // a second signal ends the process at once
        ::sigaction(signal, &action, nullptr);
    }
    // Over the file size limit a write fails (EFBIG) and is reported, instead of killing the process.
    std::signal(SIGXFSZ, SIG_IGN);
}

void ThrowIfStopped() {
    if (const int signal = g_stopSignal)
        throw std::runtime_error(std::string("stopped by signal (") + strsignal(signal) + "), no file written");
}

// An output's temporary beside its file, or null when the output was not asked for.
std::unique_ptr<ReplacementFile> OpenOutput(const std::string& path) {
    if (path.empty()) return nullptr;
    auto file = std::make_unique<ReplacementFile>(path);
    if (!file->ok()) throw std::runtime_error(file->error());
    return file;
}

// Two outputs naming one file would leave only the one committed last.
void RefuseSharedFiles(std::span<ReplacementFile* const> outputs) {
    const auto whereIs = [](const ReplacementFile* file) {
        return std::filesystem::weakly_canonical(std::filesystem::absolute(file->target()));
    };
    for (size_t i = 0; i < outputs.size(); ++i)
        for (size_t j = i + 1; j < outputs.size(); ++j)
            if (outputs[i] && outputs[j] && whereIs(outputs[i]) == whereIs(outputs[j]))
                throw std::runtime_error(outputs[i]->target().string() + " and " + outputs[j]->target().string() +
                                         " are one file, for two outputs");
}

// A buffered stream whose writes land in `file`, which keeps the reason of any that fails.
std::FILE* OpenStream(ReplacementFile& file) {
    static constexpr cookie_io_functions_t kWriteOnly = {
        nullptr,
        [](void* cookie, const char* data, size_t size) -> ssize_t {
            return static_cast<ReplacementFile*>(cookie)->write({data, size}) ? static_cast<ssize_t>(size) : -1;
        },
        nullptr, nullptr};
    std::FILE* stream = fopencookie(&file, "w", kWriteOnly);
    if (!stream) throw std::runtime_error(file.target().string() + ": " + std::strerror(errno));
    return stream;
}

struct StreamCloser {
    void operator()(std::FILE* stream) const { std::fclose(stream); }
};

// Tells how far a long render has come, on one line that it rewrites and ends.
class Progress {
public:
    explicit Progress(long total) : total_(total), shown_(total >= 500) {}
    ~Progress() {
        if (shown_) std::fputc('\n', stderr);
    }
    void update(long done) {
        if (shown_ && (done % 100 == 0 || done == total_)) std::fprintf(stderr, "\rframe %ld of %ld", done, total_);
    }

private:
    long total_;
    bool shown_;
};

[[noreturn]] void Fail(const std::string& message) { throw std::runtime_error(message); }

// Runs the display and writes the outputs. Each output is written into a temporary beside its file,
// all made before the render starts, and no file is replaced until every output is complete: a
// failure or a stop leaves each file as it was.
void Render(const Options& o) {
    const auto png = OpenOutput(o.png), gif = OpenOutput(o.gif), traceFile = OpenOutput(o.trace);
    const std::array outputs = {png.get(), gif.get(), traceFile.get()};
    RefuseSharedFiles(outputs);

    std::unique_ptr<std::FILE, StreamCloser> traceStream;
    std::unique_ptr<starlume::TraceWriter> trace;
    if (traceFile) {
        traceStream.reset(OpenStream(*traceFile));
        trace = std::make_unique<starlume::TraceWriter>(traceStream.get());
    }
    std::string error;
    starlume::GifAnimation animation;
    const int gifDelay = static_cast<int>(std::lround(o.gifEvery * 5.5));  // hundredths of a second
    if (gif && !animation.open(*gif, o.run.width, o.run.height, gifDelay, error)) Fail(error);

    starlume::SaverRun run(o.run, trace.get());
    {
        Progress progress(o.frames);
        for (long frame = 1; frame <= o.frames; ++frame) {
            ThrowIfStopped();
            run.run_frame();
            if (gif && frame % o.gifEvery == 0 && !animation.add_frame(run.screen().pixels(), error)) Fail(error);
            progress.update(frame);
        }
    }

    if (gif && !animation.close(error)) Fail(error);
    if (png && !starlume::WritePng(*png, run.screen().width(), run.screen().height(), run.screen().pixels(), error))
        Fail(error);
    // Closing flushes the rest of the trace; a write that fails is kept by the file, as are those of
    // the images, and every file is checked before any is replaced.
    traceStream.reset();
    ThrowIfStopped();
    for (ReplacementFile* file : outputs)
        if (file && !file->ok()) Fail(file->error());
    for (ReplacementFile* file : outputs)
        if (file && !file->commit()) Fail(file->error());
}

// Keeps only the pixels the program's windows cover (on the screen; a screen with none keeps all).
void CropToWindows(starlume::DialogPicture& picture) {
    const RECT screen{0, 0, picture.width, picture.height};
    RECT kept{};
    if (!IntersectRect(&kept, &picture.windows, &screen)) return;
    const int width = kept.right - kept.left, height = kept.bottom - kept.top;
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = picture.pixels.data() + static_cast<size_t>(kept.top + y) * picture.width + kept.left;
        std::copy(row, row + width, pixels.begin() + static_cast<size_t>(y) * width);
    }
    picture.width = width;
    picture.height = height;
    picture.pixels = std::move(pixels);
}

// Runs the dialog with its input and writes the screen as it then stands.
void RenderDialogPicture(const Options& o, const std::vector<starlume::InputEvent>& input) {
    const auto png = OpenOutput(o.png);
    starlume::DialogRunOptions run;
    run.width = o.sizeGiven ? o.run.width : run.width;
    run.height = o.sizeGiven ? o.run.height : run.height;
    run.dialog = *o.dialog;
    run.scale = o.scale;
    run.settingsFile = o.run.settingsFile;
    run.input = input;
    starlume::DialogPicture picture = starlume::RenderDialog(run);
    ThrowIfStopped();
    if (o.crop) CropToWindows(picture);
    std::string error;
    if (!starlume::WritePng(*png, picture.width, picture.height, picture.pixels.data(), error)) Fail(error);
    // The help the script asked for, which a render never opens: one line a request, told before
    // the picture is put in place, so that a failure to tell it leaves the file as it was.
    for (const starlume::HelpRequest& request : picture.helpRequests)
        std::printf("help %s %lu\n", request.file.c_str(), static_cast<unsigned long>(request.context));
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        Fail(std::string("cannot write the help requests on the standard output: ") + std::strerror(errno));
    if (!png->commit()) Fail(png->error());
}

}  // namespace

int main(int argc, char** argv) {
    HoldClosedStandardStreams();
    CatchStopSignals();
    int status = 0;
    try {
        const Options options = ParseOptions(argc, argv);
        if (options.dialog) {
            std::vector<starlume::InputEvent> input;
            try {
                input = starlume::input::ParseKeyScript(options.keys);
            } catch (const std::invalid_argument& e) {
                throw UsageError(std::string("--keys: ") + e.what());
            }
            RenderDialogPicture(options, input);
        } else {
            Render(options);
        }
    } catch (const UsageError& e) {
        status = Report(2, e.what());
    } catch (const std::exception& e) {
        status = Report(1, e.what());
    }
    if (const int signal = g_stopSignal) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return 128 + signal;
    }
    return status;
}
