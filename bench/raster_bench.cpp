// The cost of DrawLine on a 1920x1080 screen: the short sparks that make up most of a frame, long
// lines, and lines that miss the screen.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "runtime/gdi/raster.h"

namespace starlume {
namespace {

constexpr int kWidth = 1920, kHeight = 1080;
constexpr int kMin16 = -32768, kMax16 = 32767;
const PixelRect kScreen{0, 0, kWidth, kHeight};

struct Segment {
    int x0, y0, x1, y1;
};

std::mt19937& random_source() {
    static std::mt19937 random(1234);
    return random;
}

int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_source()); }

// A segment of about `length` pixels from a point in [xLo, xHi] x [yLo, yHi], in any direction.
Segment random_segment(int xLo, int xHi, int yLo, int yHi, double length) {
    const double angle = std::uniform_real_distribution<double>(0, 2 * std::numbers::pi)(random_source());
    const int x0 = uniform(xLo, xHi), y0 = uniform(yLo, yHi);
    return {x0, y0, x0 + static_cast<int>(std::lround(length * std::cos(angle))),
            y0 + static_cast<int>(std::lround(length * std::sin(angle)))};
}

template <typename MakeSegment>
std::vector<Segment> segments(MakeSegment make) {
    std::vector<Segment> all(4096);
    for (Segment& s : all) s = make();
    return all;
}

void draw_all(benchmark::State& state, const std::vector<Segment>& lines) {
    Framebuffer fb(kWidth, kHeight);
    size_t next = 0;
    for (auto _ : state) {
        const Segment& s = lines[next++ % lines.size()];
        DrawLine(fb, kScreen, s.x0, s.y0, s.x1, s.y1, 0xFFFFFF);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
    benchmark::DoNotOptimize(fb.take_changes());
}

void BM_ShortSparks(benchmark::State& state) {
    draw_all(state, segments([] { return random_segment(0, kWidth - 1, 0, kHeight - 1, 10); }));
}
BENCHMARK(BM_ShortSparks);

void BM_LongLinesOnScreen(benchmark::State& state) {
    draw_all(state, segments([] {
                 return Segment{uniform(0, kWidth - 1), uniform(0, kHeight - 1), uniform(0, kWidth - 1),
                                uniform(0, kHeight - 1)};
             }));
}
BENCHMARK(BM_LongLinesOnScreen);

// From one 16-bit extreme to the other through a point on the screen: 65535 pixels long, of which
// at most a few thousand are visible.
Segment crossing_segment() {
    const int x = uniform(0, kWidth - 1), y = uniform(0, kHeight - 1);
    const double slope = std::uniform_real_distribution<double>(-0.5, 0.5)(random_source());
    const auto minorAt = [slope](int centre, int major) { return centre + static_cast<int>(slope * major); };
    if (uniform(0, 1)) return {kMin16, minorAt(y, kMin16 - x), kMax16, minorAt(y, kMax16 - x)};
    return {minorAt(x, kMin16 - y), kMin16, minorAt(x, kMax16 - y), kMax16};
}

void BM_LongLinesCrossingScreen(benchmark::State& state) { draw_all(state, segments(crossing_segment)); }
BENCHMARK(BM_LongLinesCrossingScreen);

void BM_ShortLinesOffScreen(benchmark::State& state) {
    draw_all(state, segments([] { return random_segment(kWidth + 20, kMax16 - 20, kMin16 + 20, kMax16 - 20, 10); }));
}
BENCHMARK(BM_ShortLinesOffScreen);

void BM_LongLinesOffScreen(benchmark::State& state) {
    draw_all(state, segments([] { return Segment{kMin16, uniform(kHeight, kMax16), kMax16, uniform(kHeight, kMax16)}; }));
}
BENCHMARK(BM_LongLinesOffScreen);

}  // namespace
}  // namespace starlume
