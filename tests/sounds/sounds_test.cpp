// The committed sound effects: their exact WAVE layout, their levels, silent ends on the one-shot
// sounds and a seamless wrap-around on the fountain loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#ifndef STARLUME_SOUNDS_DIR
#error "STARLUME_SOUNDS_DIR must name the directory that holds the sound files"
#endif

namespace starlume {
namespace {

struct SoundFile {
    const char* name;  // mono, PCM
    uint32_t rate;
    uint16_t bits;
    uint32_t data_bytes;
    bool looped;
};

constexpr SoundFile kSounds[] = {
    {"bang1.wav", 11025, 8, 11015, false},
    {"bang2.wav", 11025, 8, 6778, false},
    {"pop.wav", 11025, 8, 2637, false},
    {"sparkle.wav", 22050, 8, 9542, false},
    {"fountain.wav", 11025, 16, 62240, true},
    {"alert.wav", 22050, 16, 10584, false},
};

std::vector<SoundFile> SoundsWhereLooped(bool looped) {
    std::vector<SoundFile> chosen;
    std::copy_if(std::begin(kSounds), std::end(kSounds), std::back_inserter(chosen),
                 [looped](const SoundFile& sound) { return sound.looped == looped; });
    return chosen;
}

void PrintTo(const SoundFile& sound, std::ostream* out) { *out << sound.name; }

constexpr size_t kHeaderBytes = 44;  // RIFF header, 16-byte "fmt " chunk, "data" chunk header

uint32_t Le16(const std::string& bytes, size_t at) {
    return static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8;
}
uint32_t Le32(const std::string& bytes, size_t at) { return Le16(bytes, at) | Le16(bytes, at + 2) << 16; }

std::string ReadSound(const SoundFile& sound) {
    std::ifstream in(std::string(STARLUME_SOUNDS_DIR) + "/" + sound.name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Samples centred on zero: 8-bit ones are unsigned around 128, 16-bit ones signed little-endian.
std::vector<int> Samples(const std::string& image, const SoundFile& sound) {
    std::vector<int> samples;
    for (size_t at = kHeaderBytes; at < kHeaderBytes + sound.data_bytes; at += sound.bits / 8) {
        if (sound.bits == 8)
            samples.push_back(static_cast<uint8_t>(image[at]) - 128);
        else
            samples.push_back(static_cast<int16_t>(Le16(image, at)));
    }
    return samples;
}

int LargestStep(std::vector<int>::const_iterator first, std::vector<int>::const_iterator last) {
    int largest = 0;
    for (auto at = first; at + 1 != last; ++at) largest = std::max(largest, std::abs(at[1] - at[0]));
    return largest;
}

class SoundFileTest : public ::testing::TestWithParam<SoundFile> {
protected:
    void SetUp() override {
        image_ = ReadSound(GetParam());
        ASSERT_GE(image_.size(), kHeaderBytes + GetParam().data_bytes) << "missing or cut short";
    }
    std::vector<int> samples() const { return Samples(image_, GetParam()); }
    int full_scale() const { return GetParam().bits == 8 ? 128 : 32768; }

    std::string image_;
};

TEST_P(SoundFileTest, HoldsOnlyAPcmFormatAndOneDataChunkOfItsExactLength) {
    const SoundFile& sound = GetParam();
    uint32_t block = sound.bits / 8;
    uint32_t pad = sound.data_bytes & 1;  // RIFF keeps chunks at even offsets

    EXPECT_EQ(image_.compare(0, 4, "RIFF"), 0);
    EXPECT_EQ(Le32(image_, 4), image_.size() - 8) << "RIFF size must cover the whole file";
    EXPECT_EQ(image_.compare(8, 8, "WAVEfmt "), 0);
    EXPECT_EQ(Le32(image_, 16), 16u) << "fmt chunk size";
    EXPECT_EQ(Le16(image_, 20), 1u) << "PCM";
    EXPECT_EQ(Le16(image_, 22), 1u) << "channels";
    EXPECT_EQ(Le32(image_, 24), sound.rate);
    EXPECT_EQ(Le32(image_, 28), sound.rate * block) << "bytes per second";
    EXPECT_EQ(Le16(image_, 32), block) << "block align";
    EXPECT_EQ(Le16(image_, 34), sound.bits);
    EXPECT_EQ(image_.compare(36, 4, "data"), 0);
    EXPECT_EQ(Le32(image_, 40), sound.data_bytes);
    EXPECT_EQ(image_.size(), kHeaderBytes + sound.data_bytes + pad) << "nothing may follow the data";
    if (pad) {
        EXPECT_EQ(image_.back(), '\0') << "pad byte";
    }
}

// Audible, at least 1 dB below full scale, and centred on silence.
TEST_P(SoundFileTest, IsAudibleKeepsHeadroomAndHasNoOffset) {
    std::vector<int> wave = samples();
    int peak = 0;
    double sum = 0;
    for (int s : wave) {
        peak = std::max(peak, std::abs(s));
        sum += s;
    }
    EXPECT_GE(peak, 0.1 * full_scale()) << "barely audible";
    EXPECT_LE(peak, 0.891 * full_scale()) << "less than 1 dB headroom";
    EXPECT_LE(std::abs(sum / static_cast<double>(wave.size())), 0.01 * full_scale()) << "offset from silence";
}

class OneShotTest : public SoundFileTest {};

// A one-shot sound starts and ends exactly on silence and stays near it for the neighbouring
// samples, so it neither clicks on nor off.

TEST_P(OneShotTest, StartsAndEndsOnSilence) {
    std::vector<int> wave = samples();
    int near = full_scale() / 50;
    EXPECT_EQ(wave.front(), 0);
    EXPECT_EQ(wave.back(), 0);
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_LE(std::abs(wave[i]), near) << "sample " << i;
        EXPECT_LE(std::abs(wave[wave.size() - 1 - i]), near) << "sample " << i << " from the end";
    }
}

class LoopTest : public SoundFileTest {};

// Played in a loop, the last sample runs into the first: that step must be no larger than the
// steps the sound takes anyway just before it.

TEST_P(LoopTest, WrapsAroundWithoutAStep) {
    std::vector<int> wave = samples();
    int wrap = std::abs(wave.front() - wave.back());
    EXPECT_LE(wrap, LargestStep(wave.end() - 100, wave.end()));
}

std::string FileStem(const ::testing::TestParamInfo<SoundFile>& info) {
    std::string name = info.param.name;
    return name.substr(0, name.find('.'));
}

INSTANTIATE_TEST_SUITE_P(Committed, SoundFileTest, ::testing::ValuesIn(kSounds), FileStem);
INSTANTIATE_TEST_SUITE_P(Committed, OneShotTest, ::testing::ValuesIn(SoundsWhereLooped(false)), FileStem);
INSTANTIATE_TEST_SUITE_P(Committed, LoopTest, ::testing::ValuesIn(SoundsWhereLooped(true)), FileStem);

}  // namespace
}  // namespace starlume
