#include "ox3k/gfx/a_graph_server.h"

#include "ox3k/gfx/a_anim.h"
#include "ox3k/gfx/a_gdi.h"
#include "ox3k/platform/clock.h"
#include "ox3k/platform/null_render_device.h"
#include "ox3k/util/a_file_server.h"
#include "ox3k/util/a_log.h"
#include "frame_fixture.h"
#include "temp_dir.h"
#include "test_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

namespace {

using platform::DisplayMode;
using platform::PixelFormat;
using testing_support::startedGraphics;
using testing_support::TempDir;
using testing_support::TestEngine;
using testing_support::TestVideo;

constexpr u32 kServerRed = 0xFFFF0000, kServerBlue = 0xFF0000FF;

// A log to read; each test starts the graph server of an engine of its own, on the null video
// system unless it reads pixels back.
class GraphServerTest : public ::testing::Test {
protected:
    GraphServerTest() { a_log_open(dir / "test.log"); }
    ~GraphServerTest() override { a_log_close(); }

    std::vector<std::string> logged() const { return testing_support::logMessages(dir / "test.log"); }
    bool loggedLine(const std::string& line) const
    {
        const auto lines = logged();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    static u32 pixel(aGraphServer& gs, int x, int y) { return gs.device().readBackBuffer(x, y, 1, 1).at(0); }
    static platform::NullRenderDevice& nullDevice(aGraphServer& gs)
    {
        return dynamic_cast<platform::NullRenderDevice&>(gs.device());
    }

    TempDir dir;
};

TEST_F(GraphServerTest, ConstructionReportsTheVideoSystemsModes)
{
    TestEngine test;
    test.nullVideo->setDesktopDisplayMode(DisplayMode{1280, 1024, 75, PixelFormat::X8R8G8B8});
    test.nullVideo->setDisplayModes({
        DisplayMode{64, 48, 60, PixelFormat::X8R8G8B8},
        DisplayMode{1280, 1024, 75, PixelFormat::X8R8G8B8},
        DisplayMode{64, 48, 85, PixelFormat::X8R8G8B8},  // the best rate of the size is taken
        DisplayMode{64, 48, 70, PixelFormat::X8R8G8B8},
    });
    aGraphServer& gs = startedGraphics(test, 64, 48);
    EXPECT_EQ(gs.backBufferWidth(), 64);
    EXPECT_FALSE(gs.isFullscreen());
    EXPECT_EQ(gs.desktopRefreshRate(), 75u);
    test.engine.stopServices();
    for (const char* line : {"aGraphServer. Detected  windowed  mode: 1280x1024  75Hz 22",
             "aGraphServer. Detected fullscreen mode:   64x  48  60Hz 22",
             "aGraphServer. Selected fullscreen 32 bit mode:   64x  48  85Hz 22",
             "aGraphServer. Getting HAL device capabilities",
             "----------------- Adapter capabilities --------------------------",
             "           Max texture size: 16384x16384", "aGraphServer. Average fps  0.0"})
        EXPECT_TRUE(loggedLine(line)) << line;
    EXPECT_FALSE(loggedLine("aGraphServer. Detected fullscreen mode: 1280x1024  75Hz 22"));
    // A display without a mode of the back buffer's size is reported, not a failure.
    EXPECT_TRUE(loggedLine("aGraphServer. 16 bit fullscreen mode not found"));
}

TEST(AdapterLogLine, NamesMemoryOnlyWhenTheDriverTellsIt)
{
    struct Case {
        const char* renderer;
        int memoryMB;
        const char* line;
    } cases[] = {
        {"GeForce GTX 1060", 6144, "Adapter: GeForce GTX 1060 6144 MB"},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", -1, "Adapter: llvmpipe (LLVM 15.0.6, 256 bits), software, in system memory"},
        {"softpipe", -1, "Adapter: softpipe, software, in system memory"},
        {"Software Rasterizer", -1, "Adapter: Software Rasterizer, software, in system memory"},
        {"AMD Radeon RX 580 (radeonsi, polaris10)", -1, "Adapter: AMD Radeon RX 580 (radeonsi, polaris10), memory not reported"},
    };
    for (const Case& c : cases) {
        platform::GpuInfo gpu;
        gpu.renderer = c.renderer;
        gpu.memoryMB = c.memoryMB;
        EXPECT_EQ(adapterLogLine(gpu), c.line);
    }
}

TEST_F(GraphServerTest, AVideoSystemWithoutDisplayOrDeviceIsLoggedAndRefused)
{
    struct Case {
        const char* failure;  // what device creation fails with ("": no desktop mode at all)
        u32 code;
        const char* line;
    } cases[] = {
        {"", 0x8A760001, "aGraphServer. Error create D3D object"},
        {"video", 0x8A760001, "aGraphServer. Error create D3D object"},
        {"context", 0x8A760003, "aGraphServer. Error create device object (context)"},
    };
    for (const Case& c : cases) {
        const auto before = static_cast<std::ptrdiff_t>(logged().size());
        TestEngine test;
        if (*c.failure)
            test.nullVideo->failDeviceCreation(c.failure);
        else
            test.nullVideo->setDesktopDisplayMode(std::nullopt);
        aEngine::Graphics graphics;
        graphics.width = 32;
        graphics.height = 32;
        EXPECT_EQ(test.engine.startGraphics(graphics), c.code) << c.failure;
        EXPECT_EQ(test.engine.graph(), nullptr) << c.failure;
        const auto lines = logged();
        EXPECT_NE(std::find(lines.begin() + before, lines.end(), c.line), lines.end()) << c.failure;
    }
}

TEST_F(GraphServerTest, WindowRectFitsTheWorkArea)
{
    TestEngine test;
    aGraphServer& gs = startedGraphics(test, 1024, 768);
    struct Case {
        platform::Rect area;
        platform::Rect client;
    } cases[] = {
        {{0, 0, 1280, 1024}, {128, 128, 1152, 896}},  // fits: 1024x768, centred
        {{0, 0, 1024, 740}, {19, 0, 1005, 740}},      // scaled by 740/768 in both directions
        {{100, 50, 900, 650}, {100, 50, 900, 650}},   // 800x600 exactly the aspect
    };
    for (const auto& c : cases) {
        test.nullVideo->setWorkArea(c.area);
        platform::Rect client;
        gs.calcWindowRect(1024, 768, client);
        EXPECT_EQ(client.left, c.client.left) << c.area.width();
        EXPECT_EQ(client.top, c.client.top) << c.area.width();
        EXPECT_EQ(client.width(), c.client.width()) << c.area.width();
        EXPECT_EQ(client.height(), c.client.height()) << c.area.width();
    }
}

TEST_F(GraphServerTest, TheWindowIsCentredInTheWorkAreaWhenItOpensAndWhenItComesBack)
{
    TestEngine test;
    test.nullVideo->setWorkArea({100, 50, 900, 650});
    aGraphServer& gs = startedGraphics(test, 1024, 768);
    EXPECT_EQ(gs.clientWidth(), 800);
    EXPECT_EQ(gs.clientHeight(), 600);
    EXPECT_EQ(nullDevice(gs).windowX(), 100);
    EXPECT_EQ(nullDevice(gs).windowY(), 50);
    EXPECT_EQ(nullDevice(gs).clientWidth(), 800);

    // Back from full screen, the work area is asked again: the panels may have moved.
    gs.setFullscreen(true);
    test.nullVideo->setWorkArea({0, 0, 1280, 1024});
    gs.setFullscreen(false);
    EXPECT_EQ(gs.clientWidth(), 1024);
    EXPECT_EQ(nullDevice(gs).windowX(), 128);
    EXPECT_EQ(nullDevice(gs).windowY(), 128);
    EXPECT_EQ(nullDevice(gs).clientHeight(), 768);
}

TEST_F(GraphServerTest, SceneMisuseIsLoggedAndIgnored)
{
    TestEngine test;
    aGraphServer& gs = startedGraphics(test, 32, 32);
    gs.endScene();
    ASSERT_TRUE(gs.beginScene());
    EXPECT_FALSE(gs.beginScene());
    gs.endScene();
    EXPECT_TRUE(loggedLine("aGraphServer::endScene() - scene not started"));
    EXPECT_TRUE(loggedLine("aGraphServer::beginScene() - previous scene not finished"));
}

TEST_F(GraphServerTest, ClearColourAndViewportClipping)
{
    TestEngine test(TestVideo::Offscreen);
    aGraphServer& gs = startedGraphics(test, 32, 32);
    gs.clearColor = kServerBlue;
    ASSERT_TRUE(gs.beginScene());
    EXPECT_EQ(pixel(gs, 5, 5), kServerBlue);
    gs.setViewport({4, 4, 8, 8});
    aGDI gdi(&gs);
    gdi.color = kServerRed;
    gdi.drawRect(0, 0, 32, 32, true);
    EXPECT_EQ(pixel(gs, 4, 4), kServerRed);
    EXPECT_EQ(pixel(gs, 11, 11), kServerRed);
    EXPECT_EQ(pixel(gs, 12, 12), kServerBlue);
    EXPECT_EQ(pixel(gs, 3, 3), kServerBlue);
    // An empty viewport draws nothing at all.
    gs.setViewport({20, 20, 0, 5});
    gdi.drawRect(0, 0, 32, 32, true);
    EXPECT_EQ(pixel(gs, 20, 20), kServerBlue);
    gs.endScene();
    // The next frame starts with the viewport in force at the end of the last (endScene made
    // it the whole back buffer).
    EXPECT_EQ(gs.getViewport().width, 32);
}

TEST_F(GraphServerTest, BlendWordChangesOnlyTheHalvesThatDiffer)
{
    TestEngine test(TestVideo::Offscreen);
    aGraphServer& gs = startedGraphics(test, 16, 16);
    gs.clearColor = 0xFF404040;
    ASSERT_TRUE(gs.beginScene());
    aGDI gdi(&gs);
    // Untextured primitives are a white texel combined with the colour: modulate gives the
    // colour, add gives white, "colour - texture" gives black.
    gdi.color = 0xFF102030;
    struct Step {
        u32 word;
        u32 expected;  // the pixel a drawn rectangle gets over the grey background
    } steps[] = {
        {0x000, 0xFF102030},  // alpha blend, modulate
        {0x001, 0xFF506070},  // additive, modulate: 0x40 + colour
        {0x101, 0xFFFFFFFF},  // additive, add: white + anything saturates
        {0x501, 0xFFFFFFFF},  // 0x500 is no operation: add stays
        {0x001, 0xFF506070},  // back to modulate
        {0x301, 0xFF404040},  // colour - white = 0, added to the background
        {0x300, 0xFF000000},  // alpha blend of black
    };
    int x = 0;
    for (const auto& step : steps) {
        gs.setBlendMode(step.word);
        EXPECT_EQ(gs.getBlendMode(), step.word);
        gdi.drawRect(static_cast<float>(x), 0, 2, 2, true);
        EXPECT_EQ(pixel(gs, x, 0), step.expected) << std::hex << step.word;
        x += 2;
    }
    gs.endScene();
    // beginScene forces normal alpha blending and modulation whatever was cached.
    ASSERT_TRUE(gs.beginScene());
    EXPECT_EQ(gs.getBlendMode(), 0u);
    gdi.drawRect(0, 4, 2, 2, true);
    EXPECT_EQ(pixel(gs, 0, 4), 0xFF102030u);
    gs.endScene();
}

TEST_F(GraphServerTest, SetColorTruncates)
{
    TestEngine test;
    aGraphServer& gs = startedGraphics(test, 16, 16);
    gs.setColor(1.0f, 0.5f, 0.1f, 0.999f);
    EXPECT_EQ(gs.globalColor[0], 254);
    EXPECT_EQ(gs.globalColor[1], 255);
    EXPECT_EQ(gs.globalColor[2], 127);
    EXPECT_EQ(gs.globalColor[3], 25);
}

TEST_F(GraphServerTest, FrameRateIsMeasuredEveryThirdOfASecond)
{
    platform::FakeClock clock;
    platform::ScopedClock useFake(clock);
    TestEngine test;
    aGraphServer& gs = startedGraphics(test, 16, 16);
    for (int frame = 0; frame < 10; ++frame) {
        ASSERT_TRUE(gs.beginScene());
        gs.endScene();
        clock.advanceMs(20);
    }
    // 10 frames = 180 ms after the first: nothing measured yet.
    EXPECT_EQ(gs.currentFps(), 0.0f);
    for (int frame = 0; frame < 10; ++frame) {
        ASSERT_TRUE(gs.beginScene());
        gs.endScene();
        clock.advanceMs(20);
    }
    EXPECT_NEAR(gs.currentFps(), 50.0f, 0.5f);
}

TEST_F(GraphServerTest, FrameCapWaitsOutTheFrame)
{
    TestEngine test;
    aGraphServer& gs = startedGraphics(test, 16, 16);
    gs.maxFps = 30;
    ASSERT_TRUE(gs.beginScene());
    // A frame, from the end of the last to its own end, lasts at least 1/30 s, however long it
    // took to draw (a busy machine must not make it look uncapped). The first frame only starts
    // the measurement; the time is taken before its end, so that a pause of this thread after
    // it cannot shorten what is measured.
    const auto start = std::chrono::steady_clock::now();
    gs.endScene();
    ASSERT_TRUE(gs.beginScene());
    gs.endScene();
    const auto frame = std::chrono::steady_clock::now() - start;
    EXPECT_GE(frame, std::chrono::milliseconds(30));
}

TEST_F(GraphServerTest, FrameCapReturnsOnAClockSteppedByFrames)
{
    // With a fixed frame time no time passes inside a frame: a cap waiting for the clock to
    // reach the frame's end must not wait for ever.
    TestEngine test;
    test.engine.useFixedFrameTime(0.01);
    aGraphServer& gs = startedGraphics(test, 16, 16);
    gs.maxFps = 30;
    for (int frame = 0; frame < 3; ++frame) {
        test.engine.stepClock();
        ASSERT_TRUE(gs.beginScene());
        gs.endScene();
    }
}

TEST_F(GraphServerTest, ScreenshotsTakeTheNextFreeNumber)
{
    // Screenshot folders are the engine's file server's aliases.
    TestEngine test(TestVideo::Offscreen);
    aFileServer& files = test.engine.files();
    files.setAssign("shots", dir.path() + "/Shots/");
    aGraphServer& gs = startedGraphics(test, 8, 4);
    gs.clearColor = kServerBlue;
    ASSERT_TRUE(gs.beginScene());
    aGDI gdi(&gs);
    gdi.color = kServerRed;
    gdi.drawPoint(1, 2);
    gs.endScene();
    std::filesystem::create_directories(dir / "Shots");
    for (const char* name : {"ScreenShot000.bmp", "ScreenShot001.bmp", "ScreenShot002.bmp"})
        testing_support::writeFile(dir / (std::string("Shots/") + name), "x");
    gs.saveScreenshot("shots:", "ScreenShot");
    const std::string path = dir.path() + "/Shots/ScreenShot003.bmp";  // one separator
    EXPECT_TRUE(loggedLine("Screenshot saved: " + path));
    const auto bmp = testing_support::readFile(path);
    ASSERT_TRUE(bmp);
    ASSERT_EQ(bmp->size(), 54u + 4 * 24);  // rows of 8 x 3 bytes, already word-aligned
    // Bottom-up rows of BGR: the red point at (1, 2) lies in the second stored row.
    const auto at = [&](int x, int y) { return static_cast<u8>((*bmp)[54 + (3 - y) * 24 + x * 3 + 2]); };
    EXPECT_EQ(at(1, 2), 0xFF);  // red channel
    EXPECT_EQ(at(0, 2), 0x00);
    // A missing folder is created.
    files.setAssign("fresh", dir.path() + "/New/Shots/");
    gs.saveScreenshot("fresh:", "Pic");
    EXPECT_TRUE(testing_support::exists(dir / "New/Shots/Pic000.bmp"));
}

// Frames left unrasterised (a replay that keeps only a few pictures): a screenshot of a frame
// drawn whole is the frame's; one of a back buffer that misses their drawing is still saved, and
// stderr says it is not the frame's picture.
TEST_F(GraphServerTest, AScreenshotThatMissesUndrawnFramesIsSaidOnStderr)
{
    TestEngine test(TestVideo::Offscreen);
    test.engine.files().setAssign("shots", dir.path() + "/Shots/");
    aGraphServer& gs = startedGraphics(test, 8, 4);
    struct Case {
        const char* name;
        bool rasterised;
        u32 clear;
        bool said;
    } cases[] = {
        {"drawn", true, kServerBlue, false},
        {"undrawn", false, kServerRed, true},
        {"drawn without a clear over an undrawn one", true, 0, true},
        {"drawn whole again", true, kServerBlue, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gs.setRasterizing(c.rasterised);
        EXPECT_EQ(gs.isRasterizing(), c.rasterised);
        gs.clearColor = c.clear;
        ASSERT_TRUE(gs.beginScene());
        aGDI gdi(&gs);
        gdi.color = kServerRed;
        gdi.drawPoint(1, 2);
        gs.endScene();
        testing::internal::CaptureStderr();
        gs.saveScreenshot("shots:", "Shot");
        const std::string err = testing::internal::GetCapturedStderr();
        if (c.said)
            EXPECT_NE(err.find("ox3k: the screenshot " + dir.path() + "/Shots/Shot"), std::string::npos) << err;
        EXPECT_EQ(err.find("misses drawing that was not rasterised") != std::string::npos, c.said) << err;
    }
    EXPECT_EQ(pixel(gs, 0, 0), kServerBlue);
}

TEST_F(GraphServerTest, TheSpriteCursorHandedDownIsDrawnOnTopInThatFrameOnly)
{
    TestEngine test(TestVideo::Offscreen);
    test.engine.files().setAssign("shots", dir.path() + "/Shots/");
    aGraphServer& gs = startedGraphics(test, 8, 4);
    gs.clearColor = kServerBlue;
    aImage picture;
    picture.createBlank(gs, 2, 1);
    aImage::LockedRect locked;
    ASSERT_TRUE(picture.lock(locked, nullptr, false));
    locked.bits[0] = locked.bits[1] = kServerRed;
    picture.unlock();
    aAnim cursor;
    const aRect16 whole{0, 0, 2, 1};
    cursor.addFrame(1, &picture, &whole);

    gs.setFrameCursor(&cursor, 5, 2);
    ASSERT_TRUE(gs.beginScene());
    gs.setTextureFilter(false);
    aGDI gdi(&gs);
    gdi.color = 0xFF00FF00;
    gdi.drawRect(4, 2, 4, 1, true);  // drawn before the cursor, so under it
    gs.endScene();
    EXPECT_EQ(pixel(gs, 4, 2), 0xFF00FF00u);
    EXPECT_EQ(pixel(gs, 5, 2), kServerRed);
    EXPECT_EQ(pixel(gs, 6, 2), kServerRed);
    EXPECT_EQ(pixel(gs, 7, 2), 0xFF00FF00u);
    // The frame's screenshot holds it (bottom-up rows of BGR).
    gs.saveScreenshot("shots:", "Shot");
    const auto bmp = testing_support::readFile(dir / "Shots/Shot000.bmp");
    ASSERT_TRUE(bmp);
    ASSERT_EQ(bmp->size(), 54u + 4 * 24);
    const auto red = [&](int x, int y) { return static_cast<u8>((*bmp)[54 + (3 - y) * 24 + x * 3 + 2]); };
    EXPECT_EQ(red(5, 2), 0xFF);
    EXPECT_EQ(red(4, 2), 0x00);

    // The next frame has none unless it is handed down again.
    ASSERT_TRUE(gs.beginScene());
    gs.endScene();
    EXPECT_EQ(pixel(gs, 5, 2), kServerBlue);
    gs.setFrameCursor(&cursor, 0, 0);
    gs.setFrameCursor(nullptr, 0, 0);
    ASSERT_TRUE(gs.beginScene());
    gs.endScene();
    EXPECT_EQ(pixel(gs, 0, 0), kServerBlue);
}

TEST_F(GraphServerTest, NamedFonts)
{
    TestEngine test;
    aGraphServer& gs = startedGraphics(test, 64, 32);
    platform::SystemFont* first = nullptr;
    platform::SystemFont* second = nullptr;
    gs.createFont("menu", aFontDesc{12, false, "DejaVu Sans"}, &first);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(gs.font("menu"), first);
    gs.createFont("menu", aFontDesc{20, true, "DejaVu Sans"}, &second);
    EXPECT_EQ(second, nullptr);  // the first font stays; the second target is untouched
    EXPECT_TRUE(loggedLine("aGraphServer. Font with name 'menu' already exists"));
    gs.releaseFonts();
    EXPECT_EQ(first, nullptr);
    gs.createSpriteAndFonts();
    EXPECT_NE(first, nullptr);
    gs.deleteFont("menu");
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(gs.font("menu"), nullptr);
    gs.deleteFont("menu");
    EXPECT_TRUE(loggedLine("aGraphServer::deleteFont. Font 'menu' not exists"));
}

TEST_F(GraphServerTest, FrameRateTextIsDrawnWhenShown)
{
    TestEngine test(TestVideo::Offscreen);
    aGraphServer& gs = startedGraphics(test, 160, 40);
    gs.clearColor = 0xFF000000;
    gs.showFps = true;
    ASSERT_TRUE(gs.beginScene());
    gs.endScene();
    const auto pixels = gs.device().readBackBuffer(0, 0, 160, 40);
    int lit = 0, litOutside = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 160; ++x)
            if (pixels[static_cast<std::size_t>(y) * 160 + static_cast<std::size_t>(x)] != 0xFF000000u)
                ++((x >= 10 && x < 130 && y >= 10 && y < 30) ? lit : litOutside);
    EXPECT_GT(lit, 20);
    EXPECT_EQ(litOutside, 0);
}

TEST_F(GraphServerTest, FullScreenToggle)
{
    TestEngine test;
    aGraphServer& gs = startedGraphics(test, 64, 48);
    gs.setFullscreen(false);  // the current mode: nothing happens
    EXPECT_FALSE(gs.isFullscreen());
    gs.setFullscreen(true);
    EXPECT_TRUE(gs.isFullscreen());
    EXPECT_EQ(gs.clientWidth(), 64);
    gs.setFullscreen(false);
    EXPECT_FALSE(gs.isFullscreen());
    // Each switch says so, once.
    std::vector<std::string> switches;
    for (const std::string& line : logged())
        if (line.rfind("aGraphServer. Switched", 0) == 0)
            switches.push_back(line);
    EXPECT_EQ(switches, (std::vector<std::string>{"aGraphServer. Switched to full screen",
                            "aGraphServer. Switched to a window of 64x48"}));
    ASSERT_TRUE(gs.beginScene());
    gs.endScene();
}

} // namespace
