// Writes the saver's five sound effects and the runtime's alert beep as WAVE files into one directory:
//
//     make_sounds <directory>
//
// Every sound is synthesized from seeded noise, filters and sines, so each run writes the same
// bytes. Bursts and the pop share one recipe with different settings; the sparkle is a spray of
// tiny crackles; the fountain hiss is built from whole cycles of the loop length, so it
// repeats without a seam.
//
// Built as the make_sounds target; the regenerate-assets target writes resources/sounds with it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace starlume::sounds {

namespace {

namespace fs = std::filesystem;
using Signal = std::vector<double>;  // samples in [-1, 1]

constexpr double kTwoPi = 2 * std::numbers::pi;

// xorshift32: small, fast and the same on every machine.
class Random {
public:
    explicit Random(uint32_t seed) : state_(seed) {}

    double uniform() {  // [0, 1)
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_ / 4294967296.0;
    }
    double between(double low, double high) { return low + (high - low) * uniform(); }
    double white() { return between(-1, 1); }
    double gaussian() {  // Box-Muller; 1 - uniform() keeps the logarithm finite
        return std::sqrt(-2 * std::log(1 - uniform())) * std::cos(kTwoPi * uniform());
    }

private:
    uint32_t state_;
};

// One-pole low-pass whose cutoff may change every sample, for booms that darken as they fade.
class LowPass {
public:
    double process(double x, double cutoff_hz, int rate) {
        double k = 1 - std::exp(-kTwoPi * cutoff_hz / rate);
        y_ += k * (x - y_);
        return y_;
    }

private:
    double y_ = 0;
};

// Band-pass biquad with constant peak gain 1 at its centre.
class BandPass {
public:
    BandPass(double centre_hz, double q, int rate) {
        double w = kTwoPi * centre_hz / rate;
        double alpha = std::sin(w) / (2 * q);
        double a0 = 1 + alpha;
        b0_ = alpha / a0;
        a1_ = -2 * std::cos(w) / a0;
        a2_ = (1 - alpha) / a0;
    }
    double process(double x) {
        double y = b0_ * (x - x2_) - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    double b0_, a1_, a2_;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

double Decay(double t, double time_constant) { return std::exp(-t / time_constant); }

// Glides from `start` towards `end` with the given time constant.
double Glide(double t, double start, double end, double time_constant) {
    return end + (start - end) * Decay(t, time_constant);
}

// Takes out the offset and the sub-audible rumble no speaker plays (one-pole high-pass near 20 Hz).
void RemoveOffset(Signal& signal, int rate) {
    double r = std::exp(-kTwoPi * 20.0 / rate);
    double previous_in = 0, previous_out = 0;
    for (double& x : signal) {
        double out = x - previous_in + r * previous_out;
        previous_in = x;
        previous_out = out;
        x = out;
    }
}

// Raised-cosine fades that make the first and the last sample exactly zero.
void Fade(Signal& signal, int rate, double in_seconds, double out_seconds) {
    auto ramp = [](size_t step, size_t steps) { return 0.5 - 0.5 * std::cos(std::numbers::pi * step / steps); };
    size_t in = std::max<size_t>(1, std::lround(in_seconds * rate));
    size_t out = std::max<size_t>(1, std::lround(out_seconds * rate));
    size_t last = signal.size() - 1;
    for (size_t i = 0; i < in; ++i) signal[i] *= ramp(i, in);
    for (size_t i = 0; i < out; ++i) signal[last - i] *= ramp(i, out);
}

// Scales the signal so its largest sample sits `peak_db` below full scale.
void Normalize(Signal& signal, double peak_db) {
    double peak = 0;
    for (double x : signal) peak = std::max(peak, std::abs(x));
    double gain = std::pow(10.0, peak_db / 20) / peak;
    for (double& x : signal) x *= gain;
}

// Rounds off the few highest peaks (tanh), so a burst can be loud without its first crack using up
// all the headroom.
void Saturate(Signal& signal, double drive) {
    Normalize(signal, 0);
    for (double& x : signal) x = std::tanh(drive * x);
}

// ---- Bursts and pops ----------------------------------------------------------------------------

// A burst is a darkening noise boom with a long rumble, a sine thump under it whose pitch falls as
// it fades (one time constant for both), and a short band-passed crack on top.
struct BurstRecipe {
    uint32_t seed;
    double boom_bright_hz, boom_dark_hz, boom_darkening;  // the boom's low-pass closes as it fades
    double boom_decay, rumble_level, rumble_decay;
    double thump_level, thump_start_hz, thump_end_hz, thump_decay;
    double crack_level, crack_hz, crack_decay;
    double peak_db, fade_out;
};

Signal Burst(const BurstRecipe& recipe, size_t samples, int rate) {
    Random random(recipe.seed);
    LowPass boom_first, boom_second;  // two poles: a soft 12 dB/octave roll-off
    BandPass crack_band(recipe.crack_hz, 0.9, rate);
    Signal signal(samples);
    double thump_phase = 0;
    for (size_t n = 0; n < samples; ++n) {
        double t = static_cast<double>(n) / rate;
        double cutoff = Glide(t, recipe.boom_bright_hz, recipe.boom_dark_hz, recipe.boom_darkening);
        double noise = random.white();
        double boom = boom_second.process(boom_first.process(noise, cutoff, rate), cutoff, rate) *
                      (Decay(t, recipe.boom_decay) + recipe.rumble_level * Decay(t, recipe.rumble_decay));
        double thump_hz = Glide(t, recipe.thump_start_hz, recipe.thump_end_hz, recipe.thump_decay);
        thump_phase += kTwoPi * thump_hz / rate;
        double thump = recipe.thump_level * std::sin(thump_phase) * Decay(t, recipe.thump_decay);
        double crack = recipe.crack_level * crack_band.process(noise) * Decay(t, recipe.crack_decay);
        signal[n] = boom + thump + crack;
    }
    RemoveOffset(signal, rate);
    Saturate(signal, 1.5);
    Fade(signal, rate, 0.002, recipe.fade_out);
    Normalize(signal, recipe.peak_db);
    return signal;
}

// Deep, long boom with a rolling tail.
constexpr BurstRecipe kBigBurst{
    .seed = 0x5EED0001,
    .boom_bright_hz = 1400, .boom_dark_hz = 160, .boom_darkening = 0.12,
    .boom_decay = 0.16, .rumble_level = 0.22, .rumble_decay = 0.40,
    .thump_level = 0.25, .thump_start_hz = 95, .thump_end_hz = 48, .thump_decay = 0.16,
    .crack_level = 0.35, .crack_hz = 1800, .crack_decay = 0.015,
    .peak_db = -1.5, .fade_out = 0.10,
};

// Shorter and brighter: a crack first, then a tighter boom.
constexpr BurstRecipe kSharpBurst{
    .seed = 0x5EED0002,
    .boom_bright_hz = 2600, .boom_dark_hz = 260, .boom_darkening = 0.07,
    .boom_decay = 0.10, .rumble_level = 0.15, .rumble_decay = 0.22,
    .thump_level = 0.2, .thump_start_hz = 130, .thump_end_hz = 62, .thump_decay = 0.09,
    .crack_level = 0.9, .crack_hz = 2800, .crack_decay = 0.02,
    .peak_db = -1.5, .fade_out = 0.08,
};

// A small, round pop: mostly thump, a puff of noise.
constexpr BurstRecipe kPop{
    .seed = 0x5EED0003,
    .boom_bright_hz = 1800, .boom_dark_hz = 400, .boom_darkening = 0.03,
    .boom_decay = 0.03, .rumble_level = 0.05, .rumble_decay = 0.08,
    .thump_level = 0.35, .thump_start_hz = 220, .thump_end_hz = 110, .thump_decay = 0.035,
    .crack_level = 0.25, .crack_hz = 2200, .crack_decay = 0.008,
    .peak_db = -4.0, .fade_out = 0.04,
};

// ---- Sparkle crackle ----------------------------------------------------------------------------

// A spray of tiny crackles: each a puff of noise dying within a millisecond, at a random moment;
// they come thickest just after the start and thin out. A band-pass keeps them crisp but not
// fizzing.
Signal Crackle(size_t samples, int rate) {
    constexpr double kCracklesPerSecond = 480;
    Random random(0x5EED0004);
    Signal signal(samples);
    for (size_t start = 0; start < samples; ++start) {
        double t = static_cast<double>(start) / rate;
        double density = (1 - Decay(t, 0.015)) * Decay(t, 0.2);
        if (random.uniform() >= kCracklesPerSecond * density / rate) continue;
        double life = random.between(0.0002, 0.0008);
        double level = random.between(0.2, 1.0) * (0.4 + 0.6 * density);
        size_t length = std::min(samples - start, static_cast<size_t>(6 * life * rate));
        for (size_t i = 0; i < length; ++i) signal[start + i] += level * random.white() * Decay(static_cast<double>(i) / rate, life);
    }
    BandPass band(4200, 0.8, rate);
    for (double& x : signal) x = band.process(x);
    RemoveOffset(signal, rate);
    Fade(signal, rate, 0.003, 0.03);
    Normalize(signal, -6.0);
    return signal;
}

// ---- Fountain hiss ------------------------------------------------------------------------------

// Gain of a hiss band: second-order Butterworth high-pass and low-pass edges, so the rush sits in
// the middle of the range without a boomy bottom or a fizzing top.
double HissGain(double hz) {
    constexpr double kLow = 500, kHigh = 2800;
    return 1 / std::sqrt((1 + std::pow(kLow / hz, 4)) * (1 + std::pow(hz / kHigh, 4)));
}

// Noise made only of whole cycles over the length of the sound, so its end runs straight into its
// start. Each frequency gets a random amplitude and phase; the level swells gently, also in whole
// cycles, as a fountain's spray does.
Signal PeriodicHiss(size_t samples, int rate) {
    Random random(0x5EED0005);
    std::vector<double> cosine(samples), sine(samples);  // one cycle over the whole loop
    for (size_t n = 0; n < samples; ++n) {
        cosine[n] = std::cos(kTwoPi * n / samples);
        sine[n] = std::sin(kTwoPi * n / samples);
    }
    Signal signal(samples);
    for (size_t k = 1; k < samples / 2; ++k) {
        double gain = HissGain(static_cast<double>(k) * rate / samples);
        double a = gain * random.gaussian(), b = gain * random.gaussian();
        for (size_t n = 0, at = 0; n < samples; ++n) {  // at = n * k, wrapped to one cycle
            signal[n] += a * cosine[at] + b * sine[at];
            at += k;
            if (at >= samples) at -= samples;
        }
    }
    struct Swell {
        size_t cycles;
        double depth;
    };
    constexpr Swell kSwells[] = {{2, 0.10}, {5, 0.08}, {9, 0.06}};
    for (size_t n = 0; n < samples; ++n) {
        double level = 1;
        for (const Swell& swell : kSwells) level += swell.depth * sine[n * swell.cycles % samples];
        signal[n] *= level;
    }
    Normalize(signal, -12.0);
    return signal;
}

// ---- Alert beep ---------------------------------------------------------------------------------

// The beep of message boxes and refused input: two short square-ish chirps, a fifth apart and
// falling, each a sine with a little of its third harmonic, sharp at the start and dying fast.
Signal Alert(size_t samples, int rate) {
    struct Chirp {
        double start, hz;
    };
    constexpr Chirp kChirps[] = {{0.0, 1320}, {0.09, 880}};
    Signal signal(samples);
    for (const Chirp& chirp : kChirps) {
        for (size_t n = static_cast<size_t>(chirp.start * rate); n < samples; ++n) {
            double t = static_cast<double>(n) / rate - chirp.start;
            double phase = kTwoPi * chirp.hz * t;
            signal[n] += (std::sin(phase) + 0.25 * std::sin(3 * phase)) * Decay(t, 0.035);
        }
    }
    Fade(signal, rate, 0.001, 0.02);
    Normalize(signal, -6.0);
    return signal;
}

// ---- WAVE files ---------------------------------------------------------------------------------

void PutLe(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}

// A RIFF WAVE image: "fmt " (16-byte PCM) and "data", mono. 8-bit samples are unsigned around 128,
// 16-bit ones signed little-endian. An odd data chunk is followed by RIFF's pad byte.
std::string EncodeWave(const Signal& signal, int rate, int bits) {
    std::string data;
    for (double x : signal) {
        if (bits == 8)
            PutLe(data, static_cast<uint32_t>(128 + std::clamp(std::lround(x * 127), -128L, 127L)), 1);
        else
            PutLe(data, static_cast<uint32_t>(std::clamp(std::lround(x * 32767), -32768L, 32767L)), 2);
    }
    uint32_t block = bits / 8;
    uint32_t pad = data.size() & 1;
    std::string wave = "RIFF";
    PutLe(wave, static_cast<uint32_t>(4 + 8 + 16 + 8 + data.size() + pad), 4);
    wave += "WAVEfmt ";
    PutLe(wave, 16, 4);
    PutLe(wave, 1, 2);  // PCM
    PutLe(wave, 1, 2);  // channels
    PutLe(wave, rate, 4);
    PutLe(wave, rate * block, 4);  // bytes per second
    PutLe(wave, block, 2);
    PutLe(wave, bits, 2);
    wave += "data";
    PutLe(wave, static_cast<uint32_t>(data.size()), 4);
    wave += data;
    if (pad) wave.push_back('\0');
    return wave;
}

bool WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (out) return true;
    std::fprintf(stderr, "make_sounds: cannot write %s\n", path.string().c_str());
    return false;
}

int Run(const fs::path& directory) {
    struct Sound {
        const char* file;
        int rate, bits;
        size_t samples;
        Signal (*make)(size_t samples, int rate);
    };
    const Sound sounds[] = {
        {"bang1.wav", 11025, 8, 11015, [](size_t n, int rate) { return Burst(kBigBurst, n, rate); }},
        {"bang2.wav", 11025, 8, 6778, [](size_t n, int rate) { return Burst(kSharpBurst, n, rate); }},
        {"pop.wav", 11025, 8, 2637, [](size_t n, int rate) { return Burst(kPop, n, rate); }},
        {"sparkle.wav", 22050, 8, 9542, Crackle},
        {"fountain.wav", 11025, 16, 31120, PeriodicHiss},
        {"alert.wav", 22050, 16, 5292, Alert},
    };
    std::error_code error;
    if (!fs::is_directory(directory, error)) {
        std::fprintf(stderr, "make_sounds: %s is not a directory\n", directory.string().c_str());
        return 1;
    }
    for (const Sound& sound : sounds) {
        Signal signal = sound.make(sound.samples, sound.rate);
        if (!WriteFile(directory / sound.file, EncodeWave(signal, sound.rate, sound.bits))) return 1;
    }
    return 0;
}

}  // namespace

}  // namespace starlume::sounds

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sounds <directory>\n");
        return 2;
    }
    return starlume::sounds::Run(argv[1]);
}
