/*
 * Turns an icon handle into a picture and puts that picture on a device context. DrawIcon passes
 * through DrawIconEx, which has IconPictureOf sort the handle by its number: the system's range
 * gives pictures painted here in code, other 16-bit numbers lead through the program's resources
 * to one image of an icon group. That image is decoded by DecodeIconImage and kept in the
 * runtime's IconCache, so drawing it again only looks it up. Both kinds end as an IconPicture,
 * whose over() combines one of its pixels with the screen's, called for each pixel that map_pixels
 * visits.
 */
#include "icon.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>

#include "runtime/gdi/gdi.h"
#include "runtime/kernel/resource.h"
#include "runtime/runtime.h"
#include "runtime/winapi.h"

namespace starlume {

namespace {

constexpr uintptr_t kFirstSystemIcon = 32512;  // IDI_APPLICATION
constexpr uintptr_t kLastSystemIcon = 32516;   // IDI_ASTERISK

// Little-endian, with no bounds check: the caller must know that at + 3 lies inside b. Each byte
// is widened before its shift, as a byte of 0x80 or more shifted by 24 would not fit a signed int.
uint32_t Read32(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 | static_cast<uint32_t>(b[at + 2]) << 16 |
           static_cast<uint32_t>(b[at + 3]) << 24;
}
uint16_t Read16(std::span<const uint8_t> b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }

uint32_t Rgb(uint8_t r, uint8_t g, uint8_t b) { return static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | b; }

// --- The system's icons, drawn in code ---

constexpr uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF, kRed = 0xFF0000, kYellow = 0xFFFF00, kBlue = 0x0000FF,
                   kNavy = 0x000080;

// A picture of kIconSize square, all of it transparent until painted.
IconPicture Blank() {
    IconPicture p;
    p.width = p.height = kIconSize;
    p.colour.assign(kIconSize * kIconSize, 0);
    // Mask 1 with colour 0 leaves the screen as it is in over(): the screen is kept, then XORed
    // with nothing.
    p.mask.assign(kIconSize * kIconSize, 1);
    return p;
}

// Clearing the mask along with setting the colour is what makes the pixel opaque. Positions
// outside the picture are dropped, so shapes may overhang it.
void Paint(IconPicture& p, int x, int y, uint32_t colour) {
    if (x < 0 || y < 0 || x >= p.width || y >= p.height) return;
    p.colour[static_cast<size_t>(y) * p.width + x] = colour;
    p.mask[static_cast<size_t>(y) * p.width + x] = 0;
}

// Pixel art: '#' is painted in the colour, anything else is left as it is.
void Stamp(IconPicture& p, int left, int top, std::initializer_list<const char*> rows, uint32_t colour) {
    int y = top;
    for (const char* row : rows) {
        for (int x = 0; row[x]; ++x)
            if (row[x] == '#') Paint(p, left + x, y, colour);
        ++y;
    }
}

// A disc of radius 15 with a black rim two pixels wide, filled with `fill`.
IconPicture Disc(uint32_t fill) {
    IconPicture p = Blank();
    // 15.5, between pixels 15 and 16, so the disc is symmetric in an even-sized picture. Along row
    // 15, x = 1 and 2 (distances about 14.5 and 13.5) are rim, x = 3 (about 12.5) is fill, and x =
    // 0 stays transparent.
    const double centre = (kIconSize - 1) / 2.0;
    for (int y = 0; y < kIconSize; ++y)
        for (int x = 0; x < kIconSize; ++x) {
            const double d = std::hypot(x - centre, y - centre);
            if (d < 13.5) Paint(p, x, y, fill);
            else if (d < 15.5) Paint(p, x, y, kBlack);
        }
    return p;
}

IconPicture Hand() {
    IconPicture p = Disc(kRed);
    // A white cross, its arms three pixels thick.
    for (int y = 0; y < kIconSize; ++y)
        for (int x = 0; x < kIconSize; ++x) {
            const int dx = x - 15, dy = y - 15;
            const bool arms = std::abs(dx - dy) <= 2 || std::abs(dx + 1 + dy) <= 2;  // both diagonals about the centre
            // The limits hold the cross to x and y from 8 to 22, whose corners are still inside
            // the disc's fill.
            if (arms && dx >= -7 && dx <= 7 && dy >= -7 && dy <= 7) Paint(p, x, y, kWhite);
        }
    return p;
}

IconPicture Exclamation() {
    IconPicture p = Blank();
    // A triangle standing on the bottom row, its apex at the top centre, with a black edge.
    for (int y = 1; y < kIconSize - 1; ++y) {
        // Half the triangle's width at this row: 0.5 at y = 1, where only x = 15 and 16 are
        // painted, growing to 15.5 at y = 30, which spans all 32 pixels.
        const double half = (y - 1) * 15.0 / 29.0 + 0.5;
        for (int x = 0; x < kIconSize; ++x) {
            const double off = std::abs(x - 15.5);
            if (off > half + 0.5) continue;
            const bool edge = off > half - 1.5 || y >= kIconSize - 3 || y < 3;
            Paint(p, x, y, edge ? kBlack : kYellow);
        }
    }
    Stamp(p, 14, 9, {"####", "####", "####", "####", "####", "####", " ## ", " ## ", " ## ", " ## ", " ## ", "    ", "    ",
                     " ## ", "####", " ## "},
          kBlack);
    return p;
}

IconPicture Asterisk() {
    IconPicture p = Disc(kBlue);
    Stamp(p, 13, 6, {"  ## ", " ####", " ####", "  ## ", "     ", "     ", "#### ", "#### ", " ### ", " ### ", " ### ",
                     " ### ", " ### ", " ### ", " ### ", " ### ", "#####", "#####"},
          kWhite);
    return p;
}

IconPicture Question() {
    IconPicture p = Disc(kWhite);
    Stamp(p, 11, 6, {"  ######  ", " ######## ", "###    ###", "###    ###", "       ###", "      ### ", "     ###  ",
                     "    ###   ", "    ###   ", "    ###   ", "          ", "          ", "    ###   ", "    ###   ",
                     "    ###   "},
          kBlue);
    return p;
}

IconPicture Application() {
    IconPicture p = Blank();
    for (int y = 3; y < 29; ++y)
        for (int x = 1; x < 31; ++x) {
            // The line at y = 8 parts the navy title bar (rows 4 to 7) from the white window below
            // it.
            const bool frame = x == 1 || x == 30 || y == 3 || y == 28 || y == 8;
            Paint(p, x, y, frame ? kBlack : (y < 8 ? kNavy : kWhite));
        }
    return p;
}

const IconPicture* SystemIcon(uintptr_t number) {
    // The order must follow the IDI_* numbers, as the number less the first one is the index:
    // 32514 gives entry 2, the question mark. The caller must have checked the range. The array is
    // built once, on first use, so the pointers handed out stay valid.
    static const std::array<IconPicture, 5> icons = {Application(), Hand(), Question(), Exclamation(), Asterisk()};
    return &icons[number - kFirstSystemIcon];
}

// --- The program's icons ---

// The group's image nearest kIconSize across, of the most colours among those.
const resources::IconImage* Nearest(const std::vector<resources::IconImage>& group) {
    // A stored width of 0 stands for 256, which would not fit the directory's single byte.
    auto across = [](const resources::IconImage& i) { return i.width ? i.width : 256; };
    auto worse = [&](const resources::IconImage& a, const resources::IconImage& b) {
        const int da = std::abs(across(a) - kIconSize), db = std::abs(across(b) - kIconSize);
        return da != db ? da > db : a.bitsPerPixel < b.bitsPerPixel;
    };
    // The ordering puts the worse image first, so the maximum is the best one. Images 16 and 48
    // across are both 16 away from 32, and the deeper one wins; on a full tie the earlier in the
    // group does.
    auto best = std::max_element(group.begin(), group.end(), worse);
    return best == group.end() ? nullptr : &*best;
}

// The picture of one image of a group, from its RT_ICON resource.
const IconPicture* PictureOf(const resources::IconImage& image) {
    const ResourceStore& store = Runtime::current().resources();
    // The store's handle is the entry's index plus one, so that zero can mean not found; hence the
    // minus one below, and likewise for the group in ProgramIcon.
    const auto entry = reinterpret_cast<uintptr_t>(store.find(MAKEINTRESOURCE(image.iconId), RT_ICON));
    if (!entry) return nullptr;
    const std::span<const uint8_t> bytes = store.file().entries[entry - 1].data;
    return Runtime::current().icons().picture(bytes);
}

const IconPicture* ProgramIcon(uintptr_t number) {
    const ResourceStore& store = Runtime::current().resources();
    const LPCSTR name = MAKEINTRESOURCE(number);
    const auto group = reinterpret_cast<uintptr_t>(store.find(name, MAKEINTRESOURCE(resources::kTypeGroupIcon)));
    if (!group) return nullptr;
    const auto images = store.file().iconGroups.find(group - 1);
    if (images == store.file().iconGroups.end()) return nullptr;
    const resources::IconImage* image = Nearest(images->second);
    return image ? PictureOf(*image) : nullptr;
}

}  // namespace

// The images are the program's own bytes, which never change while it runs.
const IconPicture* IconCache::picture(std::span<const uint8_t> bytes) {
    // The key is the address alone, so the bytes must stay where they are. A failed decode is
    // stored too, as an empty optional, and is not tried again. Map nodes do not move when others
    // are added, so pointers returned earlier remain good.
    auto found = decoded_.find(bytes.data());
    if (found == decoded_.end()) found = decoded_.emplace(bytes.data(), DecodeIconImage(bytes)).first;
    return found->second ? &*found->second : nullptr;
}

std::vector<const IconPicture*> ProgramIconPictures() {
    std::vector<const IconPicture*> pictures;
    const auto& groups = Runtime::current().resources().file().iconGroups;
    if (groups.empty()) return pictures;
    for (const resources::IconImage& image : groups.begin()->second)
        if (const IconPicture* picture = PictureOf(image)) pictures.push_back(picture);
    return pictures;
}

uint32_t IconPicture::over(int x, int y, uint32_t screen) const {
    const size_t i = static_cast<size_t>(y) * width + x;
    // Where the mask is 1 the colour is XORed into the screen, so white there inverts it; where it
    // is 0 the colour simply replaces it.
    if (alpha.empty()) return (mask[i] ? screen : 0) ^ colour[i];
    const uint32_t a = alpha[i];
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const uint32_t c = (colour[i] >> shift) & 0xFF, s = (screen >> shift) & 0xFF;
        // Adding 127 rounds to the nearest: colour 255 over screen 0 at alpha 128 gives (32640 +
        // 127) / 255 = 128. Alpha 0 gives exactly the screen's channel and 255 exactly the
        // picture's.
        out |= ((c * a + s * (255 - a) + 127) / 255) << shift;
    }
    return out;
}

