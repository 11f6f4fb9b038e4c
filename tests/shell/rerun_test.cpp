// The program run twice in one process, as the tools and tests run it: each module of the system
// code resets its own globals, so the second run repeats the first call for call. A global that a
// module forgets to reset carries the first run's end into the second, and the traces part.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/saver_fixture.h"

namespace starlume::testing {
namespace {

// Rockets and fountains in all three slots, both smokes, strobe sparkles and sound.
const std::string kEverything =
    SettingsText("Rockets=1\nCandles=1\nSmokeNone=1\nSmokeGrey=1\nSparkles=1\nSound=1\nNumRockets=3\n");

std::vector<std::string> TraceOfARun() {
    SaverUnderTest saver({640, 480, 7, kEverything}, true);
    saver.frames(1200);  // fountains live about 550 frames: every slot ends fireworks of both kinds
    return saver.trace_lines();
}

bool HasLineStarting(const std::vector<std::string>& lines, const std::string& start) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; });
}

bool HasLineEnding(const std::vector<std::string>& lines, const std::string& end) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.size() >= end.size() && l.compare(l.size() - end.size(), end.size(), end) == 0;
    });
}

// The frame that a line of a trace belongs to, as its header names it.
std::string FrameOf(const std::vector<std::string>& lines, size_t index) {
    for (size_t i = index + 1; i-- > 0;)
        if (lines[i] == "create" || lines[i].rfind("frame ", 0) == 0) return lines[i];
    return "?";
}

TEST(ProgramRerun, SecondRunInTheSameProcessRepeatsTheFirstCallForCall) {
    const std::vector<std::string> first = TraceOfARun();
    const std::vector<std::string> second = TraceOfARun();

    // The first run reached every part of the display that keeps state.
    for (const char* call : {"sndPlaySound ID_FOUNTAIN", "sndPlaySound ID_SPARKLE", "sndPlaySound null",
                             "CreatePen 00202020", "CreatePen 00000000", "DeleteObject"})
        EXPECT_TRUE(HasLineStarting(first, call)) << call;
    EXPECT_TRUE(HasLineStarting(first, "sndPlaySound ID_BANG") || HasLineStarting(first, "sndPlaySound ID_POP"));
    EXPECT_TRUE(HasLineEnding(first, " white"));  // strobe sparkles shown

    auto [a, b] = std::mismatch(first.begin(), first.end(), second.begin(), second.end());
    if (a == first.end() && b == second.end()) return;
    size_t at = static_cast<size_t>(a - first.begin());
    ADD_FAILURE() << "the runs part at call " << at << " (" << FrameOf(first, std::min(at, first.size() - 1))
                  << "): first run \"" << (a == first.end() ? "<end>" : *a) << "\", second run \""
                  << (b == second.end() ? "<end>" : *b) << "\"";
}

}  // namespace
}  // namespace starlume::testing
