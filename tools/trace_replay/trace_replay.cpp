// trace-replay: draws a display trace, as `starlume-render --trace` writes it, with the platform's
// own drawing (Windows' GDI on Windows, our runtime on its headless screen elsewhere), and writes
// the pixels as a 24-bit BMP, so that the two platforms' drawings compare byte for byte.
//   trace-replay --width W --height H TRACE OUTPUT.bmp
#include "windows_api.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#ifndef _WIN32
#include "headless/headless_backend.h"
#include "runtime/gdi/gdi.h"
#include "runtime/runtime.h"
#endif

namespace {

// A device context over a black screen of width x height, whose pixels read back as 0x00RRGGBB,
// the top row first.
#ifdef _WIN32
class Surface {
public:
    Surface(int width, int height) {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;  // negative: the top row first
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;  // each pixel B, G, R, 0: 0x00RRGGBB as a little-endian word
        info.bmiHeader.biCompression = BI_RGB;
        dc_ = CreateCompatibleDC(nullptr);
        void* bits = nullptr;
        bitmap_ = dc_ ? CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
        if (!bitmap_) throw std::runtime_error("cannot make a memory device context of that size");
        std::memset(bits, 0, static_cast<size_t>(width) * height * 4);
        SelectObject(dc_, bitmap_);
        pixels_ = static_cast<const uint32_t*>(bits);
    }
    ~Surface() {
        DeleteDC(dc_);
        DeleteObject(bitmap_);
    }
    HDC dc() const { return dc_; }
    const uint32_t* pixels() const {
        GdiFlush();  // GDI may still hold drawing back
        return pixels_;
    }

private:
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    const uint32_t* pixels_ = nullptr;
};
#else
class Surface {
public:
    Surface(int width, int height)
        : backend_(width, height), runtime_(backend_, std::filesystem::temp_directory_path()), dc_(GetDC(nullptr)) {}
    ~Surface() { ReleaseDC(nullptr, dc_); }
    HDC dc() const { return dc_; }
    const uint32_t* pixels() { return runtime_.gdi().screen().pixels(); }

private:
    starlume::HeadlessBackend backend_;
    starlume::Runtime runtime_;
    HDC dc_;
};
#endif

struct TraceError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The whole of `text` as a number from `min` to `max`; false when it is no such number.
bool ParseNumber(const std::string& text, long long min, long long max, long long& value, int base = 10) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return error == std::errc() && end == text.data() + text.size() && value >= min && value <= max;
}

int ParseInt(const std::string& text) {
    long long value = 0;
    if (!ParseNumber(text, INT32_MIN, INT32_MAX, value)) throw TraceError("bad number '" + text + "'");
    return static_cast<int>(value);
}

COLORREF ParseColour(const std::string& text) {
    long long value = 0;
    if (text.size() != 8 || !ParseNumber(text, 0, 0xFFFFFF, value, 16)) throw TraceError("bad colour '" + text + "'");
    return static_cast<COLORREF>(value);
}

// Replays a trace's drawing calls on one device context. Pens are numbered from 1 in the order
// they were made, 0 is no pen, and "dc" is the pen a device context holds when it is taken. The
// display takes a new device context for each frame, so each frame starts with that pen at (0, 0).
class Replayer {
public:
    explicit Replayer(HDC dc) : dc_(dc), ownPen_(SelectObject(dc, GetStockObject(BLACK_PEN))) {
        SelectObject(dc_, ownPen_);
    }

    void call(const std::vector<std::string>& words) {
        const std::string& name = words[0];
        if (name == "create" || name == "sndPlaySound") return;  // no drawing
        if (name == "frame") {
            expect(words, 2);
            SelectObject(dc_, ownPen_);
            MoveTo(dc_, 0, 0);
        } else if (name == "CreatePen") {
            expect(words, 2);
            pens_.push_back(CreatePen(PS_SOLID, 1, ParseColour(words[1])));
        } else if (name == "DeleteObject") {
            expect(words, 2);
            DeleteObject(pen(words[1]));
        } else if (name == "SelectObject") {
            expect(words, 2);
            SelectObject(dc_, words[1] == "dc" ? ownPen_ : pen(words[1]));
        } else if (name == "MoveTo") {
            expect(words, 3);
            MoveTo(dc_, ParseInt(words[1]), ParseInt(words[2]));
        } else if (name == "LineTo") {
            expect(words, 3);
            LineTo(dc_, ParseInt(words[1]), ParseInt(words[2]));
        } else if (name == "FillRect") {
            fill_rect(words);
        } else {
            throw TraceError("unknown call '" + name + "'");
        }
    }

private:
    static void expect(const std::vector<std::string>& words, size_t count) {
        if (words.size() != count)
            throw TraceError(words[0] + " takes " + std::to_string(count - 1) + " value(s), not " +
                             std::to_string(words.size() - 1));
    }