std::optional<IconPicture> DecodeIconImage(std::span<const uint8_t> b) {
    // The header fields below are read at fixed offsets within these 40 bytes.
    if (b.size() < 40) return std::nullopt;
    const uint32_t headerSize = Read32(b, 0);
    const auto width = static_cast<int32_t>(Read32(b, 4)), doubledHeight = static_cast<int32_t>(Read32(b, 8));
    const uint16_t bits = Read16(b, 14);
    const uint32_t compression = Read32(b, 16), coloursUsed = Read32(b, 32);
    // The header counts the colour rows and the mask rows together. The value is signed, so a
    // negative height fails the range test below.
    const int height = doubledHeight / 2;
    if (headerSize < 40 || headerSize > b.size() || width < 1 || width > 256 || height < 1 || height > 256 ||
        compression != 0 || (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32))
        return std::nullopt;
    // A colour count of 0 means the full palette, 16 entries for 4 bits. Capping the count also
    // keeps the offsets computed from it small.
    const uint64_t paletteSize = bits <= 8 ? (coloursUsed ? coloursUsed : 1u << bits) : 0;
    if (bits <= 8 && paletteSize > (1u << bits)) return std::nullopt;
    // Rows are rounded up to whole 32-bit words: 33 pixels of 1 bit take (33 + 31) / 32 * 4 = 8
    // bytes.
    const uint64_t stride = (static_cast<uint64_t>(width) * bits + 31) / 32 * 4;
    const uint64_t maskStride = (static_cast<uint64_t>(width) + 31) / 32 * 4;
    const uint64_t paletteAt = headerSize, pixelsAt = paletteAt + paletteSize * 4;
    const uint64_t maskAt = pixelsAt + stride * height, end = maskAt + maskStride * height;
    const bool hasMask = end <= b.size();
    // This test is what keeps the unchecked reads in the loop inside b, so any change to the
    // layout above must be reflected in it.
    if (!hasMask && (bits != 32 || maskAt > b.size())) return std::nullopt;  // only a 32-bit image may leave its mask out

    IconPicture p;
    p.width = width;
    p.height = height;
    p.colour.resize(static_cast<size_t>(width) * height);
    // All 0 is opaque, which is what an image without a mask keeps.
    p.mask.assign(static_cast<size_t>(width) * height, 0);
    std::vector<uint8_t> alpha(bits == 32 ? p.colour.size() : 0);
    for (int y = 0; y < height; ++y) {
        const size_t row = pixelsAt + stride * static_cast<uint64_t>(height - 1 - y);
        const size_t maskRow = maskAt + maskStride * static_cast<uint64_t>(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const size_t i = static_cast<size_t>(y) * width + x;
            uint32_t colour = 0;
            if (bits <= 8) {
                const size_t bit = static_cast<size_t>(x) * bits;
                // The leftmost pixel sits in a byte's highest bits. With 4 bits, x = 3 starts at
                // bit 12: byte 1, shifted by 8 - 4 - 4 = 0, its low half.
                const unsigned index = (b[row + bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                // An index past the palette shows black.
                if (index < paletteSize) {
                    // Palette entries are four bytes, blue first, then green and red; the fourth
                    // is not used.
                    const size_t entry = paletteAt + index * 4;
                    colour = Rgb(b[entry + 2], b[entry + 1], b[entry]);
                }
            } else {
                const size_t at = row + static_cast<size_t>(x) * (bits / 8);
                colour = Rgb(b[at + 2], b[at + 1], b[at]);
                if (bits == 32) alpha[i] = b[at + 3];
            }
            p.colour[i] = colour;
            if (hasMask) p.mask[i] = (b[maskRow + x / 8] >> (7 - x % 8)) & 1;
        }
    }
    // An alpha channel of nothing but zeros would make the icon invisible, so it is left out and
    // over() falls back to the mask.
    if (std::any_of(alpha.begin(), alpha.end(), [](uint8_t a) { return a != 0; })) p.alpha = std::move(alpha);
    return p;
}

const IconPicture* IconPictureOf(HICON icon) {
    const auto number = reinterpret_cast<uintptr_t>(icon);
    if (number >= kFirstSystemIcon && number <= kLastSystemIcon) return SystemIcon(number);
    // Resource numbers have 16 bits, so zero or anything larger cannot name a group.
    return number && number <= 0xFFFF ? ProgramIcon(number) : nullptr;
}

}  // namespace starlume

using starlume::Runtime;

HICON LoadIcon(HINSTANCE instance, LPCSTR name) {
    if (instance) return Runtime::current().resources().load_icon(name);
    // The name is itself the number, and is handed back unchanged as the handle for IconPictureOf
    // to recognise.
    const auto number = reinterpret_cast<uintptr_t>(name);
    return number >= starlume::kFirstSystemIcon && number <= starlume::kLastSystemIcon
               ? reinterpret_cast<HICON>(const_cast<char*>(name))
               : nullptr;
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) { return DrawIconEx(hdc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL); }

// Scaled to the size asked for by repeating or dropping pixels, so an icon twice the size is
// every pixel a 2 x 2 block.
BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int width, int height, UINT, HBRUSH, UINT) {
    const starlume::IconPicture* picture = starlume::IconPictureOf(icon);
    if (!picture) return FALSE;
    // A size of zero or less means the picture's own, which is how DrawIcon asks for it.
    if (width <= 0) width = picture->width;
    if (height <= 0) height = picture->height;
    Runtime::current().gdi().map_pixels(hdc, RECT{x, y, x + width, y + height}, [&](int px, int py, uint32_t screen) {
        // px counts from the icon's own left edge even when part of it is clipped, so the scaling
        // does not shift. For 32 pixels drawn 48 wide, px 0 and 1 both take column 0, px 2 takes
        // column 1, and px 47 takes 31, the last one.
        return picture->over(px * picture->width / width, py * picture->height / height, screen);
    });
    return TRUE;
}
