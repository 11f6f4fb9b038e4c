// The settings record and its file.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "headless/headless_backend.h"
#include "runtime/runtime.h"
#include "settings/settings.h"
#include "support/saver_fixture.h"

namespace starlume::testing {
namespace {

// Each test prepares the settings file in the fixture's folder, runs LoadSettings or WriteSetting,
// and compares the outcome as a whole. Loading fills the global SaverSettings, which record()
// flattens into a list; writing is checked on the exact text of the file. Comparing everything
// means that a change to a setting the test did not touch fails as well.
class SettingsTest : public HeadlessTest<640, 480> {
protected:

    void write_file(const std::string& text) { dir.write(SETTINGS_FILE, text); }
    std::string read_file() {
        // Binary, so that the line ends are compared exactly as written.
        std::ifstream in(dir.path() / SETTINGS_FILE, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::vector<WORD> record() {
        const SaverSettingsRecord& s = SaverSettings;
        // The expected lists depend on this order: the eighth value is NumSparks and the ninth
        // NumRockets.
        return {s.Candles, s.Rockets, s.SmokeNone, s.SmokeGrey, s.SmokeOutIn, s.SmokeInOut,
                s.Sparkles, s.NumSparks, s.NumRockets, s.Sound, s.PWProtected};
    }
};

TEST_F(SettingsTest, MissingFileGivesTheDefaults) {
    LoadSettings();
    EXPECT_EQ(record(), (std::vector<WORD>{1, 1, 1, 0, 0, 0, 1, 300, 2, 0, 0}));
}

TEST_F(SettingsTest, PresentKeysWinEvenWhenZero) {
    write_file("[Screen saver.Fireworks]\nCandles=0\nSparkles=0\nNumSparks=50\nSound=1\nPWProtected=1\n[Other]\nRockets=0\n");
    LoadSettings();
    // Candles=0 is kept as 0, while the missing NumRockets gets its default of 2. Rockets=0 stands
    // under another section and must not count, so Rockets stays 1.
    EXPECT_EQ(record(), (std::vector<WORD>{0, 1, 1, 0, 0, 0, 0, 50, 2, 1, 1}));
}

// What the display cannot take is limited once, when the settings are read; nothing else changes.
TEST_F(SettingsTest, LimitsAreAppliedWhenLoading) {
    // The limits only cap: 9999 sparks become 500 and 7 rockets 3, but 5 and 0 pass. With every
    // smoke setting at 0, SmokeNone comes back on. The cut to 16 bits precedes the cap, so -1
    // turns into 65535 and then 500.
    struct Case {
        const char* keys;
        std::vector<WORD> expected;
    } cases[] = {
        {"NumSparks=9999\nNumRockets=7\n", {1, 1, 1, 0, 0, 0, 1, 500, 3, 0, 0}},
        {"NumSparks=500\nNumRockets=3\n", {1, 1, 1, 0, 0, 0, 1, 500, 3, 0, 0}},
        {"NumSparks=5\nNumRockets=0\n", {1, 1, 1, 0, 0, 0, 1, 5, 0, 0, 0}},
        {"SmokeNone=0\nSmokeGrey=0\n", {1, 1, 1, 0, 0, 0, 1, 300, 2, 0, 0}},
        {"SmokeNone=0\nSmokeGrey=1\n", {1, 1, 0, 1, 0, 0, 1, 300, 2, 0, 0}},
        {"Rockets=0\nCandles=0\nSmokeOutIn=1\n", {0, 0, 1, 0, 1, 0, 1, 300, 2, 0, 0}},
        // Values that are not plain numbers read by the profile rules, cut to 16 bits.
        {"NumSparks=-1\nNumRockets=2x\nSound= +1 \n", {1, 1, 1, 0, 0, 0, 1, 500, 2, 1, 0}},
        {"NumSparks=abc\nNumRockets=\n", {1, 1, 1, 0, 0, 0, 1, 0, 2, 0, 0}},
        {"NumSparks=65836\n", {1, 1, 1, 0, 0, 0, 1, 300, 2, 0, 0}},  // 65836 mod 65536 = 300
    };
    for (const Case& c : cases) {
        write_file(std::string("[Screen saver.Fireworks]\n") + c.keys);
        // The record still holds the previous case here, so a load must also reset what the new
        // file leaves out: after NumSparks=5 the next case expects 300 again.
        LoadSettings();
        EXPECT_EQ(record(), c.expected) << c.keys;
    }
}

TEST_F(SettingsTest, WriteSettingWritesDecimalAndKeepsTheRest) {
    write_file("; saver settings\r\n[Other]\r\nKeep=me\r\n[screen saver.fireworks]\r\nNumSparks=9999\r\nCandles=1\r\n");
    WriteSetting(SETTINGS_SECTION, "NumSparks", 300);
    WriteSetting(SETTINGS_SECTION, "Sound", 1);
    // Writing applies no limit: 65535 goes out in full, as an unsigned number, although loading
    // would cap it at 3.
    WriteSetting(SETTINGS_SECTION, "NumRockets", 65535);
    WriteSetting(SETTINGS_SECTION, "Candles", 0);
    // Keys already present change in place, so Candles keeps its line although it was written
    // last. New keys follow at the end of the section in the order of the calls, and the section
    // is matched without regard to case.
    EXPECT_EQ(read_file(),
              "; saver settings\r\n[Other]\r\nKeep=me\r\n[screen saver.fireworks]\r\nNumSparks=300\r\nCandles=0\r\n"
              "Sound=1\r\nNumRockets=65535\r\n");
}

}  // namespace
}  // namespace starlume::testing
