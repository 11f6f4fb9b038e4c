#include "sdl_sound.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace starlume {

namespace {

constexpr int kDeviceRate = 48000;
constexpr int kDeviceChannels = 2;
constexpr int kDeviceBufferFrames = 1024;
// SDL's resampler keeps back its last 512 input frames even when flushed.
constexpr size_t kFlushPaddingFrames = 1024;

// Audio through the system's sound server or hardware, SDL_AUDIODRIVER honoured; with none, a
// driver that plays silently in real time, so that sounds still last as long as they should.
constexpr const char* kAudioDrivers[] = {nullptr, "dummy"};

// ALSA prints every failure of its configuration on stderr, a dozen lines on a machine without a
// sound card, even when SDL goes on to another driver; the device's state is what SDL reports.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

std::vector<int16_t> ConvertWave(const WaveSound& wave, int rate, int channels) {
    bool supported = (wave.bitsPerSample == 8 || wave.bitsPerSample == 16) && wave.channels > 0 &&
                     wave.sampleRate > 0 && rate > 0 && channels > 0 && wave.samples && wave.bytes <= INT_MAX / 2;
    if (!supported) return {};
    SDL_AudioFormat source = wave.bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
    SDL_AudioStream* stream = SDL_NewAudioStream(source, wave.channels, wave.sampleRate, AUDIO_S16SYS, channels, rate);
    if (!stream) return {};

    size_t frameBytes = static_cast<size_t>(wave.channels) * (wave.bitsPerSample / 8);
    uint64_t frames = wave.bytes / frameBytes;
    std::vector<uint8_t> silence(kFlushPaddingFrames * frameBytes, wave.bitsPerSample == 8 ? 0x80 : 0);
    std::vector<int16_t> out;
    if (SDL_AudioStreamPut(stream, wave.samples, static_cast<int>(frames * frameBytes)) == 0 &&
        SDL_AudioStreamPut(stream, silence.data(), static_cast<int>(silence.size())) == 0 &&
        SDL_AudioStreamFlush(stream) == 0) {
        out.resize(SDL_AudioStreamAvailable(stream) / sizeof(int16_t));
        int got = SDL_AudioStreamGet(stream, out.data(), static_cast<int>(out.size() * sizeof(int16_t)));
        out.resize(std::max(got, 0) / sizeof(int16_t));
    }
    SDL_FreeAudioStream(stream);

    // Cut the padding off again: the sound lasts as long at the new rate as at its own.
    uint64_t length = (frames * rate + wave.sampleRate / 2) / wave.sampleRate * channels;
    if (out.size() > length) out.resize(length);
    return out;
}

SdlSoundDevice::~SdlSoundDevice() { close(); }

bool SdlSoundDevice::available() const { return open(); }

void SdlSoundDevice::play(const WaveSound& sound, bool loop) {
    if (!open()) return;
    const std::vector<int16_t>& samples = converted(sound);
    SDL_LockAudioDevice(device_);
    current_ = samples.empty() ? nullptr : &samples;
    position_ = 0;
    loop_ = loop;
    SDL_UnlockAudioDevice(device_);
}

void SdlSoundDevice::play_alert(const WaveSound& sound) {
    if (!open()) return;
    const std::vector<int16_t>& samples = converted(sound);
    SDL_LockAudioDevice(device_);
    alert_ = samples.empty() ? nullptr : &samples;
    alertPosition_ = 0;
    SDL_UnlockAudioDevice(device_);
}

void SdlSoundDevice::stop() {
    if (!device_) return;
    SDL_LockAudioDevice(device_);
    current_ = nullptr;
    SDL_UnlockAudioDevice(device_);
}

bool SdlSoundDevice::playing() {
    if (!device_) return false;
    SDL_LockAudioDevice(device_);
    bool playing = current_ != nullptr;
    SDL_UnlockAudioDevice(device_);
    return playing;
}

void SdlSoundDevice::close() {
    if (device_) SDL_CloseAudioDevice(device_);
    if (openTried_) SDL_AudioQuit();
    device_ = 0;
    openTried_ = false;
    current_ = nullptr;
    alert_ = nullptr;
    cache_.clear();  // converted for this device's format
}

bool SdlSoundDevice::open() const {
    if (openTried_) return device_ != 0;
    openTried_ = true;
    // The same library as the one SDL loads at run time, so the handler is the one it uses.
    snd_lib_error_set_handler(IgnoreAlsaError);
    for (const char* driver : kAudioDrivers) {
        if (SDL_AudioInit(driver) == 0 && open_output()) return true;
        SDL_AudioQuit();
    }
    return false;
}

bool SdlSoundDevice::open_output() const {
    SDL_AudioSpec wanted{};
    wanted.freq = kDeviceRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = kDeviceChannels;
    wanted.samples = kDeviceBufferFrames;
    wanted.callback = &SdlSoundDevice::Fill;
    wanted.userdata = const_cast<SdlSoundDevice*>(this);
    int changes = SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &format_, changes);
    if (device_) SDL_PauseAudioDevice(device_, 0);
    return device_ != 0;
}

const std::vector<int16_t>& SdlSoundDevice::converted(const WaveSound& sound) {
    SoundKey key{sound.samples, sound.bytes, sound.sampleRate, sound.channels, sound.bitsPerSample};
    auto [entry, added] = cache_.try_emplace(key);
    if (added) entry->second = ConvertWave(sound, format_.freq, format_.channels);
    return entry->second;
}

void SdlSoundDevice::Fill(void* device, Uint8* stream, int bytes) {
    static_cast<SdlSoundDevice*>(device)->fill(reinterpret_cast<int16_t*>(stream), bytes / sizeof(int16_t));
}

// On SDL's audio thread, with the device locked: the sound, then the alert added over it, clipped
// to the sample range.
void SdlSoundDevice::fill(int16_t* out, size_t samples) {
    int16_t* const start = out;
    const size_t total = samples;
    while (samples && current_) {
        size_t count = std::min(samples, current_->size() - position_);
        std::memcpy(out, current_->data() + position_, count * sizeof(int16_t));
        out += count;
        samples -= count;
        position_ += count;
        if (position_ < current_->size()) break;
        position_ = 0;
        if (!loop_) current_ = nullptr;
    }
    std::memset(out, 0, samples * sizeof(int16_t));
    if (!alert_) return;
    const size_t count = std::min(total, alert_->size() - alertPosition_);
    for (size_t i = 0; i < count; ++i)
        start[i] = static_cast<int16_t>(std::clamp(start[i] + (*alert_)[alertPosition_ + i], INT16_MIN, INT16_MAX));
    alertPosition_ += count;
    if (alertPosition_ >= alert_->size()) alert_ = nullptr;
}

}  // namespace starlume
