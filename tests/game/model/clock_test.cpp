// The heads-up panel's clock over a small GUI script of its own, at fixed time steps: the time
// left as text and the hands' steps, the warning tick every 5 seconds, the three blinks after a
// penalty, a bonus that moves the text and not the hands, the pause text and the five updates
// after a pause, the record's bytes, a clock whose widgets or pictures are missing, and the
// hands and the warning picture drawn offscreen and read back.
#include "spygame/model/clocks.h"

#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/gui/gui_server.h"
#include "ox3k/gui/gui_widget.h"
#include "ox3k/platform/render_device.h"
#include "ox3k/sound/a_sound.h"
#include "ox3k/sound/a_sound_manager.h"
#include "resource_fixture.h"
#include "spygame/base/res_manager.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <numbers>
#include <set>
#include <string>
#include <vector>

namespace {

// A sixteenth of a second: times that add up exactly.
constexpr float kDt = 1.0f / 16;
constexpr float kHalfPi = std::numbers::pi_v<float> / 2;
constexpr const char* kGroup = "GamePanel";

// The clock's widget covers (100, 100) to (160, 160): its centre is (130, 130).
const char* const kScript = R"(Window SpyGameInterface
{
    AreaRect  0 0 320 240
    Widget clock
    {
        AreaRect  100 100 60 60
    }
    StaticText clock_text
    {
        AreaRect  100 170 60 10
    }
}
)";

std::string text(const GUI::Widget* widget)
{
    std::string bytes;
    for (const char16_t c : widget->GetText())
        bytes += static_cast<char>(c);
    return bytes;
}

constexpr u32 kClockRed = 0xFFFF0000, kClockGreen = 0xFF00FF00, kClockBlue = 0xFF0000FF;

class ClockTest : public game_testing::ResourceTest {
protected:
    explicit ClockTest(testing_support::TestVideo video = testing_support::TestVideo::Null)
        : ResourceTest(video)
    {
        write("gui/clock.agui", kScript);
        gui.load("gui:clock.agui");
        gui.InitializeWidgets();
        const std::string pause = "clock.pause = \"PAUSE\"\n";
        hub.GetTextTable().parseText(pause.c_str(), static_cast<u32>(pause.size()), "mem.txt");
        wav("sounds/time_warning.wav", 2000);
        hub.GetSoundManager()->LoadFile(dir / "sounds/", "time_warning.wav 1", "");
    }

    // The pictures of the clock in the panel's group: a red minute hand 30 x 4, a green hour
    // hand 20 x 10, a blue warning picture 16 x 16 (unless left out by name).
    void pictures(const std::set<std::string>& leftOut = {})
    {
        const struct {
            const char* name;
            int width, height;
            u32 argb;
        } pictures[] = {
            {cClocks::kMinuteHandImage, 30, 4, kClockRed},
            {cClocks::kHourHandImage, 20, 10, kClockGreen},
            {cClocks::kWarningImage, 16, 16, kClockBlue},
        };
        for (const auto& p : pictures) {
            if (leftOut.count(p.name))
                continue;
            const std::vector<u32> pixels(static_cast<std::size_t>(p.width * p.height), p.argb);
            write(std::string("images/") + p.name + ".png", ox3k_tools::encodePng(p.width, p.height, pixels.data()));
            hub.GetImageManager()->LoadFile("images:", std::string(p.name) + ".png 8888 8888", kGroup);
        }
    }
    // The pictures loaded, the clock bound and set up as an investigation sets it up (1500 s,
    // warning at 120 s, blinks of 0.5 s, three of them), then restarted with the remaining time
    // given: the remaining time set, one update of 0 and the hands cleared.
    void start(float remaining = 1500, float total = 1500)
    {
        pictures();
        clock.Init(hub, kGroup);
        restart(remaining, total);
    }
    void restart(float remaining, float total = 1500)
    {
        clock.Setup(total, 120, 0.5f, 3);
        clock.SetRemaining(remaining);
        clock.Update(0);
        clock.ClearElapsed();
    }
    void reloadPictures(const std::set<std::string>& leftOut = {})
    {
        for (const char* name : {cClocks::kHourHandImage, cClocks::kMinuteHandImage, cClocks::kWarningImage})
            hub.GetImageManager()->UnloadFile(std::string(name) + ".png", kGroup);
        pictures(leftOut);
    }
    GUI::Widget* widget(const std::string& name) { return gui.GetRoot()->GetChild(name, true); }
    std::string shown() { return text(widget(cClocks::kTextWidget)); }
    aSound* warning() { return hub.GetSoundManager()->GetSound(cClocks::kWarningSound); }
    // The clock's lines logged since the last look.
    game_testing::Lines clockLines()
    {
        game_testing::Lines lines;
        for (const std::string& line : logged())
            if (line.rfind("cClocks", 0) == 0)
                lines.push_back(line);
        return lines;
    }

