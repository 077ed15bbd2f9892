// The splash screens: reading the sequence, the timeline of an entry's fades and show at a fixed
// step, the three skip modes, the fades that have no length, and where and how opaque the picture
// is drawn (offscreen, read back).
#include "ox3k/app/a_input_server.h"
#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/platform/input.h"
#include "ox3k/platform/render_device.h"
#include "resource_fixture.h"
#include "spygame/interface/splash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

using game_testing::Lines;

// One entry with every key, the given "key=value" lines replacing the defaults (an ini key
// given twice is found by its first value, so they cannot simply be appended).
std::string entry(const std::string& keys)
{
    std::vector<std::pair<std::string, std::string>> values = {{"image", "logo.png"}, {"video", "0"},
        {"centered", "1"}, {"fadeincolor", "ff102030"}, {"fadeoutcolor", "FF405060"}, {"fadeintime", "1"},
        {"showtime", "2"}, {"fadeouttime", "1"}, {"skip", "0"}};
    std::size_t start = 0;
    while (start < keys.size()) {
        const std::size_t end = keys.find('\n', start);
        const std::string line = keys.substr(start, end - start);
        start = end == std::string::npos ? keys.size() : end + 1;
        const std::size_t equals = line.find('=');
        const std::string key = line.substr(0, equals);
        const std::string value = line.substr(equals + 1);
        bool replaced = false;
        for (auto& [k, v] : values) {
            if (k == key) {
                v = value;
                replaced = true;
            }
        }
        if (!replaced)
            values.emplace_back(key, value);
    }
    std::string text = "[splash]\n";
    for (const auto& [k, v] : values)
        text += k + "=" + v + "\n";
    return text;
}

class SplashTest : public game_testing::ResourceTest {
protected:
    explicit SplashTest(testing_support::TestVideo video = testing_support::TestVideo::Null)
        : ResourceTest(video)
    {
        test.engine.startInput();
        test.engine.files().setAssign("splash", dir / "SplashScr" + "/");
        picture(320, 240, 0xFFFF0000);
    }

    void picture(int width, int height, u32 argb)
    {
        std::vector<u32> pixels(static_cast<std::size_t>(width * height), argb);
        write("SplashScr/logo.png", ox3k_tools::encodePng(width, height, pixels.data()));
    }
    SplashManager make(const std::string& settings)
    {
        write("SplashScr/settings.ini", settings);
        return SplashManager("splash:settings.ini", {test.graph(), nullptr, test.engine.input()});
    }
    // One frame: the listed mouse buttons and keys down, read by the input server.
    void input(bool mouse = false, int key = -1)
    {
        test.input->mouse.buttons[0] = mouse ? 0x80 : 0;
        for (u8& k : test.input->keys)
            k = 0;
        if (key >= 0)
            test.input->keys[static_cast<std::size_t>(key)] = 0x80;
        test.engine.input()->update();
    }
    // Steps of dt with nothing pressed; the fade alpha after each, -1 once the sequence ended.
    std::vector<float> run(SplashManager& splash, int steps, float dt)
    {
        std::vector<float> alphas;
        for (int i = 0; i < steps; ++i) {
            input();
            const bool playing = splash.Update(dt);
            alphas.push_back(playing ? splash.GetFadeAlpha() : -1.0f);
        }
        return alphas;
    }
};

TEST_F(SplashTest, EveryExactSplashSectionIsAnEntryWithItsFilesBesideTheSettings)
{
    SplashManager splash = make(entry("sound=hello.ogg\n") + "[splash2]\nimage=other.png\n[Other]\nx=1\n"
        + "[splash]\nimage=intro.ogg\nvideo=7\ncentered=0\nfadeincolor=0x80FF00FF\nfadeoutcolor=zz\n"
          "fadeintime=0.5s\nshowtime= 3\nfadeouttime=\nskip=2\nsound=\n");
    const auto& entries = splash.GetEntries();
    ASSERT_EQ(entries.size(), 2u);
    const std::string folder = file_realPath(dir / "SplashScr" + "/");
    EXPECT_EQ(entries[0].image, folder + "logo.png");
    EXPECT_EQ(entries[0].sound, folder + "hello.ogg");
    EXPECT_FALSE(entries[0].video);
    EXPECT_TRUE(entries[0].centered);
    EXPECT_EQ(entries[0].fadeInColor, 0xFF102030u);
    EXPECT_EQ(entries[0].fadeOutColor, 0xFF405060u);
    EXPECT_EQ(entries[1].image, folder + "intro.ogg");
    EXPECT_TRUE(entries[1].video);
    EXPECT_FALSE(entries[1].centered);
    EXPECT_EQ(entries[1].fadeInColor, 0x80FF00FFu);
    EXPECT_EQ(entries[1].fadeOutColor, 0u);
    EXPECT_FLOAT_EQ(entries[1].fadeInTime, 0.5f);
    EXPECT_FLOAT_EQ(entries[1].showTime, 3.0f);
    EXPECT_FLOAT_EQ(entries[1].fadeOutTime, 0.0f);
    EXPECT_EQ(entries[1].skip, 2);
    EXPECT_EQ(entries[1].sound, "");
    EXPECT_EQ(splash.GetCurrentIndex(), -1);
}

