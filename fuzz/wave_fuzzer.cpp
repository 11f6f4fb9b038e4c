// The WAVE reader and the SDL device's conversion: any bytes as a sound image. What the reader
// accepts lies within the image, holds whole frames, and converts to whole frames of each device
// format, no longer than the sound lasts at that format's rate.
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "runtime/mmsystem/sound.h"
#include "sdl/sdl_sound.h"

namespace {

void Fail(const char* what) {
    std::fprintf(stderr, "wave fuzzer: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::optional<starlume::WaveSound> wave = starlume::ParseWave(data, size);
    if (!wave) return 0;
    if (wave->samples < data || wave->bytes > size || wave->samples + wave->bytes > data + size)
        Fail("the samples reach outside the image");
    size_t frameBytes = static_cast<size_t>(wave->channels) * (wave->bitsPerSample / 8);
    if (frameBytes == 0 || wave->bytes % frameBytes != 0) Fail("the samples are not whole frames");

    struct Format {
        int rate, channels;
    };
    for (Format device : {Format{48000, 2}, Format{44100, 1}, Format{8000, 2}}) {
        std::vector<int16_t> out = starlume::ConvertWave(*wave, device.rate, device.channels);
        uint64_t frames = wave->bytes / frameBytes;
        uint64_t lasting = (frames * device.rate + wave->sampleRate / 2) / wave->sampleRate;
        if (out.size() % device.channels != 0) Fail("the conversion gave part of a frame");
        if (out.size() / device.channels > lasting) Fail("the conversion lasts longer than the sound");
    }
    return 0;
}
