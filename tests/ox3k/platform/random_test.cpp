#include "ox3k/platform/random.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

namespace {

TEST(Random, MatchesTheWindowsRuntimeSequence)
{
    // The first values of the Windows C runtime's rand() after srand(1) and srand(42).
    platform::seedRandom(1);
    EXPECT_EQ(platform::nextRandom(), 41);
    EXPECT_EQ(platform::nextRandom(), 18467);
    EXPECT_EQ(platform::nextRandom(), 6334);
    EXPECT_EQ(platform::nextRandom(), 26500);
    platform::seedRandom(42);
    EXPECT_EQ(platform::nextRandom(), 175);
    EXPECT_EQ(platform::nextRandom(), 400);
}

TEST(Random, StaysInFifteenBits)
{
    platform::seedRandom(0xDEADBEEF);
    int low = platform::kRandMax;
    int high = 0;
    for (int i = 0; i < 200000; ++i) {
        const int v = platform::nextRandom();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, platform::kRandMax);
        low = std::min(low, v);
        high = std::max(high, v);
    }
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, platform::kRandMax);
}

TEST(Random, StartSeedComesFromTheEnvironment)
{
    {
        testing_support::ScopedEnv seed("OX3K_SEED", "12345");
        EXPECT_EQ(platform::startSeed(), 12345u);
    }
    for (const char* bad : {"", "12x", "-3", "99999999999999999999999"}) {
        testing_support::ScopedEnv seed("OX3K_SEED", bad);
        // Not a number: the tick count is used instead, which is not the garbage parsed.
        const u32 s = platform::startSeed();
        EXPECT_NE(s, 12u) << bad;
    }
}

} // namespace
