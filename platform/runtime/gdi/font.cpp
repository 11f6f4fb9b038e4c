#include "font.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <future>
#include <mutex>
#include <system_error>
#include <thread>

#include "runtime/kernel/base_folders.h"
#include "runtime/kernel/strings.h"

namespace starlume {
namespace {

// Wine's free bitmap copy of the period's dialog font, in a shared data folder where fonts-wine
// installs it (/usr/share/wine/fonts): one face for each size it was drawn at (8, 10 and 12 points
// at 96 dpi), the same pixels as the dialogs Windows draws. fontconfig leaves bitmap fonts out, so
// it is looked for here by its place.
constexpr const char* kBitmapSansSerif = "wine/fonts/sserife.fon";

// The faces the period's dialogs and message boxes name, and what is drawn for them: the bitmap
// font in its regular weight at the sizes it has, else the Debian family, which at 8 points and
// 96 dpi, hinted for monochrome, comes closest to the bitmap font.
struct FaceAlias {
    std::string_view face;
    const char* bitmapFile;  // within a data folder; null: none
    std::string_view family;
    bool bold;
};
constexpr FaceAlias kFaceAliases[] = {
    {"Helv", kBitmapSansSerif, "Liberation Sans", false},
    {"MS Sans Serif", kBitmapSansSerif, "Liberation Sans", false},
    {"MS Shell Dlg", kBitmapSansSerif, "Liberation Sans", false},
    {"System", nullptr, "Liberation Sans", true},
};

// Face names compare as Windows compares them, without regard to case.
bool SameFace(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        return Windows1252Upper(static_cast<unsigned char>(x)) == Windows1252Upper(static_cast<unsigned char>(y));
    });
}

// The face name as an error message may quote it: on one line.
std::string Quoted(std::string_view face) {
    std::string quoted = "\"";
    for (char c : face) quoted += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
    return quoted + '"';
}

int RoundedMulDiv(int a, int b, int c) {
    const int64_t product = static_cast<int64_t>(a) * b;
    return static_cast<int>((product >= 0 ? product + c / 2 : product - c / 2) / c);
}

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

struct FontFile {
    std::string path;
    int index = 0;  // of the face within the file
    std::string family;
    int weight = kFontWeightNormal;
    // A bitmap font of the period's format codes its glyphs by the bytes of its code page (here
    // Windows-1252), not by Unicode.
    bool byteCoded = false;
};

std::once_flag lookupStarted;
std::future<FcBool> lookupReady;

// fontconfig's best font for the family; false when it has none.
bool MatchFont(const std::string& family, int weight, int pixels, FontFile& found) {
    if (lookupReady.valid()) lookupReady.wait();
    Pattern pattern(FcPatternCreate());
    if (!pattern) return false;
    if (!family.empty()) FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, FcWeightFromOpenType(weight));
    FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddDouble(pattern.get(), FC_PIXEL_SIZE, pixels);
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    const Pattern match(FcFontMatch(nullptr, pattern.get(), &result));
    FcChar8* path = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &path) != FcResultMatch) return false;
    found.path = reinterpret_cast<const char*>(path);
    FcPatternGetInteger(match.get(), FC_INDEX, 0, &found.index);
    FcChar8* matchedFamily = nullptr;
    if (FcPatternGetString(match.get(), FC_FAMILY, 0, &matchedFamily) == FcResultMatch)
        found.family = reinterpret_cast<const char*>(matchedFamily);
    int matchedWeight = 0;
    if (FcPatternGetInteger(match.get(), FC_WEIGHT, 0, &matchedWeight) == FcResultMatch)
        found.weight = FcWeightToOpenType(matchedWeight);
    return true;
}

// The face of a bitmap font file drawn at `pixels` (the em), in its regular weight; false when
// the file is missing or has no such face.
bool MatchBitmapFace(const std::string& file, int pixels, FontFile& found) {
    const auto* path = reinterpret_cast<const FcChar8*>(file.c_str());
    int faces = 1;
    for (int index = 0; index < faces; ++index) {
        const Pattern face(FcFreeTypeQuery(path, static_cast<unsigned>(index), nullptr, &faces));
        if (!face) return false;
        double size = 0;
        int weight = 0;
        FcChar8 *family = nullptr, *format = nullptr;
        if (FcPatternGetDouble(face.get(), FC_PIXEL_SIZE, 0, &size) != FcResultMatch || size != pixels ||
            FcPatternGetInteger(face.get(), FC_WEIGHT, 0, &weight) != FcResultMatch ||
            FcWeightToOpenType(weight) >= kFontWeightBold ||
            FcPatternGetString(face.get(), FC_FAMILY, 0, &family) != FcResultMatch)
            continue;
        found = {file, index, reinterpret_cast<const char*>(family), FcWeightToOpenType(weight),
                 FcPatternGetString(face.get(), FC_FONTFORMAT, 0, &format) == FcResultMatch &&
                     std::string_view(reinterpret_cast<const char*>(format)) == "Windows FNT"};
        return true;
    }
    return false;
}

