#include "ox3k/app/a_application.h"

#include "ox3k/app/a_input_server.h"
#include "ox3k/gfx/a_anim.h"
#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/gfx/a_image.h"
#include "ox3k/platform/clock.h"
#include "ox3k/platform/input.h"
#include "ox3k/platform/key_codes.h"
#include "ox3k/platform/null_render_device.h"
#include "ox3k/platform/video_system.h"
#include "ox3k/util/a_log.h"
#include "full_disk.h"
#include "input_script.h"
#include "temp_dir.h"
#include "test_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>

namespace {

using namespace platform;
using testing_support::ScopedEnv;
using testing_support::TempDir;

// An application whose Update and Render follow a script and record what happened.
class ScriptedApp : public aApplication {
public:
    explicit ScriptedApp(aEngine::Platform platform) : aApplication(std::move(platform)) {}

    std::vector<int> updateResults;  // one per Update call; past the end: afterScript
    int afterScript = -1;            // quit
    std::vector<int> renderResults;  // one per Render call; past the end: 0
    std::function<void(int frame)> onUpdate;  // runs inside each Update
    std::function<void()> onRender;           // runs inside each Render
    int updates = 0, renders = 0, toggles = 0, activations = 0, deactivations = 0;
    bool canToggle = true, canScreenshot = true;
    std::vector<std::string> events;
    std::vector<bool> modeSwitches;  // the graph server's full-screen state after each toggle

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
        if (onRender)
            onRender();
        return static_cast<std::size_t>(frame) < renderResults.size() ? renderResults[static_cast<std::size_t>(frame)] : 0;
    }
    bool CanToggleFullScreen() override { return canToggle; }
    bool CanTakeScreenshot() override { return canScreenshot; }
    void OnFullScreenToggled() override
    {
        ++toggles;
        events.push_back("toggled");
        modeSwitches.push_back(engine().graph()->isFullscreen());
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

// Test messages, and a hook before each idle frame: whenever the queue is found empty the loop
// runs a frame next.
class FramePump final : public MessagePump {
public:
    std::function<void()> beforeFrame;

    bool peek(Message& out) override
    {
        if (m_queue.peek(out))
            return true;
        if (beforeFrame)
            beforeFrame();
        return false;
    }
    void wait(Message& out) override { m_queue.wait(out); }
    void post(const Message& message) override { m_queue.post(message); }
    u32 waits() const { return m_queue.waits(); }

private:
    FakeMessagePump m_queue;
};

// What the null display reports, how the graph server starts on it, and what the shell starts.
struct ShellSetup {
    int refreshRate = 60;
    bool fullscreen = false;
    bool vsync = false;
    bool graphics = true;
    bool input = true;
};

// A shell on the null twins: a null display with one 1024x768 mode, a graph server on it, an
// input server on fake devices whose keys follow a script of frames, and a pump of test
// messages.
class Shell {
public:
    explicit Shell(const ShellSetup& setup = {})
    {
        const DisplayMode mode{1024, 768, setup.refreshRate, PixelFormat::X8R8G8B8};
        video->setDisplayModes({mode});
        video->setDesktopDisplayMode(mode);
        auto messages = std::make_unique<FramePump>();
        pump = messages.get();
        pump->beforeFrame = [this] { nextFrame(); };
        app.setMessagePump(std::move(messages));
        if (setup.graphics) {
            aEngine::Graphics graphics;
            graphics.fullscreen = setup.fullscreen;
            graphics.vsync = setup.vsync;
            graphics.title = "shell";
            EXPECT_EQ(app.engine().startGraphics(graphics), 0u);
        }
        if (setup.input)
            app.CreateInputServer();
    }

    aGraphServer& graph() { return *app.engine().graph(); }
    aInputServer& input() { return *app.engine().input(); }
    // The window as the null device keeps it.
    NullRenderDevice& window() { return dynamic_cast<NullRenderDevice&>(graph().device()); }

    NullVideoSystem* video = nullptr;
    FakeInputDevices* devices = nullptr;  // owned by the input server
    ScriptedApp app{testing_support::testPlatform(testing_support::TestVideo::Null, &video, &devices)};
    FramePump* pump = nullptr;
    // The keys held down in each frame, from the first; every key is up past the script.
    std::vector<std::set<int>> keys;
    // Runs before each frame, after its keys are set.
    std::function<void()> beforeFrame;
    int frames = 0;

private:
    void nextFrame()
    {
        const std::size_t frame = static_cast<std::size_t>(frames++);
        if (devices && app.engine().input()) {
            for (u8& key : devices->keys)
                key = 0;
            if (frame < keys.size())
                for (int key : keys[frame])
                    devices->keys[key] = 0x80;
        }
        if (beforeFrame)
            beforeFrame();
    }
};

// A shell with a fake clock.
class ShellTest : public ::testing::Test {
protected:
    FakeClock clock;
    ScopedClock installed{clock};
    Shell shell;
    ScriptedApp& app = shell.app;
};

TEST(ShellWithoutGraphServer, RunLogsAndReturnsOne)
{
    TempDir dir;
    ASSERT_TRUE(a_log_open(dir / "log"));
    ShellSetup setup;
    setup.graphics = false;
    Shell headless(setup);
    EXPECT_EQ(headless.app.Run(), 1);
    a_log_close();
    const std::string log = testing_support::readFile(dir / "log").value_or("");
    EXPECT_NE(log.find("\taApplication: Error, aGraphServer object not created!\n"), std::string::npos) << log;
    EXPECT_EQ(headless.app.updates, 0);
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
        Shell scripted;
        scripted.app.updateResults = c.updateResults;
        scripted.app.renderResults = c.renderResults;
        EXPECT_EQ(scripted.app.Run(), 0) << c.name;
        EXPECT_EQ(scripted.app.events, c.events) << c.name;
        EXPECT_FALSE(scripted.app.isRunning());
    }
}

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
        Shell paused;
        // Resumes the game at the start of its third paused frame.
        int pausedFrames = 0;
        paused.beforeFrame = [&] {
            if (paused.app.isPaused() && ++pausedFrames == 3)
                paused.app.Pause(false);
        };
        paused.app.updateResults = {c.resultBeforePause, 0};
        paused.app.onUpdate = [&](int frame) {
            if (frame == 0)
                paused.app.Pause(true);
        };
        EXPECT_EQ(paused.app.Run(), 0) << c.name;
        EXPECT_EQ(paused.app.events, c.events) << c.name;
    }
}