    GUI::Server& gui{startInputAndGui()};
    CResManager hub{test.engine};
    cClocks clock{gui};

private:
    GUI::Server& startInputAndGui()
    {
        test.engine.startInput();
        return test.engine.startGui();
    }
};

TEST_F(ClockTest, TheTextShowsTheTimeLeftAndTheHandsTheWholeSecondsUsedUp)
{
    struct Case {
        const char* what;
        float remaining;
        float dt;
        const char* text;
        int minutes, seconds;
    } const cases[] = {
        {"a full clock", 1500, kDt, "25:00", 0, 0},
        {"two minutes and a half second used up", 1379.5f, 0.5f, "23:00", 2, 0},
        {"a minute and a quarter second", 1439.75f, kDt, "24:00", 1, 0},
        {"the last two and a half seconds", 2.5f, kDt, "00:03", 24, 57},
        {"a second and a half used up", 1498.5f, kDt, "24:59", 0, 1},
    };
    pictures();
    clock.Init(hub, kGroup);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart(c.remaining);
        EXPECT_EQ(clock.GetMinutes(), 0);
        clock.Update(c.dt);
        EXPECT_EQ(shown(), c.text);
        EXPECT_EQ(clock.GetMinutes(), c.minutes);
        EXPECT_EQ(clock.GetSeconds(), c.seconds);
        EXPECT_FLOAT_EQ(clock.GetRemaining(), c.remaining - c.dt);
        EXPECT_FLOAT_EQ(clock.GetHourHandAngle(), kHalfPi - static_cast<float>(c.minutes) * 0.10471976f);
        EXPECT_FLOAT_EQ(clock.GetMinuteHandAngle(), kHalfPi - static_cast<float>(c.seconds) * 0.10471976f);
    }
    // A full round of a hand is 60 steps.
    EXPECT_NEAR(cClocks::HandAngle(60), kHalfPi - 2 * std::numbers::pi_v<float>, 1e-5f);
}

TEST_F(ClockTest, AStoppedClockNeitherRunsNorShowsTime)
{
    pictures();
    clock.Init(hub, kGroup);
    clock.Setup(1500, 120, 0.5f, 3);
    EXPECT_FLOAT_EQ(clock.GetRemaining(), -1);
    clock.Update(kDt);
    EXPECT_FLOAT_EQ(clock.GetRemaining(), -1);
    EXPECT_EQ(shown(), "");
    // Run out: it stops at the time it reached.
    restart(kDt / 2);
    clock.Update(kDt);
    EXPECT_FLOAT_EQ(clock.GetRemaining(), -kDt / 2);
    clock.Update(kDt);
    EXPECT_FLOAT_EQ(clock.GetRemaining(), -kDt / 2);
}

TEST_F(ClockTest, TheWarningTicksOneFrameBelowTheWarningTimeThenEveryFiveSeconds)
{
    // From 121 s left the time drops below 120 in the 17th frame; the sound plays in the next
    // and then each time its timer has passed 5 seconds: at 1/16 s a frame, every 81 frames.
    start(121);
    aSound* sound = warning();
    ASSERT_NE(sound, nullptr);
    std::vector<int> ticks;
    int channel = sound->getChannel();
    for (int frame = 1; frame <= 400; ++frame) {
        clock.Update(kDt);
        if (sound->getChannel() != channel) {
            channel = sound->getChannel();
            ticks.push_back(frame);
        }
    }
    EXPECT_EQ(ticks, (std::vector<int>{18, 99, 180, 261, 342}));
    // The blink's timer stands at its full period since the restart: the warning picture is
    // drawn at alpha 0, not pulsing.
    EXPECT_EQ(clock.GetWarningAlpha(), 0);
}

