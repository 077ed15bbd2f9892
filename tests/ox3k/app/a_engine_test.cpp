// The engine object: its services start one by one, tear down in the reverse order whatever was
// started or wherever a start failed, and reach each other only through what they were handed.
#include "ox3k/app/a_engine.h"

#include "ox3k/app/a_input_server.h"
#include "ox3k/gfx/a_adv_anim_manager.h"
#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/gui/gui_server.h"
#include "ox3k/platform/audio.h"
#include "ox3k/platform/clock.h"
#include "ox3k/sound/a_music.h"
#include "ox3k/sound/a_sound_manager.h"
#include "ox3k/util/a_file.h"
#include "log_capture.h"
#include "temp_dir.h"
#include "test_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <chrono>
#include <string>
#include <vector>

namespace {

using testing_support::TempDir;
using testing_support::TestEngine;

// The steps of a start, in the order an application takes them.
enum class Step { Log, Graphics, Input, Sound, Resources, Gui, Count };

// How a run goes: the steps before `failAt` succeed; the one at failAt fails as `how` says
// (the steps after it are still tried, as a careless caller would), or all succeed when failAt is
// Count.
struct StartRun {
    Step failAt;
    const char* how;  // "log", "video", "context" or "" (nothing fails)
};

void startAll(TestEngine& test, const TempDir& dir, const StartRun& run)
{
    aEngine& engine = test.engine;
    const std::string log = run.how == std::string("log") ? dir / "missing/folder/test.log" : dir / "test.log";
    EXPECT_EQ(engine.openLog(log), run.how != std::string("log"));
    if (run.failAt == Step::Graphics)
        test.nullVideo->failDeviceCreation(run.how);
    const bool graphics = test.startGraphics(64, 48);
    EXPECT_EQ(graphics, run.failAt != Step::Graphics);
    engine.startInput();
    engine.startSound();
    engine.startResources();
    engine.startGui();
}

TEST(Engine, BuildsAndTearsDownFromNullTwinsWhereverAStartFails)
{
    const StartRun runs[] = {
        {Step::Count, ""},
        {Step::Log, "log"},
        {Step::Graphics, "video"},
        {Step::Graphics, "context"},
    };
    for (const StartRun& run : runs) {
        SCOPED_TRACE(run.how);
        TempDir dir;
        {
            TestEngine test;
            startAll(test, dir, run);
            aEngine& engine = test.engine;
            const bool graphics = run.failAt != Step::Graphics;
            EXPECT_EQ(engine.graph() != nullptr, graphics);
            ASSERT_NE(engine.input(), nullptr);
            ASSERT_NE(engine.sounds(), nullptr);
            ASSERT_NE(engine.music(), nullptr);
            // Images need a graph server to be made on.
            EXPECT_EQ(engine.images() != nullptr, graphics);
            EXPECT_EQ(engine.advAnims() != nullptr, graphics);
            ASSERT_NE(engine.gui(), nullptr);
            // A frame of everything that runs per frame, with what did start.
            engine.input()->update();
            engine.gui()->Update(0.02f);
            if (aGraphServer* graph = engine.graph()) {
                ASSERT_TRUE(graph->beginScene());
                engine.gui()->Render();
                graph->endScene();
            }
        }
        file_closeArchives();
    }
}

TEST(Engine, EveryPrefixOfTheStartTearsDownCleanly)
{
    // Stopping after each step in turn: the members that did start go in the reverse order, the
    // rest were never there.
    for (int last = 0; last < static_cast<int>(Step::Count); ++last) {
        SCOPED_TRACE(last);
        TempDir dir;
        TestEngine test;
        aEngine& engine = test.engine;
        const auto reached = [last](Step step) { return static_cast<int>(step) <= last; };
        if (reached(Step::Log)) {
            ASSERT_TRUE(engine.openLog(dir / "test.log"));
        }
        if (reached(Step::Graphics)) {
            ASSERT_TRUE(test.startGraphics(32, 32));
        }
        if (reached(Step::Input))
            engine.startInput();
        if (reached(Step::Sound))
            engine.startSound();
        if (reached(Step::Resources))
            engine.startResources();
        if (reached(Step::Gui))
            engine.startGui();
        EXPECT_EQ(engine.gui() != nullptr, reached(Step::Gui));
    }
}

TEST(Engine, StoppedServicesLeaveTheFilesAndTheLogAndCanStartAgain)
{
    TempDir dir;
    TestEngine test;
    aEngine& engine = test.engine;
    ASSERT_TRUE(engine.openLog(dir / "test.log"));
    ASSERT_TRUE(test.startGraphics(32, 32));
    engine.startInput();
    engine.startSound();
    engine.startResources();
    engine.startGui();

    engine.stopServices();
    EXPECT_EQ(engine.graph(), nullptr);
    EXPECT_EQ(engine.input(), nullptr);
    EXPECT_EQ(engine.sounds(), nullptr);
    EXPECT_EQ(engine.music(), nullptr);
    EXPECT_EQ(engine.images(), nullptr);
    EXPECT_EQ(engine.advAnims(), nullptr);
    a_log("still logging");
    engine.files().setAssign("after", dir.path() + "/");
    EXPECT_EQ(engine.files().manglePath("after:x"), dir.path() + "/x");
    engine.closeLog();
    const auto lines = testing_support::logMessages(dir / "test.log");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "still logging"), lines.end());

    // The mixer and the display stayed: the services start again on them.
    ASSERT_TRUE(test.startGraphics(32, 32));
    engine.startSound();
    engine.startResources();
    EXPECT_NE(engine.images(), nullptr);
    EXPECT_NE(engine.music(), nullptr);
}

