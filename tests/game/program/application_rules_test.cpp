// The application object's rules: the frame time the game runs with, and when the desktop's
// work area holds the game's window and lets the player switch to full screen.
#include "spygame/program/application.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(ApplicationRulesTest, TheFrameTimeIsAFiniteTimeOfAtMostTheLongestFrame)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float seconds, expected;
    } const cases[] = {
        {0.25f, 0.04f},
        {0.016f, 0.016f},
        {0.04f, 0.04f},
        {0.0400001f, 0.04f},
        {0, 0},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {inf, 0},
        {-inf, 0},
        {-0.5f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        const float dt = GameFrameTime(c.seconds);
        EXPECT_EQ(dt, c.expected);
        EXPECT_FALSE(std::signbit(dt));
    }
    EXPECT_EQ(kLongestFrame, 0.04f);
}

TEST(ApplicationRulesTest, TheWorkAreaMustHoldTheGamesWindow)
{
    struct Case {
        int width, height;
        bool holds;
    } const cases[] = {
        {1024, 740, false},
        {1024, 768, true},
        {1023, 768, false},
        {1920, 1080, true},
        {0, 0, false},
        {-1024, -768, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        EXPECT_EQ(WorkAreaHoldsScreen(c.width, c.height), c.holds);
    }
}

TEST(ApplicationRulesTest, FullScreenCanBeLeftOnlyForAWindowThatFits)
{
    struct Case {
        bool fullScreen;
        int width, height;
        bool allowed;
    } const cases[] = {
        {false, 1024, 740, true},
        {false, 0, 0, true},
        {false, 1280, 1024, true},
        {true, 1024, 740, false},
        {true, 0, 0, false},
        {true, 1024, 768, true},
        {true, 1280, 1024, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.fullScreen ? "full screen " : "windowed ") << c.width << "x" << c.height);
        EXPECT_EQ(CanSwitchToFullScreen(c.fullScreen, c.width, c.height), c.allowed);
    }
}

} // namespace