TEST_F(ClockTest, APenaltyTakesItsSecondsAndBlinksTheWarningThreeTimesOverASecondAndAHalf)
{
    start(1500);
    // After the restart the blink's timer stands at the full period: drawn at alpha 0.
    EXPECT_EQ(clock.GetWarningAlpha(), 0);
    clock.Penalty(30);
    EXPECT_FLOAT_EQ(clock.GetRemaining(), 1470);
    std::vector<int> alphas;
    for (int frame = 0; frame < 26; ++frame) {
        clock.Update(kDt);
        alphas.push_back(clock.GetWarningAlpha());
        if (frame == 0) {
            // The text and the hands show the thirty seconds.
            EXPECT_EQ(shown(), "24:30");
            EXPECT_EQ(clock.GetMinutes(), 0);
            EXPECT_EQ(clock.GetSeconds(), 30);
            EXPECT_FLOAT_EQ(clock.GetMinuteHandAngle(), kHalfPi - 30 * 0.10471976f);
        }
    }
    // Each blink fades in to 192 and out again; between blinks (the timer at 0) nothing is drawn.
    const std::vector<int> blink = {48, 96, 144, 192, 144, 96, 48, -1};
    std::vector<int> expected;
    for (int i = 0; i < 3; ++i)
        expected.insert(expected.end(), blink.begin(), blink.end());
    expected.insert(expected.end(), {0, 0});
    EXPECT_EQ(alphas, expected);
    EXPECT_FLOAT_EQ(clock.GetRemaining(), 1470 - 26 * kDt);
    // A penalty is not bounded: it may stop the clock.
    clock.Penalty(5000);
    EXPECT_LT(clock.GetRemaining(), 0);
}

TEST_F(ClockTest, BonusTimeChangesTheTextByAMinuteAndLeavesTheHands)
{
    struct Case {
        const char* what;
        float bonus;
        const char* text;
    } const cases[] = {
        {"no bonus", 0, "22:59"},
        {"a bonus of 60 s", 60, "23:59"},
        {"a bonus of -60 s", -60, "21:59"},
    };
    pictures();
    clock.Init(hub, kGroup);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart(1379.5f);
        clock.Update(0.5f);
        ASSERT_EQ(shown(), "23:00");
        // As a BonusEvent adds time: to the remaining time and to the total.
        clock.SetRemaining(clock.GetRemaining() + c.bonus);
        clock.SetTotal(clock.GetTotal() + c.bonus);
        clock.Update(0.5f);
        EXPECT_EQ(shown(), c.text);
        EXPECT_EQ(clock.GetMinutes(), 2);
        EXPECT_EQ(clock.GetSeconds(), 1);
    }
}

// The bonus moves both times, never past what a record holds (a save holding more would not load
// back); a new attempt rewinds both to the time Setup gave, whatever bonuses came before.
TEST_F(ClockTest, BonusTimeStaysWithinTheRecordAndARewindTakesItBack)
{
    start(1379.5f);
    clock.AddTime(60);
    clock.AddTime(-30);
    EXPECT_FLOAT_EQ(clock.GetTotal(), 1530);
    EXPECT_FLOAT_EQ(clock.GetRemaining(), 1409.5f);
    clock.Rewind();
    EXPECT_FLOAT_EQ(clock.GetTotal(), 1500);
    EXPECT_FLOAT_EQ(clock.GetRemaining(), 1500);
    // A loaded record does not change the time a rewind returns to.
    std::vector<u8> bytes;
    aByteWriter out(bytes);
    clock.Save(out);
    cClocks other{gui};
    other.Setup(600, 30, 0.5f, 3);
    aByteReader in(bytes.data(), bytes.size());
    ASSERT_TRUE(other.Load(in));
    EXPECT_FLOAT_EQ(other.GetTotal(), 1500);
    other.Rewind();
    EXPECT_FLOAT_EQ(other.GetTotal(), 600);
    EXPECT_FLOAT_EQ(other.GetRemaining(), 600);

    for (const float bonus : {60.0f, -60.0f}) {
        SCOPED_TRACE(bonus);
        const float bound = bonus > 0 ? cClocks::kMaxRecordSeconds : -cClocks::kMaxRecordSeconds;
        clock.SetTotal(bound);
        clock.SetRemaining(bound);
        clock.AddTime(bonus);
        EXPECT_FLOAT_EQ(clock.GetTotal(), bound);
        EXPECT_FLOAT_EQ(clock.GetRemaining(), bound);
        std::vector<u8> record;
        aByteWriter saved(record);
        clock.Save(saved);
        aByteReader back(record.data(), record.size());
        EXPECT_TRUE(other.Load(back));
    }
}

