/*
 * Writes PNG and GIF images through ReplacementFile into a scratch folder, reads them back with
 * libpng and giflib, and compares pixels, stored rectangles and error texts. An image is first
 * written beside its target and takes the target's name at commit(), so a test of success calls
 * the writer, then commit(), then looks at the folder. Failures are judged by the error text and
 * by the folder, which must gain no file and keep the old contents. Pixels are 0xRRGGBB words, row
 * after row from the top, and the top byte carries nothing.
 */
#include "tools/render/image_output.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include "support/file_size_limit.h"
#include <png.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace starlume {
namespace {

namespace fs = std::filesystem;

using Pixels = std::vector<uint32_t>;

// Gives each test an empty folder of its own, so that entries() can be compared with the exact set
// of files expected. A temporary left behind by a writer shows up there as an extra name.
class ImageOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "starlume-image-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    // A set, because directory_iterator returns the names in no particular order.
    std::set<std::string> entries() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) names.insert(entry.path().filename().string());
        return names;
    }
    void put(const std::string& name, const std::string& bytes) const {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }
    std::string contents(const std::string& name) const {
        std::ifstream in(dir_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path dir_;
};

using starlume::testing::FileSizeLimit;

// The same seed gives the same pixels on each run, since the standard fixes the output of mt19937.
// The top byte is left clear, so the result compares directly with what ReadPng returns.
Pixels Noise(size_t count, unsigned seed) {
    std::mt19937 random(seed);
    Pixels pixels(count);
    for (uint32_t& pixel : pixels) pixel = random() & 0xFFFFFF;
    return pixels;
}

// The colours without the top byte, which images ignore.
Pixels Rgb(Pixels pixels) {
    for (uint32_t& pixel : pixels) pixel &= 0xFFFFFF;
    return pixels;
}

// Fills the byte that the writers must ignore. A writer that let it into its colours, or into its
// comparison of two frames, would then fail the test.
Pixels WithTopByte(Pixels pixels) {
    for (uint32_t& pixel : pixels) pixel |= 0xFF000000;
    return pixels;
}

// A macro and not a function, so that a failure is reported at the line of the test that used it.
// The whole error text is printed with it.
#define EXPECT_MENTIONS(error, text) EXPECT_NE((error).find(text), std::string::npos) << (error)

// ---- PNG ----

Pixels ReadPng(const std::string& file, int& width, int& height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) {
        ADD_FAILURE() << file << ": " << image.message;
        return {};
    }
    image.format = PNG_FORMAT_BGRA;  // little-endian 0xAARRGGBB words
    // PNG_IMAGE_SIZE counts bytes, and BGRA takes four of them per pixel, so a 7 x 5 image is 140
    // bytes and 35 words.
    Pixels pixels(PNG_IMAGE_SIZE(image) / 4);
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        ADD_FAILURE() << file << ": " << image.message;
    }
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    // An RGB file has no alpha, and libpng fills it in as 255. Clearing that byte lets the pixels
    // compare with 0xRRGGBB values.
    for (uint32_t& pixel : pixels) pixel &= 0xFFFFFF;
    return pixels;
}

TEST_F(ImageOutputTest, PngHoldsThePixelsAsEightBitRgb) {
    const int width = 7, height = 5;
    const Pixels pixels = Noise(width * height, 1);
    std::string error;
    ReplacementFile file(path("frame.png"));
    // The temporary from WithTopByte lives until the end of the whole statement, so its data()
    // stays valid throughout the call.
    ASSERT_TRUE(WritePng(file, width, height, WithTopByte(pixels).data(), error)) << error;
    ASSERT_TRUE(file.commit()) << file.error();
    EXPECT_EQ(entries(), std::set<std::string>{"frame.png"});

    int read_width = 0, read_height = 0;
    EXPECT_EQ(ReadPng(path("frame.png"), read_width, read_height), pixels);
    EXPECT_EQ(read_width, width);
    EXPECT_EQ(read_height, height);
    // The header chunk follows the 8-byte signature: length, "IHDR", width, height, then these.
    const std::string bytes = contents("frame.png");
    // Counting from 0, the signature fills bytes 0 to 7, the chunk length 8 to 11, "IHDR" 12 to
    // 15, the width 16 to 19 and the height 20 to 23. Bit depth is then byte 24, colour type 25
    // and interlace 28, the last one read below.
    ASSERT_GT(bytes.size(), 29u);
    EXPECT_EQ(bytes.substr(12, 4), "IHDR");
    EXPECT_EQ(bytes[24], 8) << "bit depth";
    EXPECT_EQ(bytes[25], 2) << "colour type RGB";
    EXPECT_EQ(bytes[28], 0) << "interlace";
}

