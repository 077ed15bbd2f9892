// The application object's rules: the frame time the game runs with, when the desktop's work
// area holds the game's window and lets the player switch to full screen, and the program's
// item locator option.
#include "spygame/program/application.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

// Anything not finite or below zero counts as no time at all, while a finite time above the limit
// is cut to it: 0.25 gives 0.04, but infinity gives 0 and not 0.04.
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
        // The comparison is exact, and a NaN let through would fail it, since NaN equals nothing.
        EXPECT_EQ(dt, c.expected);
        // -0.0f compares equal to 0, so the sign needs its own check.
        EXPECT_FALSE(std::signbit(dt));
    }
    // Pins the constant to the literal the table uses as its limit.
    EXPECT_EQ(kLongestFrame, 0.04f);
}

// Each side is compared on its own and the limit is inclusive: 1024x768 holds, one pixel less in
// width does not. The negative pair guards against comparing areas, as its product equals that of
// 1024x768.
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

// From a window the switch is allowed whatever the work area, even 0x0; only the way back from
// full screen depends on the size, with the same 1024x768 limit.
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

// What a stream written by the options reader holds.
std::string contents(std::FILE* file)
{
    std::string text;
    // A stream just written must be repositioned before it is read. Starting from the beginning
    // also lets the same file be read twice.
    std::rewind(file);
    // An int keeps EOF apart from a byte of 0xFF.
    for (int c; (c = std::fgetc(file)) != EOF;)
        text.push_back(static_cast<char>(c));
    return text;
}

// --item-locator takes its path from the next argument or after its "="; the last one counts. A
// path that is missing or empty is refused as an unknown option is, with the usage and 2.
TEST(ApplicationRulesTest, TheItemLocatorOptionTakesAPath)
{
    const std::string usage = "usage: cindrel [--help] [--version] [--item-locator PATH]\n";
    const std::string needsPath = "cindrel: the option '--item-locator' needs a path\n" + usage;
    struct Case {
        std::vector<std::string> args;
        // Empty when the program goes on; otherwise the exit code it ends with, 0 after the help
        // and 2 after a refusal.
        std::optional<int> ended;
        // Checked after a refusal too: a path read before the unexpected "extra" stays set.
        std::string path;
        std::string err;  // what stderr begins with
    } const cases[] = {
        {{}, std::nullopt, "", ""},
        {{"--item-locator", "/tmp/requests"}, std::nullopt, "/tmp/requests", ""},
        {{"--item-locator=/tmp/a b"}, std::nullopt, "/tmp/a b", ""},
        {{"--item-locator", "-"}, std::nullopt, "-", ""},
        {{"--item-locator", "a\"b;c"}, std::nullopt, "a\"b;c", ""},
        {{"--item-locator", "a", "--item-locator=b"}, std::nullopt, "b", ""},
        {{"--item-locator"}, 2, "", needsPath},
        {{"--item-locator="}, 2, "", needsPath},
        {{"--item-locator", ""}, 2, "", needsPath},
        {{"--item-locatorx"}, 2, "", "cindrel: unknown option '--item-locatorx'\n" + usage},
        {{"--bogus", "--item-locator"}, 2, "", "cindrel: unknown option '--bogus'\n" + usage},
        {{"--item-locator", "/tmp/requests", "extra"}, 2, "/tmp/requests", "cindrel: unexpected argument 'extra'\n" + usage},
        {{"--item-locator", "--help"}, std::nullopt, "--help", ""},
        {{"--item-locator", "/tmp/requests", "--help"}, 0, "/tmp/requests", ""},
    };
    for (const Case& c : cases) {
        // No null pointer follows the last argument here, unlike in main's array, so only the
        // count marks the end.
        std::vector<const char*> argv{"cindrel"};
        std::string trace;
        // By reference, because argv keeps pointers into these strings.
        for (const std::string& arg : c.args) {
            argv.push_back(arg.c_str());
            trace += " " + arg;
        }
        SCOPED_TRACE(trace);
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        ASSERT_NE(out, nullptr);
        ASSERT_NE(err, nullptr);
        // Fresh for each case, so that no path carries over from the one before.
        ProgramOptions options;
        EXPECT_EQ(ReadProgramOptions(static_cast<int>(argv.size()), argv.data(), out, err, options), c.ended);
        EXPECT_EQ(options.itemLocator, c.path);
        const std::string said = contents(err);
        EXPECT_TRUE(said.starts_with(c.err)) << said;
        // Every string starts with an empty one, so silence has to be checked separately.
        if (c.err.empty()) {
            EXPECT_EQ(said, "");
        }
        // An empty optional does not equal 0, so this runs only where --help ended the program;
        // its usage goes to out, while a refusal's goes to err.
        if (c.ended == 0) {
            EXPECT_TRUE(contents(out).starts_with(usage)) << contents(out);
        }
        std::fclose(out);
        std::fclose(err);
    }
}

} // namespace