// Penalties and bonuses are not bounded: whatever times the clock holds, its whole seconds are
// pinned to the int range (a conversion past it is undefined).
TEST_F(ClockTest, TimesPastTheIntRangePinTheWholeSeconds)
{
    start();
    // A total of 2^31 seconds: the time left is shown as the largest int.
    restart(2147483648.0f, 2147483648.0f);
    clock.Update(kDt);
    EXPECT_EQ(shown(), "35791394:07");
    EXPECT_EQ(clock.GetMinutes(), 0);
    EXPECT_EQ(clock.GetSeconds(), 0);
    // A penalty far below 0: elapsed 2.5e9 seconds, pinned; the clock has stopped.
    restart(1e9f, 1e9f);
    clock.Penalty(2.5e9f);
    clock.Update(kDt);
    EXPECT_EQ(clock.GetMinutes(), INT_MAX / 60);
    EXPECT_EQ(clock.GetSeconds(), INT_MAX % 60);
    EXPECT_FLOAT_EQ(clock.GetRemaining(), -1.5e9f);
}

TEST_F(ClockTest, APauseShowsThePauseTextAndTheClockStandsStillForFiveUpdates)
{
    start(1379.5f);
    clock.Update(0.5f);
    ASSERT_EQ(shown(), "23:00");
    clock.Pause();
    EXPECT_EQ(shown(), "PAUSE");
    EXPECT_EQ(clock.GetPauseUpdatesLeft(), 5);
    for (int update = 0; update < 5; ++update) {
        clock.RefreshPause();
        clock.Update(0.5f);
        EXPECT_FLOAT_EQ(clock.GetRemaining(), 1379) << update;
        EXPECT_EQ(shown(), "PAUSE") << update;
    }
    clock.RefreshPause();  // the clock runs again: the time stays
    clock.Update(0.5f);
    EXPECT_FLOAT_EQ(clock.GetRemaining(), 1378.5f);
    EXPECT_EQ(shown(), "22:59");
    clock.RefreshPause();
    EXPECT_EQ(shown(), "22:59");

    // Only a time is replaced: another text stays.
    struct Case {
        const char* before;
        const char* after;
    } const cases[] = {{"07:00", "PAUSE"}, {"PAUSE", "PAUSE"}, {"", ""}, {"-1", "-1"}, {"9", "PAUSE"}};
    for (const Case& c : cases) {
        widget(cClocks::kTextWidget)->SetText(std::u16string(c.before, c.before + std::string(c.before).size()));
        clock.ShowPauseText();
        EXPECT_EQ(shown(), c.after) << c.before;
    }
}

