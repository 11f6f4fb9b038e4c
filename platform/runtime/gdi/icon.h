// Icons: the program's icon groups from its resources, and the system's own IDI_* icons, and
// their drawing (DrawIcon, DrawIconEx). An HICON carries its number: without an instance LoadIcon
// gives the system's icons (32512 IDI_APPLICATION to 32516 IDI_ASTERISK), with one the program's
// icon groups, whose numbers never reach that range.
//  - From a group the image nearest kIconSize across is drawn, of the most colours among equals.
//  - An image is a DIB as icons hold it: a BITMAPINFOHEADER, a palette for 1, 4 and 8 bits,
//    the colour rows (1, 4, 8, 24 or 32 bits, uncompressed) and the 1-bit AND mask, each row
//    padded to 4 bytes, bottom row first, the header's height twice the image's. A 32-bit image
//    whose alpha is not all 0 is blended by it; any other is drawn as Windows draws an icon:
//    the screen ANDed with the mask, then XORed with the colours.
//  - The system icons are plain 32 x 32 pictures of our own, in the early-1990s manner: a red
//    disc with a white cross (IDI_HAND), a yellow triangle with "!" (IDI_EXCLAMATION), a blue
//    disc with "i" (IDI_ASTERISK), a white disc with a blue "?" (IDI_QUESTION), a window
//    (IDI_APPLICATION).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include "runtime/winapi_types.h"

namespace starlume {

constexpr int kIconSize = 32;  // SM_CXICON, SM_CYICON

struct IconPicture {
    int width = 0, height = 0;
    std::vector<uint32_t> colour;  // 0x00RRGGBB, row after row, top row first
    std::vector<uint8_t> mask;     // 1 where the screen shows through (the AND mask)
    std::vector<uint8_t> alpha;    // 0 to 255 for a blended image; empty for a masked one

    // The pixel drawn over `screen` by pixel (x, y) of the picture.
    uint32_t over(int x, int y, uint32_t screen) const;
};

// One RT_ICON image as above; nothing when it is of another kind (a PNG image among them) or runs
// past its bytes.
std::optional<IconPicture> DecodeIconImage(std::span<const uint8_t> bytes);

// The program's icon images decoded so far, by their bytes; a runtime keeps one (Runtime::icons).
class IconCache {
public:
    // The picture of the image in `bytes`, decoded on first use; none when it cannot be decoded.
    const IconPicture* picture(std::span<const uint8_t> bytes);

private:
    std::map<const uint8_t*, std::optional<IconPicture>> decoded_;
};

// The picture an icon handle draws; none for a handle that is no icon.
const IconPicture* IconPictureOf(HICON icon);

// Every image of the program's first icon group, which a desktop shows as the program's icon (as
// Windows' shell shows a program file's), in the group's order; those that cannot be decoded are
// left out. None when the program has no icon.
std::vector<const IconPicture*> ProgramIconPictures();

}  // namespace starlume
