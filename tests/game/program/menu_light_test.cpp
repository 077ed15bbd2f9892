// The lamp over the main menu: its limits read from an ini section, the wait before each move,
// the alternate falls and rises between random levels inside the limits at fixed frame times,
// time steps that are no time, and limits that are no numbers.
#include "log_capture.h"
#include "ox3k/util/a_options_file.h"
#include "ox3k/util/a_random.h"
#include "spygame/program/game.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

constexpr float kDt = 1.0f / 32;

aOptionsFile ini(const std::string& text)
{
    aOptionsFile file;
    file.loadText(text.data(), static_cast<u32>(text.size()), "lights.ini");
    return file;
}

MenuLight loaded(const std::string& text, u32 seed = 7)
{
    aOptionsFile file = ini(text);
    random_seed(seed);
    MenuLight light;
    light.Load(file, "Lights");
    return light;
}

// The draw a + r (b - a) / 32767 of the generator's value r.
float drawn(float a, float b, int r)
{
    return static_cast<float>(a + static_cast<long double>(r) * (static_cast<long double>(b) - a) / 32767);
}

const char* const kLights = "[Lights]\nLightAlpha=0.2 0.8\nLightSpeed=0.5 1.5\nLightDelay=0.125 0.375\n";

TEST(MenuLightTest, LoadReadsTheLimitsAndWaitsAtARandomLevel)
{
    random_seed(11);
    const int r[3] = {random_int(), random_int(), random_int()};
    const MenuLight light = loaded(kLights, 11);
    EXPECT_EQ(light.alphaMin, 0.2f);
    EXPECT_EQ(light.alphaMax, 0.8f);
    EXPECT_EQ(light.speedMin, 0.5f);
    EXPECT_EQ(light.speedMax, 1.5f);
    EXPECT_EQ(light.delayMin, 0.125f);
    EXPECT_EQ(light.delayMax, 0.375f);
    // The level, then the speed and the delay of the move that starts there, in that order.
    EXPECT_EQ(light.alpha, drawn(0.2f, 0.8f, r[0]));
    EXPECT_EQ(light.target, light.alpha);
    EXPECT_EQ(light.speed, drawn(0.5f, 1.5f, r[1]));
    EXPECT_EQ(light.delay, drawn(0.125f, 0.375f, r[2]));
}