TEST_F(ClockTest, TheRecordIsFourFloats)
{
    start(1379.5f);
    std::vector<u8> bytes;
    aByteWriter out(bytes);
    clock.Save(out);
    // 1500, 120, 1379.5 and the warning timer 5, little-endian float32.
    const std::vector<u8> golden = {0x00, 0x80, 0xBB, 0x44, 0x00, 0x00, 0xF0, 0x42,
        0x00, 0x70, 0xAC, 0x44, 0x00, 0x00, 0xA0, 0x40};
    EXPECT_EQ(bytes, golden);
    ASSERT_EQ(bytes.size(), cClocks::kRecordSize);

    // Loaded into a clock set up otherwise, it gives back the same record.
    cClocks other{gui};
    other.Setup(600, 30, 0.25f, 1);
    aByteReader in(bytes.data(), bytes.size());
    ASSERT_TRUE(other.Load(in));
    EXPECT_EQ(in.position(), bytes.size());
    EXPECT_FLOAT_EQ(other.GetTotal(), 1500);
    EXPECT_FLOAT_EQ(other.GetWarningTime(), 120);
    EXPECT_FLOAT_EQ(other.GetRemaining(), 1379.5f);
    EXPECT_FLOAT_EQ(other.GetWarningTimer(), 5);
    std::vector<u8> again;
    aByteWriter back(again);
    other.Save(back);
    EXPECT_EQ(again, golden);

    // A record cut short changes nothing.
    for (const std::size_t size : {std::size_t{0}, std::size_t{4}, std::size_t{15}}) {
        cClocks cut{gui};
        cut.Setup(600, 30, 0.25f, 1);
        aByteReader shortIn(bytes.data(), size);
        EXPECT_FALSE(cut.Load(shortIn)) << size;
        EXPECT_FLOAT_EQ(cut.GetTotal(), 600) << size;
        EXPECT_FLOAT_EQ(cut.GetWarningTime(), 30) << size;
        EXPECT_FLOAT_EQ(cut.GetRemaining(), -1) << size;
        EXPECT_FLOAT_EQ(cut.GetWarningTimer(), 5) << size;
    }
}

TEST_F(ClockTest, ARecordWithATimeTheClockCannotCountIsRefused)
{
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    const float pastTheLimit = std::nextafter(cClocks::kMaxRecordSeconds, kInfinity);
    struct Case {
        const char* what;
        float total, warningTime, remaining, warningTimer;
        bool loads;
    } const cases[] = {
        {"the times of a game", 1500, 120, 1379.5f, 5, true},
        {"every time at the limit", 1e9f, -1e9f, -1e9f, 1e9f, true},
        {"the remaining time not a number", 1500, 120, kNaN, 5, false},
        {"an infinite total", kInfinity, 120, 1379.5f, 5, false},
        {"times too large to count", 3e38f, 120, -3e38f, 5, false},
        {"a total just past the limit", pastTheLimit, 120, 1379.5f, 5, false},
        {"a remaining time just past the limit below", 1500, 120, -pastTheLimit, 5, false},
        {"an infinite warning time", 1500, -kInfinity, 1379.5f, 5, false},
        {"a warning timer not a number", 1500, 120, 1379.5f, kNaN, false},
    };
    logged();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<u8> bytes;
        aByteWriter out(bytes);
        for (const float value : {c.total, c.warningTime, c.remaining, c.warningTimer})
            out.writeFloat(value);
        cClocks loaded{gui};
        loaded.Setup(600, 30, 0.25f, 1);
        aByteReader in(bytes.data(), bytes.size());
        EXPECT_EQ(loaded.Load(in), c.loads);
        EXPECT_EQ(clockLines().size(), c.loads ? 0u : 1u);
        if (c.loads) {
            EXPECT_FLOAT_EQ(loaded.GetRemaining(), c.remaining);
            // It runs on from there.
            loaded.Update(kDt);
            continue;
        }
        EXPECT_FLOAT_EQ(loaded.GetTotal(), 600);
        EXPECT_FLOAT_EQ(loaded.GetWarningTime(), 30);
        EXPECT_FLOAT_EQ(loaded.GetRemaining(), -1);
        EXPECT_FLOAT_EQ(loaded.GetWarningTimer(), 5);
    }
}

