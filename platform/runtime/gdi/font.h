// Text for the dialogs and message boxes: fonts found with fontconfig, and the bitmap dialog font
// Wine ships, found in the shared data folders, drawn by FreeType (through SDL2_ttf) into 1-bit
// bitmaps that the dialog code blits in a colour, so the same pixels come out headless and on
// screen. Also the text layout rules the controls share: dialog base
// units, word wrap and mnemonics.
//
// Texts are the program's 8-bit Windows-1252. A run is laid out as the period's GDI lays it out:
// each character takes its own hinted advance, with no kerning, so the width of a text is the sum
// of the widths of its characters. Glyphs are hinted for monochrome and drawn without
// antialiasing, at 96 dpi. A bold face whose hinted stems come out one pixel wide, as
// Liberation Sans Bold's do at the dialogs' 8 points, would read as regular: it is struck twice,
// as GDI emboldens a font, each glyph again one pixel to the right and its advance one more. On a
// dense screen a font opened with scale s draws exactly the scale-1 text with every pixel an
// s × s block, and every metric is s times the scale-1 metric, so a dialog stays the same dialog,
// whole steps larger.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace starlume {

constexpr int kFontWeightNormal = 400;  // weights as fonts state them: 100 (thin) to 900 (black)
constexpr int kFontWeightBold = 700;

struct FontRequest {
    // The dialogs' faces "Helv" and "MS Sans Serif" (and "MS Shell Dlg") are Wine's bitmap
    // MS Sans Serif (fonts-wine's wine/fonts/sserife.fon in a data folder) at the sizes it has, 8,
    // 10 and 12 points, in its regular weight; otherwise they, and the system font "System", map
    // to a Debian font; "System" is bold (at least kFontWeightBold). Any other name goes to
    // fontconfig as a family, which picks its closest font.
    std::string face;
    int points = 8;  // at 96 dpi: 8 points are 11 pixels
    int weight = kFontWeightNormal;
    int scale = 1;  // 1 to kMaxFontScale
};
constexpr int kMaxFontPoints = 96;
constexpr int kMaxFontScale = 8;

// The system font: captions, dialogs without a font of their own, and device contexts until they
// select another.
inline FontRequest SystemFontRequest(int scale) { return FontRequest{"System", 8, kFontWeightBold, scale}; }

// In pixels, as the period's TEXTMETRIC states them.
struct FontMetrics {
    int height = 0;            // ascent + descent: one line of text
    int ascent = 0;            // rows above the baseline
    int descent = 0;           // rows below it
    int internal_leading = 0;  // height less the em: the room for accents within the line
    int average_char_width = 0;  // the width of "x"
};

// The units a dialog's layout is written in, from its font: x is a quarter of an average
// character's width, y an eighth of a line's height.
struct DialogBaseUnits {
    int x = 0, y = 0;  // at the font's scale: s times those at scale 1
    int scale = 1;     // the font's
    // Dialog units to pixels: rounded to the nearest at scale 1 (halves away from zero), then
    // taken `scale` times, so that a layout at scale s is the layout at 1 with every pixel s x s.
    int pixels_x(int dialogUnits) const;
    int pixels_y(int dialogUnits) const;
};

// A run of text drawn in one bitmap. Its box holds the run's cell (the run's width across,
// the font's height down) and reaches beyond it only where ink does (accents above the cell,
// a glyph reaching left of its start or right of its end), so no pixel of a glyph is lost. Draw
// it with the run's start at column `origin_x` and its baseline at row `baseline`: for a run that
// starts at (x, y), the bitmap's top-left pixel goes to (x - origin_x, y + ascent - baseline).
struct TextBitmap {
    int width = 0, height = 0;
    int origin_x = 0;
    int baseline = 0;
    std::vector<uint8_t> coverage;  // width * height, row after row: 1 for ink, 0 for none

    bool ink(int x, int y) const { return coverage[static_cast<size_t>(y) * width + x] != 0; }
};

// A line under one character of a run (a mnemonic), in pixels from the run's start and the
// line's top.
struct Underline {
    int left = 0, width = 0;
    int top = 0, thickness = 0;
    bool empty() const { return width <= 0; }
};