TEST_F(SplashTest, AMissingSettingsFileEndsTheSequenceAtOnce)
{
    SplashManager splash("splash:none.ini", {test.graph(), nullptr, test.engine.input()});
    EXPECT_TRUE(splash.GetEntries().empty());
    EXPECT_FALSE(logged().empty());
    splash.Start(true);
    EXPECT_EQ(splash.GetCurrentIndex(), -1);
    EXPECT_FALSE(splash.Update(0.1f));
}

// A settings file that is there but gives no entry (empty, damaged, or only other sections)
// plays no splash screen and says so, naming the file.
TEST_F(SplashTest, ASettingsFileWithoutEntriesSaysSo)
{
    const std::string said = "SplashManager: \"splash:settings.ini\" holds no [splash] section; no splash screen is shown";
    const struct {
        const char* name;
        std::string settings;
        bool said;
    } cases[] = {
        {"empty", "", true},
        {"damaged", std::string("\x1f\x8b\x08\0\0\0\0\0\xff\x03splash", 16), true},
        {"other sections only", "[Splash]\nimage=logo.png\n[splash2]\nimage=logo.png\n", true},
        {"an entry", entry(""), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logged();
        SplashManager splash = make(c.settings);
        EXPECT_EQ(splash.GetEntries().empty(), c.said);
        const Lines lines = logged();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), said), c.said ? 1 : 0) << testing::PrintToString(lines);
    }
}

TEST_F(SplashTest, AnEntryFadesInForOneSecondShowsForTwoAndFadesOutForOne)
{
    SplashManager splash = make(entry(""));
    splash.Start(true);
    ASSERT_EQ(splash.GetCurrentIndex(), 0);
    EXPECT_EQ(test.graph().clearColor, 0xFF102030u);
    // Steps of a quarter second: the alpha rises 0.25 a step, holds at 1 for the show (whose
    // last step ends exactly on its length), then falls; the step that passes the end of the
    // fade-out ends the sequence.
    const std::vector<float> expected = {0.25f, 0.5f, 0.75f, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0.75f, 0.5f, 0.25f, 0, -1};
    const std::vector<float> alphas = run(splash, static_cast<int>(expected.size()), 0.25f);
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(alphas[i], expected[i], 1e-5f) << "step " << i + 1;
    EXPECT_EQ(splash.GetCurrentIndex(), -1);
    EXPECT_EQ(test.graph().clearColor, 0xFF000000u);
}

TEST_F(SplashTest, TheFadeOutClearsToItsOwnColourAndTheNextEntryStartsAfterIt)
{
    SplashManager splash = make(entry("") + entry("fadeincolor=FF0000FF\n"));
    splash.Start(true);
    run(splash, 13, 0.25f);
    EXPECT_EQ(test.graph().clearColor, 0xFF405060u);
    run(splash, 4, 0.25f);
    EXPECT_EQ(splash.GetCurrentIndex(), 1);
    EXPECT_EQ(test.graph().clearColor, 0xFF0000FFu);
    EXPECT_FLOAT_EQ(splash.GetFadeAlpha(), 0.0f);
}