TEST_F(ShellTest, FramePacing)
{
    struct Case {
        const char* name;
        ShellSetup display;
        double workMs;        // time Update takes
        u32 expectedSleepMs;  // per frame after the first; 0 = no sleep at all
        bool driverRefusesTheWait = false;
    } cases[] = {
        {"windowed vsync 60 Hz", {60, false, true}, 5, 11},
        {"refresh rate 0 paces at 100 Hz", {0, false, true}, 2.5, 7},
        {"refresh rate above 1000 paces at 100 Hz", {5000, false, true}, 2.5, 7},
        {"a long frame does not sleep", {60, false, true}, 20, 0},
        {"full screen waiting for the vertical blank never sleeps", {60, true, true}, 5, 0},
        // Nothing waits for the vertical blank: without pacing the loop would spin.
        {"full screen whose driver refuses the wait is paced", {60, true, true}, 5, 11, true},
        {"full screen at 100 Hz whose driver refuses the wait", {0, true, true}, 2.5, 7, true},
        {"full screen without vsync is paced", {60, true, false}, 5, 11},
        {"windowed without vsync is paced", {60, false, false}, 5, 11},
    };
    for (const auto& c : cases) {
        FakeClock fake;
        ScopedClock useFake(fake);
        Shell paced(c.display);
        if (c.driverRefusesTheWait)
            paced.window().refuseVerticalBlank();
        ASSERT_EQ(paced.graph().desktopRefreshRate(), static_cast<u32>(c.display.refreshRate)) << c.name;
        ASSERT_EQ(paced.window().isFullscreen(), c.display.fullscreen) << c.name;
        paced.app.updateResults = {0, 0, 0, 0};
        std::vector<u32> sleeps;
        u32 lastCount = 0;
        paced.app.onUpdate = [&](int) {
            if (fake.sleepCount() != lastCount) {
                sleeps.push_back(fake.lastSleepMs());
                lastCount = fake.sleepCount();
            }
            fake.advanceMs(c.workMs);
        };
        paced.app.Run();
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
    shell.keys = {
        {DIK_LMENU, DIK_RETURN},  // both pressed: toggle
        {DIK_LMENU, DIK_RETURN},  // Enter held: no toggle
        {DIK_RMENU},
        {DIK_RMENU, DIK_RETURN},  // right Alt held from before: toggle
        {},
        {DIK_RETURN},             // no Alt
        {DIK_LMENU},
        {DIK_RETURN},             // Alt released this frame
    };
    app.updateResults = {0, 0, 0, 0, 0, 0};
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(app.modeSwitches, (std::vector<bool>{true, false}));
    EXPECT_FALSE(shell.window().isFullscreen());
    // A toggle frame skips Update, and still draws because the previous result was 0.
    EXPECT_EQ(app.events, (std::vector<std::string>{"toggled", "render", "update", "render", "update", "render",
                              "toggled", "render", "update", "render", "update", "render", "update", "render",
                              "update", "render", "update"}));
}

TEST_F(ShellTest, AltEnterIsIgnoredWhenTheGameRefuses)
{
    app.canToggle = false;
    shell.keys = {{DIK_LMENU, DIK_RETURN}};
    app.updateResults = {0};
    app.Run();
    EXPECT_TRUE(app.modeSwitches.empty());
    EXPECT_FALSE(shell.window().isFullscreen());
    EXPECT_EQ(app.updates, 2);
}

// A shell started as a game starts it, with its folders in a temporary home.
class InitialisedShellTest : public ::testing::Test {
protected:
    InitialisedShellTest() { EXPECT_EQ(shell.app.Init("Shots", "", "Maker"), 0); }
    ~InitialisedShellTest() override { shell.app.Shutdown(); }

    std::string screenshotFolder() const { return dir / "data/Maker/Shots/ScreenShots"; }
    std::vector<std::string> screenshots() const
    {
        std::vector<std::string> names;
        if (std::filesystem::is_directory(screenshotFolder()))
            for (const auto& entry : std::filesystem::directory_iterator(screenshotFolder()))
                names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir dir;
    ScopedEnv data{"XDG_DATA_HOME", dir / "data"};
    ScopedEnv runtime{"XDG_RUNTIME_DIR", dir.path()};
    Shell shell;
};

TEST_F(InitialisedShellTest, PrintScreenSavesIntoTheScreenshotFolder)
{
    ScriptedApp& app = shell.app;
    EXPECT_EQ(app.getScreenshotFolder(), "userappdata:Maker/Shots/ScreenShots/");
    shell.keys = {{DIK_SYSRQ}, {DIK_SYSRQ}, {}, {DIK_SYSRQ}};
    app.updateResults = {0, 0, 0};  // the fourth frame quits: no screenshot on a closing frame
    app.Run();
    EXPECT_EQ(screenshots(), std::vector<std::string>{"ScreenShot000.bmp"});
    const auto bmp = testing_support::readFile(screenshotFolder() + "/ScreenShot000.bmp");
    ASSERT_TRUE(bmp.has_value());
    EXPECT_EQ(bmp->substr(0, 2), "BM");
}

// The disk is full where the picture goes: it is not there, and the log says so.
TEST_F(InitialisedShellTest, AScreenshotTheDiskCannotTakeIsLogged)
{
    ScriptedApp& app = shell.app;
    shell.keys = {{DIK_SYSRQ}};
    app.updateResults = {0, 0};
    {
        testing_support::FullDisk disk(0, [](const std::string& path) { return path.find("/ScreenShots/") != std::string::npos; });
        app.Run();
    }
    EXPECT_TRUE(screenshots().empty());  // not even a half-written one
    const auto lines = testing_support::logMessages(dir / "data/Maker/Shots/ox3k.log");
    const auto failed = std::find_if(lines.begin(), lines.end(), [this](const std::string& line) {
        return line.starts_with("Screenshot save failed: " + screenshotFolder() + "/") && line.ends_with("/ScreenShot000.bmp");
    });
    EXPECT_NE(failed, lines.end());
}

TEST_F(InitialisedShellTest, AGameThatRefusesTakesNoScreenshot)
{
    shell.app.canScreenshot = false;
    shell.keys = {{DIK_SYSRQ}};
    shell.app.updateResults = {0};
    shell.app.Run();
    EXPECT_EQ(shell.app.updates, 2);
    EXPECT_TRUE(screenshots().empty());
}

// OX3K_REPLAY_DRAW=captured: while an input log plays back, a frame is rasterised only when
// Print Screen saves its picture (none, in a game that refuses screenshots); from the log's last
// frame on every frame is. Without the setting, or with "all", every frame is.
TEST(ReplayDraw, WhileALogPlaysOnlyTheFramesWhosePicturesAreSavedAreRasterised)
{
    constexpr bool T = true, F = false;
    struct Case {
        const char* name;
        std::optional<std::string> setting;
        bool canScreenshot;
        std::vector<bool> rasterised;  // in each of the eight frames
    } cases[] = {
        {"captured", "captured", true, {F, F, F, T, F, T, T, T}},
        {"captured, no screenshots", "captured", false, {F, F, F, F, F, T, T, T}},
        {"all", "all", true, {T, T, T, T, T, T, T, T}},
        {"unset", std::nullopt, true, {T, T, T, T, T, T, T, T}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        ScopedEnv data{"XDG_DATA_HOME", dir / "data"};
        ScopedEnv runtime{"XDG_RUNTIME_DIR", dir.path()};
        ScopedEnv draw{"OX3K_REPLAY_DRAW", c.setting};
        Shell shell;
        ASSERT_EQ(shell.app.Init("Shots", "", "Maker"), 0);
        // Six frames of log, Print Screen down in the fourth; two more frames after it.
        testing_support::InputScript script;
        script.stay(10, 10, 3);
        script.add({10, 10, {{DIK_SYSRQ, true}}});
        script.add({10, 10, {{DIK_SYSRQ, false}}});
        script.stay(10, 10);
        const std::string bytes = script.bytes();
        ASSERT_TRUE(shell.input().startPlayback(std::vector<u8>(bytes.begin(), bytes.end())));
        shell.app.canScreenshot = c.canScreenshot;
        std::vector<bool> rasterised;
        shell.app.onRender = [&] { rasterised.push_back(shell.graph().isRasterizing()); };
        shell.app.updateResults = std::vector<int>(8, 0);
        shell.app.Run();
        shell.app.Shutdown();
        EXPECT_EQ(rasterised, c.rasterised);
        EXPECT_EQ(std::filesystem::exists(dir / "data/Maker/Shots/ScreenShots/ScreenShot000.bmp"), c.canScreenshot);
    }
}

TEST_F(ShellTest, RunReturnsTheQuitCode)
{
    shell.pump->postQuit(7);
    EXPECT_EQ(app.Run(), 7);
    EXPECT_EQ(app.updates, 0);
    shell.pump->postQuit(-3);
    EXPECT_EQ(app.Run(), -3);
}

TEST_F(ShellTest, InactiveLoopWaitsForMessagesInsteadOfRunningFrames)
{
    shell.pump->post({WM_ACTIVATEAPP, 0, 0});
    // The queue is then empty: the fake wait() answers WM_QUIT instead of blocking.
    EXPECT_EQ(app.Run(), 0);
    EXPECT_FALSE(app.isActive());
    EXPECT_TRUE(app.isPaused());
    EXPECT_EQ(shell.pump->waits(), 1u);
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
    EXPECT_TRUE(app.engine().isPaused());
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
    EXPECT_EQ(shell.window().clientWidth(), 1024);
    app.sendMessage(WM_SIZE, SIZE_RESTORED);
    EXPECT_TRUE(app.modeSwitches.empty());
    EXPECT_FALSE(shell.window().isFullscreen());
    app.sendMessage(WM_SIZE, SIZE_MAXIMIZED);
    EXPECT_EQ(app.modeSwitches, std::vector<bool>{true});
    EXPECT_TRUE(shell.window().isFullscreen());
    app.sendMessage(WM_SIZE, SIZE_MAXIMIZED);  // already full screen
    EXPECT_EQ(app.toggles, 1);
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
        shell.graph().setFullscreen(true);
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
        ASSERT_TRUE(shell.pump->peek(m));
        EXPECT_EQ(m.message, u32{WM_QUIT});
        EXPECT_EQ(m.wParam, 0u);
    }
}

TEST(ShellCursor, SetCursorShowsTheInputServersChoiceOnlyOverTheBackBuffer)
{
    using Shown = std::optional<SystemCursor>;
    const Shown arrow = SystemCursor::Arrow, hidden = std::nullopt;
    struct Case {
        int x, y;
        bool readable, exclusive, active, sprite;
        i64 result;
        std::optional<Shown> shown;  // what the display was asked for; nullopt: nothing
    } cases[] = {
        {10, 10, true, false, true, false, 1, arrow},
        {0, 0, true, false, true, false, 1, arrow},
        {1023, 767, true, false, true, false, 1, arrow},
        {10, 10, true, false, true, true, 1, hidden},  // a sprite cursor is drawn instead
        {1024, 10, true, false, true, false, 0, std::nullopt},
        {10, 768, true, false, true, false, 0, std::nullopt},
        {-1, 10, true, false, true, false, 0, std::nullopt},
        {10, 10, false, false, true, false, 0, std::nullopt},
        {5000, 5000, true, true, true, false, 1, hidden},  // exclusive mouse: always hidden
        {5000, 5000, false, true, true, true, 1, hidden},
        {10, 10, true, false, false, false, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        Shell shell;
        aAnim sprite;
        if (c.readable)
            shell.window().setCursorInWindow(c.x, c.y);
        if (c.exclusive)
            shell.input().createMouse(false, false);
        if (c.sprite)
            shell.input().setCursorAnim(&sprite, 0, 0);
        if (!c.active)
            shell.app.sendMessage(WM_ACTIVATEAPP, 0);
        const std::size_t before = shell.video->cursorRequests().size();
        EXPECT_EQ(shell.app.sendMessage(WM_SETCURSOR), c.result);
        const auto& requests = shell.video->cursorRequests();
        ASSERT_EQ(requests.size(), before + (c.shown ? 1 : 0));
        if (c.shown) {
            EXPECT_EQ(requests.back(), *c.shown);
        }
    }
}

TEST(ShellCursor, EachChangeOfCursorIsShownOnceAtTheNextFrame)
{
    using Requests = std::vector<std::optional<SystemCursor>>;
    ShellSetup setup;
    setup.input = false;
    Shell shell(setup);
    shell.window().setCursorInWindow(100, 100);
    // Making the input server shows its cursor, the system arrow.
    shell.app.CreateInputServer();
    ASSERT_EQ(shell.video->cursorRequests(), Requests{SystemCursor::Arrow});
    aAnim sprite;
    std::vector<Requests> shownBefore;  // what was shown when each Update ran
    shell.app.afterScript = 0;
    shell.app.onUpdate = [&](int frame) {
        shownBefore.push_back(shell.video->cursorRequests());
        if (frame == 1)
            shell.input().setSystemCursor(SystemCursor::Hand);
        if (frame == 3)
            shell.input().setCursorAnim(&sprite, 0, 0);
        if (frame == 5)
            shell.app.sendMessage(WM_CLOSE);
    };
    shell.app.Run();
    // The first frame shows the cursor the input server started with; each later change shows
    // in the frame after it, once.
    const Requests first = {SystemCursor::Arrow, SystemCursor::Arrow};
    const Requests hand = {SystemCursor::Arrow, SystemCursor::Arrow, SystemCursor::Hand};
    const Requests sprited = {SystemCursor::Arrow, SystemCursor::Arrow, SystemCursor::Hand, std::nullopt};
    EXPECT_EQ(shownBefore, (std::vector<Requests>{first, first, hand, hand, sprited, sprited}));
}

TEST(ShellCursor, TheInputServersSpriteCursorIsHandedToEachFrameLessItsHotSpot)
{
    Shell shell;
    aImage picture;
    picture.createBlank(shell.graph(), 8, 8);
    const aRect16 whole{0, 0, 8, 8};
    aAnim sprite;
    sprite.addFrame(1, &picture, &whole);
    shell.devices->cursorX = 300;
    shell.devices->cursorY = 200;

    struct Handed {
        const aAnim* cursor;
        int x, y;
        u32 drawCalls;
    };
    std::vector<Handed> handed;
    shell.app.onRender = [&] {
        Handed h{};
        h.cursor = shell.graph().frameCursor(h.x, h.y);
        shell.graph().beginScene();
        shell.graph().endScene();  // draws the cursor, then forgets it
        int x = 0, y = 0;
        EXPECT_EQ(shell.graph().frameCursor(x, y), nullptr);
        h.drawCalls = shell.window().drawCalls();
        handed.push_back(h);
    };
    shell.app.afterScript = 0;
    shell.app.onUpdate = [&](int frame) {
        if (frame == 0)
            shell.input().setCursorAnim(&sprite, 5, 7);
        if (frame == 1)
            shell.input().createMouse(false, false);  // exclusive: no sprite cursor
        if (frame == 2) {
            shell.input().createMouse(true, false);
            shell.input().setSystemCursor(SystemCursor::Hand);  // no sprite cursor
        }
        if (frame == 3)
            shell.app.sendMessage(WM_CLOSE);
    };
    shell.app.Run();
    ASSERT_EQ(handed.size(), 4u);
    const aAnim* cursor = shell.input().getCursorAnim();
    EXPECT_EQ(cursor, nullptr);  // the system cursor replaced it
    EXPECT_NE(handed[0].cursor, nullptr);
    EXPECT_NE(handed[0].cursor, &sprite);  // the input server's own copy
    EXPECT_EQ(handed[0].x, 300 - 5);
    EXPECT_EQ(handed[0].y, 200 - 7);
    EXPECT_EQ(handed[1].cursor, nullptr);  // exclusive mouse
    EXPECT_EQ(handed[2].cursor, nullptr);  // system cursor
    // The handed cursor is drawn: one draw call more than in the frames without one.
    EXPECT_EQ(handed[0].drawCalls, handed[1].drawCalls + 1);
    EXPECT_EQ(handed[1].drawCalls, handed[2].drawCalls);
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
    EXPECT_EQ(shell.window().timesMinimized(), 0);  // a window stays where it is
    shell.graph().setFullscreen(true);
    app.ShowError(0x8A760002);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Game error. Please reinstall."), std::string::npos);
    EXPECT_EQ(shell.window().timesMinimized(), 1);
    EXPECT_FALSE(shell.window().isMinimized());  // restored after the box
    EXPECT_TRUE(shell.window().isFullscreen());
}

TEST_F(ShellTest, DeleteInputServerDestroysIt)
{
    ASSERT_NE(app.engine().input(), nullptr);
    app.DeleteInputServer();
    EXPECT_EQ(app.engine().input(), nullptr);
    app.DeleteInputServer();  // nothing left: harmless
    // Frames go on without input: Alt+Enter is not seen.
    shell.keys = {{DIK_LMENU, DIK_RETURN}};
    app.updateResults = {0};
    app.Run();
    EXPECT_EQ(app.events, (std::vector<std::string>{"update", "render", "update"}));
    EXPECT_TRUE(app.modeSwitches.empty());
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
    // What each frame slept in all: the window's own pacing comes first, the loader's hold
    // tops it up.
    std::vector<u64> sleeps;
    u64 slept = 0;
    app.updateResults = {0, 0, 0, 0};
    app.onUpdate = [&](int frame) {
        sleeps.push_back(clock.sleptMs() - slept);
        slept = clock.sleptMs();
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

// The game decides its window mode from the work area the display reports at the time it asks.
TEST_F(ShellTest, TheWorkAreaIsTheDisplaysAsItIsNow)
{
    shell.video->setWorkArea({0, 28, 1024, 768});
    platform::Rect area = app.getWorkArea();
    EXPECT_EQ(area.width(), 1024);
    EXPECT_EQ(area.height(), 740);
    shell.video->setWorkArea({0, 0, 1920, 1080});
    area = app.getWorkArea();
    EXPECT_EQ(area.width(), 1920);
    EXPECT_EQ(area.height(), 1080);
}