TEST_F(ImageOutputTest, PngThatCannotBeWrittenCreatesNothing) {
    put("regular", "x");
    const Pixels pixels(4, 0xFF8000);
    // The first two cases fail in the file system and must give the system's own message. In the
    // next two the reason is the refused size as width x height, so "0x2" means no columns and two
    // rows.
    const struct {
        std::string path;
        int width, height;
        const uint32_t* pixels;
        std::string reason;
    } cases[] = {
        {path("regular/frame.png"), 2, 2, pixels.data(), std::strerror(ENOTDIR)},
        {path("missing/frame.png"), 2, 2, pixels.data(), std::strerror(ENOENT)},
        {path("empty.png"), 0, 2, pixels.data(), "0x2"},
        {path("negative.png"), 2, -1, pixels.data(), "2x-1"},
        {path("null.png"), 2, 2, nullptr, "no image"},
    };
    for (const auto& c : cases) {
        std::string error;
        // The object is destroyed at the end of each pass, before the folder is listed after the
        // loop, so a temporary it failed to remove would be seen there.
        ReplacementFile file(c.path);
        EXPECT_FALSE(WritePng(file, c.width, c.height, c.pixels, error)) << c.path;
        EXPECT_MENTIONS(error, c.path);
        EXPECT_MENTIONS(error, c.reason);
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
    EXPECT_EQ(entries(), std::set<std::string>{"regular"});
}

TEST_F(ImageOutputTest, PngFailingPartwayKeepsTheOldFileAndLeavesNoTemporary) {
    put("frame.png", "old");
    const Pixels pixels = Noise(128 * 128, 2);  // incompressible, far over the limit
    std::string error;
    {
        // The pixels come to 128 * 128 * 3 = 49152 bytes, twelve times this limit, so the write
        // breaks off in the middle of the image. The block ends the limit and destroys the file
        // object before the folder is checked.
        FileSizeLimit limit(4096);
        ReplacementFile file(path("frame.png"));
        EXPECT_FALSE(WritePng(file, 128, 128, pixels.data(), error));
        // If commit() forgot the earlier failure, the cut-off image would replace "old".
        EXPECT_FALSE(file.commit()) << "the failed write must stay failed";
    }
    EXPECT_MENTIONS(error, path("frame.png"));
    EXPECT_MENTIONS(error, std::strerror(EFBIG));
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    EXPECT_EQ(entries(), std::set<std::string>{"frame.png"});
    EXPECT_EQ(contents("frame.png"), "old");
}

// ---- GIF ----

struct GifCloser {
    void operator()(GifFileType* gif) const { DGifCloseFile(gif, nullptr); }
};
using GifFile = std::unique_ptr<GifFileType, GifCloser>;

// Reads all frames into SavedImages at once. On failure it records the reason and returns null, so
// callers must check the pointer before using it. An open that fails yields no object to ask,
// which is why that error comes through `code` instead.
GifFile ReadGif(const std::string& file) {
    int code = 0;
    GifFile gif(DGifOpenFileName(file.c_str(), &code));
    if (!gif) {
        ADD_FAILURE() << file << ": " << GifErrorString(code);
    } else if (DGifSlurp(gif.get()) != GIF_OK) {
        ADD_FAILURE() << file << ": " << GifErrorString(gif->Error);
        gif.reset();
    }
    return gif;
}

// Draws one stored frame over `canvas`, as a viewer does when frames are not disposed.
void Composite(const GifFileType& gif, const SavedImage& frame, Pixels& canvas) {
    const GifImageDesc& desc = frame.ImageDesc;
    // A frame's own palette takes precedence over the one shared by the whole file, and either may
    // be absent.
    const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif.SColorMap;
    // The ASSERT macros leave just this function, not the test that called it; the canvas then
    // stays as it is and the caller goes on to compare it.
    ASSERT_NE(map, nullptr);
    for (int y = 0; y < desc.Height; ++y) {
        for (int x = 0; x < desc.Width; ++x) {
            const int index = frame.RasterBits[y * desc.Width + x];
            ASSERT_LT(index, map->ColorCount);
            const GifColorType& c = map->Colors[index];
            const uint32_t pixel = uint32_t{c.Red} << 16 | uint32_t{c.Green} << 8 | c.Blue;
            // The frame's pixels are counted from its own corner, so its offset is added first.
            // For a frame at left 5, top 4 on a canvas 32 wide, the first pixel goes to index 4 *
            // 32 + 5 = 133.
            canvas[(desc.Top + y) * gif.SWidth + desc.Left + x] = pixel;
        }
    }
}

// The straight-line distance between two colours, with the top byte left out. 0x030000 and
// 0x000400 are 5 apart, as sqrt(9 + 16) = 5.
double Distance(uint32_t a, uint32_t b) {
    double sum = 0;
    for (int shift : {16, 8, 0}) {
        // The channels become signed before the subtraction; as unsigned values a negative
        // difference would wrap round to a huge number.
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        sum += d * d;
    }
    return std::sqrt(sum);
}

struct Rect {
    int left, top, width, height;
    bool operator==(const Rect&) const = default;
};

// GoogleTest finds this operator through the type's namespace and uses it to print both rectangles
// when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << r.width << "x" << r.height << " at " << r.left << "," << r.top;
}