TEST_F(ClockTest, AMissingWidgetOrPictureIsLoggedOnceAndThatPartIsLeftOut)
{
    struct Case {
        const char* what;
        std::set<std::string> widgets;   // taken out of the tree
        std::set<std::string> pictures;  // not loaded
        const char* line;
    } const cases[] = {
        {"no clock widget", {"clock"}, {}, "widget \"clock\""},
        {"no text", {"clock_text"}, {}, "widget \"clock_text\""},
        {"no hour hand", {}, {"clock_hand_h"}, "image \"clock_hand_h\""},
        {"no minute hand", {}, {"clock_hand_m"}, "image \"clock_hand_m\""},
        {"no warning picture", {}, {"clock_warning"}, "image \"clock_warning\""},
        {"nothing at all", {"clock", "clock_text"}, {"clock_hand_h", "clock_hand_m", "clock_warning"},
            "image \"clock_hand_h\", image \"clock_hand_m\", image \"clock_warning\", widget \"clock\", widget \"clock_text\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<GUI::Widget*> taken;
        for (const std::string& name : c.widgets) {
            GUI::Widget* found = widget(name);
            ASSERT_NE(found, nullptr);
            found->GetParent()->RemoveChild(found);
            taken.push_back(found);
        }
        reloadPictures(c.pictures);
        logged();
        {
            cClocks partial{gui};
            partial.Init(hub, kGroup);
            partial.Setup(1500, 120, 0.5f, 3);
            partial.SetRemaining(130);
            partial.SubscribeClick(std::make_unique<GUI::FreeBinder>(+[](const GUI::EventArgs&) { return true; }));
            // Every operation runs, through the warning, a penalty's blinks and a pause.
            test.graph().beginScene();
            for (int frame = 0; frame < 200; ++frame) {
                partial.Update(kDt);
                if (frame == 50)
                    partial.Penalty(1);
                if (frame == 100)
                    partial.Pause();
                partial.RefreshPause();
                partial.Draw();
                gui.Render();
            }
            test.graph().endScene();
            EXPECT_LT(partial.GetRemaining(), 120);
            EXPECT_GT(partial.GetWarningAlpha(), -1);
            const game_testing::Lines lines = clockLines();
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0], std::string("cClocks: missing ") + c.line +
                    " (image group \"GamePanel\"); the clock goes on without them");
        }
        for (GUI::Widget* found : taken)
            gui.GetRoot()->GetChild("SpyGameInterface", false)->AddChild(found);
    }
    // With everything there, nothing is logged.
    reloadPictures();
    logged();
    cClocks whole{gui};
    whole.Init(hub, kGroup);
    EXPECT_TRUE(clockLines().empty());
}

// Drawn for real: the hands turn about the clock's centre (130, 130) by the image draw's
// angle, a positive angle turning clockwise on the screen; the hour hand is drawn first.
class ClockDrawTest : public ClockTest {
protected:
    ClockDrawTest()
        : ClockTest(testing_support::TestVideo::Offscreen)
    {
    }
    ~ClockDrawTest() override { endDraw(); }
    // Without a device there are neither pictures nor pixels to read back: the test says why
    // instead of running into what is missing.
    void SetUp() override
    {
        if (!test.engine.graph())
            GTEST_FAIL() << "the clock is drawn offscreen and read back, but no graphics device could be "
                            "had: run the test with SDL_VIDEODRIVER=offscreen (ctest sets it)";
    }

    void draw()
    {
        aGraphServer& graph = test.graph();
        endDraw();
        graph.clearColor = 0xFF000000;
        graph.beginScene();
        graph.setTextureFilter(false);
        gui.Render();
    }
    void endDraw()
    {
        aGraphServer* graph = test.engine.graph();
        if (graph && graph->isInScene())
            graph->endScene();
    }
    u32 pixel(int x, int y) { return test.graph().device().readBackBuffer(x, y, 1, 1)[0] | 0xFF000000; }
};

