#include "ox3k/platform/random.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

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
    for (const auto& [text, seed] : {std::pair<const char*, u32>{"12345", 12345u}, {"0", 0u}, {"4294967295", 0xFFFFFFFFu}}) {
        testing_support::ScopedEnv set("OX3K_SEED", text);
        EXPECT_EQ(platform::startSeed(), seed) << text;
    }
    // Unset or empty: the tick count.
    for (const std::optional<std::string>& unset : {std::optional<std::string>{}, std::optional<std::string>{""}}) {
        testing_support::ScopedEnv set("OX3K_SEED", unset);
        EXPECT_TRUE(platform::startSeed().has_value());
    }
}

TEST(Random, AStartSeedThatIsNotUnderstoodIsRefused)
{
    // Never another seed than the one asked for: not the tick count, not the number cut to 32 bits.
    for (const char* bad : {"12x", "-3", "seven", "1.5", "4294967296", "99999999999999999999999"}) {
        testing_support::ScopedEnv seed("OX3K_SEED", bad);
        EXPECT_EQ(platform::startSeed(), std::nullopt) << bad;
    }
}

} // namespace