Rect StoredRect(const GifImageDesc& d) { return {d.Left, d.Top, d.Width, d.Height}; }

// GIF delays are in hundredths of a second, so 4 is 0.04 s per frame.
constexpr int kWidth = 32, kHeight = 24, kDelay = 4;

// A black sky with a few sparks of the palette fireworks use.
Pixels Sky() {
    Pixels sky(kWidth * kHeight, 0x000000);
    const uint32_t sparks[] = {0xFF4040, 0x40FF40, 0x4040FF, 0xFFFF40, 0xFFFFFF, 0x202020};
    // The sparks run down a diagonal: the first is at column 2, row 1 and the last at column 27,
    // row 16, inside the 32 x 24 canvas. Changing the step or the count can push them off it.
    for (int i = 0; i < 6; ++i) sky[(3 * i + 1) * kWidth + 5 * i + 2] = sparks[i];
    return sky;
}

// Passes canvas coordinates to color_at, not ones relative to the rectangle. Nothing is clipped,
// so the rectangle must lie within kWidth x kHeight.
void Fill(Pixels& pixels, Rect rect, auto color_at) {
    for (int y = rect.top; y < rect.top + rect.height; ++y)
        for (int x = rect.left; x < rect.left + rect.width; ++x) pixels[y * kWidth + x] = color_at(x, y);
}

