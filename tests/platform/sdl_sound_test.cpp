// SDL sound: conversion to the device's format, and play through SDL's disk audio driver, which
// writes what the device plays to a file in real time.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "sdl/sdl_sound.h"

namespace starlume {
namespace {

constexpr uint8_t kHigh8 = 192, kLow8 = 64;  // +0.5 and -0.5 of full scale
constexpr int kHalfScale = 16384;
constexpr int kLevelTolerance = 400;

WaveSound Wave(const std::vector<uint8_t>& samples, int rate, int channels, int bits) {
    return WaveSound{channels, rate, bits, samples.data(), samples.size()};
}

// 8-bit mono: the first half of the frames at +0.5, the rest at -0.5.
std::vector<uint8_t> HighThenLow8(size_t frames) {
    std::vector<uint8_t> samples(frames, kLow8);
    std::fill(samples.begin(), samples.begin() + frames / 2, kHigh8);
    return samples;
}

int Sample(const std::vector<int16_t>& samples, size_t frame, int channels, int channel) {
    return samples[frame * channels + channel];
}

TEST(SdlSoundConversion, KeepsLengthPolarityAndLevelAtEveryDeviceFormat) {
    constexpr size_t kFrames = 1102;  // 100 ms at 11025 Hz
    std::vector<uint8_t> samples = HighThenLow8(kFrames);
    struct Target {
        int rate, channels;
    };
    for (Target target : {Target{48000, 2}, Target{44100, 1}, Target{11025, 2}, Target{8000, 1}}) {
        SCOPED_TRACE(testing::Message() << target.rate << " Hz, " << target.channels << " channels");
        std::vector<int16_t> out = ConvertWave(Wave(samples, 11025, 1, 8), target.rate, target.channels);
        ASSERT_EQ(out.size() % target.channels, 0u);
        size_t frames = out.size() / target.channels;
        EXPECT_NEAR(static_cast<double>(frames), kFrames * target.rate / 11025.0, 2.0);
        for (int channel = 0; channel < target.channels; ++channel) {
            EXPECT_NEAR(Sample(out, frames / 4, target.channels, channel), kHalfScale, kLevelTolerance);
            EXPECT_NEAR(Sample(out, frames * 3 / 4, target.channels, channel), -kHalfScale, kLevelTolerance);
        }
    }
}

TEST(SdlSoundConversion, ReadsSixteenBitStereoLittleEndianWithChannelsInOrder) {
    constexpr size_t kFrames = 2205;  // 100 ms at 22050 Hz; left +0.25, right -0.5
    std::vector<uint8_t> samples;
    for (size_t i = 0; i < kFrames; ++i) samples.insert(samples.end(), {0x00, 0x20, 0x00, 0xC0});
    std::vector<int16_t> out = ConvertWave(Wave(samples, 22050, 2, 16), 48000, 2);
    size_t frames = out.size() / 2;
    EXPECT_NEAR(static_cast<double>(frames), 4800.0, 2.0);
    EXPECT_NEAR(Sample(out, frames / 2, 2, 0), 0x2000, kLevelTolerance);
    EXPECT_NEAR(Sample(out, frames / 2, 2, 1), -kHalfScale, kLevelTolerance);
}

TEST(SdlSoundConversion, UnsupportedOrEmptySoundsConvertToNothing) {
    std::vector<uint8_t> samples(300, kHigh8);
    std::vector<uint8_t> none, oneByte{0x10};
    struct Case {
        const char* what;
        WaveSound wave;
    };
    const Case cases[] = {
        {"24-bit samples", Wave(samples, 11025, 1, 24)},  {"no channels", Wave(samples, 11025, 0, 8)},
        {"no rate", Wave(samples, 0, 1, 8)},              {"no samples", WaveSound{1, 11025, 8, nullptr, 300}},
        {"zero bytes", Wave(none, 11025, 1, 8)},          {"less than a frame", Wave(oneByte, 11025, 1, 16)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(ConvertWave(c.wave, 48000, 2).empty());
    }
}

// Polls until `done` holds; false when it did not within a generous bound.
bool WaitFor(const std::function<bool()>& done) {
    for (int waited = 0; waited < 10000; waited += 5) {
        if (done()) return true;
        SDL_Delay(5);
    }
    return done();
}

class SdlSoundDeviceTest : public testing::Test {
protected:
    void SetUp() override {
        output_ = std::filesystem::temp_directory_path() /
                  ("starlume-sdl-sound-" + std::to_string(getpid()) + "-" +
                   testing::UnitTest::GetInstance()->current_test_info()->name() + ".raw");
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", output_.c_str(), 1);
    }
    void TearDown() override {
        device_.close();
        std::filesystem::remove(output_);
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
    }

    size_t written_frames() const {
        std::error_code ignored;
        return std::filesystem::file_size(output_, ignored) / (sizeof(int16_t) * device_.channels());
    }
    // What the device played, once it is closed.
    std::vector<int16_t> played() {
        device_.close();
        std::ifstream in(output_, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<int16_t> samples(bytes.size() / sizeof(int16_t));
        std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(int16_t));
        return samples;
    }
    static size_t LoudFrames(const std::vector<int16_t>& samples, int channels) {
        size_t loud = 0;
        for (size_t i = 0; i < samples.size(); i += channels) loud += samples[i] > kHalfScale / 2;
        return loud;
    }

    std::filesystem::path output_;
    SdlSoundDevice device_;
    std::vector<uint8_t> sound_ = std::vector<uint8_t>(551, kHigh8);  // 50 ms at 11025 Hz
    WaveSound wave_ = Wave(sound_, 11025, 1, 8);
};

TEST_F(SdlSoundDeviceTest, OneShotPlaysOnceToItsEnd) {
    ASSERT_TRUE(device_.available());
    ASSERT_EQ(device_.rate(), 48000);
    device_.play(wave_, false);
    EXPECT_TRUE(device_.playing());
    ASSERT_TRUE(WaitFor([&] { return !device_.playing(); }));
    // The whole sound came out once: 50 ms at 48000 Hz, less the resampler's soft edges.
    size_t loud = LoudFrames(played(), 2);
    EXPECT_GE(loud, 2350u);
    EXPECT_LE(loud, 2400u);
}

TEST_F(SdlSoundDeviceTest, LoopPlaysUntilStoppedAndStopSilencesAtOnce) {
    ASSERT_TRUE(device_.available());
    device_.play(wave_, true);
    ASSERT_TRUE(WaitFor([&] { return written_frames() >= 4 * 2400; }));
    EXPECT_TRUE(device_.playing());
    device_.stop();
    EXPECT_FALSE(device_.playing());
    size_t stoppedAt = written_frames();
    ASSERT_TRUE(WaitFor([&] { return written_frames() >= stoppedAt + 4096; }));

    std::vector<int16_t> samples = played();
    EXPECT_GE(LoudFrames(samples, 2), 3u * 2350);
    // After the stop, nothing but what the device had already taken: the last buffers are silent.
    std::vector<int16_t> tail(samples.end() - 2048 * 2, samples.end());
    EXPECT_EQ(LoudFrames(tail, 2), 0u);
}

// The alert is added over a looping sound, which goes on under it and after it; where both are
// loud the sum is held at full scale rather than wrapping round.
TEST_F(SdlSoundDeviceTest, AnAlertIsMixedOverTheLoopWithoutStoppingIt) {
    ASSERT_TRUE(device_.available());
    ASSERT_EQ(device_.channels(), 2);
    // At the device's own format nothing is resampled: both sounds are +0.5 throughout.
    std::vector<uint8_t> flat;
    for (int i = 0; i < 2400 * 2; ++i) flat.insert(flat.end(), {0x00, 0x40});
    const WaveSound half = Wave(flat, 48000, 2, 16);
    device_.play(half, true);
    ASSERT_TRUE(WaitFor([&] { return written_frames() >= 2400; }));
    device_.play_alert(half);
    const size_t alertAt = written_frames();
    ASSERT_TRUE(WaitFor([&] { return written_frames() >= alertAt + 8 * 2400; }));
    EXPECT_TRUE(device_.playing());

    const std::vector<int16_t> samples = played();
    size_t full = 0, wrapped = 0;
    for (size_t i = 0; i < samples.size(); i += 2) {
        full += samples[i] == INT16_MAX;
        wrapped += samples[i] < 0;
    }
    EXPECT_EQ(full, 2400u) << "the 50 ms of the alert, once, over the loop";
    EXPECT_EQ(wrapped, 0u);
    EXPECT_GE(LoudFrames(std::vector<int16_t>(samples.end() - 2400 * 2, samples.end()), 2), 2300u) << "the loop goes on";
}

TEST_F(SdlSoundDeviceTest, FallsBackToTheSilentDriverWhenNoDriverWorks) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    ASSERT_TRUE(device_.available());
    device_.play(wave_, false);
    EXPECT_TRUE(device_.playing());
    EXPECT_TRUE(WaitFor([&] { return !device_.playing(); }));
}

}  // namespace
}  // namespace starlume
