// Icons: the images of icon resources decoded in every depth the format has, what a decoder must
// refuse, drawing by mask or by alpha, scaling, the program's icon and the system's own.
#include <functional>

#include "runtime/gdi/icon.h"
#include "window_fixture.h"

namespace starlume::testing {
namespace {

// Builds icon images byte by byte from a description, decodes them and compares each pixel with
// the functions that described it, so the expected values do not come from the decoder. Damaged
// copies of one good image then show what is refused. The drawing tests put icons on a teal window
// and read the screen back. For the program's icon and for scaling, they compare it with what the
// decoded picture says it should look like over teal.
void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    b[at] = static_cast<uint8_t>(v), b[at + 1] = static_cast<uint8_t>(v >> 8);
}
// Writes over bytes that are already there, low byte first, and never grows the vector, so the
// buffer must reach at least four bytes past `at`.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// An icon image as a resource holds it. `pixel(x, y)` gives a palette index (up to 8 bits) or
// 0xAARRGGBB; `masked(x, y)` the AND mask's bit.
struct DibSpec {
    // The tests fill this struct by position, so the order of the fields is part of its use:
    // width, height, bits, palette, pixel, masked.
    int width = 4, height = 3, bits = 4;
    std::vector<uint32_t> palette;  // 0x00RRGGBB
    std::function<uint32_t(int, int)> pixel;
    std::function<bool(int, int)> masked = [](int, int) { return false; };
    // When false, the mask's bytes are left out, but the header still gives the doubled height.
    bool withMask = true;
};

std::vector<uint8_t> Dib(const DibSpec& s) {
    // Rows are padded to whole groups of 4 bytes. Five pixels of 4 bits are 20 bits, (20 + 31) /
    // 32 = 1 group, so 4 bytes; three pixels of 24 bits are 72 bits and take 12.
    const size_t stride = (static_cast<size_t>(s.width) * s.bits + 31) / 32 * 4;
    const size_t maskStride = (static_cast<size_t>(s.width) + 31) / 32 * 4;
    // The parts follow one another: a 40-byte header, 4 bytes for each palette entry, the pixels,
    // the mask. An image of 4 by 4 pixels with 4 bits and 16 colours has its pixels at 104, its
    // mask at 120 and its end at 136.
    const size_t pixelsAt = 40 + s.palette.size() * 4, maskAt = pixelsAt + stride * s.height;
    // Starting from zeros matters: header fields not set below, such as the compression at offset
    // 16, stay 0, the padding is clean, and the pixel and mask bits can be added with |=.
    std::vector<uint8_t> b(maskAt + (s.withMask ? maskStride * s.height : 0), 0);
    Put32(b, 0, 40);
    Put32(b, 4, static_cast<uint32_t>(s.width));
    // An icon's header counts the rows of the picture and of the mask together, so its height is
    // twice the visible one.
    Put32(b, 8, static_cast<uint32_t>(s.height * 2));
    Put16(b, 12, 1);
    Put16(b, 14, static_cast<uint16_t>(s.bits));
    Put32(b, 32, static_cast<uint32_t>(s.palette.size()));
    for (size_t i = 0; i < s.palette.size(); ++i) Put32(b, 40 + 4 * i, s.palette[i]);  // B, G, R, 0 in order
    for (int y = 0; y < s.height; ++y) {
        // Rows are stored from the bottom up: with a height of 3, row 0 goes to the third place.
        // The mask follows the same order.
        const size_t row = pixelsAt + stride * static_cast<size_t>(s.height - 1 - y);
        const size_t maskRow = maskAt + maskStride * static_cast<size_t>(s.height - 1 - y);
        for (int x = 0; x < s.width; ++x) {
            const uint32_t v = s.pixel(x, y);
            if (s.bits <= 8) {
                const size_t bit = static_cast<size_t>(x) * s.bits;
                // The leftmost pixel takes the highest bits. With 4 bits, x = 0 is shifted by 4
                // and x = 1 by 0, and both share a byte. The index must fit the depth, or its
                // upper bits would run into the neighbour.
                b[row + bit / 8] |= static_cast<uint8_t>(v << (8 - s.bits - bit % 8));
            } else {
                // Low byte first puts 0xAARRGGBB in the file as blue, green, red and, with 32
                // bits, alpha.
                for (int i = 0; i < s.bits / 8; ++i) b[row + x * (s.bits / 8) + i] = static_cast<uint8_t>(v >> (8 * i));
            }
            // The mask has one bit a pixel, leftmost highest: x = 9 sets 0x40 in the row's second
            // byte.
            if (s.withMask && s.masked(x, y)) b[maskRow + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        }
    }
    return b;
}

// Entry i is 0x010203 times i + 1, so no entry is black, no two are alike, and swapped channels
// would show. The twentieth is 0x14283C.
std::vector<uint32_t> Palette(int n) {
    std::vector<uint32_t> p;
    for (int i = 0; i < n; ++i) p.push_back(static_cast<uint32_t>(0x010203 * (i + 1)));
    return p;
}

TEST(IconImage, DecodesEveryDepthWithItsMask) {
    struct Case {
        const char* name;
        DibSpec spec;
        // The expected 0xRRGGBB at a pixel, written apart from the spec's `pixel`, which gives an
        // index for the palette depths.
        std::function<uint32_t(int, int)> colour;
    };
    auto checker = [](int x, int y) { return (x + y) % 2 == 0; };
    // The widths leave rows part empty, so a wrong stride would shift the later rows. In the short
    // palette case the largest index is 2 * 7 + 2 = 16, still within its 20 entries; the case
    // after it goes past the end on purpose.
    const std::vector<Case> cases = {
        {"1 bit", {9, 3, 1, {0x000000, 0xFFFFFF}, [](int x, int) { return x % 2u; }, checker},
         [](int x, int) { return x % 2 ? 0xFFFFFFu : 0u; }},
        {"4 bits", {5, 4, 4, Palette(16), [](int x, int y) { return static_cast<uint32_t>(x + 4 * y) % 16; }, checker},
         [](int x, int y) { return 0x010203u * ((x + 4 * y) % 16 + 1); }},
        {"8 bits, a short palette", {3, 3, 8, Palette(20), [](int x, int y) { return static_cast<uint32_t>(x * 7 + y); }, checker},
         [](int x, int y) { return 0x010203u * (x * 7 + y + 1); }},
        {"8 bits, an index past the palette shows black", {2, 1, 8, Palette(4), [](int x, int) { return x ? 200u : 1u; }, checker},
         [](int x, int) { return x ? 0u : 0x010203u * 2; }},
        {"24 bits", {3, 2, 24, {}, [](int x, int y) { return 0x102030u * (x + 1) + static_cast<uint32_t>(y); }, checker},
         [](int x, int y) { return 0x102030u * (x + 1) + static_cast<uint32_t>(y); }},
    };
    for (const Case& c : cases) {
        const auto picture = DecodeIconImage(Dib(c.spec));
        ASSERT_TRUE(picture) << c.name;
        EXPECT_EQ(picture->width, c.spec.width) << c.name;
        EXPECT_EQ(picture->height, c.spec.height) << c.name;
        EXPECT_TRUE(picture->alpha.empty()) << c.name;
        for (int y = 0; y < c.spec.height; ++y)
            for (int x = 0; x < c.spec.width; ++x) {
                // The decoded picture runs from the top down without padding, unlike the stored
                // rows.
                const size_t i = static_cast<size_t>(y) * c.spec.width + x;
                EXPECT_EQ(picture->colour[i], c.colour(x, y)) << c.name << " at " << x << "," << y;
                EXPECT_EQ(picture->mask[i], c.spec.masked(x, y) ? 1 : 0) << c.name << " at " << x << "," << y;
            }
    }
}

TEST(IconImage, ThirtyTwoBitsBlendByAlphaUnlessItIsAllZero) {
    // The left column is opaque blue, the right one red with an alpha of 0x80, about half.
    DibSpec blended{2, 2, 32, {}, [](int x, int) { return x ? 0x80FF0000u : 0xFF0000FFu; }};
    blended.withMask = false;  // a 32-bit image may leave its mask out
    const auto picture = DecodeIconImage(Dib(blended));
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->alpha.size(), 4u);
    EXPECT_EQ(picture->over(0, 0, 0xFFFFFF), 0x0000FFu);
    // Alpha 128 leaves 127 parts of 255 for the ground: over white, green and blue come to 0x7F
    // and red stays at 0xFF. Over black the red alone is left, 255 * 128 / 255 = 0x80.
    EXPECT_EQ(picture->over(1, 0, 0xFFFFFF), 0xFF7F7Fu) << "half red over white";
    EXPECT_EQ(picture->over(1, 0, 0x000000), 0x800000u);

    // The colours are set but every alpha byte is 0. Taken as alpha, this would make the whole
    // image invisible.
    DibSpec masked{2, 1, 32, {}, [](int x, int) { return x ? 0x00FFFFFFu : 0x00123456u; },
                   [](int x, int) { return x == 1; }};
    const auto byMask = DecodeIconImage(Dib(masked));
    ASSERT_TRUE(byMask);
    EXPECT_TRUE(byMask->alpha.empty()) << "no alpha at all: the mask decides";
    EXPECT_EQ(byMask->over(0, 0, 0xABCDEF), 0x123456u);
    // A masked pixel is XORed with the ground: 0xABCDEF with white gives 0x543210.
    EXPECT_EQ(byMask->over(1, 0, 0xABCDEF), 0xABCDEFu ^ 0xFFFFFFu) << "masked white inverts the screen";
}

TEST(IconImage, RefusesWhatIsNoUncompressedDib) {
    const DibSpec good{4, 4, 4, Palette(16), [](int, int) { return 3u; }};
    const std::vector<uint8_t> base = Dib(good);
    // The unspoiled image must decode, or the refusals below would prove nothing.
    ASSERT_TRUE(DecodeIconImage(base));
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> spoil;
    };
    // Each row changes one thing in the 136 good bytes. A height of 1 halves to 0 rows, 17 colours
    // are one more than 4 bits can name, and the cut to 108 bytes leaves a single pixel row after
    // the palette.
    const Case cases[] = {
        {"shorter than its header", [](auto& b) { b.resize(39); }},
        {"a header of another kind", [](auto& b) { Put32(b, 0, 12); }},
        {"a header past the end", [](auto& b) { Put32(b, 0, 4000); }},
        {"compressed", [](auto& b) { Put32(b, 16, 1); }},
        {"16 bits a pixel", [](auto& b) { Put16(b, 14, 16); }},
        {"no rows", [](auto& b) { Put32(b, 8, 1); }},
        {"a negative height", [](auto& b) { Put32(b, 8, static_cast<uint32_t>(-8)); }},
        {"too wide", [](auto& b) { Put32(b, 4, 300); }},
        {"a palette larger than the depth", [](auto& b) { Put32(b, 32, 17); }},
        {"its mask cut short", [](auto& b) { b.pop_back(); }},
        {"its pixels cut short", [](auto& b) { b.resize(40 + 64 + 4); }},
        {"a PNG image", [](auto& b) { std::copy_n("\x89PNG\r\n\x1a\n", 8, b.begin()); }},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = base;
        c.spoil(bytes);
        EXPECT_FALSE(DecodeIconImage(bytes)) << c.name;
    }
}

class IconDrawingTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The window is a bare popup at the screen's origin, so positions given to DrawIcon are
        // also the screen positions that pixel() reads.
        window = top(RECT{0, 0, 200, 100}, WS_POPUP | WS_VISIBLE, nullptr, 0, "Teal");
        // Pending messages, the first paint among them, are handled before drawing, so that the
        // background is not painted over an icon later.
        drain();
        hdc = GetDC(window);
    }
    void TearDown() override { ReleaseDC(window, hdc); }
    HWND window = nullptr;
    HDC hdc = nullptr;
};

TEST_F(IconDrawingTest, SystemIconsAreTheirOwnPicturesWithTransparentCorners) {
    struct Case {
        LPCSTR name;
        POINT at;  // a pixel of its main colour
        uint32_t colour;
    };
    const Case cases[] = {
        {IDI_HAND, {8, 16}, 0xFF0000},     {IDI_EXCLAMATION, {22, 24}, 0xFFFF00}, {IDI_ASTERISK, {8, 16}, 0x0000FF},
        {IDI_QUESTION, {8, 16}, 0xFFFFFF}, {IDI_APPLICATION, {8, 16}, 0xFFFFFF},
    };
    std::vector<std::vector<uint32_t>> seen;
    for (const Case& c : cases) {
        HICON icon = LoadIcon(nullptr, c.name);
        ASSERT_NE(icon, nullptr);
        RECT whole{0, 0, 200, 100};
        // Paints the ground afresh, so that nothing of the icon before shows through this one's
        // transparent pixels.
        FillRect(hdc, &whole, ColourBrush(COLOR_BACKGROUND));
        ASSERT_TRUE(DrawIcon(hdc, 10, 20, icon));
        EXPECT_EQ(pixel(10 + c.at.x, 20 + c.at.y), c.colour);
        EXPECT_EQ(pixel(10, 20), kTeal) << "a transparent corner";
        // The icon starts at x = 10 and is 32 wide, so from x = 42 on the ground must be
        // untouched.
        EXPECT_TRUE(filled(RECT{42, 0, 200, 100}, kTeal)) << "32 pixels across";
        std::vector<uint32_t> picture;
        for (int y = 20; y < 52; ++y)
            for (int x = 10; x < 42; ++x) picture.push_back(pixel(x, y));
        // Each picture is compared with all those before it, so by the end every pair of the five
        // has been found different.
        for (const auto& other : seen) EXPECT_NE(picture, other);
        seen.push_back(picture);
    }
    EXPECT_EQ(GetSystemMetrics(SM_CXICON), 32);
    EXPECT_EQ(GetSystemMetrics(SM_CYICON), 32);
    EXPECT_EQ(LoadIcon(nullptr, MAKEINTRESOURCE(32511)), nullptr);
    EXPECT_FALSE(DrawIcon(hdc, 0, 0, nullptr));
}

