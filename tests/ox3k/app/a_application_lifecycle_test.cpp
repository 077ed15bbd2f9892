// The shell's start and end in this process: lock, folders, log, errors, the entry's steps.
#include "ox3k/app/a_application.h"

#include "ox3k/app/a_input_server.h"
#include "ox3k/platform/instance_lock.h"
#include "ox3k/platform/audio.h"
#include "ox3k/platform/messages.h"
#include "ox3k/sound/a_sound.h"
#include "ox3k/util/a_log.h"
#include "temp_dir.h"
#include "wav.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>

namespace {

using testing_support::ScopedEnv;
using testing_support::TempDir;

class LifecycleTest : public ::testing::Test {
protected:
    TempDir dir;
    ScopedEnv data{"XDG_DATA_HOME", dir / "data"};
    ScopedEnv runtime{"XDG_RUNTIME_DIR", dir.path()};
    std::string userFolder() const { return dir / "data/Maker/Game"; }
};

TEST_F(LifecycleTest, InitMakesTheFoldersAndTheLogAndShutdownEndsIt)
{
    aApplication app;
    ASSERT_EQ(app.Init("Game", "-x", "Maker"), 0);
    EXPECT_EQ(app.getName(), "Game");
    EXPECT_STREQ(app.getCommandLine(), "-x");
    EXPECT_EQ(app.getUserDataFolder(), "userappdata:Maker/Game/");
    EXPECT_EQ(app.getSaveFolder(), "userprof:Saved Games/Maker/Game/");
    EXPECT_EQ(app.getSharedDataFolder(), "allappdata:Maker/Game/");
    EXPECT_EQ(app.getScreenshotFolder(), "userappdata:Maker/Game/ScreenShots/");
    EXPECT_TRUE(testing_support::exists(userFolder()));
    EXPECT_TRUE(testing_support::exists(dir / "data/Saved Games/Maker/Game"));
    EXPECT_FALSE(testing_support::exists(userFolder() + "/ScreenShots"));  // made when first used
    EXPECT_TRUE(a_log_is_open());
    EXPECT_EQ(app.Shutdown(), 0);
    EXPECT_FALSE(a_log_is_open());
    a_log("after shutdown");

    const std::string log = testing_support::readFile(userFolder() + "/ox3k.log").value_or("");
    EXPECT_EQ(log.rfind("\n\n\n\n\n", 0), 0u);
    for (const char* text : {"\tox3k Engine v1.65 started\n", "\tApplication: Game\n",
             "\t----------------- System configuration --------------------------\n",
             "\t    Application Path: ", "\tox3k Engine stopped\n"})
        EXPECT_NE(log.find(text), std::string::npos) << text;
    EXPECT_EQ(log.find("after shutdown"), std::string::npos);
    // Every stamped line is well formed.
    const std::regex stamped(R"(^\d\d+:[0-5]\d:[0-5]\d\.\d{3}\t.*$)");
    std::istringstream lines(log.substr(5));
    for (std::string line; std::getline(lines, line);)
        EXPECT_TRUE(std::regex_match(line, stamped)) << line;
}

TEST_F(LifecycleTest, WithoutAMakerTheFoldersAreTheApplicationsOwn)
{
    aApplication app;
    ASSERT_EQ(app.Init("Solo", "", ""), 0);
    EXPECT_EQ(app.getUserDataFolder(), "userappdata:Solo/");
    app.Shutdown();
    EXPECT_TRUE(testing_support::exists(dir / "data/Solo/ox3k.log"));
}

TEST_F(LifecycleTest, SecondInstanceTouchesNothing)
{
    platform::InstanceLock first;
    ASSERT_EQ(first.acquire("Game"), platform::InstanceLock::Result::Acquired);
    aApplication app;
    EXPECT_EQ(app.Init("Game", "", "Maker"), 1);
    EXPECT_FALSE(a_log_is_open());
    EXPECT_EQ(app.Run(), 1);  // no graph server
    EXPECT_EQ(app.Shutdown(), 0);
    EXPECT_FALSE(testing_support::exists(dir / "data"));
}

TEST_F(LifecycleTest, UnopenableLogShowsTheErrorAndRunsOn)
{
    // A folder where the log file should be: it cannot be opened for writing.
    std::filesystem::create_directories(userFolder() + "/ox3k.log");
    aApplication app;
    testing::internal::CaptureStderr();
    EXPECT_EQ(app.Init("Game", "", "Maker"), 0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Game error. Please reinstall."), std::string::npos) << err;
    EXPECT_FALSE(a_log_is_open());
    EXPECT_EQ(app.Shutdown(), 0);
}

TEST_F(LifecycleTest, LogNameCanBeChangedBeforeInit)
{
    aApplication app;
    app.setLogName("game.log");
    ASSERT_EQ(app.Init("Game", "", "Maker"), 0);
    app.Shutdown();
    EXPECT_TRUE(testing_support::exists(userFolder() + "/game.log"));
}

// Records the entry's calls.
class EntryApp : public aApplication {
public:
    int initResult = 0;
    std::string commandLine;
    std::vector<std::string> calls;
    int Init(const std::string&, const char* cmd, const std::string&) override
    {
        calls.push_back("init");
        commandLine = cmd;
        return initResult;
    }
    int Run() override
    {
        calls.push_back("run");
        return 5;
    }
    int Shutdown() override
    {
        calls.push_back("shutdown");
        return 0;
    }
};

TEST(ProgramEntry, RunsUnlessInitIsNegativeAndAlwaysShutsDown)
{
    struct Case {
        int initResult;
        int exitCode;
        std::vector<std::string> calls;
    } cases[] = {
        {0, 5, {"init", "run", "shutdown"}},
        {1, 5, {"init", "run", "shutdown"}},  // a second instance: Run returns at once
        {-7, 0, {"init", "shutdown"}},
    };
    for (const auto& c : cases) {
        EntryApp app;
        app.initResult = c.initResult;
        char name[] = "game";
        char* argv[] = {name, nullptr};
        EXPECT_EQ(a_run_application(app, "Game", "", 1, argv), c.exitCode) << c.initResult;
        EXPECT_EQ(app.calls, c.calls) << c.initResult;
    }
}

TEST(ProgramEntry, ArgumentsBecomeACommandLine)
{
    EntryApp app;
    app.initResult = -1;
    char a0[] = "game", a1[] = "-w", a2[] = "two words", a3[] = "", a4[] = "tab\there";
    char* argv[] = {a0, a1, a2, a3, a4, nullptr};
    a_run_application(app, "Game", "", 5, argv);
    EXPECT_EQ(app.commandLine, "-w \"two words\" \"\" \"tab\there\"");
}

// The crash handler is handed the application it reports for: after the dump it logs where the
// dump is, gives the input back (a recording in progress is saved) and shows the crash error.
TEST_F(LifecycleTest, ACrashReachesTheApplicationThroughTheHandlersContext)
{
    const std::string recording = dir / "crashed";
    const auto crash = [&] {
        ScopedEnv record("OX3K_INPUT_RECORD", recording);
        aApplication app(aEngine::nullPlatform());
        if (app.Init("Game", "", "Maker") != 0)
            std::_Exit(3);
        app.setCrashExtraText("Please send it to us.");
        app.CreateInputServer();
        app.engine().input()->update();
        std::abort();
    };
    // The box's text, line by line on stderr: the dump's folder, then the extra text.
    EXPECT_DEATH(crash(), "Critical error\\. File \"crash\\.dmp\" has been saved to .*/Maker/Game/\".*Please send it to us\\.");
    EXPECT_TRUE(testing_support::exists(userFolder() + "/crash.dmp"));
    const auto lines = testing_support::logMessages(userFolder() + "/ox3k.log");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Input log saved: " + recording + "000.input"), lines.end());
    EXPECT_TRUE(testing_support::exists(recording + "000.input"));
    const std::string log = testing_support::readFile(userFolder() + "/ox3k.log").value_or("");
    EXPECT_NE(log.find("Critical Error. File \"crash.dmp\" has been saved to\n" + userFolder() + "/\n"), std::string::npos) << log;
}

} // namespace

namespace {

TEST(Priority, RefusalsAreLoggedAndReported)
{
    TempDir dir;
    ASSERT_TRUE(a_log_open(dir / "log"));
    aApplication app;
    // Lowering the priority is always allowed; unknown values are refused.
    EXPECT_TRUE(app.SetPriority(0x40, -2));
    EXPECT_FALSE(app.SetPriority(0x12345, 0));
    EXPECT_FALSE(app.SetPriority(0x40, 99));
    a_log_close();
    const std::string log = testing_support::readFile(dir / "log").value_or("");
    EXPECT_NE(log.find("\terror in SetClassPriority()\n"), std::string::npos) << log;
    EXPECT_NE(log.find("\terror in SetThreadPriority()\n"), std::string::npos) << log;
}

} // namespace

namespace {

TEST(PauseAndSound, LosingFocusHoldsEverySoundAndKeepsDeliberatePauses)
{
    TempDir dir;
    testing_support::writeFile(dir / "a.wav", testing_support::wavBytes(22050, 22050));
    aApplication app(aEngine::nullPlatform());
    platform::AudioMixer& mixer = *app.engine().mixer();
    {
        aSound playing(mixer, dir / "a.wav", 1.0f);
        aSound held(mixer, dir / "a.wav", 1.0f);
        playing.play(true);
        held.play(true);
        held.pause(true);

        app.sendMessage(platform::WM_ACTIVATEAPP, 0);  // the window loses the focus
        EXPECT_TRUE(mixer.isMasterPaused());
        app.sendMessage(platform::WM_ACTIVATEAPP, 1);
        EXPECT_FALSE(mixer.isMasterPaused());
        EXPECT_FALSE(mixer.query(playing.getChannel())->paused);
        EXPECT_TRUE(mixer.query(held.getChannel())->paused);
    }
    EXPECT_EQ(mixer.users(), 0);
    // Without users the shell leaves the mixer alone.
    app.sendMessage(platform::WM_ACTIVATEAPP, 0);
    EXPECT_FALSE(mixer.isMasterPaused());
}

} // namespace