TEST_F(ClockDrawTest, TheHandsStandAtTheirAnglesAboutTheCentreAndTheWarningBlinksOverThem)
{
    struct Probe {
        int x, y;
        u32 colour;
    };
    struct Case {
        const char* what;
        float remaining;
        std::vector<Probe> probes;
    } const cases[] = {
        // n = 0: pi/2, both hands point down from the centre; the minute hand is the longer.
        {"both at 0", 1500, {{130, 140, kClockRed}, {130, 155, kClockRed}, {134, 145, kClockGreen}, {130, 120, 0xFF000000},
                                {140, 130, 0xFF000000}, {120, 130, 0xFF000000}}},
        // Fifteen seconds: the minute hand at angle 0 points right; the hour hand still down.
        {"fifteen seconds", 1485, {{150, 130, kClockRed}, {130, 145, kClockGreen}, {130, 155, 0xFF000000},
                                      {130, 115, 0xFF000000}, {115, 130, 0xFF000000}}},
        // Thirty seconds: -pi/2, up; a quarter hour later (minute 15) the hour hand points right.
        {"fifteen minutes and thirty seconds", 1500 - 15 * 60 - 30,
            {{130, 110, kClockRed}, {145, 130, kClockGreen}, {130, 150, 0xFF000000}, {115, 130, 0xFF000000}}},
        // Forty-five seconds: left.
        {"forty-five seconds", 1455, {{110, 130, kClockRed}, {130, 145, kClockGreen}, {150, 130, 0xFF000000}}},
    };
    start(1500);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart(c.remaining);
        clock.Update(0);
        draw();
        for (const Probe& probe : c.probes)
            EXPECT_EQ(pixel(probe.x, probe.y), probe.colour) << probe.x << ", " << probe.y;
    }

    // At the height of the penalty's first blink the blue picture, centred on the clock, is
    // drawn over the hands at alpha 192; at the end of the blinks it is not seen.
    restart(1500);
    clock.Penalty(30);
    for (int frame = 0; frame < 4; ++frame)
        clock.Update(kDt);
    ASSERT_EQ(clock.GetWarningAlpha(), 192);
    draw();
    const u32 blue = pixel(124, 124);
    EXPECT_EQ(blue & 0xFFFF00, 0u);
    EXPECT_NEAR(static_cast<int>(blue & 0xFF), 192, 1);
    EXPECT_EQ(pixel(121, 121), 0xFF000000u);  // outside the picture's 16 x 16 about the centre
    for (int frame = 0; frame < 21; ++frame)
        clock.Update(kDt);
    ASSERT_EQ(clock.GetWarningAlpha(), 0);
    draw();
    EXPECT_EQ(pixel(124, 124), 0xFF000000u);
}

TEST_F(ClockDrawTest, APartThatIsMissingIsNotDrawnAndTheRestIs)
{
    struct Case {
        const char* what;
        std::set<std::string> pictures;  // not loaded
        bool widget;                     // "clock" is in the tree
        u32 minuteOnly, hourOnly, warning;  // at (130, 110), (134, 145), (124, 124)
    } const cases[] = {
        {"everything", {}, true, kClockRed, kClockGreen, 0xFF0000C0},
        {"no hour hand", {cClocks::kHourHandImage}, true, kClockRed, 0xFF000000, 0xFF0000C0},
        {"no minute hand", {cClocks::kMinuteHandImage}, true, 0xFF000000, kClockGreen, 0xFF0000C0},
        {"no warning picture", {cClocks::kWarningImage}, true, kClockRed, kClockGreen, 0xFF000000},
        {"no clock widget", {}, false, 0xFF000000, 0xFF000000, 0xFF000000},
    };
    GUI::Widget* clockWidget = widget(cClocks::kClockWidget);
    GUI::Widget* window = clockWidget->GetParent();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.widget)
            window->RemoveChild(clockWidget);
        reloadPictures(c.pictures);
        {
            cClocks partial{gui};
            partial.Init(hub, kGroup);
            partial.Setup(1500, 120, 0.5f, 3);
            partial.SetRemaining(1500);
            partial.Update(0);
            // Thirty seconds: the minute hand points up, the hour hand down.
            partial.Penalty(30);
            for (int frame = 0; frame < 4; ++frame)
                partial.Update(kDt);
            draw();
            // Without the widget nothing launches the drawing: called directly, it draws nothing.
            if (!c.widget)
                partial.Draw();
            EXPECT_EQ(pixel(130, 110), c.minuteOnly);
            EXPECT_EQ(pixel(134, 145), c.hourOnly);
            const u32 warning = pixel(124, 124);
            EXPECT_EQ(warning & 0xFFFFFF00, c.warning & 0xFFFFFF00);
            EXPECT_NEAR(static_cast<int>(warning & 0xFF), static_cast<int>(c.warning & 0xFF), 1);
            endDraw();
        }
        if (!c.widget)
            window->AddChild(clockWidget);
    }
}

} // namespace