TEST_F(SplashTest, SkipModesDecideWhatAClickInTheShowDoes)
{
    constexpr int kSpace = 57, kEscape = 1, kEnter = 28;
    struct Case {
        const char* what;
        int skip;
        bool mouse;
        int key;
        int pressAtStep;    // of a quarter second; the show runs from step 5 to 12
        int index;          // the playing entry after 8 steps (a skip-all jumps to the last)
        int endedAtStep;    // the step whose update returned false
    } const cases[] = {
        // Each entry alone takes 17 steps: 4 fading in, 8 shown, 4 fading out, and the step that
        // moves on. Without a skip the second entry ends the sequence at step 34.
        {"skip 0: a click does nothing", 0, true, -1, 6, 0, 34},
        // The show ends at the click (step 6): the fade-out takes steps 7 to 10, the next entry
        // starts at step 11.
        {"skip 1: a click starts the fade-out", 1, true, -1, 6, 0, 28},
        {"skip 1: Space too", 1, false, kSpace, 6, 0, 28},
        {"skip 1: Escape too", 1, false, kEscape, 6, 0, 28},
        {"skip 1: another key does not", 1, false, kEnter, 6, 0, 34},
        {"skip 1: not in the fade-in", 1, true, -1, 2, 0, 34},
        {"skip 2: the sequence ends after this fade-out", 2, true, -1, 6, 1, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SplashManager splash = make(entry("skip=" + std::to_string(c.skip) + "\n") + entry(""));
        splash.Start(true);
        int ended = 0;
        for (int step = 1; step <= 40 && !ended; ++step) {
            const bool press = step == c.pressAtStep;
            input(press && c.mouse, press ? c.key : -1);
            if (!splash.Update(0.25f))
                ended = step;
            if (step == 8) {
                EXPECT_EQ(splash.GetCurrentIndex(), c.index);
            }
        }
        EXPECT_EQ(ended, c.endedAtStep);
    }
}

TEST_F(SplashTest, FadesWithoutLengthCompleteAtOnceAndBadStepsCountAsNothing)
{
    // A skip-all times the fade-out by the last entry, whose fade-out has no length: the first
    // entry's fade-out completes at once and the sequence ends, with no alpha that is not a number.
    SplashManager splash = make(entry("skip=2\n") + entry("fadeouttime=0\nfadeintime=0\n"));
    splash.Start(true);
    run(splash, 5, 0.25f);
    input(true);
    EXPECT_TRUE(splash.Update(0.25f));
    EXPECT_EQ(splash.GetCurrentIndex(), 1);
    input();
    EXPECT_FALSE(splash.Update(0.25f));
    EXPECT_EQ(splash.GetCurrentIndex(), -1);

    // An entry with no fades at all: shown at once, at full alpha, for its show.
    SplashManager bare = make(entry("fadeintime=0\nfadeouttime=0\n"));
    bare.Start(true);
    input();
    EXPECT_TRUE(bare.Update(0.5f));
    EXPECT_FLOAT_EQ(bare.GetFadeAlpha(), 1.0f);
    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), -1.0f, std::numeric_limits<float>::infinity()}) {
        EXPECT_TRUE(bare.Update(bad));
        EXPECT_TRUE(std::isfinite(bare.GetFadeAlpha()));
    }
    EXPECT_EQ(bare.GetCurrentIndex(), 0) << "bad steps moved the show on";
    EXPECT_EQ(run(bare, 4, 0.5f).back(), -1.0f);
}

TEST_F(SplashTest, StartFalseStopsAndReleasesEverything)
{
    SplashManager splash = make(entry(""));
    splash.Start(true);
    run(splash, 2, 0.25f);
    splash.Start(false);
    EXPECT_EQ(splash.GetCurrentIndex(), -1);
    EXPECT_EQ(test.graph().clearColor, 0xFF000000u);
    EXPECT_FALSE(splash.Update(0.25f));
}

// Drawn offscreen on the 640 x 480 test screen and read back.
class SplashDrawTest : public SplashTest {
protected:
    SplashDrawTest()
        : SplashTest(testing_support::TestVideo::Offscreen)
    {
    }
    u32 pixelAfter(SplashManager& splash, int x, int y)
    {
        aGraphServer& graph = test.graph();
        graph.beginScene();
        graph.setTextureFilter(false);
        splash.Render();
        const u32 pixel = graph.device().readBackBuffer(x, y, 1, 1)[0] | 0xFF000000;
        graph.endScene();
        return pixel;
    }
};

bool splashPixelNear(u32 pixel, u32 expected)
{
    for (const int shift : {0, 8, 16})
        if (std::abs(static_cast<int>(pixel >> shift & 0xFF) - static_cast<int>(expected >> shift & 0xFF)) > 2)
            return false;
    return true;
}

