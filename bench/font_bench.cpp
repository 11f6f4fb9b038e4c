// The cost of dialog text: a font opened and its first text drawn (every glyph made through
// FreeType), next to measuring, drawing and wrapping with the glyphs already made.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <string_view>

#include "runtime/gdi/font.h"

namespace starlume {
namespace {

constexpr std::string_view kCheckBoxText = "Sound effects (Sound card required)";
constexpr std::string_view kPromptText =
    "The screen saver you are using is password protected.  You must type in the screen saver password to "
    "turn off the screen saver.";

std::unique_ptr<Font> OpenOrStop(benchmark::State& state, int scale = 1) {
    std::string error;
    std::unique_ptr<Font> font = Font::open({"Helv", 8, kFontWeightNormal, scale}, &error);
    if (!font) state.SkipWithError(error.c_str());
    return font;
}

void BM_OpenFontAndDrawFirstText(benchmark::State& state) {
    TextBitmap bitmap;
    for (auto _ : state) {
        const std::unique_ptr<Font> font = OpenOrStop(state);
        if (!font) return;
        font->render(kCheckBoxText, bitmap);
        benchmark::DoNotOptimize(bitmap.coverage.data());
    }
}
BENCHMARK(BM_OpenFontAndDrawFirstText)->Unit(benchmark::kMicrosecond);

void BM_MeasureText(benchmark::State& state) {
    const std::unique_ptr<Font> font = OpenOrStop(state);
    if (!font) return;
    for (auto _ : state) benchmark::DoNotOptimize(font->text_width(kCheckBoxText));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kCheckBoxText.size()));
}
BENCHMARK(BM_MeasureText);

// Drawing into a bitmap that is reused, as a control's painting would, at scale 1 and 2.
void BM_DrawText(benchmark::State& state) {
    const std::unique_ptr<Font> font = OpenOrStop(state, static_cast<int>(state.range(0)));
    if (!font) return;
    TextBitmap bitmap;
    for (auto _ : state) {
        font->render(kCheckBoxText, bitmap);
        benchmark::DoNotOptimize(bitmap.coverage.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kCheckBoxText.size()));
}
BENCHMARK(BM_DrawText)->Arg(1)->Arg(2);

void BM_WrapPromptText(benchmark::State& state) {
    const std::unique_ptr<Font> font = OpenOrStop(state);
    if (!font) return;
    const int width = font->dialog_base_units().pixels_x(140);
    for (auto _ : state) benchmark::DoNotOptimize(WrapText(kPromptText, width, *font));
}
BENCHMARK(BM_WrapPromptText);

}  // namespace
}  // namespace starlume
