// The sample started as a new user starts it, where it cannot start or must not: without a
// display, as a second instance, without its game data, with settings it does not understand.
// Each time it ends at once with an error code, says why on stderr, and names its real log.
#include "ox3k/platform/instance_lock.h"
#include "child_process.h"
#include "private_home.h"
#include "temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using testing_support::ScopedEnv;
using testing_support::TempDir;
using testing_support::Env;

class SampleStart : public ::testing::Test {
protected:
    SampleStart()
    {
        for (const char* sub : {"data", "run", "home", "tmp"})
            std::filesystem::create_directories(dir / sub);
    }

    // The sample (or a copy of it elsewhere), with the changes to its environment. Three frames
    // at most, so a run that wrongly goes on still ends.
    testing_support::ChildResult run(const Env& changes, const std::string& program = OX3K_SAMPLE) const
    {
        testing_support::ChildOptions options;
        options.env = testing_support::privateHome(dir, "data", {{"OX3K_SAMPLE_FRAMES", "3"}});
        options.env.insert(options.env.end(), changes.begin(), changes.end());
        options.timeoutSeconds = 60;
        return testing_support::runChild(program, options);
    }

    std::string logPath() const { return dir / "data/ox3k/Sample/ox3k.log"; }
    std::string log() const { return testing_support::readFile(logPath()).value_or(""); }

    TempDir dir;
};

std::string describe(const testing_support::ChildResult& r)
{
    return "exited=" + std::to_string(r.exited) + " code=" + std::to_string(r.exitCode) + " timedOut="
        + std::to_string(r.timedOut) + "\nstdout:\n" + r.out + "stderr:\n" + r.err;
}

// Without a display the sample once ran for ever at full speed in a window nobody saw; with a
// video driver that cannot start it ended with code 0 and a line in its log.
TEST_F(SampleStart, WithoutAVideoDeviceItEndsWithAnErrorThatSaysWhy)
{
    struct Case {
        std::optional<std::string> driver;  // SDL_VIDEODRIVER
        const char* why;
    } cases[] = {
        {std::nullopt, "there is no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                       "SDL_VIDEODRIVER=offscreen runs without one"},
        {"nonexistent", "the video driver \"nonexistent\" named by SDL_VIDEODRIVER could not be started"},
        {"x11", "the video driver \"x11\" named by SDL_VIDEODRIVER could not be started"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.driver.value_or("(unset)"));
        // No frame limit: only the refusal ends the run.
        const auto r = run({{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", c.driver},
            {"OX3K_SAMPLE_FRAMES", std::nullopt}});
        ASSERT_FALSE(r.timedOut) << describe(r);
        ASSERT_TRUE(r.exited) << describe(r);
        EXPECT_EQ(r.exitCode, 1) << describe(r);
        EXPECT_NE(r.err.find(std::string("ox3k: Sample did not start: ") + c.why), std::string::npos) << describe(r);
        EXPECT_NE(r.out.find("ox3k sample ended with code 1; log: " + logPath() + "\n"), std::string::npos) << r.out;
        EXPECT_NE(log().find(std::string("\taApplication. Sample did not start: ") + c.why), std::string::npos) << log();
    }
}

TEST_F(SampleStart, ASecondInstanceSaysSoAndNamesNoLogOfItsOwn)
{
    ScopedEnv runtime("XDG_RUNTIME_DIR", dir / "run");
    platform::InstanceLock first;
    ASSERT_EQ(first.acquire("Sample"), platform::InstanceLock::Result::Acquired);
    const auto r = run({});
    ASSERT_TRUE(r.exited) << describe(r);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("ox3k: Sample did not start: another instance of Sample is already running.\n"), std::string::npos)
        << describe(r);
    EXPECT_EQ(r.out, "ox3k sample ended with code 1; no log was written\n");
    EXPECT_FALSE(testing_support::exists(logPath()));
}

TEST_F(SampleStart, WithoutItsGameDataItSaysWhatIsMissing)
{
    // The program alone, in a folder of its own: its game data is not beside it.
    const std::string program = dir / "bin/ox3k_sample";
    std::filesystem::create_directories(dir / "bin");
    std::filesystem::copy_file(OX3K_SAMPLE, program);
    const auto r = run({}, program);
    ASSERT_TRUE(r.exited) << describe(r);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("ox3k: Sample did not start: its game data was not found (" + (dir / "bin/GameData/Language/")),
        std::string::npos) << describe(r);
    EXPECT_NE(r.out.find("ox3k sample ended with code 1; log: " + logPath() + "\n"), std::string::npos) << r.out;
    EXPECT_NE(log().find("\taApplication. Sample did not start: its game data was not found"), std::string::npos) << log();
}

// Said once, on stderr, and in no box: nothing needs reinstalling.
TEST_F(SampleStart, ALogThatCannotBeOpenedIsSaidAndTheRunGoesOn)
{
    std::filesystem::create_directories(logPath());  // a folder where the file should be
    const auto r = run({});
    ASSERT_TRUE(r.exited) << describe(r);
    EXPECT_EQ(r.exitCode, 0);
    const std::string said = "ox3k: the log " + logPath() + " could not be opened; Sample runs without a log\n";
    const std::size_t at = r.err.find(said);
    EXPECT_NE(at, std::string::npos) << describe(r);
    EXPECT_EQ(r.err.find(said, at + 1), std::string::npos) << describe(r);
    EXPECT_EQ(r.err.find("Game error. Please reinstall."), std::string::npos) << describe(r);
    EXPECT_EQ(r.err.find("Error!"), std::string::npos) << describe(r);
    EXPECT_EQ(r.out, "ox3k sample ended with code 0; the log could not be opened: " + logPath() + "\n");
}

// Settings that would make another run than the one asked for are refused, not ignored.
TEST_F(SampleStart, SettingsItCannotHonourEndTheStart)
{
    struct Case {
        const char* name;
        std::string value;
        const char* said;
    } cases[] = {
        {"OX3K_SEED", "seven", "OX3K_SEED is \"seven\", which is not a whole number"},
        {"OX3K_FIXED_DT", "20ms", "OX3K_FIXED_DT is \"20ms\", which is not a frame time"},
        {"OX3K_INPUT_PLAYBACK", dir / "missing.input", "which cannot be read"},
        {"OX3K_INPUT_RECORD", dir / "no/folder/run", "where the input log cannot be written"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = run({{c.name, c.value}});
        ASSERT_TRUE(r.exited) << describe(r);
        EXPECT_EQ(r.exitCode, 1) << describe(r);
        EXPECT_NE(r.err.find("ox3k: Sample did not start: "), std::string::npos) << describe(r);
        EXPECT_NE(r.err.find(c.said), std::string::npos) << describe(r);
        EXPECT_NE(log().find(std::string("\taApplication. Sample did not start: ") + c.name), std::string::npos) << log();
        std::filesystem::remove(logPath());
    }
}

} // namespace
