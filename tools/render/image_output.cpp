#include "image_output.h"

#include <gif_lib.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace starlume {

namespace {

uint8_t Red(uint32_t pixel) { return static_cast<uint8_t>(pixel >> 16); }
uint8_t Green(uint32_t pixel) { return static_cast<uint8_t>(pixel >> 8); }
uint8_t Blue(uint32_t pixel) { return static_cast<uint8_t>(pixel); }
uint32_t Rgb(uint32_t pixel) { return pixel & 0xFFFFFF; }  // the top byte carries nothing

std::string Failure(const ReplacementFile& file, const std::string& reason) {
    return file.target().string() + ": " + reason;
}

// Both encoders write piece by piece straight into the file; a failed write is remembered there,
// with the system's reason, so that it also fails the commit.
bool WriteTo(ReplacementFile& file, const void* data, size_t length) {
    return file.write(std::string_view(static_cast<const char*>(data), length));
}

// ---- PNG ----

[[noreturn]] void OnPngError(png_structp png, png_const_charp message) {
    *static_cast<std::string*>(png_get_error_ptr(png)) = message;
    png_longjmp(png, 1);
}

void IgnorePngWarning(png_structp, png_const_charp) {}

void WritePngData(png_structp png, png_bytep data, size_t length) {
    auto& file = *static_cast<ReplacementFile*>(png_get_io_ptr(png));
    if (!WriteTo(file, data, length)) png_error(png, "cannot write");
}

void ToRgbRow(const uint32_t* pixels, int width, png_bytep row) {
    for (int x = 0; x < width; ++x) {
        row[3 * x] = Red(pixels[x]);
        row[3 * x + 1] = Green(pixels[x]);
        row[3 * x + 2] = Blue(pixels[x]);
    }
}

// Encodes the image into `file`; false with `reason` on a libpng error. libpng reports errors by
// longjmp, so this function owns nothing that needs a destructor: the row buffer is the caller's.
bool EncodePng(ReplacementFile& file, int width, int height, const uint32_t* pixels, png_bytep row,
               std::string& reason) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &reason, OnPngError, IgnorePngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        reason = "out of memory";
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &file, WritePngData, nullptr);  // nothing is buffered, so nothing to flush
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        ToRgbRow(pixels + static_cast<size_t>(y) * width, width, row);
        png_write_row(png, row);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

// ---- GIF ----

constexpr int kMaxGifSide = 65535;  // sizes and delays are 16-bit fields
constexpr int kMaxDelay = 65535;
constexpr int kMaxColors = 256;

struct Rect {
    int left = 0, top = 0, width = 0, height = 0;
};

// A rectangle of a frame as palette indices, ready for the GIF encoder.
struct IndexedRect {
    std::vector<GifColorType> palette;
    std::vector<GifByteType> indices;  // rect.width * rect.height, row by row
};

GifColorType ToGifColor(uint32_t pixel) { return {Red(pixel), Green(pixel), Blue(pixel)}; }
uint32_t FromGifColor(const GifColorType& c) { return uint32_t{c.Red} << 16 | uint32_t{c.Green} << 8 | c.Blue; }

int SquaredDistance(const GifColorType& a, uint32_t pixel) {
    const int dr = a.Red - Red(pixel), dg = a.Green - Green(pixel), db = a.Blue - Blue(pixel);
    return dr * dr + dg * dg + db * db;
}

// The palette for frames with too many colours: a 6x7x6 colour cube (the eye is most sensitive to
// green) and four greys between the cube's black and white.
constexpr int kCubeRed = 6, kCubeGreen = 7, kCubeBlue = 6;
constexpr int kCubeSize = kCubeRed * kCubeGreen * kCubeBlue;
constexpr std::array<uint8_t, 4> kExtraGreys = {0x20, 0x60, 0xA0, 0xE0};
static_assert(kCubeSize + kExtraGreys.size() == kMaxColors);

