#include "ox3k/app/a_application.h"

#include "ox3k/platform/clock.h"
#include "ox3k/platform/instance_lock.h"
#include "ox3k/platform/key_codes.h"
#include "ox3k/util/a_log.h"
#include "shell_fakes.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <optional>
#include <sstream>

namespace {

using namespace platform;
using testing_support::ScopedEnv;
using testing_support::TempDir;

// An application whose Update and Render follow a script and record what happened.
class ScriptedApp : public aApplication {
public:
    std::vector<int> updateResults;  // one per Update call; past the end: afterScript
    int afterScript = -1;            // quit
    std::vector<int> renderResults;  // one per Render call; past the end: 0
    std::function<void(int frame)> onUpdate;  // runs inside each Update
    int updates = 0, renders = 0, toggles = 0, activations = 0, deactivations = 0;
    bool canToggle = true, canScreenshot = true;
    std::vector<std::string> events;

    int Update() override
    {
        const int frame = updates++;
        events.push_back("update");
        if (onUpdate)
            onUpdate(frame);
        return static_cast<std::size_t>(frame) < updateResults.size() ? updateResults[static_cast<std::size_t>(frame)] : afterScript;
    }
    int Render() override
    {
        const int frame = renders++;
        events.push_back("render");
        return static_cast<std::size_t>(frame) < renderResults.size() ? renderResults[static_cast<std::size_t>(frame)] : 0;
    }
    bool CanToggleFullScreen() override { return canToggle; }
    bool CanTakeScreenshot() override { return canScreenshot; }
    void OnFullScreenToggled() override
    {
        ++toggles;
        events.push_back("toggled");
    }
    void OnActivate() override
    {
        ++activations;
        aApplication::OnActivate();
    }
    void OnDeactivate() override
    {
        ++deactivations;
        aApplication::OnDeactivate();
    }
};

// A shell wired to fakes: fake time, fake messages, fake display and input.
class ShellTest : public ::testing::Test {
protected:
    ShellTest()
    {
        auto pump = std::make_unique<FakeMessagePump>();
        m_pump = pump.get();
        app.setMessagePump(std::move(pump));
        app.setGraphServer(&display);
        auto input = std::make_unique<FakeInput>();
        m_input = input.get();
        app.setInputServer(std::move(input));
    }