TEST_F(IconDrawingTest, ProgramIconIsItsThirtyTwoPixelImage) {
    HICON icon = LoadIcon(runtime.instance(), MAKEINTRESOURCE(100));
    ASSERT_NE(icon, nullptr);
    const IconPicture* picture = IconPictureOf(icon);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width, 32) << "the group's image nearest the icon size";
    EXPECT_EQ(picture->height, 32);
    EXPECT_FALSE(picture->alpha.empty()) << "a 32-bit image with alpha";
    ASSERT_TRUE(DrawIcon(hdc, 100, 10, icon));
    // Every third pixel both ways gives 11 by 11 samples, across opaque, blended and transparent
    // parts alike.
    for (int y = 0; y < 32; y += 3)
        for (int x = 0; x < 32; x += 3)
            EXPECT_EQ(pixel(100 + x, 10 + y), picture->over(x, y, kTeal)) << x << "," << y;
    // The same pointer, not just an equal picture: loading the icon again gives the picture
    // already decoded.
    EXPECT_EQ(IconPictureOf(LoadIcon(runtime.instance(), MAKEINTRESOURCE(100))), picture) << "decoded once";
}

// The desktop's icon of the program's windows: every image of its icon group, the one drawn too.
TEST_F(IconDrawingTest, ProgramIconPicturesAreEveryImageOfItsGroup) {
    const std::vector<const IconPicture*> pictures = ProgramIconPictures();
    std::vector<int> sizes;
    for (const IconPicture* p : pictures) {
        EXPECT_EQ(p->width, p->height);
        sizes.push_back(p->width);
    }
    EXPECT_EQ(sizes, (std::vector<int>{48, 32, 16}));
    ASSERT_EQ(pictures.size(), 3u);
    // The middle picture is the very object that LoadIcon's handle leads to, so the list shares it
    // instead of decoding a second copy.
    EXPECT_EQ(pictures[1], IconPictureOf(LoadIcon(runtime.instance(), MAKEINTRESOURCE(100))));
}

TEST_F(IconDrawingTest, DrawIconExScalesByWholeSteps) {
    HICON icon = LoadIcon(nullptr, IDI_EXCLAMATION);
    const IconPicture* picture = IconPictureOf(icon);
    // 64 is twice the icon's 32, so each source pixel must fill a block of 2 by 2 with no
    // smoothing between neighbours.
    ASSERT_TRUE(DrawIconEx(hdc, 0, 0, icon, 64, 64, 0, nullptr, DI_NORMAL));
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const uint32_t expected = picture->over(x, y, kTeal);
            // ASSERT rather than EXPECT: a wrong scale would otherwise report up to 4096 pixels.
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx)
                    ASSERT_EQ(pixel(2 * x + dx, 2 * y + dy), expected) << x << "," << y;
        }
}

}  // namespace
}  // namespace starlume::testing