// Each character's glyph is made through FreeType on its first use and kept (one per byte, 256 at
// most), so measuring is a sum and drawing again copies pixels. A font belongs to one thread.
class Font {
public:
    // The font for `request`, or null with `error` set to one line that says why ("no font found
    // for ..." when fontconfig has none, or a request out of range); never throws.
    static std::unique_ptr<Font> open(const FontRequest& request, std::string* error = nullptr);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& family() const { return family_; }  // as the font file names it
    const std::string& file() const { return file_; }
    int weight() const { return weight_; }  // of the face found
    int scale() const { return scale_; }
    const FontMetrics& metrics() const { return metrics_; }
    // By the period's rule: x = (width of "a".."z" "A".."Z" / 26 + 1) / 2 in integers, y = the
    // height, taken at scale 1 and multiplied by the scale.
    DialogBaseUnits dialog_base_units() const { return base_units_; }

    // The advance of one character, and the width of a run (line feeds are characters there too:
    // WrapText splits lines).
    int char_width(unsigned char c) const;
    int text_width(std::string_view text) const;
    // Whether the font has a glyph of its own for the character, rather than its "missing" box.
    bool has_glyph(unsigned char c) const;

    // Draws the run into `out`, reusing its storage: an empty run gives a bitmap with no columns.
    void render(std::string_view text, TextBitmap& out) const;
    TextBitmap render(std::string_view text) const;

    // The line under character `index` of the run: one pixel row (scale rows) with a one-pixel
    // gap below the baseline; empty when there is no such character (-1: no mnemonic).
    Underline underline(std::string_view text, int index) const;

private:
    struct Engine;  // the FreeType face and its glyph cache

    Font(std::unique_ptr<Engine> engine, std::string family, std::string file, int weight, int scale);

    std::unique_ptr<Engine> engine_;
    std::string family_, file_;
    int weight_, scale_;
    FontMetrics metrics_;
    DialogBaseUnits base_units_;
};

// Half of `space` as centring at scale 1 takes it, `scale` times: what centres a thing in a space
// at scale s is then s times what centres it at 1, so a drawing at s is the drawing at 1, larger.
inline int HalfInSteps(int space, int scale) { return space / scale / 2 * scale; }

// fontconfig reads its configuration and its font caches on first use, which takes tens of
// milliseconds: StartFontLookup has a thread of its own do that now, so that the first dialog
// (the password prompt over the running saver) does not wait for it. Font::open waits for that
// thread when it has not finished; the end of the process does not. Once a process, from the thread that opens the fonts; later
// calls do nothing. It is fontconfig's own state, which lives for the process: the Linux program
// starts it before its runtime exists, to overlap with opening the display, so no runtime owns it.
void StartFontLookup();

// Splits text into the lines a left-aligned static or a message box shows in `maxWidth` pixels:
// a line feed (or carriage return and line feed) ends a line; a line that is too wide breaks at
// its last blank that lets the part before it fit, the blanks at the break belonging to neither
// line; a word wider than a whole line breaks between characters, at least one character a line.
// A line's blanks at its end are dropped; those at its start are kept, except after a break at
// blanks. An empty text is one empty line. The lines are views into `text`.
using CharWidth = std::function<int(unsigned char)>;
std::vector<std::string_view> WrapText(std::string_view text, int maxWidth, const CharWidth& charWidth);
inline std::vector<std::string_view> WrapText(std::string_view text, int maxWidth, const Font& font) {
    return WrapText(text, maxWidth, [&font](unsigned char c) { return font.char_width(c); });
}

// A control's text with its mnemonic marks taken out: "&x" shows x and makes it the mnemonic,
// underlined (the first such x when there are several); "&&" shows one "&"; a final lone "&"
// marks nothing and is dropped.
struct MnemonicText {
    std::string text;
    int mnemonic_index = -1;  // into `text`, -1 when there is no mnemonic
    unsigned char mnemonic() const { return mnemonic_index < 0 ? 0 : static_cast<unsigned char>(text[mnemonic_index]); }
};
MnemonicText StripMnemonics(std::string_view label);

}  // namespace starlume