uint8_t CubeLevel(int level, int levels) {
    return static_cast<uint8_t>((level * 255 + (levels - 1) / 2) / (levels - 1));
}

int CubeIndex(int r, int g, int b) { return (r * kCubeGreen + g) * kCubeBlue + b; }

const std::array<GifColorType, kMaxColors>& FixedPalette() {
    static const auto palette = [] {
        std::array<GifColorType, kMaxColors> colors{};
        for (int r = 0; r < kCubeRed; ++r)
            for (int g = 0; g < kCubeGreen; ++g)
                for (int b = 0; b < kCubeBlue; ++b)
                    colors[CubeIndex(r, g, b)] = {CubeLevel(r, kCubeRed), CubeLevel(g, kCubeGreen),
                                                  CubeLevel(b, kCubeBlue)};
        for (size_t i = 0; i < kExtraGreys.size(); ++i) {
            colors[kCubeSize + i] = {kExtraGreys[i], kExtraGreys[i], kExtraGreys[i]};
        }
        return colors;
    }();
    return palette;
}

int NearestCubeLevel(uint8_t value, int levels) {
    int best = 0;
    for (int level = 1; level < levels; ++level) {
        if (std::abs(CubeLevel(level, levels) - value) < std::abs(CubeLevel(best, levels) - value)) best = level;
    }
    return best;
}

// The nearest fixed-palette entry. Distance in the cube splits by channel, so the nearest cube
// colour is the nearest level of each channel; a grey may still be nearer.
GifByteType NearestFixedIndex(uint32_t pixel) {
    int best = CubeIndex(NearestCubeLevel(Red(pixel), kCubeRed), NearestCubeLevel(Green(pixel), kCubeGreen),
                         NearestCubeLevel(Blue(pixel), kCubeBlue));
    const auto& palette = FixedPalette();
    for (int i = kCubeSize; i < kMaxColors; ++i) {
        if (SquaredDistance(palette[i], pixel) < SquaredDistance(palette[best], pixel)) best = i;
    }
    return static_cast<GifByteType>(best);
}

template <typename Visit>
void ForEachPixel(const uint32_t* pixels, int stride, Rect rect, Visit visit) {
    for (int y = rect.top; y < rect.top + rect.height; ++y) {
        const uint32_t* row = pixels + static_cast<size_t>(y) * stride;
        for (int x = rect.left; x < rect.left + rect.width; ++x) visit(row[x]);
    }
}

// Exact colours when the rectangle has at most 256 of them, else the nearest fixed-palette colours.
IndexedRect IndexRect(const uint32_t* pixels, int stride, Rect rect) {
    IndexedRect out;
    out.indices.reserve(static_cast<size_t>(rect.width) * rect.height);
    std::unordered_map<uint32_t, GifByteType> exact;
    bool fits = true;
    ForEachPixel(pixels, stride, rect, [&](uint32_t pixel) {
        if (!fits || exact.contains(Rgb(pixel))) return;
        if (exact.size() == kMaxColors) {
            fits = false;
            return;
        }
        exact.emplace(Rgb(pixel), static_cast<GifByteType>(exact.size()));
        out.palette.push_back(ToGifColor(pixel));
    });
    if (fits) {
        ForEachPixel(pixels, stride, rect, [&](uint32_t pixel) { out.indices.push_back(exact.at(Rgb(pixel))); });
    } else {
        const auto& fixed = FixedPalette();
        out.palette.assign(fixed.begin(), fixed.end());
        ForEachPixel(pixels, stride, rect, [&](uint32_t pixel) { out.indices.push_back(NearestFixedIndex(pixel)); });
    }
    return out;
}

// The bounding rectangle of the pixels that differ; empty (width 0) when none do.
Rect ChangedRect(const uint32_t* before, const uint32_t* after, int width, int height) {
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y) {
        const size_t row = static_cast<size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            if (Rgb(before[row + x]) == Rgb(after[row + x])) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0) return {};
    return {left, top, right - left + 1, bottom - top + 1};
}