TEST_F(ImageOutputTest, GifStoresChangedRectanglesThatCompositeToEveryFrame) {
    const Rect burst{5, 4, 2, 3};
    const Rect gradient{4, 4, 24, 16};  // 384 distinct colours, more than one palette holds
    Pixels burst_frame = Sky();
    // The burst covers no spark, only black, and none of its colours is black. Each of its pixels
    // therefore changes, and the smallest changed rectangle is exactly `burst`.
    Fill(burst_frame, burst, [](int x, int y) { return 0xFFA000u + x + y; });
    Pixels gradient_frame = burst_frame;
    // Each channel must fit in 8 bits or it would spill into the next. At the far corner, x = 27
    // and y = 19, they are 216, 228 and 184.
    Fill(gradient_frame, gradient, [](int x, int y) { return uint32_t(x * 8) << 16 | y * 12 << 8 | (x + y) * 4; });
    Pixels top_row_frame = burst_frame;
    // Keeps the gradient's first row and puts the burst frame back below it. Against the gradient
    // frame just rows 5 to 19 differ, yet row 4 must be stored too, because the canvas holds
    // approximated colours there. That is why the whole gradient rectangle is expected for this
    // frame.
    Fill(top_row_frame, {gradient.left, gradient.top, gradient.width, 1},
         [&](int x, int y) { return gradient_frame[y * kWidth + x]; });
    // `stored` is the rectangle the file should hold for the frame, and `exact` says whether its
    // colours must survive unchanged. A frame equal to the one before is expected as a single
    // pixel at 0,0, so it still counts as a frame and keeps its delay.
    const struct {
        Pixels pixels;
        bool exact;
        Rect stored;
    } frames[] = {
        {Sky(), true, {0, 0, kWidth, kHeight}},
        {burst_frame, true, burst},
        {burst_frame, true, {0, 0, 1, 1}},
        {WithTopByte(burst_frame), true, {0, 0, 1, 1}},
        {gradient_frame, false, gradient},
        // Few colours again, some of them unchanged from the gradient: none may stay approximated.
        {top_row_frame, true, gradient},
    };

    ReplacementFile file(path("show.gif"));
    GifAnimation animation;
    std::string error;
    ASSERT_TRUE(animation.open(file, kWidth, kHeight, kDelay, error)) << error;
    for (const auto& frame : frames) ASSERT_TRUE(animation.add_frame(frame.pixels.data(), error)) << error;
    ASSERT_TRUE(animation.close(error)) << error;
    ASSERT_TRUE(file.commit()) << file.error();
    EXPECT_EQ(entries(), std::set<std::string>{"show.gif"});

    const GifFile gif = ReadGif(path("show.gif"));
    ASSERT_TRUE(gif);
    ASSERT_EQ(gif->SWidth, kWidth);
    ASSERT_EQ(gif->SHeight, kHeight);
    ASSERT_EQ(gif->ImageCount, static_cast<int>(std::size(frames)));
    Pixels canvas(kWidth * kHeight, 0);
    for (int i = 0; i < gif->ImageCount; ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        const SavedImage& stored = gif->SavedImages[i];
        EXPECT_EQ(StoredRect(stored.ImageDesc), frames[i].stored);
        EXPECT_FALSE(stored.ImageDesc.Interlace);
        GraphicsControlBlock control{};
        ASSERT_EQ(DGifSavedExtensionToGCB(gif.get(), i, &control), GIF_OK);
        EXPECT_EQ(control.DelayTime, kDelay);
        // Composite draws each frame over what is already there, which matches a viewer only with
        // this disposal mode.
        EXPECT_EQ(control.DisposalMode, DISPOSE_DO_NOT);
        EXPECT_EQ(control.TransparentColor, NO_TRANSPARENT_COLOR);

        Composite(*gif, stored, canvas);
        if (frames[i].exact) {
            EXPECT_EQ(canvas, Rgb(frames[i].pixels));
            continue;
        }
        // The 6x7x6 cube is at most half a step away per channel: sqrt(25.5² + 21.25² + 25.5²) < 42.
        for (size_t p = 0; p < canvas.size(); ++p) {
            // Stops at the first pixel out of range; otherwise one wrong palette could report
            // hundreds of them.
            ASSERT_LE(Distance(canvas[p], frames[i].pixels[p]), 42.0) << "pixel " << p;
        }
    }
}

TEST_F(ImageOutputTest, GifLoopsForever) {
    ReplacementFile file(path("loop.gif"));
    GifAnimation animation;
    std::string error;
    const Pixels sky = Sky();
    ASSERT_TRUE(animation.open(file, kWidth, kHeight, kDelay, error)) << error;
    ASSERT_TRUE(animation.add_frame(sky.data(), error)) << error;
    ASSERT_TRUE(animation.close(error)) << error;
    ASSERT_TRUE(file.commit()) << file.error();

    const GifFile gif = ReadGif(path("loop.gif"));
    ASSERT_TRUE(gif);
    ASSERT_EQ(gif->ImageCount, 1);
    const SavedImage& first = gif->SavedImages[0];
    bool loops = false;
    // giflib keeps the extensions read before an image with that image. The loop looks at
    // neighbouring pairs, name and then data, and does nothing if there are fewer than two blocks.
    for (int i = 0; i + 1 < first.ExtensionBlockCount; ++i) {
        const ExtensionBlock& name = first.ExtensionBlocks[i];
        const ExtensionBlock& data = first.ExtensionBlocks[i + 1];
        // The data block is the byte 1 followed by a 16-bit loop count, where 0 means endless. The
        // expected string is given its length of 3, since the zeros would otherwise end it early.
        loops |= name.Function == APPLICATION_EXT_FUNC_CODE &&
                 std::string(reinterpret_cast<char*>(name.Bytes), name.ByteCount) == "NETSCAPE2.0" &&
                 data.Function == CONTINUE_EXT_FUNC_CODE &&
                 std::string(reinterpret_cast<char*>(data.Bytes), data.ByteCount) == std::string("\1\0\0", 3);
    }
    EXPECT_TRUE(loops) << "no NETSCAPE2.0 extension with loop count 0 before the first frame";
}

