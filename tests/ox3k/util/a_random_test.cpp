/*
 * Checks random_float, random_int and random_seed against the platform generator they draw from.
 * They share one generator state, so each expected value depends on the last seed set and on the
 * number of draws since. The ends of a range are reached by searching for seeds whose first draw
 * is the smallest or largest value.
 */
#include "ox3k/util/a_random.h"

#include "ox3k/platform/random.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// The first seed whose first draw is the value.
std::optional<u32> seedForFirstDraw(int value)
{
    for (u32 seed = 0; seed < 1u << 24; ++seed) {
        platform::seedRandom(seed);
        if (platform::nextRandom() == value)
            return seed;
    }
    return std::nullopt;
}

TEST(Random, EndsOfTheRangeAreReachedExactly)
{
    const auto lowest = seedForFirstDraw(0);
    const auto highest = seedForFirstDraw(platform::kRandMax);
    // The search can come back empty, and the seeds are dereferenced below, so the test must stop
    // here.
    ASSERT_TRUE(lowest && highest);

    platform::seedRandom(*lowest);
    EXPECT_EQ(random_float(0.0f, 1.0f), 0.0f);
    platform::seedRandom(*highest);
    EXPECT_EQ(random_float(0.0f, 1.0f), 1.0f);
    // A draw advances the shared state, so the seed is set again to get the largest draw for this
    // range too.
    platform::seedRandom(*highest);
    EXPECT_EQ(random_float(-3.7f, 123.45f), 123.45f);
    platform::seedRandom(*highest);
    EXPECT_EQ(random_float(5.0f, -5.0f), -5.0f);
}

TEST(Random, DrawsFollowTheRunTimeGenerator)
{
    // The run-time generator seeded with 1 starts 41, 18467, 6334.
    platform::seedRandom(1);
    EXPECT_EQ(random_float(0.0f, 32767.0f), 41.0f);
    EXPECT_EQ(random_float(0.0f, 32767.0f), 18467.0f);
    EXPECT_EQ(random_float(100.0f, 100.0f + 32767.0f * 2), 100.0f + 6334.0f * 2);

    platform::seedRandom(12345);
    for (int i = 0; i < 1000; ++i) {
        EXPECT_EQ(random_float(2.0f, 2.0f), 2.0f);
        const float v = random_float(-1.5f, 2.5f);
        EXPECT_GE(v, -1.5f);
        EXPECT_LE(v, 2.5f);
    }
}

TEST(Random, IntegerDrawsAndSeedsAreTheGenerators)
{
    random_seed(1);
    EXPECT_EQ(random_int(), 41);
    EXPECT_EQ(random_int(), 18467);
    platform::seedRandom(1);
    EXPECT_EQ(random_int(), 41);
}

} // namespace
