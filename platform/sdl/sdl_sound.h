// Sound through SDL2's audio device: one sound at a time, converted once to the device's format
// and then copied to the device by SDL's audio thread, and the alert beep added over it there.
#pragma once

#include <SDL.h>

#include <compare>
#include <cstdint>
#include <map>
#include <vector>

#include "runtime/backend.h"

namespace starlume {

// The sound as signed 16-bit samples at `rate` Hz with `channels` interleaved channels, exactly
// as many frames long as the sound lasts at that rate. Empty when SDL cannot convert it.
std::vector<int16_t> ConvertWave(const WaveSound& wave, int rate, int channels);

class SdlSoundDevice : public SoundDevice {
public:
    SdlSoundDevice() = default;
    ~SdlSoundDevice() override;
    SdlSoundDevice(const SdlSoundDevice&) = delete;
    SdlSoundDevice& operator=(const SdlSoundDevice&) = delete;

    // Opens the device on first need; false when no device (not even a silent one) could be opened.
    bool available() const override;
    void play(const WaveSound& sound, bool loop) override;
    void stop() override;
    bool playing() override;
    void play_alert(const WaveSound& sound) override;

    // Closes the device and SDL's audio; the device may be opened again by the next request.
    void close();

    // The device's format once it is open.
    int rate() const { return format_.freq; }
    int channels() const { return format_.channels; }

private:
    struct SoundKey {
        const uint8_t* samples;
        size_t bytes;
        int rate, channels, bits;
        auto operator<=>(const SoundKey&) const = default;
    };

    bool open() const;
    bool open_output() const;
    const std::vector<int16_t>& converted(const WaveSound& sound);
    static void Fill(void* device, Uint8* stream, int bytes);
    void fill(int16_t* out, size_t samples);

    // Opening is tried once, on the first request; available() asks too, so it may open.
    mutable bool openTried_ = false;
    mutable SDL_AudioDeviceID device_ = 0;
    mutable SDL_AudioSpec format_{};

    std::map<SoundKey, std::vector<int16_t>> cache_;
    // Shared with the audio thread, under the device lock.
    const std::vector<int16_t>* current_ = nullptr;
    size_t position_ = 0;
    bool loop_ = false;
    const std::vector<int16_t>* alert_ = nullptr;
    size_t alertPosition_ = 0;
};

}  // namespace starlume