    FakeClock clock;
    ScopedClock installed{clock};
    FakeDisplay display;
    ScriptedApp app;
    FakeMessagePump* m_pump = nullptr;
    FakeInput* m_input = nullptr;
};

TEST(ShellWithoutGraphServer, RunLogsAndReturnsOne)
{
    TempDir dir;
    ASSERT_TRUE(a_log_open(dir / "log"));
    ScriptedApp app;
    EXPECT_EQ(app.Run(), 1);
    a_log_close();
    const std::string log = testing_support::readFile(dir / "log").value_or("");
    EXPECT_NE(log.find("\taApplication: Error, aGraphServer object not created!\n"), std::string::npos) << log;
    EXPECT_EQ(app.updates, 0);
}

TEST_F(ShellTest, UpdateAndRenderResultRules)
{
    struct Case {
        const char* name;
        std::vector<int> updateResults;
        std::vector<int> renderResults;
        std::vector<std::string> events;
    } cases[] = {
        {"zero draws each frame, negative update quits before drawing", {0, 0, -1}, {},
            {"update", "render", "update", "render", "update"}},
        {"positive update skips the frame's drawing", {1, 0, -5}, {}, {"update", "update", "render", "update"}},
        {"negative render quits", {0, 0}, {0, -1}, {"update", "render", "update", "render"}},
    };
    for (const auto& c : cases) {
        ScriptedApp scripted;
        scripted.setMessagePump(std::make_unique<FakeMessagePump>());
        scripted.setGraphServer(&display);
        scripted.updateResults = c.updateResults;
        scripted.renderResults = c.renderResults;
        EXPECT_EQ(scripted.Run(), 0) << c.name;
        EXPECT_EQ(scripted.events, c.events) << c.name;
        EXPECT_FALSE(scripted.isRunning());
    }
}

// Resumes the game after a number of paused frames, counted in its input update.
struct ResumeAfter final : aShellInput {
    aApplication* target = nullptr;
    int pausedFrames = 0;
    int resumeAfter = 0;
    void update() override
    {
        if (target->isPaused() && ++pausedFrames == resumeAfter)
            target->Pause(false);
    }
    int keyState(int) const override { return 0; }
    bool isMouseExclusive() const override { return false; }
};

TEST_F(ShellTest, WhilePausedUpdateIsSkippedAndTheLastResultDecidesTheDrawing)
{
    struct Case {
        const char* name;
        int resultBeforePause;
        std::vector<std::string> events;
    } cases[] = {
        // update(pauses) render | render render | resumed: update render | update(quits)
        {"last result 0 keeps drawing", 0, {"update", "render", "render", "render", "update", "render", "update"}},
        // A positive result stays the last one while paused: nothing is drawn until Update runs.
        {"positive last result draws nothing", 1, {"update", "update", "render", "update"}},
    };
    for (const auto& c : cases) {
        ScriptedApp paused;
        paused.setMessagePump(std::make_unique<FakeMessagePump>());
        paused.setGraphServer(&display);
        auto resumer = std::make_unique<ResumeAfter>();
        resumer->target = &paused;
        resumer->resumeAfter = 3;
        paused.setInputServer(std::move(resumer));
        paused.updateResults = {c.resultBeforePause, 0};
        paused.onUpdate = [&](int frame) {
            if (frame == 0)
                paused.Pause(true);
        };
        EXPECT_EQ(paused.Run(), 0) << c.name;
        EXPECT_EQ(paused.events, c.events) << c.name;
    }
}

TEST_F(ShellTest, FramePacing)
{
    struct Case {
        const char* name;
        u32 refreshRate;
        bool fullscreen;
        bool vsync;
        double workMs;        // time Update takes
        u32 expectedSleepMs;  // per frame after the first; 0 = no sleep at all
    } cases[] = {
        {"windowed vsync 60 Hz", 60, false, true, 5, 11},
        {"refresh rate 0 paces at 100 Hz", 0, false, true, 2.5, 7},
        {"refresh rate above 1000 paces at 100 Hz", 5000, false, true, 2.5, 7},
        {"a long frame does not sleep", 60, false, true, 20, 0},
        {"full screen never sleeps", 60, true, true, 5, 0},
        {"windowed without vsync never sleeps", 60, false, false, 5, 0},
    };
    for (const auto& c : cases) {
        FakeClock fake;
        ScopedClock useFake(fake);
        FakeDisplay screen;
        screen.refreshRate = c.refreshRate;
        screen.fullscreen = c.fullscreen;
        screen.vsync = c.vsync;
        ScriptedApp paced;
        paced.setMessagePump(std::make_unique<FakeMessagePump>());
        paced.setGraphServer(&screen);
        paced.updateResults = {0, 0, 0, 0};
        std::vector<u32> sleeps;
        u32 lastCount = 0;
        paced.onUpdate = [&](int) {
            if (fake.sleepCount() != lastCount) {
                sleeps.push_back(fake.lastSleepMs());
                lastCount = fake.sleepCount();
            }
            fake.advanceMs(c.workMs);
        };
        paced.Run();
        // The first frame starts right after the timer's reset; from the second on, each frame
        // follows one Update of workMs.
        std::vector<u32> steady(sleeps.begin() + (sleeps.empty() ? 0 : 1), sleeps.end());
        if (c.expectedSleepMs == 0) {
            EXPECT_TRUE(steady.empty()) << c.name;
        } else {
            EXPECT_EQ(steady, std::vector<u32>(4, c.expectedSleepMs)) << c.name;
        }
    }
}

TEST_F(ShellTest, AltEnterTogglesOncePerPressOfEnter)
{
    m_input->script = {
        {{DIK_LMENU, 2}, {DIK_RETURN, 2}},  // toggle
        {{DIK_LMENU, 3}, {DIK_RETURN, 3}},  // Enter held: no toggle
        {{DIK_LMENU, 3}, {DIK_RETURN, 1}},
        {{DIK_RMENU, 3}, {DIK_RETURN, 2}},  // right Alt held from before: toggle
        {{DIK_RETURN, 2}},                  // no Alt
        {{DIK_LMENU, 1}, {DIK_RETURN, 2}},  // Alt released this frame
    };
    app.updateResults = {0, 0, 0, 0, 0};
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(display.modeSwitches, (std::vector<bool>{true, false}));
    // A toggle frame skips Update, and still draws because the previous result was 0.
    EXPECT_EQ(app.events, (std::vector<std::string>{"toggled", "render", "update", "render", "update", "render",
                              "toggled", "render", "update", "render", "update", "render", "update", "render",
                              "update"}));
}

TEST_F(ShellTest, AltEnterIsIgnoredWhenTheGameRefuses)
{
    app.canToggle = false;
    m_input->script = {{{DIK_LMENU, 2}, {DIK_RETURN, 2}}};
    app.updateResults = {0};
    app.Run();
    EXPECT_TRUE(display.modeSwitches.empty());
    EXPECT_EQ(app.updates, 2);
}

TEST_F(ShellTest, PrintScreenSavesIntoTheScreenshotFolder)
{
    m_input->script = {{{DIK_SYSRQ, 2}}, {{DIK_SYSRQ, 3}}, {{DIK_SYSRQ, 2}}};
    app.updateResults = {0, 0};  // the third frame quits: no screenshot on a closing frame
    app.Run();
    ASSERT_EQ(display.screenshots.size(), 1u);
    EXPECT_EQ(display.screenshots[0], app.getScreenshotFolder() + "|ScreenShot");

    ScriptedApp refusing;
    refusing.canScreenshot = false;
    refusing.setMessagePump(std::make_unique<FakeMessagePump>());
    refusing.setGraphServer(&display);
    auto input = std::make_unique<FakeInput>();
    input->script = {{{DIK_SYSRQ, 2}}};
    refusing.setInputServer(std::move(input));
    refusing.updateResults = {0};
    refusing.Run();
    EXPECT_EQ(display.screenshots.size(), 1u);
}

TEST_F(ShellTest, RunReturnsTheQuitCode)
{
    m_pump->postQuit(7);
    EXPECT_EQ(app.Run(), 7);
    EXPECT_EQ(app.updates, 0);
    m_pump->postQuit(-3);
    EXPECT_EQ(app.Run(), -3);
}

TEST_F(ShellTest, InactiveLoopWaitsForMessagesInsteadOfRunningFrames)
{
    m_pump->post({WM_ACTIVATEAPP, 0, 0});
    // The queue is then empty: the fake wait() answers WM_QUIT instead of blocking.
    EXPECT_EQ(app.Run(), 0);
    EXPECT_FALSE(app.isActive());
    EXPECT_TRUE(app.isPaused());
    EXPECT_EQ(m_pump->waits(), 1u);
    EXPECT_EQ(app.updates, 0);
    EXPECT_EQ(app.deactivations, 1);
    EXPECT_EQ(app.renders, 1);  // deactivation draws once with a graph server
}

TEST_F(ShellTest, ActivationMessages)
{
    app.sendMessage(WM_ACTIVATEAPP, 1);  // already active: nothing
    EXPECT_EQ(app.activations + app.deactivations, 0);
    app.sendMessage(WM_ACTIVATEAPP, 0);
    app.sendMessage(WM_ACTIVATEAPP, 0);
    EXPECT_EQ(app.deactivations, 1);
    EXPECT_TRUE(app.isPaused());
    app.sendMessage(WM_ACTIVATEAPP, 1);
    EXPECT_EQ(app.activations, 1);
    EXPECT_FALSE(app.isPaused());
    EXPECT_TRUE(app.isActive());

    // Moving or sizing the window, and its menu loop, pause the game meanwhile.
    for (u32 enter : {u32{WM_ENTERSIZEMOVE}, u32{WM_ENTERMENULOOP}}) {
        const int renders = app.renders;
        app.sendMessage(enter);
        EXPECT_TRUE(app.isPaused());
        EXPECT_EQ(app.renders, renders + 1);
        app.sendMessage(enter == WM_ENTERSIZEMOVE ? WM_EXITSIZEMOVE : WM_EXITMENULOOP);
        EXPECT_FALSE(app.isPaused());
    }
}

TEST_F(ShellTest, MaximisingSwitchesToFullScreen)
{
    app.sendMessage(WM_SIZE, SIZE_RESTORED);
    EXPECT_TRUE(display.modeSwitches.empty());
    app.sendMessage(WM_SIZE, SIZE_MAXIMIZED);
    EXPECT_EQ(display.modeSwitches, std::vector<bool>{true});
    EXPECT_EQ(app.toggles, 1);
    app.sendMessage(WM_SIZE, SIZE_MAXIMIZED);  // already full screen
    EXPECT_EQ(display.modeSwitches.size(), 1u);
}

TEST_F(ShellTest, PaintDrawsOnlyARunningWindowedGame)
{
    app.sendMessage(WM_PAINT);
    EXPECT_EQ(app.renders, 0);
    // Inside Run: the first Update sends paints in both modes.
    app.updateResults = {0};
    app.onUpdate = [&](int frame) {
        if (frame != 0)
            return;
        app.sendMessage(WM_PAINT);
        display.fullscreen = true;
        app.sendMessage(WM_PAINT);
    };
    app.Run();
    // One paint render, then the frame's own render.
    EXPECT_EQ(app.events, (std::vector<std::string>{"update", "render", "render", "update"}));
}

TEST_F(ShellTest, CloseAndDestroyPostQuit)
{
    for (u32 message : {u32{WM_CLOSE}, u32{WM_DESTROY}}) {
        EXPECT_EQ(app.sendMessage(message), 0);
        Message m;
        ASSERT_TRUE(m_pump->peek(m));
        EXPECT_EQ(m.message, u32{WM_QUIT});
        EXPECT_EQ(m.wParam, 0u);
    }
}

TEST_F(ShellTest, SetCursorClaimsTheCursorOnlyOverTheBackBuffer)
{
    struct Case {
        int x, y;
        bool readable, exclusive, active;
        i64 result;
    } cases[] = {
        {10, 10, true, false, true, 1},
        {0, 0, true, false, true, 1},
        {1023, 767, true, false, true, 1},
        {1024, 10, true, false, true, 0},
        {10, 768, true, false, true, 0},
        {-1, 10, true, false, true, 0},
        {10, 10, false, false, true, 0},
        {5000, 5000, true, true, true, 1},  // exclusive mouse: always hidden
        {10, 10, true, false, false, 0},
    };
    for (const auto& c : cases) {
        display.cursorX = c.x;
        display.cursorY = c.y;
        display.cursorReadable = c.readable;
        m_input->exclusive = c.exclusive;
        if (app.isActive() != c.active)
            app.sendMessage(WM_ACTIVATEAPP, c.active ? 1 : 0);
        EXPECT_EQ(app.sendMessage(WM_SETCURSOR), c.result) << c.x << "," << c.y;
    }
}

TEST_F(ShellTest, ErrorTexts)
{
    struct Case {
        u32 code;
        const char* text;
    } cases[] = {
        {0x8A760001, "Could not initialize Direct3D.\nTo solve this problem you may want to check that the\nlatest "
                     "version of DirectX and latest version of drivers\nfor your video card are correctly installed."},
        {0x8A760003, "Could not initialize Direct3D.\nTo solve this problem you may want to check that the\nlatest "
                     "version of DirectX and latest version of drivers\nfor your video card are correctly installed."},
        {0x88760827, "A serious problem occurred with the display driver.\nPlease install latest drivers."},
        {0x8A760002, "Game error. Please reinstall."},
        {0x80070002, "Could not load required media."},
        {0x8A76000B, "Could not load required media."},
        {12345, "Unknown error. Please reinstall or contact user support."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app.errorText(c.code), c.text) << std::hex << c.code;

    app.setCrashExtraText("Line one\\nLine two\\");
    const std::string crash = app.errorText(8431);
    EXPECT_EQ(crash.rfind("Critical error. File \"crash.dmp\" has been saved to \n\"", 0), 0u) << crash;
    EXPECT_NE(crash.find("\"\nLine one\nLine two\\"), std::string::npos) << crash;
}

TEST_F(ShellTest, ErrorBoxMinimisesAFullScreenGame)
{
    testing::internal::CaptureStderr();
    app.ShowError(0x8A760002);
    display.fullscreen = true;
    app.ShowError(0x8A760002);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Game error. Please reinstall."), std::string::npos);
    EXPECT_EQ(display.windowCalls, (std::vector<std::string>{"minimize", "restore"}));
}

TEST_F(ShellTest, DeleteInputServerDestroysIt)
{
    bool destroyed = false;
    m_input->destroyed = &destroyed;
    app.DeleteInputServer();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(app.getInputServer(), nullptr);
    app.DeleteInputServer();  // nothing left: harmless
}

TEST_F(ShellTest, LoadingThreadHoldsFramesToAThirtiethOfASecond)
{
    static std::atomic<bool> release{false};
    static std::atomic<u32> result{0};
    release = false;
    result = 0;
    auto loader = [](void*) -> u32 {
        while (!release)
            std::this_thread::yield();
        return result.load();
    };
    app.StartLoadingThread(loader, nullptr);
    std::vector<u32> sleeps;
    app.updateResults = {0, 0, 0, 0};
    app.onUpdate = [&](int frame) {
        sleeps.push_back(clock.sleepCount() ? clock.lastSleepMs() : 0);
        clock.advanceMs(5);
        if (frame == 2)
            release = true;
    };
    app.Run();
    // Frame 0 starts at the reset (33 ms asleep), frames 1 and 2 after 5 ms of work (28 ms).
    ASSERT_GE(sleeps.size(), 3u);
    EXPECT_EQ(sleeps[0], 33u);
    EXPECT_EQ(sleeps[1], 28u);
    EXPECT_EQ(sleeps[2], 28u);
    while (!app.IsLoadingFinished())
        std::this_thread::yield();
}

TEST_F(ShellTest, FailedLoadingThreadShowsTheMediaErrorAndCloses)
{
    auto failing = [](void*) -> u32 { return 3; };
    app.StartLoadingThread(failing, nullptr);
    app.afterScript = 0;  // Update never quits: only the failed loader can end the loop

    testing::internal::CaptureStderr();
    EXPECT_EQ(app.Run(), 0);  // closed by the failed loader, not by Update
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Could not load required media."), std::string::npos);
}

TEST_F(ShellTest, SecondLoadingThreadIsRefused)
{
    TempDir dir;
    ASSERT_TRUE(a_log_open(dir / "log"));
    static std::atomic<bool> release{false};
    auto waiting = [](void*) -> u32 {
        while (!release)
            std::this_thread::yield();
        return 0;
    };
    app.StartLoadingThread(waiting, nullptr);
    app.StartLoadingThread(waiting, nullptr);
    release = true;
    while (!app.IsLoadingFinished())
        std::this_thread::yield();
    a_log_close();
    const std::string log = testing_support::readFile(dir / "log").value_or("");
    EXPECT_NE(log.find("\tError: thread for loading already created!\n"), std::string::npos);
}

} // namespace