TEST(Engine, TheGuiServerSingletonPointsIntoTheEngineWhileItLives)
{
    testing_support::LogCapture log;
    {
        TestEngine test;
        ASSERT_TRUE(test.startGraphics(32, 32));
        GUI::Server& started = test.engine.startGui();
        EXPECT_EQ(test.engine.gui(), &started);
        EXPECT_EQ(GUI::Server::getSingleton(), &started);
        test.engine.stopGui();
    }
    // Gone with its owner: asked for, the missing server is logged as the singleton does.
    TestEngine other;
    EXPECT_EQ(other.engine.gui(), nullptr);
    EXPECT_TRUE(log.has("aSingleton<class GUI::Server>::getSingleton: ms_Singleton (a_singleton.h, line 40)"));
}

TEST(Engine, AFixedFrameTimeStepsTheProcessClockUntilTheEngineGoes)
{
    platform::ClockSource* before = &platform::clock();
    {
        TestEngine test;
        test.engine.useFixedFrameTime(0.25);
        EXPECT_NE(&platform::clock(), before);
        EXPECT_EQ(&test.engine.clock(), &platform::clock());
        const i64 start = platform::counter();
        test.engine.stepClock();
        test.engine.stepClock();
        EXPECT_EQ(platform::counter() - start, platform::counterFrequency() / 2);
        // The fade thread waits on this clock and must be gone before it is.
        test.engine.startSound();
    }
    EXPECT_EQ(&platform::clock(), before);
}

TEST(Engine, OnAFixedFrameTimeSoundsEndByTheEngineClockNotByADevice)
{
    // The machine's mixer (the dummy audio driver of the tests plays in real time).
    aEngine::Platform machine = testing_support::testPlatform(testing_support::TestVideo::Null);
    machine.mixer = platform::makeSdlAudioMixer();
    aEngine engine(std::move(machine));
    engine.useFixedFrameTime(0.05);
    engine.mixer()->addUser();
    EXPECT_FALSE(engine.mixer()->hasDevice());
    // A tenth of a second of sound lasts two frames of the stepped clock, however long they take.
    auto sample = std::make_shared<platform::SoundSample>();
    sample->sourceRate = platform::kMixRate;
    sample->sourceFrames = platform::kMixRate / 10;
    sample->frames.assign(2 * sample->sourceFrames, 0.25f);
    const int voice = engine.mixer()->playSample(sample, false);
    ASSERT_GE(voice, 0);
    engine.stepClock();
    EXPECT_TRUE(engine.mixer()->isPlaying(voice));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));  // real time changes nothing
    EXPECT_TRUE(engine.mixer()->isPlaying(voice));
    engine.stepClock();
    engine.stepClock();
    EXPECT_FALSE(engine.mixer()->isPlaying(voice));
    engine.mixer()->removeUser();
}

TEST(Engine, PausingHoldsTheMixerOnlyWhileSomethingUsesIt)
{
    TestEngine test;
    aEngine& engine = test.engine;
    engine.pause(true);
    EXPECT_TRUE(engine.isPaused());
    EXPECT_FALSE(engine.mixer()->isMasterPaused());  // nothing uses it: nothing to hold
    engine.pause(false);
    engine.mixer()->addUser();
    engine.pause(true);
    EXPECT_TRUE(engine.mixer()->isMasterPaused());
    engine.pause(false);
    EXPECT_FALSE(engine.mixer()->isMasterPaused());
    engine.mixer()->removeUser();
}

TEST(Engine, InputStartsAgainOnTheSameDevicesAfterItStopped)
{
    TestEngine test;
    platform::FakeInputDevices* devices = test.input;
    aEngine& engine = test.engine;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        engine.startInput();
        devices->keys[platform::DIK_A] = 0x80;
        engine.input()->update();
        EXPECT_EQ(engine.input()->keyState(platform::DIK_A), aInputServer::Pressed);
        devices->keys[platform::DIK_A] = 0;
        engine.input()->createMouse(false, true);
        EXPECT_TRUE(devices->exclusive);
        engine.stopInput();
        EXPECT_FALSE(devices->exclusive) << "the mouse is given back when input stops";
    }
}

// An input log that cannot be played back or recorded is refused and said; the input server
// still runs, on the live devices.
TEST(Engine, AnInputLogThatCannotBeHonouredIsRefusedAndSaid)
{
    TempDir dir;
    testing_support::LogCapture log;
    struct Case {
        const char* name;
        std::string value;
        std::string logged;
    } cases[] = {
        {"OX3K_INPUT_PLAYBACK", dir / "missing.input", "aInputServer. Input log " + (dir / "missing.input") + " not found"},
        {"OX3K_INPUT_RECORD", dir / "missing/run", "aInputServer. Input log cannot be written under " + (dir / "missing/run")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::ScopedEnv setting(c.name, c.value);
        TestEngine test;
        std::string refusal;
        EXPECT_FALSE(test.engine.startInput({}, &refusal));
        EXPECT_NE(refusal.find(std::string(c.name) + " names "), std::string::npos) << refusal;
        ASSERT_NE(test.engine.input(), nullptr);
        EXPECT_EQ(test.engine.input()->logMode(), aInputServer::LogOff);
        EXPECT_TRUE(log.has(c.logged)) << c.logged;
        // Without a place to put the reason, it goes to stderr.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(test.engine.startInput());
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err, "ox3k: " + refusal + "\n");
    }
}

} // namespace