// The first data folder's copy of the bitmap font `file` that has such a face.
bool MatchBitmapFont(const char* file, int pixels, FontFile& found) {
    for (const std::filesystem::path& folder : DataFolders())
        if (MatchBitmapFace(folder / file, pixels, found)) return true;
    return false;
}

constexpr std::string_view kBaseUnitSample = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

}  // namespace

void StartFontLookup() {
    std::call_once(lookupStarted, [] {
        try {
            // Not joined: a program that ends before fontconfig has started (a second copy, a
            // saver ended at once) ends then, and does not wait for it to read its caches, or
            // scan the fonts when they are stale.
            std::promise<FcBool> started;
            std::future<FcBool> ready = started.get_future();
            std::thread([started = std::move(started)]() mutable { started.set_value(FcInit()); }).detach();
            lookupReady = std::move(ready);
        } catch (const std::system_error&) {
            // No thread to be had: fontconfig starts on first use, as without this.
        }
    });
}

int DialogBaseUnits::pixels_x(int dialogUnits) const { return RoundedMulDiv(dialogUnits, x / scale, 4) * scale; }
int DialogBaseUnits::pixels_y(int dialogUnits) const { return RoundedMulDiv(dialogUnits, y / scale, 8) * scale; }

struct Font::Engine {
    // One character's glyph at scale 1, made on first use: its advance, and its ink, cropped
    // and placed from the pen on the baseline.
    struct Glyph {
        bool made = false;
        bool provided = false;
        int advance = 0;
        int left = 0, above = 0;  // the ink's first column from the pen, and its rows above the baseline
        int width = 0, rows = 0;
        std::vector<uint8_t> ink;
    };

    Engine(TTF_Font* face, int em, bool bold, bool byteCoded) : face(face), em(em), byteCoded(byteCoded) {
        TTF_SetFontHinting(face, TTF_HINTING_MONO);
        ascent = TTF_FontAscent(face);
        descent = TTF_FontHeight(face) - ascent;
        // Hinted for monochrome at the dialogs' sizes, a bold face's stems come out one pixel
        // wide, as the regular face's do, and its text reads as regular. Such a face is struck
        // twice, as GDI emboldens: each glyph again one pixel to the right, its advance one more.
        if (bold) {
            overstruck = glyph(kStemSample).width <= 1;
            glyphs[kStemSample] = Glyph{};
        }
    }
    ~Engine() {
        TTF_CloseFont(face);
        TTF_Quit();  // each engine holds one start of the library
    }
    const Glyph& glyph(unsigned char c);

    static constexpr unsigned char kStemSample = 'l';  // a glyph that is one stem

    TTF_Font* face;
    int em;  // pixels
    bool byteCoded;  // glyphs looked up by the Windows-1252 byte, not by Unicode
    bool overstruck = false;
    int ascent, descent;  // of the rendered line: the rows SDL2_ttf gives a run above and below the baseline
    std::array<Glyph, 256> glyphs;
};

const Font::Engine::Glyph& Font::Engine::glyph(unsigned char c) {
    Glyph& g = glyphs[c];
    if (g.made) return g;
    g.made = true;
    const char32_t u = byteCoded ? c : Windows1252ToUnicode(c);
    g.provided = TTF_GlyphIsProvided32(face, u) != 0;
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    if (TTF_GlyphMetrics32(face, u, &minX, &maxX, &minY, &maxY, &g.advance) != 0) return g;
    if (overstruck) ++g.advance;
    // SDL2_ttf draws through a shaper that hides a soft hyphen (Unicode shows one only at a line
    // break); the period's text shows it as a hyphen, which is what fonts give it. (The bitmap
    // font's own soft hyphen, hidden the same way, is its hyphen a row higher.)
    const char32_t drawn = u == U'\u00AD' ? U'-' : u;
    SDL_Surface* surface = TTF_RenderGlyph32_Solid(face, drawn, SDL_Color{255, 255, 255, 255});
    if (!surface) return g;  // nothing to draw (a control character)
    // The surface is a run of this one glyph: it starts at the pen, or further left where ink
    // reaches left of it, and at the line's top, or higher where ink rises above the line.
    const int surfaceLeft = std::min(0, minX), surfaceAbove = std::max(ascent, maxY);
    const auto* pixels = static_cast<const uint8_t*>(surface->pixels);  // 8-bit: 0 background, 1 ink
    auto inked = [&](int x, int y) { return pixels[static_cast<size_t>(y) * surface->pitch + x] != 0; };
    int x0 = surface->w, x1 = -1, y0 = surface->h, y1 = -1;
    for (int y = 0; y < surface->h; ++y)
        for (int x = 0; x < surface->w; ++x)
            if (inked(x, y)) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    if (x1 >= 0) {
        g.left = surfaceLeft + x0;
        g.above = surfaceAbove - y0;
        const int drawnWidth = x1 - x0 + 1;
        g.width = drawnWidth + (overstruck ? 1 : 0);
        g.rows = y1 - y0 + 1;
        auto drawnInk = [&](int x, int y) { return x >= 0 && x < drawnWidth && inked(x0 + x, y0 + y); };
        g.ink.resize(static_cast<size_t>(g.width) * g.rows);
        for (int y = 0; y < g.rows; ++y)
            for (int x = 0; x < g.width; ++x)
                g.ink[static_cast<size_t>(y) * g.width + x] = drawnInk(x, y) || (overstruck && drawnInk(x - 1, y));
    }
    SDL_FreeSurface(surface);
    return g;
}

