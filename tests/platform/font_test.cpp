// Dialog text: fonts found by fontconfig, their metrics and dialog units, runs measured and drawn
// (checked against FreeType itself), and the layout rules that statics and message boxes share,
// down to every text of the program's dialogs fitting its control.
#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "runtime/gdi/font.h"
#include "runtime/kernel/strings.h"
#include "runtime/user/nonclient.h"
#include "support/scoped_env.h"

namespace starlume {
namespace {

std::unique_ptr<Font> OpenFont(const FontRequest& request) {
    std::string error;
    std::unique_ptr<Font> font = Font::open(request, &error);
    EXPECT_TRUE(font) << error;
    return font;
}

// The dialogs' font, opened once for the tests that only read it.
const Font& Helv8() {
    static const std::unique_ptr<Font> font = OpenFont({"Helv", 8});
    return *font;
}

using Ink = std::set<std::pair<int, int>>;  // (x from the run's start, y from the baseline)

Ink InkOf(const TextBitmap& bitmap) {
    Ink ink;
    for (int y = 0; y < bitmap.height; ++y)
        for (int x = 0; x < bitmap.width; ++x)
            if (bitmap.ink(x, y)) ink.insert({x - bitmap.origin_x, y - bitmap.baseline});
    return ink;
}

// FreeType on its own, as the period's GDI would use it: each character hinted for monochrome,
// at its own advance, without kerning; `overstruck`, emboldened as GDI does it: each glyph again
// one pixel to the right, its advance one more. A bitmap font file's face is the one drawn at
// `pixels`; one without a Unicode map is coded in Windows-1252 bytes.
class FreeTypeRun {
public:
    FreeTypeRun(const std::string& file, int pixels, bool overstruck = false) : overstruck_(overstruck) {
        EXPECT_EQ(FT_Init_FreeType(&library_), 0);
        for (FT_Long index = 0;; ++index) {
            EXPECT_EQ(FT_New_Face(library_, file.c_str(), index, &face_), 0) << file << " face " << index;
            if (!face_ || FT_IS_SCALABLE(face_) || face_->available_sizes[0].y_ppem >> 6 == pixels) break;
            const FT_Long faces = face_->num_faces;
            FT_Done_Face(face_);
            face_ = nullptr;
            if (index + 1 == faces) break;
        }
        if (!face_) return;
        if (FT_IS_SCALABLE(face_)) {
            EXPECT_EQ(FT_Set_Pixel_Sizes(face_, 0, pixels), 0);
        } else {
            EXPECT_EQ(FT_Select_Size(face_, 0), 0);
            byteCoded_ = FT_Select_Charmap(face_, FT_ENCODING_UNICODE) != 0;
            if (byteCoded_) {
                EXPECT_EQ(FT_Set_Charmap(face_, face_->charmaps[0]), 0);
            }
        }
    }
    bool opened() const { return face_ != nullptr; }
    ~FreeTypeRun() {
        FT_Done_Face(face_);
        FT_Done_FreeType(library_);
    }
    int ascent() const { return static_cast<int>(face_->size->metrics.ascender >> 6); }
    int descent() const { return static_cast<int>(-face_->size->metrics.descender >> 6); }
    bool has_glyph(unsigned char c) const { return FT_Get_Char_Index(face_, code(c)) != 0; }

    int width(std::string_view text) {
        int pen = 0;
        for (char c : text) pen += load(c, FT_LOAD_DEFAULT) + overstruck_;
        return pen;
    }
    Ink ink(std::string_view text) {
        Ink ink;
        int pen = 0;
        for (char c : text) {
            const int advance = load(c, FT_LOAD_RENDER);
            const FT_Bitmap& bitmap = face_->glyph->bitmap;
            EXPECT_EQ(bitmap.pixel_mode, FT_PIXEL_MODE_MONO);
            for (unsigned row = 0; row < bitmap.rows; ++row)
                for (unsigned column = 0; column < bitmap.width; ++column)
                    if (bitmap.buffer[row * bitmap.pitch + column / 8] & (0x80 >> (column % 8)))
                        for (int strike = 0; strike <= int{overstruck_}; ++strike)
                            ink.insert({pen + face_->glyph->bitmap_left + static_cast<int>(column) + strike,
                                        static_cast<int>(row) - face_->glyph->bitmap_top});
            pen += advance + overstruck_;
        }
        return ink;
    }

private:
    int load(char c, FT_Int32 flags) {
        EXPECT_EQ(FT_Load_Char(face_, code(static_cast<unsigned char>(c)), flags | FT_LOAD_TARGET_MONO), 0);
        EXPECT_EQ(face_->glyph->advance.x % 64, 0);  // hinted: whole pixels
        return static_cast<int>(face_->glyph->advance.x >> 6);
    }

