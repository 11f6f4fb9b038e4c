// Launching: the slot's pens and the rocket's or fountain's start, checked against an independent
// model of the generator's draws.
#include <gtest/gtest.h>

#include <cmath>

#include "display/display.h"
#include "settings/settings.h"
#include "support/saver_fixture.h"

namespace starlume::testing {
namespace {

// The generator as its formula states it.
struct ModelGenerator {
    uint32_t state;
    int next() {
        state = state * 214013u + 2531011u;
        return static_cast<int>((state >> 16) & 0x7FFF);
    }
};

TEST(Launch, RocketStartsWhereItsDrawsSay) {
    const uint16_t seeds[] = {1, 77, 4242, 65535};
    for (uint16_t seed : seeds) {
        SaverUnderTest saver({640, 480, seed, SettingsText("Candles=0\nNumRockets=1\n")}, true);
        ModelGenerator g{seed};
        int colour = g.next() % 13;
        while (g.next() % 2 != 0) {
        }  // only the black trail pen is allowed: draw until it comes
        int strobe = g.next() % 3 == 0;
        int lx = g.next() % (640 - 200) + 100;
        int burst = g.next() % (480 - 300) + 100;
        int drift = g.next() % 200 - 100;

        const FireworkSlot& s = Slots[0];
        EXPECT_EQ(s.phase, PHASE_RISING);
        EXPECT_EQ(s.strobe, strobe);
        EXPECT_EQ(s.burstHeight, burst);
        float v = static_cast<float>(static_cast<double>(drift) / (480 - burst) * 10.0);
        for (int k = FIRST_SPARK; k < 300; ++k) {
            ASSERT_EQ(s.x[k], lx + drift) << "seed " << seed << " entry " << k;
            ASSERT_EQ(s.y[k], 480.0f);
            ASSERT_EQ(s.prevX[k], lx + drift);
            ASSERT_EQ(s.vx[k], v);
            ASSERT_EQ(s.vy[k], -10.0f);
        }
        char pen[32];
        std::snprintf(pen, sizeof pen, "CreatePen %08X", static_cast<unsigned>(FireworkColours[colour]));
        std::vector<std::string> expected = {"create", "DeleteObject 0", pen, "DeleteObject 0", "CreatePen 00000000"};
        EXPECT_EQ(saver.trace_lines(), expected) << "seed " << seed;
    }
}

TEST(Launch, FountainSparksAllStartAtTheSourceGoingUp) {
    SaverUnderTest saver({640, 480, 99, SettingsText("Rockets=0\nNumRockets=1\n")});
    const FireworkSlot& s = Slots[0];
    EXPECT_EQ(s.phase, PHASE_FOUNTAIN);
    EXPECT_GE(s.burstHeight, 5.0f);
    EXPECT_LE(s.burstHeight, 9.0f);
    EXPECT_GE(s.x[FOUNTAIN_SOURCE], 100.0f);
    EXPECT_LE(s.x[FOUNTAIN_SOURCE], 539.0f);
    EXPECT_EQ(s.y[FOUNTAIN_SOURCE], 480.0f);
    for (int k = FIRST_SPARK; k < 300; ++k) {
        EXPECT_EQ(s.x[k], s.x[FOUNTAIN_SOURCE]);
        EXPECT_EQ(s.y[k], 480.0f);
        double speed = std::hypot(s.vx[k], s.vy[k]);
        EXPECT_GE(speed, 7.0 - 1e-4);
        EXPECT_LE(speed, 7.0 + s.burstHeight + 1e-4);
        EXPECT_GE(s.vy[k], 0.98 * speed);  // within about 11 degrees of straight up
    }
}

// Which kinds the settings allow, over many launches, and whether the rand() % 4 draw is made:
// with only one kind there is no draw, so the sequences differ.
TEST(Launch, KindsFollowTheSettings) {
    struct Case {
        const char* settings;
        bool rockets, fountains;
    } cases[] = {
        {"Rockets=1\nCandles=1\n", true, true},
        {"Rockets=1\nCandles=0\n", true, false},
        {"Rockets=0\nCandles=1\n", false, true},
        {"Rockets=0\nCandles=0\n", false, true},
    };
    for (const Case& c : cases) {
        int rockets = 0, fountains = 0;
        for (uint16_t seed = 1; seed <= 60; ++seed) {
            SaverUnderTest saver({640, 480, seed, SettingsText(std::string(c.settings) + "NumRockets=3\n")});
            for (const FireworkSlot& s : Slots) (s.phase == PHASE_FOUNTAIN ? fountains : rockets)++;
        }
        EXPECT_EQ(rockets > 0, c.rockets) << c.settings;
        EXPECT_EQ(fountains > 0, c.fountains) << c.settings;
        if (c.rockets && c.fountains) {
            EXPECT_NEAR(fountains / 180.0, 0.25, 0.1);  // one launch in four is a fountain
        }
    }
}

TEST(Launch, TrailPenFollowsTheSmokeSettings) {
    struct Case {
        const char* settings;
        bool black, grey;
    } cases[] = {
        {"", true, false},
        {"SmokeNone=0\nSmokeGrey=1\n", false, true},
        {"SmokeNone=1\nSmokeGrey=1\n", true, true},
        {"SmokeNone=0\nSmokeGrey=0\n", true, false},  // no pen to choose from: taken as black
    };
    for (const Case& c : cases) {
        bool black = false, grey = false;
        for (uint16_t seed = 1; seed <= 20; ++seed) {
            SaverUnderTest saver({640, 480, seed, SettingsText(std::string(c.settings) + "NumRockets=3\n")});
            for (const FireworkSlot& s : Slots) (s.smokeKind ? grey : black) = true;
        }
        EXPECT_EQ(black, c.black) << c.settings;
        EXPECT_EQ(grey, c.grey) << c.settings;
    }
}

TEST(Launch, SparklesSettingGatesTheStrobe) {
    int strobes = 0, withoutSetting = 0;
    for (uint16_t seed = 1; seed <= 40; ++seed) {
        {
            SaverUnderTest saver({640, 480, seed, SettingsText("NumRockets=3\n")});
            for (const FireworkSlot& s : Slots) strobes += s.strobe;
        }
        SaverUnderTest saver({640, 480, seed, SettingsText("NumRockets=3\nSparkles=0\n")});
        for (const FireworkSlot& s : Slots) withoutSetting += s.strobe;
    }
    EXPECT_GT(strobes, 0);
    EXPECT_EQ(withoutSetting, 0);
}

TEST(Launch, FewSparksStillMakeEveryDraw) {
    // With no spark entry the launch draws the same: the pens of the next slot come out the same.
    auto launches = [](const char* numSparks) {
        SaverUnderTest saver({640, 480, 5, SettingsText(std::string("Candles=0\nNumRockets=2\n") + numSparks)}, true);
        return saver.trace_lines();
    };
    EXPECT_EQ(launches("NumSparks=10\n"), launches("NumSparks=300\n"));
}

}  // namespace
}  // namespace starlume::testing
