// sndPlaySound's rules over the headless sound device, which knows each sound's length.
#include <gtest/gtest.h>

#include <cstring>

#include "headless/headless_backend.h"
#include "runtime/mmsystem/sound.h"
#include "runtime/runtime.h"
#include "runtime/winapi.h"
#include "support/saver_fixture.h"

namespace starlume::testing {
namespace {

// A mono 8-bit WAVE image of `ms` milliseconds at 1000 Hz.
std::vector<uint8_t> Wave(int ms, uint16_t format = 1, uint16_t bits = 8) {
    // The header takes 44 bytes and each millisecond one more, as 1000 mono 8-bit frames a second
    // make one byte per millisecond: Wave(600) is 644 bytes long. The fill of 128 is the midpoint
    // of unsigned 8-bit samples, so the sound is silent.
    std::vector<uint8_t> w(44 + ms, 128);
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&w[at], &v, 4); };
    auto put16 = [&](size_t at, uint16_t v) { std::memcpy(&w[at], &v, 2); };
    std::memcpy(&w[0], "RIFF", 4);
    // RIFF's size leaves out its own tag and size field: 44 + ms - 8 = 36 + ms.
    put32(4, static_cast<uint32_t>(36 + ms));
    std::memcpy(&w[8], "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, format);
    put16(22, 1);
    put32(24, 1000);
    put32(28, 1000 * bits / 8);
    put16(32, bits / 8);
    put16(34, bits);
    std::memcpy(&w[36], "data", 4);
    put32(40, static_cast<uint32_t>(ms));
    return w;
}

class SoundTest : public HeadlessTest<64, 64> {
protected:
    // SND_MEMORY hands over a bare pointer into these vectors, so they are members and stay alive
    // and unresized while a sound plays.
    std::vector<uint8_t> bang = Wave(600), loop = Wave(200);
    LPCSTR sound(const std::vector<uint8_t>& w) { return reinterpret_cast<LPCSTR>(w.data()); }
    bool playing() { return backend.sound().playing(); }
    // The device reports the address it plays from. Compared with an image's data() + 44, just
    // past the header, it tells which sound is on.
    const uint8_t* now_playing() { return backend.sound().playing_samples(); }
};

TEST_F(SoundTest, OneShotPlaysForExactlyItsLength) {
    EXPECT_TRUE(sndPlaySound(sound(bang), SND_ASYNC | SND_NODEFAULT | SND_MEMORY));
    // The clock moves only by advance(), so the end can be pinned to the millisecond: 600 bytes at
    // 1000 Hz still play at 599 and are over at 600.
    backend.advance(599);
    EXPECT_TRUE(playing());
    backend.advance(1);
    EXPECT_FALSE(playing());
}

TEST_F(SoundTest, NoStopIsRefusedWhileAnythingPlaysAndLoopRunsUntilStopped) {
    const UINT loopFlags = SND_ASYNC | SND_NODEFAULT | SND_MEMORY | SND_LOOP | SND_NOSTOP;
    EXPECT_TRUE(sndPlaySound(sound(loop), loopFlags));
    // 5000 ms is 25 rounds of the 200 ms loop, so without SND_LOOP it would have ended long
    // before.
    backend.advance(5000);
    EXPECT_EQ(now_playing(), loop.data() + 44);
    EXPECT_FALSE(sndPlaySound(sound(loop), loopFlags));  // its own loop refuses it too
    EXPECT_TRUE(sndPlaySound(sound(bang), SND_ASYNC | SND_MEMORY));  // a bang cuts the loop off
    EXPECT_EQ(now_playing(), bang.data() + 44);
    EXPECT_FALSE(sndPlaySound(sound(loop), loopFlags));
    // This is the bang's whole length. The device is idle afterwards, and SND_NOSTOP has nothing
    // left to protect.
    backend.advance(600);
    EXPECT_TRUE(sndPlaySound(sound(loop), loopFlags));  // after the bang the loop starts again
    EXPECT_TRUE(sndPlaySound(nullptr, SND_ASYNC | SND_NODEFAULT));
    EXPECT_FALSE(playing());
    EXPECT_TRUE(sndPlaySound(nullptr, 0));  // stopping nothing is fine
}

// A request that cannot be served plays nothing and stops what played.
TEST_F(SoundTest, BadRequestsPlayNothing) {
    std::vector<uint8_t> notPcm = Wave(100, 3), oddBits = Wave(100, 1, 12), garbage(64, 0x55), cut = Wave(100);
    cut.resize(30);
    // The garbage keeps a valid first tag, so the refusal has to come from what follows it.
    std::memcpy(garbage.data(), "RIFF", 4);
    struct Case {
        const char* what;
        LPCSTR sound;
        UINT flags;
    } cases[] = {
        {"not PCM", sound(notPcm), SND_ASYNC | SND_MEMORY},
        {"12-bit samples", sound(oddBits), SND_ASYNC | SND_MEMORY},
        {"not a WAVE image", sound(garbage), SND_ASYNC | SND_MEMORY},
        {"a named sound", "ID_BANG1", SND_ASYNC},
        {"synchronous", sound(bang), SND_MEMORY},
        {"loop without async", sound(loop), SND_MEMORY | SND_LOOP},
    };
    for (const Case& c : cases) {
        // A loop is running before each bad request. Without it, the check for silence below would
        // hold even if the request had left the old sound alone.
        ASSERT_TRUE(sndPlaySound(sound(loop), SND_ASYNC | SND_MEMORY | SND_LOOP));
        EXPECT_FALSE(sndPlaySound(c.sound, c.flags)) << c.what;
        EXPECT_FALSE(playing()) << c.what;
    }
}

TEST_F(SoundTest, WaveReaderSkipsOtherChunksAndBoundsTheData) {
    std::vector<uint8_t> w = Wave(100);
    // The first 36 bytes are the RIFF header (12) and the format chunk (24). The extra chunk goes
    // between them and the data chunk.
    std::vector<uint8_t> withList(w.begin(), w.begin() + 36);
    // The stated length is 3 but the chunk fills 8 + 3 + 1 = 12 bytes. A reader that forgot the
    // pad byte would look for the next tag one byte early and miss "data".
    const uint8_t list[] = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};  // odd length, padded
    withList.insert(withList.end(), std::begin(list), std::end(list));
    withList.insert(withList.end(), w.begin() + 36, w.end());
    uint32_t riff = static_cast<uint32_t>(withList.size() - 8);
    std::memcpy(&withList[4], &riff, 4);
    auto wave = ParseWave(withList.data(), withList.size());
    ASSERT_TRUE(wave);
    EXPECT_EQ(wave->bytes, 100u);
    EXPECT_EQ(wave->duration_ms(), 100u);
    // A data chunk that claims more than the image holds plays only what is there.
    auto cut = ParseWave(w.data(), 44 + 40);
    // The header still claims 100 bytes, but only 84 are passed in, which leaves 84 - 44 = 40 of
    // samples.
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->bytes, 40u);
}

TEST_F(SoundTest, NoDeviceFailsQuietly) {
    backend.sound().set_available(false);
    EXPECT_FALSE(sndPlaySound(sound(bang), SND_ASYNC | SND_MEMORY));
    EXPECT_FALSE(playing());
}

}  // namespace
}  // namespace starlume::testing