std::unique_ptr<Font> Font::open(const FontRequest& request, std::string* error) {
    auto fail = [error](std::string why) {
        if (error) *error = std::move(why);
        return std::unique_ptr<Font>();
    };
    if (request.points < 1 || request.points > kMaxFontPoints)
        return fail("font size " + std::to_string(request.points) + " pt is out of range (1 to " +
                    std::to_string(kMaxFontPoints) + ")");
    if (request.scale < 1 || request.scale > kMaxFontScale)
        return fail("font scale " + std::to_string(request.scale) + " is out of range (1 to " +
                    std::to_string(kMaxFontScale) + ")");
    if (request.weight < 1 || request.weight > 1000)
        return fail("font weight " + std::to_string(request.weight) + " is out of range (1 to 1000)");

    std::string family = request.face;
    int weight = request.weight;
    const char* bitmapFile = nullptr;
    for (const FaceAlias& alias : kFaceAliases)
        if (SameFace(request.face, alias.face)) {
            family = alias.family;
            bitmapFile = alias.bitmapFile;
            if (alias.bold) weight = std::max(weight, kFontWeightBold);
        }
    const int pixels = RoundedMulDiv(request.points, 96, 72);  // the em at 96 dpi, at scale 1
    const std::string wanted = Quoted(request.face) + " " + std::to_string(request.points) + " pt";
    FontFile found;
    const bool bitmap = bitmapFile && weight < kFontWeightBold && MatchBitmapFont(bitmapFile, pixels, found);
    if (!bitmap && !MatchFont(family, weight, pixels, found))
        return fail("no font found for " + wanted + ": fontconfig has no font (install fonts-liberation2)");

    if (TTF_Init() != 0) return fail(std::string("cannot start FreeType for ") + wanted + ": " + TTF_GetError());
    // A bitmap face has one size, which SDL2_ttf takes as size 0.
    TTF_Font* face = TTF_OpenFontIndex(found.path.c_str(), bitmap ? 0 : pixels, found.index);
    if (!face) {
        const std::string why = TTF_GetError();
        TTF_Quit();
        return fail("cannot open font " + Quoted(found.path) + " for " + wanted + ": " + why);
    }
    return std::unique_ptr<Font>(new Font(std::make_unique<Engine>(face, pixels, found.weight >= kFontWeightBold, found.byteCoded), found.family, found.path, found.weight, request.scale));
}

Font::Font(std::unique_ptr<Engine> engine, std::string family, std::string file, int weight, int scale)
    : engine_(std::move(engine)), family_(std::move(family)), file_(std::move(file)), weight_(weight), scale_(scale) {
    // Everything at scale 1, then whole steps larger.
    const int height = engine_->ascent + engine_->descent;
    int sampleWidth = 0;
    for (char c : kBaseUnitSample) sampleWidth += engine_->glyph(static_cast<unsigned char>(c)).advance;
    metrics_ = {height * scale, engine_->ascent * scale, engine_->descent * scale,
                std::max(0, height - engine_->em) * scale, engine_->glyph('x').advance * scale};
    base_units_ = {(sampleWidth / 26 + 1) / 2 * scale, height * scale, scale};
}

Font::~Font() = default;

int Font::char_width(unsigned char c) const { return engine_->glyph(c).advance * scale_; }

int Font::text_width(std::string_view text) const {
    int width = 0;
    for (char c : text) width += engine_->glyph(static_cast<unsigned char>(c)).advance;
    return width * scale_;
}

