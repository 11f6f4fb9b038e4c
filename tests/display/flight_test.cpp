// Rockets and fountains in flight: when they burst, when a spark counts as gone, when a fountain
// feeds its sparks back, and the shapes of the bursts.
#include <gtest/gtest.h>

#include <cmath>

#include "display/display.h"
#include "settings/settings.h"
#include "support/saver_fixture.h"

namespace starlume::testing {
namespace {

const std::string kOneRocket = SettingsText("Candles=0\nNumRockets=1\n");
const std::string kOneFountain = SettingsText("Rockets=0\nNumRockets=1\n");

TEST(Rocket, BurstsOnTheFrameThatReachesItsHeight) {
    for (uint16_t seed : {3, 30, 300}) {
        SaverUnderTest saver({640, 480, seed, kOneRocket});
        int climb = 480 - static_cast<int>(Slots[0].burstHeight);
        int burstFrame = (climb + 9) / 10;
        saver.frames(burstFrame - 1);
        EXPECT_EQ(Slots[0].phase, PHASE_RISING) << "seed " << seed;
        saver.frames(1);
        EXPECT_EQ(Slots[0].phase, PHASE_BURSTING) << "seed " << seed;
    }
    SaverUnderTest saver({640, 480, 1, kOneRocket});
    Slots[0].burstHeight = 100;  // rises 38 frames, bursts on the 38th
    saver.frames(37);
    EXPECT_EQ(Slots[0].phase, PHASE_RISING);
    EXPECT_FLOAT_EQ(Slots[0].y[FIRST_SPARK], 110.0f);
    saver.frames(1);
    EXPECT_EQ(Slots[0].phase, PHASE_BURSTING);
}

TEST(Rocket, FirstStepDrawsNoTrailAndATenPixelSegment) {
    SaverUnderTest saver({640, 480, 8, kOneRocket}, true);
    saver.frames(1);
    auto lines = saver.trace_lines();
    auto frame = std::find(lines.begin(), lines.end(), "frame 1");
    ASSERT_NE(frame, lines.end());
    // SelectObject (saved pen), then per spark: trail pen, empty line, spark pen, the segment.
    EXPECT_EQ(frame[1], "SelectObject 1");
    int x = static_cast<int>(Slots[0].prevX[FIRST_SPARK]);
    EXPECT_EQ(frame[2], "SelectObject 2");
    EXPECT_EQ(frame[3], "MoveTo " + std::to_string(x) + " 480");
    EXPECT_EQ(frame[4], "LineTo " + std::to_string(x) + " 480");
    EXPECT_EQ(frame[5], "SelectObject 1");
    EXPECT_EQ(frame[6], "MoveTo " + std::to_string(x) + " 480");
    EXPECT_EQ(frame[7], "LineTo " + std::to_string(static_cast<int>(Slots[0].x[FIRST_SPARK])) + " 470");
}

TEST(Rocket, BurstShapes) {
    int discs = 0, fans = 0;
    for (uint16_t seed = 1; seed <= 16; ++seed) {
        SaverUnderTest saver({640, 480, seed, kOneRocket});
        while (Slots[0].phase == PHASE_RISING) saver.frames(1);
        const FireworkSlot& s = Slots[0];
        bool fan = true;
        for (int k = FIRST_SPARK; k < 300; ++k) fan = fan && s.vy[k] < 0 && std::hypot(s.vx[k], s.vy[k]) > 4.99;
        for (int k = FIRST_SPARK; k < 300; ++k) {
            double vy = s.vy[k], speed = std::hypot(s.vx[k], vy);
            if (fan) {
                EXPECT_LE(speed, 11.0 + 1e-4);
                EXPECT_LT(vy, 0.0);                       // never downward
                EXPECT_GE(-vy, std::fabs(s.vx[k]) - 1e-3);  // within 45 degrees of straight up
            } else {
                EXPECT_GE(speed, 1.0 - 1e-4);
                EXPECT_LE(speed, 10.0 + 1e-4);
            }
        }
        (fan ? fans : discs)++;
    }
    EXPECT_GT(discs, 0);
    EXPECT_GT(fans, 0);
}

// One spark placed by hand just below the screen: gone exactly when its position before the
// move lay half a pixel or more below the bottom edge.
TEST(Rocket, SparkCountsAsGoneHalfAPixelBelowTheScreen) {
    struct Case {
        float y;
        bool relaunched;
    } cases[] = {{479.0f, false}, {480.25f, false}, {480.5f, true}, {490.0f, true}};
    for (const Case& c : cases) {
        SaverUnderTest saver({640, 480, 2, SettingsText("Candles=0\nNumRockets=1\nNumSparks=11\n")});
        FireworkSlot& s = Slots[0];
        s.phase = PHASE_BURSTING;
        s.strobe = 0;
        s.x[FIRST_SPARK] = s.prevX[FIRST_SPARK] = 300;
        s.y[FIRST_SPARK] = s.prevY[FIRST_SPARK] = c.y;
        s.vx[FIRST_SPARK] = 0;
        s.vy[FIRST_SPARK] = 1.0f;
        saver.frames(1);
        EXPECT_EQ(s.phase == PHASE_RISING, c.relaunched) << "y " << c.y;
    }
}

TEST(Rocket, SparksOffTheSidesKeepTheSlotUntilTheyFall) {
    SaverUnderTest saver({640, 480, 2, SettingsText("Candles=0\nNumRockets=1\nNumSparks=11\n")});
    FireworkSlot& s = Slots[0];
    s.phase = PHASE_BURSTING;
    s.strobe = 0;
    s.x[FIRST_SPARK] = s.prevX[FIRST_SPARK] = -500;
    s.y[FIRST_SPARK] = s.prevY[FIRST_SPARK] = 100;
    s.vx[FIRST_SPARK] = -3;
    s.vy[FIRST_SPARK] = 0;
    int frames = 0;
    while (s.phase == PHASE_BURSTING && frames < 1000) {
        saver.frames(1);
        ++frames;
    }
    // It falls from row 100 under gravity 0.5: about sqrt(2 * 380 / 0.5) frames to the bottom.
    EXPECT_GT(frames, 35);
    EXPECT_LT(frames, 45);
}

TEST(Fountain, FirstStepRunsWithAgeThreeAndDrawsUpFromTheSource) {
    SaverUnderTest saver({640, 480, 12, kOneFountain});
    float sourceX = Slots[0].x[FOUNTAIN_SOURCE];
    saver.frames(1);
    const FireworkSlot& s = Slots[0];
    EXPECT_EQ(s.phase, 3);
    for (int k = FIRST_SPARK; k < 300; ++k) {
        EXPECT_EQ(s.prevX[k], sourceX);
        EXPECT_EQ(s.prevY[k], 480.0f);
        EXPECT_LT(s.y[k], 480.0f - 6.9f);
    }
}

// A spark fed back to the source, or counted as alive in the die-away, by where it lay before the move.
TEST(Fountain, FeedBackAndDieAwayAtHalfAPixelBelowTheScreen) {
    struct Case {
        int16_t phase;
        float y;
        bool respawned;   // in the spray
        bool relaunched;  // in the die-away
    } cases[] = {
        {100, 480.25f, false, false}, {100, 480.5f, false, false}, {100, 480.75f, true, false},
        {600, 480.25f, false, false}, {600, 480.5f, false, true},  {600, 490.0f, false, true},
    };
    for (const Case& c : cases) {
        SaverUnderTest saver({640, 480, 4, SettingsText("Rockets=0\nNumRockets=1\nNumSparks=11\n")});
        FireworkSlot& s = Slots[0];
        s.phase = c.phase;
        s.strobe = 0;
        s.x[FIRST_SPARK] = s.prevX[FIRST_SPARK] = 300;
        s.y[FIRST_SPARK] = s.prevY[FIRST_SPARK] = c.y;
        s.vx[FIRST_SPARK] = 0;
        s.vy[FIRST_SPARK] = -2.0f;
        saver.frames(1);
        bool relaunched = s.phase == PHASE_FOUNTAIN;
        bool respawned = !relaunched && s.y[FIRST_SPARK] == 480.0f && s.vy[FIRST_SPARK] > 0;
        EXPECT_EQ(respawned, c.respawned) << "phase " << c.phase << " y " << c.y;
        EXPECT_EQ(relaunched, c.relaunched) << "phase " << c.phase << " y " << c.y;
    }
}

TEST(Fountain, SprayLastsToAgeFiveHundredThenDiesAway) {
    SaverUnderTest saver({640, 480, 21, kOneFountain});
    saver.frames(498);  // ages 3 to 500
    EXPECT_EQ(Slots[0].phase, 500);
    int frames = 0;
    while (Slots[0].phase >= 500 && frames < 200) {
        saver.frames(1);
        ++frames;
    }
    // The die-away ends once the last spark fed at age 500 has fallen: at most about 2 * 16 / 0.5 frames.
    EXPECT_GT(frames, 20);
    EXPECT_LT(frames, 75);
}

TEST(Fountain, StraightUpAtSixteenClimbs264Rows) {
    SaverUnderTest saver({640, 480, 4, SettingsText("Rockets=0\nNumRockets=1\nNumSparks=11\n")});
    FireworkSlot& s = Slots[0];
    s.vx[FIRST_SPARK] = 0;
    s.vy[FIRST_SPARK] = 16.0f;
    float top = s.y[FIRST_SPARK];
    for (int i = 0; i < 40; ++i) {
        saver.frames(1);
        top = std::min(top, s.y[FIRST_SPARK]);
    }
    EXPECT_FLOAT_EQ(480.0f - top, 264.0f);
}

}  // namespace
}  // namespace starlume::testing
