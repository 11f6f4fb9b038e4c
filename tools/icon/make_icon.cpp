// make_icon: writes the saver's icon, a coloured firework burst over a rocket's grey trail on
// black: as a .ico with a 48x48, a 32x32 and a 16x16 image of 32 bits per pixel, the sizes X11
// desktops show a window's icon in; or as the PNGs of the desktop's icon theme, one for each SIZE
// in FOLDER/SIZExSIZE/apps/starlume.png.
//   make_icon OUTPUT.ico
//   make_icon --theme FOLDER SIZE...
// Built as the make_icon target; the regenerate-assets target writes resources/starlume.ico with it,
// the build the theme's PNGs for the package.
#include <algorithm>
#include <filesystem>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tools/render/image_output.h"

namespace {

struct Colour {
    double r = 0, g = 0, b = 0;
};

constexpr double kPi = 3.14159265358979323846;
constexpr int kSubsamples = 4;  // per pixel and axis, for smooth edges
constexpr int kIconSizes[] = {48, 32, 16};
constexpr int kLargestThemeSize = 1024;
// Spark colours of the display, in turn round the burst.
const Colour kRayColours[] = {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 1, 1}, {1, 0, 1}, {1, 0.5, 0.5}};
const Colour kWhite = {1, 1, 1};
const Colour kTrailGrey = {0.38, 0.38, 0.38};