bool Font::has_glyph(unsigned char c) const { return engine_->glyph(c).provided; }

void Font::render(std::string_view text, TextBitmap& out) const {
    // The box at scale 1: the run's cell, grown to the ink.
    int pen = 0, left = 0, right = 0, above = engine_->ascent, below = engine_->descent;
    for (char c : text) {
        const Engine::Glyph& g = engine_->glyph(static_cast<unsigned char>(c));
        if (!g.ink.empty()) {
            left = std::min(left, pen + g.left);
            right = std::max(right, pen + g.left + g.width);
            above = std::max(above, g.above);
            below = std::max(below, g.rows - g.above);
        }
        pen += g.advance;
    }
    right = std::max(right, pen);

    const int s = scale_;
    out.width = (right - left) * s;
    out.height = (above + below) * s;
    out.origin_x = -left * s;
    out.baseline = above * s;
    out.coverage.assign(static_cast<size_t>(out.width) * out.height, 0);
    pen = 0;
    for (char c : text) {
        const Engine::Glyph& g = engine_->glyph(static_cast<unsigned char>(c));
        for (int y = 0; y < g.rows; ++y)
            for (int x = 0; x < g.width; ++x) {
                if (!g.ink[static_cast<size_t>(y) * g.width + x]) continue;
                const int column = (pen + g.left + x - left) * s, row = (above - g.above + y) * s;
                for (int dy = 0; dy < s; ++dy)
                    std::fill_n(out.coverage.begin() + static_cast<ptrdiff_t>(row + dy) * out.width + column, s, 1);
            }
        pen += g.advance;
    }
}

TextBitmap Font::render(std::string_view text) const {
    TextBitmap out;
    render(text, out);
    return out;
}

Underline Font::underline(std::string_view text, int index) const {
    if (index < 0 || static_cast<size_t>(index) >= text.size()) return {};
    const int row = std::min(engine_->ascent + 1, engine_->ascent + engine_->descent - 1);
    return {text_width(text.substr(0, static_cast<size_t>(index))), char_width(static_cast<unsigned char>(text[index])),
            row * scale_, scale_};
}

namespace {

// One paragraph (a text without line feeds) into lines, as WrapText says.
void WrapParagraph(std::string_view paragraph, int maxWidth, const CharWidth& charWidth,
                   std::vector<std::string_view>& lines) {
    size_t begin = 0;
    for (;;) {
        int width = 0;
        bool hasWord = false;              // a non-blank on this line so far
        size_t breakAt = std::string_view::npos;  // where the last blanks after a word begin
        size_t i = begin;
        for (; i < paragraph.size(); ++i) {
            const auto c = static_cast<unsigned char>(paragraph[i]);
            if (c == ' ') {
                if (hasWord && paragraph[i - 1] != ' ') breakAt = i;
                width += charWidth(c);  // blanks may hang past the edge: only a word that follows them breaks the line
                continue;
            }
            const int next = width + charWidth(c);
            if (next > maxWidth && hasWord) break;
            width = next;
            hasWord = true;
        }
        if (i == paragraph.size()) {
            const std::string_view rest = paragraph.substr(begin);
            lines.push_back(rest.substr(0, rest.find_last_not_of(' ') + 1));  // npos + 1 is 0: all blanks
            return;
        }
        if (breakAt != std::string_view::npos) {
            lines.push_back(paragraph.substr(begin, breakAt - begin));
            begin = paragraph.find_first_not_of(' ', breakAt);  // a word follows: it broke the line
        } else {
            lines.push_back(paragraph.substr(begin, i - begin));
            begin = i;
        }
    }
}

}  // namespace

std::vector<std::string_view> WrapText(std::string_view text, int maxWidth, const CharWidth& charWidth) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (;;) {
        const size_t feed = text.find('\n', start);
        size_t end = feed == std::string_view::npos ? text.size() : feed;
        if (end > start && text[end - 1] == '\r') --end;
        WrapParagraph(text.substr(start, end - start), maxWidth, charWidth, lines);
        if (feed == std::string_view::npos) return lines;
        start = feed + 1;
    }
}

MnemonicText StripMnemonics(std::string_view label) {
    MnemonicText out;
    out.text.reserve(label.size());
    for (size_t i = 0; i < label.size(); ++i) {
        if (label[i] != '&') {
            out.text += label[i];
            continue;
        }
        if (++i == label.size()) break;  // a final lone "&" marks nothing
        if (label[i] != '&' && out.mnemonic_index < 0) out.mnemonic_index = static_cast<int>(out.text.size());
        out.text += label[i];
    }
    return out;
}

}  // namespace starlume
