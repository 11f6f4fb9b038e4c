// The display's number rules: its generator and how coordinates reach the platform.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "display/display.h"

namespace {

TEST(Generator, FollowsItsFormula) {
    SeedRandom(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169};  // state = state * 214013 + 2531011; (state >> 16) & 0x7FFF
    for (int value : expected) EXPECT_EQ(Random(), value);
    // Seeding with all ones acts as minus one: the state becomes 2531011 - 214013 = 2316998, and
    // its upper half gives a draw of 35.
    SeedRandom(0xFFFFFFFFu);  // the state wraps modulo 2^32
    EXPECT_EQ(Random(), static_cast<int>(((0xFFFFFFFFu * 214013u + 2531011u) >> 16) & 0x7FFF));
}

TEST(Generator, FractionUsesTheSinglePrecisionFactor) {
    SeedRandom(1);
    // The first draw from seed 1 is 41; the float factor is widened before multiplying, so a
    // double literal would give a different product.
    EXPECT_EQ(RandomFraction(), 41 * static_cast<double>(3.0518509e-05f));
    SeedRandom(3);
    double top = 0;
    for (int i = 0; i < 100000; ++i) top = std::max(top, RandomFraction());
    EXPECT_LE(top, 1.0);
    // Needs a draw of at least 32764 out of 32767; the fixed seed makes the outcome repeatable.
    EXPECT_GT(top, 0.9999);
}

TEST(Coordinates, TruncateTowardZeroAndKeepTheLow16Bits) {
    struct Case {
        double value;
        int coordinate;
    } cases[] = {
        {0.0, 0},          {479.99, 479},     {-0.7, 0},          {-1.5, -1},      {32767.9, 32767},
        {32768.0, -32768}, {65541.5, 5},      {-32769.0, 32767},  {-65536.0, 0},   {1e12, static_cast<int16_t>(static_cast<int64_t>(1e12) & 0xFFFF)},
    };
    for (const Case& c : cases) EXPECT_EQ(ToCoord(c.value), c.coordinate) << c.value;
    // C++ leaves converting infinity or NaN to an integer undefined, so both are pinned to 0 here.
    EXPECT_EQ(ToCoord(std::numeric_limits<double>::infinity()), 0);
    EXPECT_EQ(ToCoord(std::nan("")), 0);
}

}  // namespace
