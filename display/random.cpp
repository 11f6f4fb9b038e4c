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
    double whole = std::trunc(value);
    if (!(std::fabs(whole) < 2147483648.0)) {
        if (!std::isfinite(whole)) return 0;
        whole = std::fmod(whole, 65536.0);  // exact, so the wrap keeps every bit of the low 16
    }
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<int32_t>(whole)));
}