// Distance from point p to the segment a-b.
double SegmentDistance(double px, double py, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay;
    const double t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

// The picture at a point, in pixels of an image `size` wide: rays that fade towards their bright
// tips, a white core and the trail below it. A small image has fewer rays, so that they stay apart.
Colour PictureAt(double x, double y, int size) {
    const double s = size;
    const double cx = 0.5 * s, cy = 0.42 * s;
    const double halfWidth = 0.55 * std::max(1.0, s / 32);  // pixels: one pixel wide up to 32, then in scale
    const int rays = size >= 32 ? 12 : 8;
    if (std::hypot(x - cx, y - cy) < 0.07 * s) return kWhite;
    for (int k = 0; k < rays; ++k) {
        const double angle = 2 * kPi * k / rays + kPi / rays;
        const double inner = 0.13 * s, outer = (k % 2 && size >= 32 ? 0.33 : 0.41) * s;
        const double ex = cx + std::cos(angle) * outer, ey = cy + std::sin(angle) * outer;
        const Colour& c = kRayColours[k % std::size(kRayColours)];
        if (std::hypot(x - ex, y - ey) < 0.045 * s + 0.4) return c;
        if (SegmentDistance(x, y, cx + std::cos(angle) * inner, cy + std::sin(angle) * inner, ex, ey) < halfWidth) {
            const double fade = 0.45 + 0.55 * (std::hypot(x - cx, y - cy) / outer);
            return {c.r * fade, c.g * fade, c.b * fade};
        }
    }
    if (SegmentDistance(x, y, cx, 0.58 * s, cx, s) < halfWidth) return kTrailGrey;
    return {};
}

// The picture as 0x00RRGGBB pixels, top row first; every pixel opaque.
std::vector<uint32_t> RenderImage(int size) {
    std::vector<uint32_t> pixels;
    for (int row = 0; row < size; ++row) {
        for (int column = 0; column < size; ++column) {
            Colour sum;
            for (int i = 0; i < kSubsamples; ++i) {
                for (int j = 0; j < kSubsamples; ++j) {
                    const Colour c = PictureAt(column + (i + 0.5) / kSubsamples, row + (j + 0.5) / kSubsamples, size);
                    sum.r += c.r, sum.g += c.g, sum.b += c.b;
                }
            }
            const auto channel = [](double total) {
                return static_cast<uint32_t>(std::lround(255.0 * total / (kSubsamples * kSubsamples)));
            };
            pixels.push_back(channel(sum.r) << 16 | channel(sum.g) << 8 | channel(sum.b));
        }
    }
    return pixels;
}

void Put16(std::string& out, unsigned value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void Put32(std::string& out, uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// One icon image: its header (the height counts the colour bitmap and the mask), the colours as
// BGRA rows, bottom row first, and a mask of zeros, which keeps every pixel opaque; mask rows are
// padded to 32 bits.
std::string IconImage(int size) {
    const std::vector<uint32_t> pixels = RenderImage(size);
    std::string bgra;
    for (int row = size - 1; row >= 0; --row)
        for (int column = 0; column < size; ++column) Put32(bgra, 0xFF000000u | pixels[static_cast<size_t>(row) * size + column]);
    const size_t maskBytes = static_cast<size_t>((size + 31) / 32 * 4) * size;
    std::string image;
    Put32(image, 40);
    Put32(image, size);
    Put32(image, 2 * size);
    Put16(image, 1);   // planes
    Put16(image, 32);  // bits per pixel
    Put32(image, 0);   // no compression
    Put32(image, static_cast<uint32_t>(bgra.size() + maskBytes));
    for (int i = 0; i < 4; ++i) Put32(image, 0);  // resolution and palette: unused
    image.append(bgra.begin(), bgra.end());
    image.append(maskBytes, '\0');
    return image;
}

std::string IconFile(const std::vector<int>& sizes) {
    std::string file;
    Put16(file, 0);  // reserved
    Put16(file, 1);  // an icon
    Put16(file, static_cast<unsigned>(sizes.size()));
    std::vector<std::string> images;
    for (int size : sizes) images.push_back(IconImage(size));
    uint32_t offset = static_cast<uint32_t>(6 + 16 * sizes.size());
    for (size_t i = 0; i < sizes.size(); ++i) {
        file += static_cast<char>(sizes[i]);
        file += static_cast<char>(sizes[i]);
        file += '\0';    // no palette
        file += '\0';    // reserved
        Put16(file, 1);  // planes
        Put16(file, 32);
        Put32(file, static_cast<uint32_t>(images[i].size()));
        Put32(file, offset);
        offset += static_cast<uint32_t>(images[i].size());
    }
    for (const std::string& image : images) file += image;
    return file;
}

int WriteIcon(const char* path) {
    const std::string icon = IconFile({std::begin(kIconSizes), std::end(kIconSizes)});
    std::ofstream out(path, std::ios::binary);
    out.write(icon.data(), static_cast<std::streamsize>(icon.size()));
    if (!out.flush()) {
        std::fprintf(stderr, "make_icon: cannot write %s\n", path);
        return 1;
    }
    return 0;
}

int WriteTheme(const std::filesystem::path& folder, const std::vector<int>& sizes) {
    for (int size : sizes) {
        const std::filesystem::path apps = folder / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        std::error_code made;
        std::filesystem::create_directories(apps, made);
        starlume::ReplacementFile file(apps / "starlume.png");
        const std::vector<uint32_t> pixels = RenderImage(size);
        std::string error;
        if (made || !starlume::WritePng(file, size, size, pixels.data(), error) || !file.commit()) {
            std::fprintf(stderr, "make_icon: cannot write %s: %s\n", (apps / "starlume.png").c_str(),
                         made ? made.message().c_str() : !error.empty() ? error.c_str() : file.error().c_str());
            return 1;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && argv[1][0] != '-') return WriteIcon(argv[1]);
    if (argc >= 4 && std::string(argv[1]) == "--theme") {
        std::vector<int> sizes;
        for (int i = 3; i < argc; ++i) {
            char* end = nullptr;
            const long size = std::strtol(argv[i], &end, 10);
            if (*end || size < 1 || size > kLargestThemeSize) {
                std::fprintf(stderr, "make_icon: not a size from 1 to %d: %s\n", kLargestThemeSize, argv[i]);
                return 2;
            }
            sizes.push_back(static_cast<int>(size));
        }
        return WriteTheme(argv[2], sizes);
    }
    std::fprintf(stderr, "usage: make_icon OUTPUT.ico\n       make_icon --theme FOLDER SIZE...\n");
    return 2;
}