TEST_F(ImageOutputTest, GifThatCannotBeOpenedCreatesNothing) {
    put("regular", "x");
    // GIF stores each dimension in 16 bits, so 70000 is over the greatest possible 65535 and must
    // be refused, not cut down.
    const struct {
        std::string path;
        int width, height, delay;
        std::string reason;
    } cases[] = {
        {path("regular/show.gif"), 8, 8, 4, std::strerror(ENOTDIR)},
        {path("missing/show.gif"), 8, 8, 4, std::strerror(ENOENT)},
        {path("empty.gif"), 0, 8, 4, "0x8"},
        {path("huge.gif"), 8, 70000, 4, "8x70000"},
        {path("backwards.gif"), 8, 8, -1, "delay -1"},
    };
    for (const auto& c : cases) {
        ReplacementFile file(c.path);
        GifAnimation animation;
        std::string error;
        EXPECT_FALSE(animation.open(file, c.width, c.height, c.delay, error)) << c.path;
        EXPECT_MENTIONS(error, c.path);
        EXPECT_MENTIONS(error, c.reason);
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
    EXPECT_EQ(entries(), std::set<std::string>{"regular"});
}

TEST_F(ImageOutputTest, GifMisuseIsRefusedAndLosesNothing) {
    const Pixels sky = Sky();
    GifAnimation animation;
    std::string error;
    EXPECT_FALSE(animation.add_frame(sky.data(), error));
    EXPECT_MENTIONS(error, "not open");
    EXPECT_FALSE(animation.close(error));
    EXPECT_MENTIONS(error, "not open");

    {
        // Nothing may come of `other`: the refused open must neither leave a file for it nor turn
        // the running animation away from `show`.
        ReplacementFile show(path("show.gif")), other(path("other.gif"));
        ASSERT_TRUE(animation.open(show, kWidth, kHeight, kDelay, error)) << error;
        EXPECT_FALSE(animation.open(other, kWidth, kHeight, kDelay, error));
        EXPECT_MENTIONS(error, "already open");
        EXPECT_FALSE(animation.add_frame(nullptr, error));
        EXPECT_MENTIONS(error, path("show.gif"));
        ASSERT_TRUE(animation.add_frame(sky.data(), error)) << error;
        ASSERT_TRUE(animation.close(error)) << error;
        ASSERT_TRUE(show.commit()) << show.error();
    }
    EXPECT_EQ(entries(), std::set<std::string>{"show.gif"});
    const GifFile gif = ReadGif(path("show.gif"));
    ASSERT_TRUE(gif);
    // One frame shows that the refused null frame was not stored and that the valid one after it
    // was.
    EXPECT_EQ(gif->ImageCount, 1);

    // An animation without frames cannot be closed.
    {
        ReplacementFile blank(path("blank.gif"));
        // Opens the object that has just been closed, so close() must leave it ready for another
        // file.
        ASSERT_TRUE(animation.open(blank, kWidth, kHeight, kDelay, error)) << error;
        EXPECT_FALSE(animation.close(error));
        EXPECT_MENTIONS(error, path("blank.gif"));
    }
    EXPECT_EQ(entries(), std::set<std::string>{"show.gif"});
}

// The renderer writes all its outputs before it replaces any file: until the commit, each file
// keeps what it held, whether the image was finished, failed or given up.
TEST_F(ImageOutputTest, ImagesReplaceTheirFilesOnlyWhenCommitted) {
    const Pixels sky = Sky();
    // Each file starts with its own name in its text, so contents put into the wrong file would be
    // noticed too.
    for (const std::string name : {"frame.png", "show.gif", "unclosed.gif"}) put(name, "old " + name);
    ReplacementFile png(path("frame.png")), gif(path("show.gif"));
    std::string error;
    ASSERT_TRUE(WritePng(png, kWidth, kHeight, sky.data(), error)) << error;
    GifAnimation animation;
    ASSERT_TRUE(animation.open(gif, kWidth, kHeight, kDelay, error)) << error;
    ASSERT_TRUE(animation.add_frame(sky.data(), error)) << error;
    ASSERT_TRUE(animation.close(error)) << error;
    {
        // Neither close() nor commit() is called here. The animation is declared after the file it
        // writes to and so is destroyed before it.
        ReplacementFile file(path("unclosed.gif"));
        GifAnimation unclosed;
        ASSERT_TRUE(unclosed.open(file, kWidth, kHeight, kDelay, error)) << error;
        ASSERT_TRUE(unclosed.add_frame(sky.data(), error)) << error;
    }
    EXPECT_EQ(entries().size(), 5u) << "the three files and the two temporaries still to commit";
    for (const std::string name : {"frame.png", "show.gif", "unclosed.gif"}) EXPECT_EQ(contents(name), "old " + name);

    ASSERT_TRUE(png.commit()) << png.error();
    ASSERT_TRUE(gif.commit()) << gif.error();
    EXPECT_EQ(entries(), (std::set<std::string>{"frame.png", "show.gif", "unclosed.gif"}));
    int width = 0, height = 0;
    EXPECT_EQ(ReadPng(path("frame.png"), width, height), sky);
    const GifFile read = ReadGif(path("show.gif"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->ImageCount, 1);
    EXPECT_EQ(contents("unclosed.gif"), "old unclosed.gif");
}

// Writes an animation of `frames` noise frames into `file`; false with `error` at the first failure.
bool WriteNoiseAnimation(ReplacementFile& file, unsigned frames, std::string& error) {
    // Being local, the animation is gone by the time the caller commits or drops the file, also
    // after an early return. Committing is left to the caller.
    GifAnimation animation;
    if (!animation.open(file, kWidth, kHeight, kDelay, error)) return false;
    for (unsigned seed = 0; seed < frames; ++seed) {
        // A new seed for each frame changes nearly every pixel, so each frame adds a large
        // rectangle to the file.
        if (!animation.add_frame(Noise(kWidth * kHeight, seed).data(), error)) return false;
    }
    return animation.close(error);
}

TEST_F(ImageOutputTest, GifFailingPartwayKeepsTheOldFileAndLeavesNoTemporary) {
    constexpr unsigned kFrames = 20;
    std::string error;
    {
        ReplacementFile file(path("whole.gif"));
        ASSERT_TRUE(WriteNoiseAnimation(file, kFrames, error)) << error;
        ASSERT_TRUE(file.commit()) << file.error();
    }
    // The size of a complete run sets the second limit one byte short of it. This relies on the
    // same seeds giving a file of the same length again.
    const rlim_t whole = fs::file_size(path("whole.gif"));
    fs::remove(path("whole.gif"));
    put("show.gif", "old");
    // Noise is incompressible: a few frames pass the first limit; under the second, only the
    // trailer that closing adds is lost.
    for (const rlim_t limit : {rlim_t{4096}, whole - 1}) {
        SCOPED_TRACE("limit " + std::to_string(limit));
        bool written = true;
        {
            FileSizeLimit limited(limit);
            ReplacementFile file(path("show.gif"));
            // Under the second limit the frames fit and the failure comes at the end, so close()
            // has to report it as well.
            written = WriteNoiseAnimation(file, kFrames, error);
            EXPECT_FALSE(file.commit()) << "the failed write must stay failed";
        }
        EXPECT_FALSE(written);
        EXPECT_MENTIONS(error, path("show.gif"));
        EXPECT_MENTIONS(error, std::strerror(EFBIG));
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_EQ(entries(), std::set<std::string>{"show.gif"});
        EXPECT_EQ(contents("show.gif"), "old");
    }
}

}  // namespace
}  // namespace starlume
