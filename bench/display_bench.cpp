// The cost of one display frame at 1920x1080, next to the cost of drawing the same number of
// bare line segments with the runtime alone. Each spark step draws two segments (its trail and
// its new segment), so a frame draws 2 x NumRockets x (NumSparks - 10) of them. And a frame with
// the password prompt up over the saver next to one without it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "password/password.h"
#include "render/saver_run.h"
#include "resources/scrncore.h"
#include "shell/shell_strings.h"
#include "runtime/winapi.h"
#include "shell/shell.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

std::filesystem::path WriteSettings(int rockets, int sparks) {
    auto path = std::filesystem::temp_directory_path() /
                ("starlume-bench-" + std::to_string(rockets) + "-" + std::to_string(sparks) + ".ini");
    std::ofstream(path) << "[Screen saver.Fireworks]\nNumRockets=" << rockets << "\nNumSparks=" << sparks << "\n";
    return path;
}

// Seconds per call of `draw`, the best of several rounds of `calls` calls.
template <typename Draw>
double SecondsPerCall(int calls, Draw draw) {
    double best = 1e9;
    for (int round = 0; round < 5; ++round) {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < calls; ++i) draw();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / calls);
    }
    return best;
}

// The same number of short segments, in sparks' directions and lengths, with two pen changes each
// pair as the display makes them.
double BareSegmentsSeconds(HWND hwnd, int segments) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> x(0, kWidth - 1), y(0, kHeight - 1), step(-11, 11);
    struct Segment {
        int x0, y0, x1, y1;
    };
    std::vector<Segment> list(static_cast<size_t>(segments));
    for (auto& s : list) {
        s.x0 = x(random);
        s.y0 = y(random);
        s.x1 = s.x0 + step(random);
        s.y1 = s.y0 + step(random);
    }
    HPEN spark = CreatePen(PS_SOLID, 1, RGB(255, 128, 128)), trail = CreatePen(PS_SOLID, 1, 0);
    double seconds = SecondsPerCall(20, [&] {
        HDC hdc = GetDC(hwnd);
        for (size_t i = 0; i < list.size(); ++i) {
            SelectObject(hdc, i % 2 ? spark : trail);
            MoveTo(hdc, list[i].x0, list[i].y0);
            LineTo(hdc, list[i].x1, list[i].y1);
        }
        ReleaseDC(hwnd, hdc);
    });
    DeleteObject(spark);
    DeleteObject(trail);
    return seconds;
}

void Frame(benchmark::State& state) {
    const int rockets = static_cast<int>(state.range(0)), sparks = static_cast<int>(state.range(1));
    starlume::SaverRunOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.seed = 2026;
    options.settingsFile = WriteSettings(rockets, sparks);
    starlume::SaverRun run(options);
    for (int i = 0; i < 100; ++i) run.run_frame();  // fireworks in every stage
    const int segments = 2 * rockets * (sparks - 10);
    double frame = SecondsPerCall(50, [&] { run.run_frame(); });
    double bare = BareSegmentsSeconds(run.window(), segments);
    for (auto _ : state) run.run_frame();
    state.counters["segments"] = segments;
    state.counters["frame_us"] = frame * 1e6;
    state.counters["bare_us"] = bare * 1e6;
    state.counters["frame_vs_bare"] = frame / bare;
    std::filesystem::remove(*options.settingsFile);
}

BENCHMARK(Frame)->ArgsProduct({{1, 2, 3}, {50, 300, 500}})->Unit(benchmark::kMicrosecond);

// The default settings, the same seed and the same frames, with and without the prompt: the
// program's own prompt, made modeless over the saver, which is disabled as under the modal prompt,
// so that each frame runs through the saver's loop (the caret blinks on the way, each 500 ms of
// the run's clock). The timed loop runs frames with the prompt up.
void FrameUnderPrompt(benchmark::State& state) {
    starlume::SaverRunOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.seed = 2026;
    constexpr int kWarmUp = 100, kTimed = 50;
    double alone = 0;
    {
        starlume::SaverRun run(options);
        for (int i = 0; i < kWarmUp; ++i) run.run_frame();
        alone = SecondsPerCall(kTimed, [&] { run.run_frame(); });
    }
    starlume::SaverRun run(options);
    for (int i = 0; i < kWarmUp; ++i) run.run_frame();
    LoadShellStrings();
    EnableWindow(run.window(), FALSE);
    HWND prompt = CreateDialog(AppInstance, MAKEINTRESOURCE(DLG_PASSWORD_PROMPT), run.window(), DLGGETPASSWORD);
    if (!prompt) {
        state.SkipWithError("the password prompt cannot be made");
        return;
    }
    run.run_frame();  // the prompt is painted
    const double prompted = SecondsPerCall(kTimed, [&] { run.run_frame(); });
    for (auto _ : state) run.run_frame();
    state.counters["alone_us"] = alone * 1e6;
    state.counters["prompt_us"] = prompted * 1e6;
    state.counters["prompt_vs_alone"] = prompted / alone;
    DestroyWindow(prompt);
}

BENCHMARK(FrameUnderPrompt)->Unit(benchmark::kMicrosecond);

}  // namespace