TEST(MenuLightTest, WhatTheFileLacksIsZero)
{
    struct Case {
        const char* name;
        const char* text;
        float alphaMax, speedMax, delayMax;
    } const cases[] = {
        {"no section", "[Other]\nLightAlpha=0.2 0.8\n", 0, 0, 0},
        {"an empty file", "", 0, 0, 0},
        {"only the alpha", "[Lights]\nLightAlpha=0.5 0.5\n", 0.5f, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MenuLight light = loaded(c.text);
        EXPECT_EQ(light.alphaMax, c.alphaMax);
        EXPECT_EQ(light.speedMax, c.speedMax);
        EXPECT_EQ(light.delayMax, c.delayMax);
        EXPECT_EQ(light.delay, 0.0f);
        EXPECT_EQ(light.speed, 0.0f);
        EXPECT_EQ(light.alpha, c.alphaMax);
        EXPECT_EQ(light.target, light.alpha);
    }
    // "%f %f" keeps the first number of a pair it cannot read whole.
    const MenuLight half = loaded("[Lights]\nLightAlpha=0.5\nLightSpeed=2 x\nLightDelay=x 1\n");
    EXPECT_EQ(half.alphaMin, 0.5f);
    EXPECT_EQ(half.alphaMax, 0.0f);
    EXPECT_EQ(half.speedMin, 2.0f);
    EXPECT_EQ(half.speedMax, 0.0f);
    EXPECT_EQ(half.delayMin, 0.0f);
    EXPECT_EQ(half.delayMax, 0.0f);
}

TEST(MenuLightTest, LimitsThatAreNoNumbersAreRefusedAndSaid)
{
    struct Case {
        const char* value;
    } const cases[] = {{"nan 1"}, {"1 inf"}, {"-inf 0.5"}, {"0.5 nan"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        testing_support::LogCapture log;
        const MenuLight light = loaded(std::string("[Lights]\nLightAlpha=") + c.value + "\nLightSpeed=" + c.value +
            "\nLightDelay=0.25 0.25\n");
        EXPECT_EQ(light.alphaMin, 0.0f);
        EXPECT_EQ(light.alphaMax, 0.0f);
        EXPECT_EQ(light.speedMin, 0.0f);
        EXPECT_EQ(light.speedMax, 0.0f);
        EXPECT_EQ(light.delayMin, 0.25f);
        EXPECT_EQ(light.alpha, 0.0f);
        EXPECT_TRUE(std::isfinite(light.speed));
        EXPECT_EQ(log.count(std::string("MenuLight: [Lights] LightAlpha = \"") + c.value + "\" is not two numbers; 0 0 is used"), 1);
        EXPECT_EQ(log.count(std::string("MenuLight: [Lights] LightSpeed = \"") + c.value + "\" is not two numbers; 0 0 is used"), 1);
        EXPECT_EQ(log.messages().size(), 2u);
    }
}

TEST(MenuLightTest, NothingMovesDuringTheDelay)
{
    MenuLight light = loaded(kLights);
    light.alpha = 0.5f;
    light.target = 0.25f;
    light.speed = 1;
    light.delay = 0.5f;
    for (int i = 0; i < 3; ++i) {
        light.Update(0.125f);
        EXPECT_EQ(light.alpha, 0.5f) << i;
        EXPECT_EQ(light.target, 0.25f) << i;
    }
    EXPECT_EQ(light.delay, 0.125f);
    // The frame that ends the wait moves by its whole time.
    light.Update(0.125f);
    EXPECT_EQ(light.alpha, 0.375f);
    EXPECT_EQ(light.target, 0.25f);
}

TEST(MenuLightTest, TimeStepsThatAreNoTimeCountAsZero)
{
    const float steps[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity(), -0.5f, -1e-9f};
    for (const float dt : steps) {
        SCOPED_TRACE(dt);
        MenuLight waiting = loaded(kLights);
        waiting.alpha = 0.5f;
        waiting.target = 0.25f;
        waiting.speed = 1;
        waiting.delay = 0.25f;
        waiting.Update(dt);
        EXPECT_EQ(waiting.delay, 0.25f);
        EXPECT_EQ(waiting.alpha, 0.5f);

        MenuLight moving = waiting;
        moving.delay = 0;
        moving.Update(dt);
        EXPECT_EQ(moving.alpha, 0.5f);
        EXPECT_EQ(moving.target, 0.25f);
        EXPECT_EQ(moving.delay, 0.0f);
    }
}

// Watches the light frame by frame: every frame without a wait moves it by its speed towards the
// target, or lands exactly on the target and starts the next move, which goes the other way to a
// level between the target and the limit on that side, after a delay and at a speed within their
// limits. Returns the moves started.
int watch(MenuLight& light, int frames, bool expectEveryFrame)
{
    int moves = 0;
    for (int i = 0; i < frames; ++i) {
        const MenuLight before = light;
        light.Update(kDt);
        SCOPED_TRACE(i);
        const bool waiting = before.delay - kDt > 0;
        if (waiting) {
            EXPECT_FALSE(expectEveryFrame);
            EXPECT_EQ(light.alpha, before.alpha);
            continue;
        }
        const bool falling = before.target < before.alpha;
        const float step = before.speed * kDt;
        const float next = falling ? before.alpha - step : before.alpha + step;
        const bool arrived = falling ? next <= before.target : next >= before.target;
        if (!arrived) {
            EXPECT_EQ(light.alpha, next);
            EXPECT_EQ(light.target, before.target);
            EXPECT_EQ(light.speed, before.speed);
            continue;
        }
        ++moves;
        // The overshoot is dropped: the new move starts on the target.
        EXPECT_EQ(light.alpha, before.target);
        if (falling) {
            EXPECT_GE(light.target, before.target);
            EXPECT_LE(light.target, light.alphaMax);
        } else {
            EXPECT_GE(light.target, light.alphaMin);
            EXPECT_LE(light.target, before.target);
        }
        EXPECT_GE(light.speed, light.speedMin);
        EXPECT_LE(light.speed, light.speedMax);
        EXPECT_GE(light.delay, light.delayMin);
        EXPECT_LE(light.delay, light.delayMax);
        EXPECT_GE(light.alpha, light.alphaMin);
        EXPECT_LE(light.alpha, light.alphaMax);
    }
    return moves;
}

TEST(MenuLightTest, TheLightFallsAndRisesBetweenRandomLevelsWithinItsLimits)
{
    MenuLight light = loaded(kLights, 3);
    // Twenty seconds: a move takes at most 0.6 / 0.5 s after a wait of at most 0.375 s.
    const int moves = watch(light, 20 * 32, false);
    EXPECT_GE(moves, 12);
}

TEST(MenuLightTest, WithoutADelayTheLightMovesEveryFrame)
{
    MenuLight light = loaded("[Lights]\nLightAlpha=0.1 0.9\nLightSpeed=1 4\nLightDelay=0 0\n", 5);
    const int moves = watch(light, 10 * 32, true);
    EXPECT_GE(moves, 12);
}

TEST(MenuLightTest, EachDirectionLandsOnItsTarget)
{
    struct Case {
        const char* name;
        float alpha, target, speed;
        int frames;
    } const cases[] = {
        {"falling", 0.75f, 0.5f, 2, 4},  // 0.25 down at 1/16 a frame
        {"rising", 0.25f, 0.5f, 2, 4},
        {"falling past the target", 0.75f, 0.5f, 3, 3},  // 3/32 a frame overshoots in the third
        {"rising past the target", 0.25f, 0.5f, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuLight light = loaded("[Lights]\nLightAlpha=0 1\nLightSpeed=1 1\nLightDelay=0 0\n");
        light.alpha = c.alpha;
        light.target = c.target;
        light.speed = c.speed;
        light.delay = 0;
        for (int i = 0; i + 1 < c.frames; ++i) {
            light.Update(kDt);
            EXPECT_EQ(light.target, c.target) << i;
        }
        light.Update(kDt);
        EXPECT_EQ(light.alpha, 0.5f);
        if (c.alpha > c.target)
            EXPECT_GE(light.target, 0.5f);
        else
            EXPECT_LE(light.target, 0.5f);
        EXPECT_EQ(light.speed, 1.0f);
    }
}

} // namespace