    FT_ULong code(unsigned char c) const { return byteCoded_ ? c : Windows1252ToUnicode(c); }

    bool overstruck_;
    bool byteCoded_ = false;
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

// The run's cell (its width across, the line's rows down) grown to cover `ink`, as a bitmap's
// box: {width, height, origin_x, baseline}.
std::array<int, 4> CellAndInk(const Font& font, std::string_view text, const Ink& ink) {
    int left = 0, right = font.text_width(text), top = -font.metrics().ascent, bottom = font.metrics().descent;
    for (auto [x, y] : ink) {
        left = std::min(left, x), right = std::max(right, x + 1);
        top = std::min(top, y), bottom = std::max(bottom, y + 1);
    }
    return {right - left, bottom - top, -left, -top};
}

std::array<int, 4> Box(const TextBitmap& bitmap) { return {bitmap.width, bitmap.height, bitmap.origin_x, bitmap.baseline}; }

// fonts-wine's bitmap font, in the first shared data folder that has it.
constexpr const char* kBitmapSansSerif = "/usr/share/wine/fonts/sserife.fon";

// The dialog faces are Wine's bitmap MS Sans Serif at the sizes it was drawn at, in its regular
// weight; at other sizes, bold, or where no data folder holds it, Liberation Sans, as is the
// system font, in its bold face.
TEST(FontOpen, TheDialogFacesAreTheBitmapSansSerifAtItsSizesElseLiberationSans) {
    ASSERT_TRUE(std::filesystem::is_regular_file(kBitmapSansSerif)) << "install fonts-wine";
    const std::unique_ptr<Font> system = OpenFont({"System", 10});
    EXPECT_EQ(system->family(), "Liberation Sans");
    EXPECT_EQ(system->weight(), kFontWeightBold);
    const struct {
        const char* dataFolders;  // XDG_DATA_DIRS; nullptr: unset
        FontRequest request;
        const char* family;
        int height;  // the bitmap font's lines at 8, 10 and 12 points
    } cases[] = {
        {nullptr, {"Helv", 8}, "MS Sans Serif", 13},
        {nullptr, {"MS Sans Serif", 8}, "MS Sans Serif", 13},
        {nullptr, {"ms shell dlg", 8, kFontWeightNormal, 3}, "MS Sans Serif", 3 * 13},
        {nullptr, {"Helv", 10}, "MS Sans Serif", 16},
        {nullptr, {"Helv", 12}, "MS Sans Serif", 20},
        {"/usr/share", {"Helv", 8}, "MS Sans Serif", 13},
        {"relative:/nowhere:/usr/share", {"Helv", 8}, "MS Sans Serif", 13},
        {nullptr, {"Helv", 9}, "Liberation Sans", 0},
        {nullptr, {"Helv", 8, kFontWeightBold}, "Liberation Sans", 0},
        {"/nowhere", {"Helv", 8}, "Liberation Sans", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "XDG_DATA_DIRS " << (c.dataFolders ? c.dataFolders : "unset") << ", "
                                          << c.request.face << " " << c.request.points << " pt, weight "
                                          << c.request.weight << ", scale " << c.request.scale);
        const testing::ScopedEnv folders("XDG_DATA_DIRS", c.dataFolders);
        const std::unique_ptr<Font> font = OpenFont(c.request);
        ASSERT_TRUE(font);
        EXPECT_EQ(font->family(), c.family);
        if (c.height) {
            EXPECT_EQ(font->file(), kBitmapSansSerif);
            EXPECT_EQ(font->weight(), kFontWeightNormal);
            EXPECT_EQ(font->metrics().height, c.height);
        } else {
            EXPECT_TRUE(std::filesystem::is_regular_file(font->file())) << font->file();
            EXPECT_EQ(font->weight() >= kFontWeightBold, c.request.weight >= kFontWeightBold);
        }
        if (c.request.weight >= kFontWeightBold) {
            EXPECT_EQ(font->file(), system->file());
        }
    }
}

// With fontconfig starting on a thread of its own (in its own test process, fontconfig is cold
// here), a font opened at once waits for it and is the font found without it.
TEST(FontOpen, FontsOpenedWhileTheLookupStartsOnItsOwnThreadAreTheSame) {
    StartFontLookup();
    StartFontLookup();  // once a process: no second thread
    const std::unique_ptr<Font> helv = OpenFont({"Helv", 8});
    const std::unique_ptr<Font> system = OpenFont({"System", 10});
    EXPECT_EQ(helv->family(), "MS Sans Serif");
    EXPECT_EQ(helv->weight(), kFontWeightNormal);
    EXPECT_EQ(system->family(), "Liberation Sans");
    EXPECT_EQ(system->weight(), kFontWeightBold);
    EXPECT_EQ(helv->file(), Helv8().file());
}

TEST(FontOpen, AnyOtherFaceGetsFontconfigsClosestFont) {
    const std::unique_ptr<Font> font = OpenFont({"No Such Face Anywhere", 8});
    EXPECT_FALSE(font->family().empty());
    EXPECT_GT(font->metrics().height, 0);
}

TEST(FontOpen, RequestsOutOfRangeAreRefusedWithOneLine) {
    const FontRequest refused[] = {
        {"Helv", 0}, {"Helv", -8}, {"Helv", kMaxFontPoints + 1}, {"Helv", 8, 0},
        {"Helv", 8, 1001}, {"Helv", 8, kFontWeightNormal, 0}, {"Helv", 8, kFontWeightNormal, kMaxFontScale + 1},
    };
    for (const FontRequest& request : refused) {
        std::string error;
        EXPECT_FALSE(Font::open(request, &error));
        EXPECT_NE(error.find("out of range"), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
    EXPECT_FALSE(Font::open({"Helv", 0}));  // without a place for the reason
}

TEST(FontOpen, WithoutAnyFontTheErrorSaysNoFontFoundOnOneLine) {
    // fontconfig with a configuration that knows no fonts, for this test only.
    FcConfig* const installed = FcConfigReference(nullptr);
    FcConfig* const empty = FcConfigCreate();
    ASSERT_TRUE(FcConfigSetCurrent(empty));
    FcConfigDestroy(empty);
    std::string error;
    std::unique_ptr<Font> font;
    {
        const testing::ScopedEnv noDataFolders("XDG_DATA_DIRS", "/nowhere");  // nor the bitmap font
        font = Font::open({"Helv\nsecond line", 8}, &error);
    }
    FcConfigSetCurrent(installed);
    FcConfigDestroy(installed);

    EXPECT_FALSE(font);
    EXPECT_EQ(error.rfind("no font found for \"Helv?second line\" 8 pt", 0), 0u) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    EXPECT_TRUE(OpenFont({"Helv", 8}));  // the installed fonts are back
}

TEST(FontMetrics, HelvEightPointsGivesTheDialogUnitsOfItsLettersAsFreeTypeMeasuresThem) {
    // The numbers measured here. The bitmap font: its letters add up to 323 px, the line
    // is 11 + 2 = 13 px with 2 px of internal leading, as the period's 8-point dialog font has it at
    // 96 dpi. Liberation Sans, hinted: 322 px, an average of 6.19; the rule takes 322 / 26 = 12,
    // then (12 + 1) / 2 = 6; its line is 10 + 3 = 13 px. Both make the period's 6 x 13 units, so
    // templates made for it keep their proportions with either.
    const struct {
        const char* dataFolders;  // XDG_DATA_DIRS; nullptr: unset
        const char* family;
        int letters, ascent, descent;
    } cases[] = {
        {nullptr, "MS Sans Serif", 323, 11, 2},
        {"/nowhere", "Liberation Sans", 322, 10, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family);
        const testing::ScopedEnv folders("XDG_DATA_DIRS", c.dataFolders);
        const std::unique_ptr<Font> font = OpenFont({"Helv", 8});
        ASSERT_TRUE(font);
        ASSERT_EQ(font->family(), c.family);
        FreeTypeRun freeType(font->file(), 11);  // 8 points at 96 dpi
        ASSERT_TRUE(freeType.opened());
        const int letters = freeType.width("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
        const FontMetrics& m = font->metrics();
        EXPECT_EQ(m.ascent, freeType.ascent());
        EXPECT_EQ(m.descent, freeType.descent());
        EXPECT_EQ(m.height, m.ascent + m.descent);
        EXPECT_EQ(m.internal_leading, m.height - 11);
        EXPECT_EQ(m.average_char_width, freeType.width("x"));
        EXPECT_EQ(font->dialog_base_units().x, (letters / 26 + 1) / 2);
        EXPECT_EQ(font->dialog_base_units().y, m.height);
        EXPECT_EQ(letters, c.letters);
        EXPECT_EQ(m.ascent, c.ascent);
        EXPECT_EQ(m.descent, c.descent);
        EXPECT_EQ(font->dialog_base_units().x, 6);
        EXPECT_EQ(font->dialog_base_units().y, 13);
    }
}

TEST(FontMetrics, TheSystemFontIsBoldWithStemsTwoPixelsWide) {
    const std::unique_ptr<Font> system = OpenFont(SystemFontRequest(1));
    ASSERT_EQ(system->weight(), kFontWeightBold);
    FreeTypeRun bold(system->file(), 11);
    // Each of its glyphs is the bold face's struck twice: "l", one stem, is two pixels wide.
    const Ink l = InkOf(system->render("l"));
    std::set<int> columns;
    for (auto [x, y] : l) columns.insert(x);
    EXPECT_EQ(columns.size(), 2u);
    EXPECT_EQ(system->char_width('l'), bold.width("l") + 1);
    // Its measures, as the dialogs without a font of their own lay out by them: the line is the
    // bold face's 13 pixels, the letters add up to 350 + 52 = 402 pixels, 402 / 26 = 15 and
    // (15 + 1) / 2 = 8 across.
    EXPECT_EQ(system->metrics().height, 13);
    EXPECT_EQ(system->metrics().average_char_width, bold.width("x") + 1);
    EXPECT_EQ(bold.width("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"), 350);
    EXPECT_EQ(system->dialog_base_units().x, 8);
    EXPECT_EQ(system->dialog_base_units().y, 13);
}

TEST(FontMetrics, DialogUnitsBecomePixelsRoundedToTheNearest) {
    const DialogBaseUnits units{6, 13};
    const int cases[][4] = {
        // units, pixels across, pixels down
        {4, 6, 7}, {8, 12, 13}, {109, 164, 177}, {20, 30, 33}, {1, 2, 2}, {0, 0, 0}, {-109, -164, -177},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(units.pixels_x(c[0]), c[1]) << c[0];
        EXPECT_EQ(units.pixels_y(c[0]), c[2]) << c[0];
    }
}

TEST(FontMetrics, AScaleMultipliesEveryMeasureAndDrawsEachPixelAsABlock) {
    const Font& one = Helv8();
    const TextBitmap small = one.render("Hi \xC9j");  // an accent above the cell
    for (int s : {2, 3}) {
        const std::unique_ptr<Font> big = OpenFont({"Helv", 8, kFontWeightNormal, s});
        const FontMetrics &a = one.metrics(), &b = big->metrics();
        EXPECT_EQ(b.height, s * a.height);
        EXPECT_EQ(b.ascent, s * a.ascent);
        EXPECT_EQ(b.descent, s * a.descent);
        EXPECT_EQ(b.internal_leading, s * a.internal_leading);
        EXPECT_EQ(b.average_char_width, s * a.average_char_width);
        EXPECT_EQ(big->dialog_base_units().x, s * one.dialog_base_units().x);
        EXPECT_EQ(big->dialog_base_units().y, s * one.dialog_base_units().y);
        EXPECT_EQ(big->text_width("Sound effects"), s * one.text_width("Sound effects"));
        const Underline u1 = one.underline("Help", 1), us = big->underline("Help", 1);
        EXPECT_EQ(us.left, s * u1.left);
        EXPECT_EQ(us.width, s * u1.width);
        EXPECT_EQ(us.top, s * u1.top);
        EXPECT_EQ(us.thickness, s * u1.thickness);

        const TextBitmap large = big->render("Hi \xC9j");
        ASSERT_EQ(large.width, s * small.width);
        ASSERT_EQ(large.height, s * small.height);
        EXPECT_EQ(large.origin_x, s * small.origin_x);
        EXPECT_EQ(large.baseline, s * small.baseline);
        int differing = 0;
        for (int y = 0; y < large.height; ++y)
            for (int x = 0; x < large.width; ++x) differing += large.ink(x, y) != small.ink(x / s, y / s);
        EXPECT_EQ(differing, 0) << "scale " << s;
    }
}

TEST(TextRun, WidthsAreTheCharactersHintedAdvancesAddedUp) {
    const Font& font = Helv8();
    FreeTypeRun freeType(font.file(), 11);
    for (std::string_view text : {"Hi", "Sound effects (Sound card required)", "AVATAR Tj", "\x80 \xE9\x9F", ""})
        EXPECT_EQ(font.text_width(text), freeType.width(text)) << text;
    EXPECT_EQ(font.text_width("AV"), font.char_width('A') + font.char_width('V'));  // no kerning
}

TEST(TextRun, HiDrawsInItsMeasuredBoxAndAnEmptyTextDrawsNothing) {
    const Font& font = Helv8();
    TextBitmap bitmap = font.render("Hi");
    EXPECT_EQ(bitmap.width, font.text_width("Hi"));
    EXPECT_EQ(bitmap.height, font.metrics().height);
    EXPECT_EQ(bitmap.origin_x, 0);
    EXPECT_EQ(bitmap.baseline, font.metrics().ascent);
    // The bitmap is the measured box, so all its ink lies within; both letters have some.
    int inkH = 0, inkI = 0;
    for (int y = 0; y < bitmap.height; ++y)
        for (int x = 0; x < bitmap.width; ++x) (x < font.char_width('H') ? inkH : inkI) += bitmap.ink(x, y);
    EXPECT_GT(inkH, 0);
    EXPECT_GT(inkI, 0);

    font.render("", bitmap);  // the same bitmap, reused
    EXPECT_EQ(bitmap.width, 0);
    EXPECT_TRUE(bitmap.coverage.empty());
    EXPECT_EQ(font.text_width(""), 0);
}

TEST(TextRun, EveryCharacterAndRunIsDrawnAsFreeTypeDrawsIt) {
    // 8 points are the dialogs' size: the bitmap font, coded in bytes, and where it is missing
    // Liberation Sans; at 18 (24 px) j reaches left of its start. The bold face's hinted stems are
    // one pixel wide at 8 points, so it is struck twice there; at 18 they are wider, and it is
    // drawn as it is. A soft hyphen is drawn as the font's hyphen.
    const struct {
        const char* dataFolders;  // XDG_DATA_DIRS; nullptr: unset
        int points, pixels, weight;
    } cases[] = {
        {nullptr, 8, 11, kFontWeightNormal}, {"/nowhere", 8, 11, kFontWeightNormal}, {nullptr, 8, 11, kFontWeightBold},
        {nullptr, 18, 24, kFontWeightNormal}, {nullptr, 18, 24, kFontWeightBold},
    };
    for (const auto [dataFolders, points, pixels, weight] : cases) {
        const testing::ScopedEnv folders("XDG_DATA_DIRS", dataFolders);
        const std::unique_ptr<Font> font = OpenFont({"Helv", points, weight});
        SCOPED_TRACE(font->family() + " " + std::to_string(pixels) + " px, weight " + std::to_string(weight));
        FreeTypeRun freeType(font->file(), pixels, weight == kFontWeightBold && points == 8);
        ASSERT_TRUE(freeType.opened());
        for (unsigned c = 1; c < 256; ++c) {
            const std::string text(1, static_cast<char>(c));
            const TextBitmap bitmap = font->render(text);
            const Ink expected = freeType.ink(c == 0xAD ? "-" : text);
            EXPECT_EQ(InkOf(bitmap), expected) << "character " << c << " at " << pixels << " px, weight " << weight;
            EXPECT_EQ(Box(bitmap), CellAndInk(*font, text, expected)) << "character " << c << " at " << pixels << " px";
            EXPECT_EQ(font->has_glyph(static_cast<unsigned char>(c)), freeType.has_glyph(static_cast<unsigned char>(c))) << c;
        }
        // Runs: glyphs side by side, overlapping where their ink does, rising above the cell
        // (É), reaching left of the start (j) and past the end (ï).
        for (std::string_view text : {"Sound effects (Sound card required)", "AVATAR Tj yj fij", "j\xC9\xEF", "\xEF", "ends in blanks  "}) {
            const TextBitmap bitmap = font->render(text);
            const Ink expected = freeType.ink(text);
            EXPECT_EQ(InkOf(bitmap), expected) << text;
            EXPECT_EQ(Box(bitmap), CellAndInk(*font, text, expected)) << text;
        }
    }
}

// 0x81 is a byte the code page leaves undefined: Liberation Sans has no glyph for it and draws
// its missing box; the bitmap font maps every byte from the blank up, the undefined ones to its
// default glyph, a bar.
TEST(TextRun, TheCodePagesOwnCharactersAreGlyphsNotTheMissingBox) {
    const struct {
        const char* dataFolders;  // XDG_DATA_DIRS; nullptr: unset
        bool undefinedMapped;
    } cases[] = {{nullptr, true}, {"/nowhere", false}};
    for (const auto [dataFolders, undefinedMapped] : cases) {
        const testing::ScopedEnv folders("XDG_DATA_DIRS", dataFolders);
        const std::unique_ptr<Font> font = OpenFont({"Helv", 8});
        SCOPED_TRACE(font->family());
        const Ink missing = InkOf(font->render("\x81"));
        EXPECT_EQ(font->has_glyph(0x81), undefinedMapped);
        EXPECT_FALSE(missing.empty());
        for (unsigned char c : {0xE9, 0x80, 0x9F, 0x8C, 0x99}) {  // é € Ÿ Œ ™
            EXPECT_TRUE(font->has_glyph(c)) << int(c);
            const Ink ink = InkOf(font->render(std::string(1, static_cast<char>(c))));
            EXPECT_FALSE(ink.empty()) << int(c);
            EXPECT_NE(ink, missing) << int(c);
        }
    }
}

TEST(TextRun, TheMnemonicUnderlineLiesUnderItsCharacterBelowTheBaseline) {
    const Font& font = Helv8();
    const MnemonicText label = StripMnemonics("E&xit");
    const Underline u = font.underline(label.text, label.mnemonic_index);
    EXPECT_EQ(u.left, font.text_width("E"));
    EXPECT_EQ(u.width, font.char_width('x'));
    EXPECT_EQ(u.top, font.metrics().ascent + 1);
    EXPECT_EQ(u.thickness, 1);
    EXPECT_LT(u.top + u.thickness, font.metrics().height + 1);
    EXPECT_TRUE(font.underline(label.text, static_cast<int>(label.text.size())).empty());
    EXPECT_TRUE(font.underline(label.text, -1).empty());
}

TEST(WordWrap, BreaksAtBlanksLineFeedsAndInsideWordsTooLong) {
    // Every character 1 px wide but W, 3 px: widths read as character counts.
    const CharWidth width = [](unsigned char c) { return c == 'W' ? 3 : 1; };
    const std::string incorrect = "Incorrect password;" + std::string(9, ' ') + "\n" + std::string(9, ' ') + "\nCheck it";
    struct Case {
        std::string text;
        int max_width;
        std::vector<std::string_view> lines;
    } const cases[] = {
        {"", 10, {""}},
        {"one two three", 100, {"one two three"}},
        {"one two three", 7, {"one two", "three"}},
        {"one two three", 6, {"one", "two", "three"}},
        {"one   two", 5, {"one", "two"}},            // the blanks at a break go
        {"  lead in", 6, {"  lead", "in"}},          // leading blanks stay
        {"end    ", 3, {"end"}},                     // trailing blanks go and break nothing
        {"a\nb", 10, {"a", "b"}},
        {"a\r\nb\n", 10, {"a", "b", ""}},
        {"\n\n", 10, {"", "", ""}},
        {"abcdefghij", 4, {"abcd", "efgh", "ij"}},   // too long: broken between characters
        {"ab abcdefgh", 4, {"ab", "abcd", "efgh"}},
        {"word", 0, {"w", "o", "r", "d"}},           // no room at all: a character a line
        {"WW WW", 6, {"WW", "WW"}},
        {"WWW", 5, {"W", "W", "W"}},
        {incorrect, 30, {"Incorrect password;", "", "Check it"}},
    };
    for (const Case& c : cases) EXPECT_EQ(WrapText(c.text, c.max_width, width), c.lines) << c.text << " in " << c.max_width;
}

TEST(Mnemonics, AmpersandsMarkTheMnemonicAndDoubledOnesAreShown) {
    struct Case {
        std::string_view label, text;
        int index;
    } const cases[] = {
        {"&Set Password...", "Set Password...", 0},
        {"&Help", "Help", 0},
        {"E&xit", "Exit", 1},
        {"&&", "&", -1},
        {"Salt && &Pepper", "Salt & Pepper", 7},
        {"a&&&b", "a&b", 2},
        {"&a&b", "ab", 0},  // the first mark counts
        {"trailing&", "trailing", -1},
        {"&", "", -1},
        {"no marks", "no marks", -1},
        {"", "", -1},
    };
    for (const Case& c : cases) {
        const MnemonicText stripped = StripMnemonics(c.label);
        EXPECT_EQ(stripped.text, c.text) << c.label;
        EXPECT_EQ(stripped.mnemonic_index, c.index) << c.label;
    }
    EXPECT_EQ(StripMnemonics("&Set Password...").mnemonic(), 'S');
    EXPECT_EQ(StripMnemonics("&&").mnemonic(), 0);
}

// Where a control's text goes, in pixels at scale 1. Assumed here: a check box or radio button
// draws a 12 px square and a 4 px gap before its text; a push button keeps 2 px of frame and
// bevel on each side; a group box's title sits 8 px in from either edge; a static has all its
// width. A text fits when it takes the lines given (0: as many as the control's height holds),
// each within that width.
enum class Control { CheckBox, PushButton, GroupBox, Static };

int TextRoom(Control control, int width) {
    switch (control) {
    case Control::CheckBox: return width - 16;
    case Control::PushButton: return width - 4;
    case Control::GroupBox: return width - 16;
    case Control::Static: return width;
    }
    return 0;
}

TEST(DialogTexts, EveryTextOfTheDialogsFitsItsControl) {
    const std::string incorrect = "Incorrect password;" + std::string(9, ' ') + "\n" + std::string(9, ' ') +
                                  "\nCheck your screen saver password and try again.";
    struct Case {
        int dialog;
        std::string label;
        Control control;
        int width, height;  // dialog units
        int lines;
    } const cases[] = {
        {2003, "Options", Control::GroupBox, 137, 143, 1},
        {2003, "Fountains", Control::CheckBox, 46, 10, 1},
        {2003, "Rockets", Control::CheckBox, 46, 10, 1},
        {2003, "THIS SPACE RESERVED FOR FUTURE FUNCTIONALITY", Control::Static, 109, 20, 2},
        {2003, "No smoke", Control::CheckBox, 129, 10, 1},
        {2003, "Grey smoke", Control::CheckBox, 129, 10, 1},
        {2003, "Faqe away - outside in (256 colors)", Control::CheckBox, 129, 10, 1},
        {2003, "Fade away - inside out (256 colors)", Control::CheckBox, 129, 10, 1},
        {2003, "Strobe sparkles", Control::CheckBox, 65, 10, 1},
        {2003, "Number of sparks (50 - 500):", Control::Static, 104, 8, 1},
        {2003, "Number of fireworks (1 - 3):", Control::Static, 92, 8, 1},
        {2003, "Sound effects (Sound card required)", Control::CheckBox, 130, 11, 1},
        {2003, "Password Options", Control::GroupBox, 187, 30, 1},
        {2003, "&Set Password...", Control::PushButton, 66, 16, 1},
        {2003, "&Password Protected", Control::CheckBox, 78, 10, 1},
        {2003, "OK", Control::PushButton, 50, 14, 1},
        {2003, "Cancel", Control::PushButton, 50, 14, 1},
        {2003, "&Help", Control::PushButton, 50, 14, 1},
        {2001, "The screen saver you are using is password protected.  You must type in the screen saver "
               "password to turn off the screen saver.", Control::Static, 140, 40, 0},
        {2001, "Password:", Control::Static, 40, 14, 1},
        {2001, "OK", Control::PushButton, 40, 14, 1},
        {2001, "Cancel", Control::PushButton, 40, 14, 1},
        {2002, incorrect, Control::Static, 130, 40, 0},
        {2002, "OK", Control::PushButton, 40, 14, 1},
        {2000, "&Old Password:", Control::Static, 80, 14, 1},
        {2000, "&New Password:", Control::Static, 80, 14, 1},
        {2000, "&Retype New Password:", Control::Static, 80, 14, 1},
        {2000, "OK", Control::PushButton, 40, 14, 1},
        {2000, "&Help", Control::PushButton, 40, 14, 1},
        {2000, "Cancel", Control::PushButton, 40, 14, 1},
    };
    // The dialogs' "Helv" and "MS Sans Serif" 8 points: the bitmap font, and Liberation Sans
    // where it is missing.
    for (const char* dataFolders : {static_cast<const char*>(nullptr), "/nowhere"}) {
        const testing::ScopedEnv folders("XDG_DATA_DIRS", dataFolders);
        const std::unique_ptr<Font> opened = OpenFont({"Helv", 8});
        const Font& font = *opened;
        const DialogBaseUnits units = font.dialog_base_units();
        for (const Case& c : cases) {
            const std::string text = StripMnemonics(c.label).text;
            const int room = TextRoom(c.control, units.pixels_x(c.width));
            const std::vector<std::string_view> lines = WrapText(text, room, font);
            const std::string where = font.family() + ", " + std::to_string(c.dialog) + " \"" + c.label + "\"";
            if (c.lines) {
                EXPECT_EQ(lines.size(), static_cast<size_t>(c.lines)) << where;
            }
            EXPECT_LE(static_cast<int>(lines.size()) * font.metrics().height, units.pixels_y(c.height)) << where;
            for (std::string_view line : lines) EXPECT_LE(font.text_width(line), room) << where << ": " << line;
        }
    }
}

// A caption is drawn in the system font in the bar left of the close box, which is as wide as
// the client area: the dialog's width in its own font's units.
TEST(DialogTexts, EveryCaptionFitsItsBarInTheSystemFont) {
    struct Case {
        int dialog;
        std::string caption;  // the template's, or what the dialog puts in its place as it opens
        int width;            // dialog units
    } const cases[] = {
        {2003, "Starlume: Fireworks", 192},
        {2001, "Starlume: Fireworks", 170},
        {2002, "Starlume: Fireworks", 174},
        {2000, "Change Password", 174},
    };
    const std::unique_ptr<Font> system = OpenFont(SystemFontRequest(1));
    const DialogBaseUnits units = Helv8().dialog_base_units();
    for (const Case& c : cases)
        EXPECT_LE(system->text_width(c.caption), units.pixels_x(c.width) - kCloseBoxSize)
            << c.dialog << " " << c.caption;
}

}  // namespace
}  // namespace starlume
