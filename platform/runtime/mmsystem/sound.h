// sndPlaySound over a backend's sound device: one sound at a time; a request without a sound
// stops what plays; SND_NOSTOP is refused while anything plays; every other request stops what
// plays first; SND_LOOP repeats until the next stop and needs SND_ASYNC. Sounds are WAVE images
// in memory (SND_MEMORY); named sounds and synchronous play are not provided and are refused.
#pragma once

#include <optional>

#include "runtime/backend.h"

namespace starlume {

// Reads a RIFF WAVE image of `size` bytes: PCM, 1 or 2 channels, 8 or 16 bits; other chunks
// skipped. Nothing when the image is not such a file.
std::optional<WaveSound> ParseWave(const uint8_t* image, size_t size);
// The same for an image whose size is only known from its own RIFF header.
std::optional<WaveSound> ParseWaveImage(const uint8_t* image);

class ResourceStore;

class SoundPlayer {
public:
    SoundPlayer(SoundDevice& device, const ResourceStore& resources) : device_(device), resources_(resources) {}
    BOOL play(LPCSTR sound, UINT flags);
    // The alert sound (the ID_ALERT WAVE resource) on the device's second voice.
    void beep();

private:
    SoundDevice& device_;
    const ResourceStore& resources_;
};

}  // namespace starlume
