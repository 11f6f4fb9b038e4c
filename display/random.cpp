#include <cmath>

#include "display.h"

static uint32_t RandomState;

// The fraction factor is held in single precision, as 3.0518509e-05.
static const float RandomFactor = 1.0f / 32767.0f;

void SeedRandom(uint32_t seed) { RandomState = seed; }

int Random() {
    RandomState = RandomState * 214013u + 2531011u;
    return static_cast<int>((RandomState >> 16) & 0x7FFF);
}

double RandomFraction() { return Random() * static_cast<double>(RandomFactor); }

int ToCoord(double value) {
    // Within 32 bits the conversion itself truncates toward zero; beyond, fmod wraps exactly.
    if (std::fabs(value) < 2147483648.0) return static_cast<int16_t>(static_cast<uint16_t>(static_cast<int32_t>(value)));
    if (!std::isfinite(value)) return 0;
    auto low = static_cast<int32_t>(std::fmod(std::trunc(value), 65536.0));
    return static_cast<int16_t>(static_cast<uint16_t>(low));
}
