// The display's sound requests over a firework's life, and the strobe sparkles.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "display/display.h"
#include "settings/settings.h"
#include "support/saver_fixture.h"

namespace starlume::testing {
namespace {

// The sndPlaySound lines of each frame of a trace.
std::map<int, std::vector<std::string>> SoundsByFrame(const std::vector<std::string>& lines) {
    std::map<int, std::vector<std::string>> sounds;
    int frame = 0;
    for (const std::string& line : lines) {
        if (line.rfind("frame ", 0) == 0) frame = std::stoi(line.substr(6));
        if (line.rfind("sndPlaySound", 0) == 0) sounds[frame].push_back(line);
    }
    return sounds;
}

// One fountain's whole life and the start of the next: the loop at every age from 3 to 499, the
// stop at 500, nothing while its last sparks fall, and the loop again from the next one's age 3.
TEST(Sound, FountainLoopIsRequestedWhileSprayingAndStoppedAtAgeFiveHundred) {
    SaverUnderTest saver({640, 480, 21, SettingsText("Rockets=0\nNumRockets=1\nSound=1\n")}, true);
    FireworkSlot& s = Slots[0];
    ASSERT_EQ(s.phase, PHASE_FOUNTAIN);  // launched, age 2
    saver.frames(498);
    ASSERT_EQ(s.phase, 500);
    int frame = 498;
    do {  // its last sparks fall; the frame that sees the last one leave launches the next fountain
        saver.frames(1);
        ++frame;
    } while (s.phase != PHASE_FOUNTAIN && frame < 1000);
    ASSERT_EQ(s.phase, PHASE_FOUNTAIN) << "no new fountain by frame " << frame;
    const int relaunch = frame;
    ASSERT_GT(relaunch, 499);  // the sparks fell for frames after the stop
    saver.frames(1);

    auto sounds = SoundsByFrame(saver.trace_lines());
    const std::vector<std::string> loop{"sndPlaySound ID_FOUNTAIN 31"};
    for (int f = 1; f <= 497; ++f)  // ages 3 to 499
        ASSERT_EQ(sounds[f], loop) << "frame " << f;
    EXPECT_EQ(sounds[498], std::vector<std::string>{"sndPlaySound null 3"});  // age 500
    for (int f = 499; f <= relaunch; ++f) EXPECT_TRUE(sounds[f].empty()) << "frame " << f;
    EXPECT_EQ(sounds[relaunch + 1], loop);  // the next fountain at age 3
}

TEST(Sound, WithSoundOffOnlyTheFountainStopIsRequested) {
    SaverUnderTest saver({640, 480, 21, SettingsText("Rockets=0\nNumRockets=1\n")}, true);
    saver.frames(520);
    auto sounds = SoundsByFrame(saver.trace_lines());
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[498], std::vector<std::string>{"sndPlaySound null 3"});
    for (const SoundBankEntry& e : SoundBank) EXPECT_EQ(e.sound, nullptr);
}

TEST(Sound, EachBurstBangsAndTheLoopResumesAfterTheBang) {
    SaverUnderTest saver({640, 480, 33, SettingsText("NumRockets=3\nSound=1\n")}, true);
    saver.frames(400);
    int bangs = 0;
    for (auto& [frame, requests] : SoundsByFrame(saver.trace_lines()))
        for (const std::string& r : requests)
            if (r == "sndPlaySound ID_BANG1 7" || r == "sndPlaySound ID_BANG2 7" || r == "sndPlaySound ID_POP 7") ++bangs;
    EXPECT_GT(bangs, 3);
    auto& device = saver.backend().sound();
    EXPECT_GT(device.plays(), bangs);  // the fountain's loop started between the bangs too
}

TEST(Sound, SoundSettingChangesTheDraws) {
    auto positionsAfter = [](const char* sound) {
        SaverUnderTest saver({640, 480, 33, SettingsText(std::string("Candles=0\nNumRockets=1\n") + sound)});
        saver.frames(200);
        return std::vector<float>(Slots[0].x, Slots[0].x + SPARK_ENTRIES);
    };
    EXPECT_NE(positionsAfter(""), positionsAfter("Sound=1\n"));
}

// A rocket that sparkles: its box round the burst point, the sound on the 12th burst frame.
TEST(Sparkles, RocketSparklesFollowTheirTimerAndBox) {
    uint16_t seed = 1;
    for (;; ++seed) {
        SaverUnderTest probe({640, 480, seed, SettingsText("Candles=0\nNumRockets=1\n")});
        if (Slots[0].strobe) break;
    }
    SaverUnderTest saver({640, 480, seed, SettingsText("Candles=0\nNumRockets=1\nSound=1\n")}, true);
    FireworkSlot& s = Slots[0];
    while (s.phase == PHASE_RISING) saver.frames(1);
    int burstFrame = saver.frames_run();
    // The centre is the burst point, truncated; the sparks have not moved from it yet.
    EXPECT_EQ(s.strobeX, static_cast<int16_t>(s.x[FIRST_SPARK]));
    EXPECT_EQ(s.strobeY, static_cast<int16_t>(s.y[FIRST_SPARK]));
    int16_t centreY = s.strobeY;
    for (int n = 1; n <= 30; ++n) {
        saver.frames(1);
        ASSERT_EQ(s.phase, PHASE_BURSTING) << "burst frame " << n;  // the sparkles' whole show
        bool shown = n >= 12 && n <= 30;
        if (!shown) continue;
        int16_t cy = static_cast<int16_t>(centreY + 3 * (n - 11));
        EXPECT_EQ(s.strobeY, cy);
        for (int k = 1; k <= 9; ++k) {
            EXPECT_GE(s.x[k], s.strobeX - 50);
            EXPECT_LE(s.x[k], s.strobeX + 49);
            EXPECT_GE(s.y[k], cy - 50);
            EXPECT_LE(s.y[k], cy + 49);
        }
    }
    auto sounds = SoundsByFrame(saver.trace_lines());
    EXPECT_EQ(std::count(sounds[burstFrame + 12].begin(), sounds[burstFrame + 12].end(), "sndPlaySound ID_SPARKLE 7"), 1);
    int sparkleSounds = 0;
    for (auto& [frame, requests] : sounds)
        sparkleSounds += static_cast<int>(std::count(requests.begin(), requests.end(), "sndPlaySound ID_SPARKLE 7"));
    EXPECT_EQ(sparkleSounds, 1);
}

TEST(Sparkles, FountainScattersRoundItsSourceAndHidesAtTheEnd) {
    uint16_t seed = 1;
    for (;; ++seed) {
        SaverUnderTest probe({640, 480, seed, SettingsText("Rockets=0\nNumRockets=1\n")});
        if (Slots[0].strobe) break;
    }
    SaverUnderTest saver({640, 480, seed, SettingsText("Rockets=0\nNumRockets=1\n")}, true);
    FireworkSlot& s = Slots[0];
    int cx = static_cast<int>(s.x[FOUNTAIN_SOURCE]);
    for (int frame = 1; frame <= 502; ++frame) {  // ages 3 to 504: shown
        saver.frames(1);
        for (int k = 0; k <= 8; ++k) {
            ASSERT_GE(s.x[k], cx - 35);
            ASSERT_LE(s.x[k], cx + 34);
            ASSERT_GE(s.y[k], 480 - 120);
            ASSERT_LE(s.y[k], 480 - 21);
        }
    }
    float lastX[9], lastY[9];
    std::copy(s.x, s.x + 9, lastX);
    std::copy(s.y, s.y + 9, lastY);
    saver.frames(1);  // age 505: hidden, and stay where they were
    for (int k = 0; k <= 8; ++k) {
        EXPECT_EQ(s.x[k], lastX[k]);
        EXPECT_EQ(s.y[k], lastY[k]);
    }
    auto lines = saver.trace_lines();
    auto frame = std::find(lines.begin(), lines.end(), "frame 503");
    ASSERT_NE(frame, lines.end());
    for (int k = 0; k <= 8; ++k) {
        int x = static_cast<int>(lastX[k]), y = static_cast<int>(lastY[k]);
        EXPECT_EQ(frame[1 + k + 1], "FillRect " + std::to_string(x) + " " + std::to_string(y) + " " +
                                        std::to_string(x + 1) + " " + std::to_string(y + 1) + " black");
    }
}

TEST(Sparkles, ParkedPointsPaintOnlyOffScreen) {
    SaverUnderTest saver({640, 480, 1, SettingsText("Candles=0\nNumRockets=1\n")}, true);
    FireworkSlot& s = Slots[0];
    SetUpRocketSparkles(s, 100.0f, 100.0f);
    s.strobe = 1;
    s.phase = PHASE_BURSTING;
    saver.frames(1);
    auto lines = saver.trace_lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "FillRect -2 -2 -1 -1 black"), 9);
}

}  // namespace
}  // namespace starlume::testing