struct ColorMapDeleter {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};
using ColorMap = std::unique_ptr<ColorMapObject, ColorMapDeleter>;

// GIF colour maps hold a power of two entries; the unused tail stays black.
ColorMap MakeColorMap(const std::vector<GifColorType>& palette) {
    int size = 2;
    while (size < static_cast<int>(palette.size())) size *= 2;
    ColorMap map(GifMakeMapObject(size, nullptr));
    if (map) std::copy(palette.begin(), palette.end(), map->Colors);
    return map;
}

int WriteGifData(GifFileType* gif, const GifByteType* data, int length) {
    return WriteTo(*static_cast<ReplacementFile*>(gif->UserData), data, static_cast<size_t>(length)) ? length : 0;
}

// The message for a giflib failure: the file's own when writing it failed, else giflib's reason.
std::string GifFailure(const ReplacementFile& file, int code) {
    if (!file.ok()) return file.error();
    const char* reason = GifErrorString(code);
    return Failure(file, reason ? reason : "GIF error " + std::to_string(code));
}

}  // namespace

bool WritePng(ReplacementFile& file, int width, int height, const uint32_t* pixels, std::string& error) {
    if (!file.ok()) {
        error = file.error();
        return false;
    }
    if (width <= 0 || height <= 0 || !pixels) {
        error = Failure(file, "no image to write (" + std::to_string(width) + "x" + std::to_string(height) + ")");
        return false;
    }
    std::vector<png_byte> row(static_cast<size_t>(width) * 3);
    std::string reason;
    if (EncodePng(file, width, height, pixels, row.data(), reason)) return true;
    error = file.ok() ? Failure(file, reason) : file.error();
    return false;
}

struct GifAnimation::State {
    ReplacementFile& file;
    GifFileType* gif = nullptr;  // null once the animation is closed
    int width = 0;
    int height = 0;
    int delay_cs = 0;
    int frames = 0;
    // What a viewer shows after the frames so far. Later frames are compared with this rather than
    // with the previous input, so a frame drawn from the fixed palette never leaves approximated
    // pixels under a later exact frame.
    std::vector<uint32_t> canvas;

    State(ReplacementFile& target, int w, int h, int delay)
        : file(target), width(w), height(h), delay_cs(delay), canvas(static_cast<size_t>(w) * h) {}
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    // giflib frees an animation only by closing it, which ends it in the file; a file holding
    // an animation given up is never committed.
    ~State() {
        if (gif) EGifCloseFile(gif, nullptr);
    }

    // Each step returns an empty string on success, else the message saying why it failed.
    std::string create();
    std::string write_frame(const uint32_t* pixels);
    std::string finish();

private:
    // giflib calls return GIF_ERROR and leave the reason in the file's Error field.
    std::string gif_failure() const { return GifFailure(file, gif->Error); }
    std::string write_header();
    std::string write_rect(const uint32_t* pixels, Rect rect);
};

std::string GifAnimation::State::create() {
    int code = E_GIF_SUCCEEDED;
    gif = EGifOpen(&file, WriteGifData, &code);
    return gif ? write_header() : GifFailure(file, code);
}

