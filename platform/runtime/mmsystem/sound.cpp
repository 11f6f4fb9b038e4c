/*
 * Checks WAVE images in memory and hands the playable ones to the sound device. A request passes
 * the stop and refusal rules first, then the parser, which walks the image's chunks and yields a
 * description pointing into the image. No sample is copied during parsing, so the image must stay
 * in place while that description is used. The alert goes through the same parser but leaves the
 * main sound playing.
 */
#include "sound.h"

#include <cstring>

#include "runtime/call_observer.h"
#include "runtime/kernel/resource.h"
#include "runtime/runtime.h"
#include "runtime/winapi.h"

namespace starlume {

namespace {

// The top byte is widened to unsigned before the shift, as a set high bit would not fit an int.
uint32_t Le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

constexpr uint16_t kFormatPcm = 1;
constexpr size_t kRiffHeader = 12;
constexpr size_t kChunkHeader = 8;
constexpr size_t kPcmFormatBytes = 16;

}  // namespace

uint64_t WaveSound::duration_ms() const {
    uint64_t bytesPerSecond = static_cast<uint64_t>(sampleRate) * channels * (bitsPerSample / 8);
    // Rounds up, so a sound is not reported shorter than it is: 22051 bytes at 22050 bytes a
    // second give 1001 ms.
    return bytesPerSecond ? (static_cast<uint64_t>(bytes) * 1000 + bytesPerSecond - 1) / bytesPerSecond : 0;
}

std::optional<WaveSound> ParseWave(const uint8_t* image, size_t size) {
    if (!image || size < kRiffHeader || std::memcmp(image, "RIFF", 4) != 0 || std::memcmp(image + 8, "WAVE", 4) != 0)
        return std::nullopt;
    // The RIFF length leaves out its own 8-byte header. Taking the smaller size ignores bytes
    // after the RIFF data and keeps an overstated length within the image.
    size = std::min<size_t>(size, static_cast<size_t>(Le32(image + 4)) + 8);
    WaveSound wave;
    bool haveFormat = false;
    size_t at = kRiffHeader;
    while (at + kChunkHeader <= size) {
        const uint8_t* chunk = image + at;
        size_t length = Le32(chunk + 4);
        size_t available = size - at - kChunkHeader;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (length < kPcmFormatBytes || length > available) return std::nullopt;
            if (Le16(chunk + 8) != kFormatPcm) return std::nullopt;
            wave.channels = Le16(chunk + 10);
            wave.sampleRate = static_cast<int>(Le32(chunk + 12));
            wave.bitsPerSample = Le16(chunk + 22);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // The format must come before the samples; data met first rejects the image.
            if (!haveFormat) return std::nullopt;
            wave.samples = chunk + kChunkHeader;
            wave.bytes = std::min(length, available);  // a cut-off data chunk plays what is there
            break;
        }
        // Only the data chunk may be cut short; any other that runs past the end rejects the
        // image.
        if (length > available) return std::nullopt;
        // Chunks are padded to an even length, so one of 5 bytes moves on by 8 + 5 + 1 = 14.
        at += kChunkHeader + length + (length & 1);
    }
    bool supported = (wave.channels == 1 || wave.channels == 2) && (wave.bitsPerSample == 8 || wave.bitsPerSample == 16) &&
                     wave.sampleRate >= 1000 && wave.sampleRate <= 192000;
    size_t frame = static_cast<size_t>(wave.channels) * (wave.bitsPerSample / 8);
    if (!haveFormat || !wave.samples || !supported) return std::nullopt;
    // Drops a partial last frame: 1003 bytes of 16-bit stereo, 4 bytes a frame, become 1000. The
    // support check has to come first, since it rules out a frame size of zero.
    wave.bytes -= wave.bytes % frame;
    return wave;
}

std::optional<WaveSound> ParseWaveImage(const uint8_t* image) {
    if (!image || std::memcmp(image, "RIFF", 4) != 0) return std::nullopt;
    return ParseWave(image, static_cast<size_t>(Le32(image + 4)) + 8);
}

BOOL SoundPlayer::play(LPCSTR sound, UINT flags) {
    if (!sound) {
        device_.stop();
        return TRUE;
    }
    // Must precede the stop below, or a refused SND_NOSTOP request would silence the sound it is
    // meant to spare.
    if ((flags & SND_NOSTOP) && device_.playing()) return FALSE;
    device_.stop();
    bool async = flags & SND_ASYNC;
    // What was playing has already stopped by now, so a request refused here or for a bad image
    // still leaves silence.
    if (!(flags & SND_MEMORY) || !async || !device_.available()) return FALSE;
    auto image = reinterpret_cast<const uint8_t*>(sound);
    // Our own resources are bounded by their real size, whatever their headers claim.
    size_t known = resources_.size_of_data(sound);
    // A size of zero means the memory is not a known resource, and the image's own header then
    // gives its length.
    std::optional<WaveSound> wave = known ? ParseWave(image, known) : ParseWaveImage(image);
    if (!wave) return FALSE;
    device_.play(*wave, (flags & SND_LOOP) != 0);
    return TRUE;
}

void SoundPlayer::beep() {
    if (!device_.available()) return;
    HRSRC found = resources_.find("ID_ALERT", "WAVE");
    const auto* image = static_cast<const uint8_t*>(resources_.lock(resources_.load(found)));
    if (!image) return;
    if (std::optional<WaveSound> wave = ParseWave(image, resources_.size_of_data(image))) device_.play_alert(*wave);
}

}  // namespace starlume

BOOL sndPlaySound(LPCSTR sound, UINT flags) {
    starlume::Runtime& rt = starlume::Runtime::current();
    // The observer hears of each request before it is carried out, including those then refused.
    if (auto* o = rt.observer()) o->play_sound(sound, flags);
    return rt.sound().play(sound, flags);
}