    HGDIOBJ pen(const std::string& number) const {
        const int n = ParseInt(number);
        if (n == 0) return nullptr;
        if (n < 0 || static_cast<size_t>(n) > pens_.size()) throw TraceError("pen " + number + " was never made");
        return pens_[n - 1];
    }

    void fill_rect(const std::vector<std::string>& words) const {
        expect(words, 6);
        if (words[5] != "black" && words[5] != "white") throw TraceError("FillRect brush must be black or white");
        const RECT r = {ParseInt(words[1]), ParseInt(words[2]), ParseInt(words[3]), ParseInt(words[4])};
        FillRect(dc_, &r, static_cast<HBRUSH>(GetStockObject(words[5] == "white" ? WHITE_BRUSH : BLACK_BRUSH)));
    }

    HDC dc_;
    HGDIOBJ ownPen_;
    std::vector<HGDIOBJ> pens_;
};

void ReplayFile(const std::string& path, Replayer& replayer) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read trace " + path);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::istringstream fields(line);
        std::vector<std::string> words;
        for (std::string word; fields >> word;) words.push_back(word);
        if (words.empty()) continue;
        try {
            replayer.call(words);
        } catch (const TraceError& e) {
            throw std::runtime_error(path + ":" + std::to_string(number) + ": " + e.what());
        }
    }
}

void PutLittleEndian(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A 24-bit BMP: a file header, an information header, then the rows bottom first, each padded
// to a multiple of 4 bytes, each pixel as B, G, R.
void WriteBmp(const std::string& path, int width, int height, const uint32_t* pixels) {
    const uint32_t rowBytes = (static_cast<uint32_t>(width) * 3 + 3) / 4 * 4;
    const uint32_t imageBytes = rowBytes * static_cast<uint32_t>(height);
    std::string bmp = "BM";
    PutLittleEndian(bmp, 14 + 40 + imageBytes, 4);
    PutLittleEndian(bmp, 0, 4);        // reserved
    PutLittleEndian(bmp, 14 + 40, 4);  // where the pixels start
    PutLittleEndian(bmp, 40, 4);
    PutLittleEndian(bmp, static_cast<uint32_t>(width), 4);
    PutLittleEndian(bmp, static_cast<uint32_t>(height), 4);
    PutLittleEndian(bmp, 1, 2);   // planes
    PutLittleEndian(bmp, 24, 2);  // bits per pixel
    PutLittleEndian(bmp, 0, 4);   // no compression
    PutLittleEndian(bmp, imageBytes, 4);
    for (int i = 0; i < 4; ++i) PutLittleEndian(bmp, 0, 4);  // resolution and palette: unused
    for (int y = height - 1; y >= 0; --y) {
        const uint32_t* row = pixels + static_cast<size_t>(y) * width;
        for (int x = 0; x < width; ++x) PutLittleEndian(bmp, row[x] & 0xFFFFFF, 3);
        bmp.append(rowBytes - static_cast<uint32_t>(width) * 3, '\0');
    }
    std::ofstream out(path, std::ios::binary);
    out.write(bmp.data(), static_cast<std::streamsize>(bmp.size()));
    if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

constexpr const char* kUsage = "usage: trace-replay --width W --height H TRACE OUTPUT.bmp\n";

struct Options {
    int width = 0, height = 0;
    std::string trace, output;
};

int ParseSize(const std::string& option, const std::string& text) {
    long long value = 0;
    if (!ParseNumber(text, 1, 32767, value)) throw std::runtime_error(option + " takes a whole number from 1 to 32767");
    return static_cast<int>(value);
}

Options ParseOptions(int argc, char** argv) {
    Options o;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if ((word == "--width" || word == "--height") && i + 1 < argc)
            (word == "--width" ? o.width : o.height) = ParseSize(word, argv[++i]);
        else
            positional.push_back(word);
    }
    if (positional.size() != 2 || !o.width || !o.height) throw std::runtime_error(kUsage);
    if (static_cast<long long>(o.width) * o.height > 64LL * 1024 * 1024) throw std::runtime_error("the screen is too large");
    o.trace = positional[0];
    o.output = positional[1];
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const Options o = ParseOptions(argc, argv);
        Surface surface(o.width, o.height);
        Replayer replayer(surface.dc());
        ReplayFile(o.trace, replayer);
        WriteBmp(o.output, o.width, o.height, surface.pixels());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "trace-replay: %s\n", e.what());
        return 1;
    }
    return 0;
}
