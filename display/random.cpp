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
