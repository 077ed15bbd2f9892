#include "ox3k/util/a_random.h"

#include "ox3k/platform/random.h"

float random_float(float a, float b)
{
    // Long double keeps the product exact enough that 32767 / 32767 is exactly 1, so b itself
    // comes out.
    const long double draw = platform::nextRandom();
    const long double from = a;
    return static_cast<float>(from + draw * (static_cast<long double>(b) - from) / platform::kRandMax);
}

int random_int() { return platform::nextRandom(); }

void random_seed(u32 seed) { platform::seedRandom(seed); }
