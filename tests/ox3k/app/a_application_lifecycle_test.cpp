// The shell's start and end in this process: lock, folders, log, errors, the entry's steps.
#include "ox3k/app/a_application.h"

#include "ox3k/app/a_input_server.h"
#include "ox3k/platform/instance_lock.h"
#include "ox3k/platform/video_system.h"
#include "ox3k/platform/audio.h"
#include "ox3k/platform/messages.h"
#include "ox3k/sound/a_sound.h"
#include "ox3k/util/a_log.h"
#include "temp_dir.h"
#include "test_engine.h"
#include "wav.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>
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

TEST_F(LifecycleTest, ASecondInstanceSaysWhyItEndsAndWritesNothing)
{
    platform::InstanceLock first;
    ASSERT_EQ(first.acquire("Game"), platform::InstanceLock::Result::Acquired);
    aApplication app;
    ScopedEnv noBox("OX3K_NO_MESSAGE_BOX", "1");
    char name[] = "game";
    char* argv[] = {name, nullptr};
    testing::internal::CaptureStderr();
    EXPECT_EQ(a_run_application(app, "Game", "Maker", 1, argv), 1);
    const std::string err = testing::internal::GetCapturedStderr();
    // Said once: no box shows, and the box would only repeat the line.
    EXPECT_EQ(err, "ox3k: Game did not start: another instance of Game is already running.\n");
    EXPECT_EQ(app.getLogPath(), "");  // the log there is the other instance's
    EXPECT_FALSE(testing_support::exists(dir / "data"));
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

// The run goes on without its log: that is said on stderr, in plain words with the path it was
// to have, and nowhere else; no box asks the player to reinstall.
TEST_F(LifecycleTest, UnopenableLogIsSaidOnStderrAndTheRunGoesOn)
{
    // A folder where the log file should be: it cannot be opened for writing.
    std::filesystem::create_directories(userFolder() + "/ox3k.log");
    ScopedEnv noBox("OX3K_NO_MESSAGE_BOX", "1");  // a box would come to stderr too
    aApplication app;
    testing::internal::CaptureStderr();
    EXPECT_EQ(app.Init("Game", "", "Maker"), 0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "ox3k: the log " + userFolder() + "/ox3k.log could not be opened; Game runs without a log\n");
    EXPECT_FALSE(a_log_is_open());
    EXPECT_EQ(app.getLogPath(), userFolder() + "/ox3k.log");
    EXPECT_FALSE(app.isLogOpened());
    EXPECT_TRUE(app.getStartFailure().empty());  // the run goes on without a log
    EXPECT_EQ(app.Shutdown(), 0);
}

TEST_F(LifecycleTest, TheLogPathIsTheRealPathOfTheLogWritten)
{
    aApplication app;
    EXPECT_EQ(app.getLogPath(), "");
    app.setLogName("game.log");
    ASSERT_EQ(app.Init("Game", "", "Maker"), 0);
    EXPECT_EQ(app.getLogPath(), userFolder() + "/game.log");
    EXPECT_TRUE(app.isLogOpened());
    app.Shutdown();
    EXPECT_TRUE(testing_support::exists(app.getLogPath()));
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
    std::string failure;  // a start failure Init records
    std::string commandLine;
    std::vector<std::string> calls;
    int Init(const std::string&, const char* cmd, const std::string&) override
    {
        calls.push_back("init");
        commandLine = cmd;
        if (!failure.empty())
            return failStart(initResult, failure);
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

TEST(ProgramEntry, RunsUnlessTheStartFailedAndAlwaysShutsDown)
{
    struct Case {
        int initResult;
        const char* failure;  // recorded by Init
        int exitCode;
        std::vector<std::string> calls;
        const char* said;     // on stderr, or null for nothing
    } cases[] = {
        {0, "", 5, {"init", "run", "shutdown"}, nullptr},
        {1, "", 5, {"init", "run", "shutdown"}, nullptr},  // Run returns at once without a graph server
        // A negative result is an error code: an error, not a clean end.
        {-7, "", 1, {"init", "shutdown"}, "ox3k: Unnamed did not start: its start failed with the error code 0xFFFFFFF9.\n"},
        {-7, "no luck", 1, {"init", "shutdown"}, "ox3k: Unnamed did not start: no luck.\n"},
        {2, "no luck", 2, {"init", "shutdown"}, "ox3k: Unnamed did not start: no luck.\n"},
        {0, "no luck", 1, {"init", "shutdown"}, "ox3k: Unnamed did not start: no luck.\n"},
    };
    ScopedEnv noBox("OX3K_NO_MESSAGE_BOX", "1");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.initResult) + " " + c.failure);
        EntryApp app;
        app.initResult = c.initResult;
        app.failure = c.failure;
        char name[] = "game";
        char* argv[] = {name, nullptr};
        testing::internal::CaptureStderr();
        EXPECT_EQ(a_run_application(app, "Game", "", 1, argv), c.exitCode);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(app.calls, c.calls);
        if (c.said)
            EXPECT_NE(err.find(c.said), std::string::npos) << err;
        else
            EXPECT_EQ(err, "");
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

// A game's start on the null twins as the sample goes: the shell, the graph server, the input
// server. Run is not the point here: it only notes that it was called.
class GameApp : public aApplication {
public:
    explicit GameApp(aEngine::Platform platform) : aApplication(std::move(platform)) {}
    bool ran = false;
    int Init(const std::string& name, const char* commandLine, const std::string& makerFolder) override
    {
        if (const int result = aApplication::Init(name, commandLine, makerFolder); result != 0)
            return result;
        aEngine::Graphics graphics;
        graphics.title = "game";
        if (const u32 error = engine().startGraphics(graphics); error != 0)
            return static_cast<int>(error);
        if (!CreateInputServer())
            return 1;
        return 0;
    }
    int Run() override
    {
        ran = true;
        return 0;
    }
};

// A display that cannot be had, telling why as the SDL one does.
class NoDisplay final : public platform::VideoSystem {
public:
    std::vector<platform::DisplayMode> displayModes() override { return {}; }
    std::optional<platform::DisplayMode> desktopDisplayMode() override { return std::nullopt; }
    platform::Rect workArea() override { return {}; }
    void showSystemCursor(platform::SystemCursor) override {}
    void hideCursor() override {}
    std::unique_ptr<platform::RenderDevice> createDevice(const platform::RenderDevice::Config&, std::string* error) override
    {
        if (error)
            *error = "video";
        return nullptr;
    }
    std::string lastFailure() const override { return "there is no display to open the window on"; }
};

class GameStartTest : public LifecycleTest {
protected:
    // a_run_application on the game; its exit code, with what it said on stderr.
    int run(GameApp& app, std::string& err)
    {
        char name[] = "game";
        char* argv[] = {name, nullptr};
        testing::internal::CaptureStderr();
        const int code = a_run_application(app, "Game", "Maker", 1, argv);
        err = testing::internal::GetCapturedStderr();
        return code;
    }
    std::string log() const { return testing_support::readFile(userFolder() + "/ox3k.log").value_or(""); }

    ScopedEnv noBox{"OX3K_NO_MESSAGE_BOX", "1"};
};

// The graph server cannot start: not a clean end with code 0, but an error that says why, on
// stderr, in the box and in the log.
TEST_F(GameStartTest, AFailedStartOfTheGraphicsEndsWithAnErrorThatSaysWhy)
{
    struct Case {
        const char* failure;  // of the null device; empty: no display at all
        const char* why;
    } cases[] = {
        {"video", "its start failed with the error code 0x8A760001"},
        {"context", "its start failed with the error code 0x8A760003"},
        {"", "there is no display to open the window on"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failure);
        aEngine::Platform twins = testing_support::testPlatform(testing_support::TestVideo::Null);
        if (*c.failure)
            static_cast<platform::NullVideoSystem&>(*twins.video).failDeviceCreation(c.failure);
        else
            twins.video = std::make_unique<NoDisplay>();
        GameApp app(std::move(twins));
        std::string err;
        EXPECT_EQ(run(app, err), 1);
        EXPECT_FALSE(app.ran);
        const std::string said = std::string("Game did not start: ") + c.why;
        if (*c.failure) {
            EXPECT_NE(err.find("ox3k: " + said + ".\n"), std::string::npos) << err;
            // The box (on stderr here): the code's own text, then the reason.
            EXPECT_NE(err.find("Error!: Could not initialize Direct3D."), std::string::npos) << err;
            EXPECT_NE(err.find("Error!: " + said + "."), std::string::npos) << err;
        } else {
            // What the display said, once, in its own words only.
            EXPECT_EQ(err, "ox3k: " + said + ".\n");
            EXPECT_EQ(err.find("Direct"), std::string::npos) << err;
        }
        EXPECT_NE(log().find(std::string("\taApplication. Game did not start: ") + c.why), std::string::npos) << log();
    }
}

// The settings that make a run repeatable, and the input log to play or record: a value that is
// not understood, or a log that cannot be read or written, ends the start with an error rather
// than giving a run that is not the one asked for.
TEST_F(GameStartTest, SettingsThatCannotBeHonouredRefuseTheStart)
{
    testing_support::writeFile(dir / "empty.input", "");
    struct Case {
        const char* name;
        std::string value;
        const char* said;
    } cases[] = {
        {"OX3K_SEED", "12x", "OX3K_SEED is \"12x\", which is not a whole number from 0 to 4294967295"},
        {"OX3K_SEED", "4294967296", "OX3K_SEED is \"4294967296\""},
        {"OX3K_FIXED_DT", "fast", "OX3K_FIXED_DT is \"fast\", which is not a frame time in seconds above 0 and below 1"},
        {"OX3K_FIXED_DT", "0", "OX3K_FIXED_DT is \"0\""},
        {"OX3K_FIXED_DT", "1", "OX3K_FIXED_DT is \"1\""},
        {"OX3K_FIXED_DT", "-0.5", "OX3K_FIXED_DT is \"-0.5\""},
        {"OX3K_FIXED_DT", "0.02s", "OX3K_FIXED_DT is \"0.02s\""},
        {"OX3K_FIXED_DT", "nan", "OX3K_FIXED_DT is \"nan\""},
        {"OX3K_INPUT_PLAYBACK", dir / "missing.input", "OX3K_INPUT_PLAYBACK names the input log \""},
        {"OX3K_INPUT_PLAYBACK", dir / "empty.input", "\", which is empty"},
        {"OX3K_INPUT_RECORD", dir / "no/such/folder/run", "OX3K_INPUT_RECORD names \""},
        {"OX3K_REPLAY_DRAW", "some", "OX3K_REPLAY_DRAW is \"some\", which is neither \"all\" nor \"captured\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "=" + c.value);
        ScopedEnv setting(c.name, c.value);
        GameApp app(testing_support::testPlatform(testing_support::TestVideo::Null));
        std::string err;
        EXPECT_EQ(run(app, err), 1);
        EXPECT_FALSE(app.ran);
        EXPECT_NE(err.find("ox3k: Game did not start: "), std::string::npos) << err;
        EXPECT_NE(err.find(c.said), std::string::npos) << err;
        EXPECT_NE(app.getStartFailure().find(c.said), std::string::npos) << app.getStartFailure();
        EXPECT_NE(log().find("\taApplication. Game did not start: " + app.getStartFailure() + "\n"), std::string::npos) << log();
    }
    EXPECT_FALSE(testing_support::exists(dir / "no"));
}

TEST_F(GameStartTest, SettingsThatAreUnderstoodAreTaken)
{
    testing_support::writeFile(dir / "session.input", std::string(30, '\0'));
    {
        ScopedEnv seed("OX3K_SEED", "7");
        ScopedEnv frameTime("OX3K_FIXED_DT", "0.02");
        ScopedEnv playback("OX3K_INPUT_PLAYBACK", dir / "session.input");
        GameApp app(testing_support::testPlatform(testing_support::TestVideo::Null));
        ASSERT_EQ(app.Init("Game", "", "Maker"), 0);
        EXPECT_EQ(app.getStartFailure(), "");
        EXPECT_DOUBLE_EQ(app.engine().fixedFrameTime(), 0.02);
        EXPECT_EQ(app.engine().input()->logMode(), aInputServer::LogPlayback);
        app.Shutdown();
    }
    {
        ScopedEnv record("OX3K_INPUT_RECORD", dir / "rec");
        GameApp app(testing_support::testPlatform(testing_support::TestVideo::Null));
        ASSERT_EQ(app.Init("Game", "", "Maker"), 0);
        EXPECT_EQ(app.engine().input()->logMode(), aInputServer::LogRecord);
        // Whether the recording can be written was found out without leaving anything behind.
        EXPECT_FALSE(testing_support::exists(dir / "rec000.input"));
        app.Shutdown();
        EXPECT_TRUE(testing_support::exists(dir / "rec000.input"));
        EXPECT_FALSE(testing_support::exists(dir / "rec001.input"));
    }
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