std::string GifAnimation::State::write_header() {
    static constexpr GifByteType kApplication[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    static constexpr GifByteType kLoopForever[] = {1, 0, 0};  // sub-block 1: loop count 0, little-endian
    EGifSetGifVersion(gif, true);  // extensions need GIF89a
    if (EGifPutScreenDesc(gif, width, height, 8, 0, nullptr) == GIF_ERROR ||
        EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
        EGifPutExtensionBlock(gif, sizeof kApplication, kApplication) == GIF_ERROR ||
        EGifPutExtensionBlock(gif, sizeof kLoopForever, kLoopForever) == GIF_ERROR ||
        EGifPutExtensionTrailer(gif) == GIF_ERROR) {
        return gif_failure();
    }
    return {};
}

std::string GifAnimation::State::write_frame(const uint32_t* pixels) {
    Rect rect{0, 0, width, height};
    if (frames > 0) {
        rect = ChangedRect(canvas.data(), pixels, width, height);
        // An unchanged frame still needs an image for its delay: one pixel, redrawn as it is.
        if (rect.width == 0) rect = {0, 0, 1, 1};
    }
    const std::string failure = write_rect(pixels, rect);
    if (failure.empty()) ++frames;
    return failure;
}

std::string GifAnimation::State::write_rect(const uint32_t* pixels, Rect rect) {
    IndexedRect image = IndexRect(pixels, width, rect);
    const ColorMap map = MakeColorMap(image.palette);
    if (!map) return Failure(file, "out of memory");

    const GraphicsControlBlock control{DISPOSE_DO_NOT, false, delay_cs, NO_TRANSPARENT_COLOR};
    GifByteType control_bytes[4];
    const size_t control_length = EGifGCBToExtension(&control, control_bytes);
    if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(control_length), control_bytes) == GIF_ERROR ||
        EGifPutImageDesc(gif, rect.left, rect.top, rect.width, rect.height, false, map.get()) == GIF_ERROR) {
        return gif_failure();
    }
    for (int y = 0; y < rect.height; ++y) {
        GifByteType* line = image.indices.data() + static_cast<size_t>(y) * rect.width;
        if (EGifPutLine(gif, line, rect.width) == GIF_ERROR) return gif_failure();
        uint32_t* shown = canvas.data() + static_cast<size_t>(rect.top + y) * width + rect.left;
        for (int x = 0; x < rect.width; ++x) shown[x] = FromGifColor(image.palette[line[x]]);
    }
    return {};
}

std::string GifAnimation::State::finish() {
    if (frames == 0) return Failure(file, "no frames were added");
    int code = E_GIF_SUCCEEDED;
    // giflib does not check the write of the trailer that closing adds: the file tells.
    const bool closed = EGifCloseFile(std::exchange(gif, nullptr), &code) == GIF_OK;
    return closed && file.ok() ? std::string() : GifFailure(file, code);
}

GifAnimation::~GifAnimation() { delete state_; }

bool GifAnimation::open(ReplacementFile& file, int width, int height, int delay_cs, std::string& error) {
    if (state_) {
        error = Failure(file, "an animation is already open (" + state_->file.target().string() + ")");
        return false;
    }
    if (!file.ok()) {
        error = file.error();
        return false;
    }
    const bool fits = width >= 1 && width <= kMaxGifSide && height >= 1 && height <= kMaxGifSide;
    if (!fits || delay_cs < 0 || delay_cs > kMaxDelay) {
        error = Failure(file, "unsupported animation: " + std::to_string(width) + "x" + std::to_string(height) +
                                  ", delay " + std::to_string(delay_cs) + " cs");
        return false;
    }
    auto state = std::make_unique<State>(file, width, height, delay_cs);
    const std::string failure = state->create();
    if (!failure.empty()) {
        error = failure;
        return false;
    }
    state_ = state.release();
    return true;
}

bool GifAnimation::add_frame(const uint32_t* pixels, std::string& error) {
    if (!state_) {
        error = "GIF animation is not open (add_frame)";
        return false;
    }
    if (!pixels) {
        error = Failure(state_->file, "no pixels for frame " + std::to_string(state_->frames + 1));
        return false;
    }
    const std::string failure = state_->write_frame(pixels);
    if (failure.empty()) return true;
    error = failure;
    delete std::exchange(state_, nullptr);  // gives the animation up
    return false;
}

bool GifAnimation::close(std::string& error) {
    if (!state_) {
        error = "GIF animation is not open (close)";
        return false;
    }
    const std::unique_ptr<State> state(std::exchange(state_, nullptr));
    const std::string failure = state->finish();
    if (failure.empty()) return true;
    error = failure;
    return false;
}

}  // namespace starlume
