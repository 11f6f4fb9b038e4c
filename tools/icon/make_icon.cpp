// make_icon: writes the saver's icon, a coloured firework burst over a rocket's grey trail on
// black, as a .ico with a 32x32 and a 16x16 image of 32 bits per pixel.
//   make_icon OUTPUT.ico
// Built as the make_icon target; the regenerate-assets target writes resources/starlume.ico with it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Colour {
    double r = 0, g = 0, b = 0;
};

constexpr double kPi = 3.14159265358979323846;
constexpr int kSubsamples = 4;  // per pixel and axis, for smooth edges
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
    const double halfWidth = 0.55;  // pixels: rays one pixel wide at any size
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

// BGRA rows, bottom row first, as an icon's bitmap holds them.
std::vector<uint8_t> RenderImage(int size) {
    std::vector<uint8_t> bgra;
    for (int row = size - 1; row >= 0; --row) {
        for (int column = 0; column < size; ++column) {
            Colour sum;
            for (int i = 0; i < kSubsamples; ++i) {
                for (int j = 0; j < kSubsamples; ++j) {
                    const Colour c = PictureAt(column + (i + 0.5) / kSubsamples, row + (j + 0.5) / kSubsamples, size);
                    sum.r += c.r, sum.g += c.g, sum.b += c.b;
                }
            }
            const auto channel = [](double total) {
                return static_cast<uint8_t>(std::lround(255.0 * total / (kSubsamples * kSubsamples)));
            };
            bgra.insert(bgra.end(), {channel(sum.b), channel(sum.g), channel(sum.r), 255});
        }
    }
    return bgra;
}

void Put16(std::string& out, unsigned value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void Put32(std::string& out, uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// One icon image: its header (the height counts the colour bitmap and the mask), the colours,
// and a mask of zeros, which keeps every pixel opaque; mask rows are padded to 32 bits.
std::string IconImage(int size) {
    const std::vector<uint8_t> bgra = RenderImage(size);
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

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icon OUTPUT.ico\n");
        return 2;
    }
    const std::string icon = IconFile({32, 16});
    std::ofstream out(argv[1], std::ios::binary);
    out.write(icon.data(), static_cast<std::streamsize>(icon.size()));
    if (!out.flush()) {
        std::fprintf(stderr, "make_icon: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