TEST_F(SplashDrawTest, ACentredPictureSitsInTheMiddleAndAStretchedOneFillsTheScreen)
{
    // A red 320 x 240 picture on a blue background: centred it covers (160, 120) to (480, 360).
    struct Case {
        const char* what;
        int centered;
        int x, y;
        u32 expected;
    } const cases[] = {
        {"centred: inside", 1, 160, 120, 0xFFFF0000},
        {"centred: left of it", 1, 159, 200, 0xFF0000FF},
        {"centred: below it", 1, 300, 360, 0xFF0000FF},
        {"stretched: the corner", 0, 0, 0, 0xFFFF0000},
        {"stretched: the far corner", 0, 639, 479, 0xFFFF0000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SplashManager splash = make(entry("fadeintime=0\nfadeincolor=FF0000FF\ncentered=" + std::to_string(c.centered) + "\n"));
        splash.Start(true);
        input();
        splash.Update(0.1f);
        EXPECT_PRED2(splashPixelNear, pixelAfter(splash, c.x, c.y), c.expected) << std::hex << pixelAfter(splash, c.x, c.y);
    }
}

TEST_F(SplashDrawTest, MidFadeThePictureIsHalfOverTheFadeColour)
{
    SplashManager splash = make(entry("fadeincolor=FF000000\n"));
    splash.Start(true);
    run(splash, 2, 0.25f);  // half faded in: alpha 128 of 255
    EXPECT_PRED2(splashPixelNear, pixelAfter(splash, 320, 240), 0xFF800000u) << std::hex << pixelAfter(splash, 320, 240);
    run(splash, 11, 0.25f);  // a quarter into the fade-out (alpha 0.75), over its own colour
    EXPECT_PRED2(splashPixelNear, pixelAfter(splash, 10, 10), 0xFF405060u);
    EXPECT_PRED2(splashPixelNear, pixelAfter(splash, 320, 240), 0xFFCF1418u) << std::hex << pixelAfter(splash, 320, 240);
}

} // namespace

namespace {

// The demo game's splash screens, from its home folder in the build tree.
class DemoSplashTest : public SplashDrawTest {
protected:
    DemoSplashTest() { test.engine.files().setAssign("demo", std::string(CINDREL_HOME) + "/SplashScr/"); }
};

TEST_F(DemoSplashTest, TheMarkFadesInStretchedAndTheTitlePlaysInTheMiddle)
{
    SplashManager splash("demo:settings.ini", {test.graph(), nullptr, test.engine.input()});
    ASSERT_EQ(splash.GetEntries().size(), 2u);
    EXPECT_FALSE(splash.GetEntries()[0].video);
    EXPECT_TRUE(splash.GetEntries()[1].video);
    EXPECT_EQ(splash.GetEntries()[0].skip, 1);
    EXPECT_EQ(splash.GetEntries()[1].skip, 2);
    logged();
    splash.Start(true);
    // Half faded in: a point of the mark's "k" (x 662 of 1024, stretched to 413 of 640) is the
    // brass of the letters at half strength over black.
    run(splash, 2, 0.25f);
    EXPECT_PRED2(splashPixelNear, pixelAfter(splash, 413, 240), 0xFF715C30u) << std::hex << pixelAfter(splash, 413, 240);
    // The corner of its night-blue ground, dark at half strength.
    EXPECT_LT(pixelAfter(splash, 20, 20) & 0xFFFFFFu, 0x202020u);

    // The title's entry starts when the mark's has faded out.
    run(splash, 15, 0.25f);
    ASSERT_EQ(splash.GetCurrentIndex(), 1);
    // Its video, a second in (the player shows one frame of the 25 a second at each step): the
    // 640 x 400 picture lies at (0, 40) of the 640 x 480 test screen. The brass ring round the
    // clock has been drawn past twelve (its top at 320, 52 of the picture); the name under it is
    // not written yet (a point of its "I" at 205, 289 is dark).
    run(splash, 25, 0.05f);
    ASSERT_EQ(splash.GetCurrentIndex(), 1);
    const auto brass = [](u32 c) { return (c >> 16 & 0xFF) > 150 && (c >> 16 & 0xFF) > (c & 0xFF) + 60; };
    EXPECT_PRED1(brass, pixelAfter(splash, 320, 40 + 52)) << std::hex << pixelAfter(splash, 320, 40 + 52);
    EXPECT_LT(pixelAfter(splash, 205, 40 + 289) & 0xFFFFFFu, 0x303030u) << std::hex << pixelAfter(splash, 205, 40 + 289);
    // Most of a second later, still shown: the name is written.
    run(splash, 20, 0.05f);
    ASSERT_EQ(splash.GetCurrentIndex(), 1);
    EXPECT_EQ(splash.GetFadeAlpha(), 1.0f);
    EXPECT_PRED1(brass, pixelAfter(splash, 205, 40 + 289)) << std::hex << pixelAfter(splash, 205, 40 + 289);
    // Its border is as black as the screen around it: no edge of the picture shows.
    for (const auto& [x, y] : {std::pair{1, 41}, std::pair{638, 41}, std::pair{1, 438}, std::pair{638, 438},
             std::pair{320, 41}, std::pair{320, 438}, std::pair{1, 240}, std::pair{638, 240}})
        EXPECT_PRED2(splashPixelNear, pixelAfter(splash, x, y), 0xFF000000u) << x << ", " << y;
    // A click ends every splash screen after the title's fade-out.
    input(true);
    splash.Update(0.25f);
    EXPECT_EQ(run(splash, 3, 0.25f).back(), -1.0f);
    EXPECT_EQ(logged(), Lines{});
}

} // namespace
