// The investigation-complete banner: its stages at a fixed frame time against the fanfare's
// length, one stage per frame however long the frame, Stop, a Start before Create, what it does
// to the sounds and the music; and its drawing (offscreen, read back): the cover, the growing
// image added onto the screen and the blend mode given back.
#include "spygame/interface/complete_banner.h"

#include "image_writer.h"
#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/gfx/a_particles.h"
#include "ox3k/gui/gui_server.h"
#include "ox3k/sound/a_music.h"
#include "ox3k/sound/a_sound.h"
#include "ox3k/sound/a_sound_manager.h"
#include "resource_fixture.h"
#include "spygame/base/res_manager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr u32 kWavRate = 22050;

class BannerTest : public game_testing::ResourceTest {
protected:
    explicit BannerTest(testing_support::TestVideo video = testing_support::TestVideo::Null)
        : ResourceTest(video)
    {
    }
    ~BannerTest() override { test.engine.stopGui(); }

    // The fanfare of that many seconds (0: none at all).
    void fanfare(float seconds)
    {
        if (seconds < 0)
            return;
        wav("sounds/investigation_completed.wav", static_cast<u32>(seconds * kWavRate));
        hub.GetSoundManager()->LoadFile(dir / "sounds/", "investigation_completed.wav 1", "");
    }
    // The burst, a ring of the default particles.
    void burst()
    {
        write("particles/inv_complete.psys", "fps 60\nemitter_life 0\nemit_per_sec 50\n");
        hub.GetParticleManager().LoadFile(dir / "particles/", "inv_complete", "");
    }
    // The banner picture: a solid colour.
    void picture(int width, int height, u32 argb)
    {
        const std::vector<u32> pixels(static_cast<std::size_t>(width * height), argb);
        write("images/Investigation_complete.png", ox3k_tools::encodePng(width, height, pixels.data()));
        hub.GetImageManager()->LoadFile(dir / "images/", "Investigation_complete.png 8888 8888", "");
    }
    // A music track of the name, playing and current.
    void playMusic(const std::string& name)
    {
        wav("music/" + name + ".wav", kWavRate * 10);
        aMusicManager& music = *hub.GetMusicManager();
        ASSERT_TRUE(music.AddTrack(dir / ("music/" + name + ".wav"), ""));
        music.Play(name, 1, false, false, "");
    }

    GUI::Server& gui{startGui()};
    CResManager hub{test.engine};
    CDialogServices services{gui, hub, nullptr};

private:
    GUI::Server& startGui()
    {
        test.engine.startInput();
        return test.engine.startGui();
    }
};

TEST_F(BannerTest, StagesFollowTheFanfareFromTheStartOneFrameAfterEachBoundary)
{
    // A 4-second fanfare counted from Start: the lead-in to second 1, growing to 3, holding to
    // 5, fading to 6; each stage begins in the first frame past its boundary.
    struct Case {
        float dt;
        int growFrame, holdFrame, fadeFrame, endFrame;  // the frames that begin states 2 to 5
    } const cases[] = {
        {0.25f, 5, 13, 21, 25},
        {0.5f, 3, 7, 11, 13},
        {1.0f, 2, 4, 6, 7},
    };
    fanfare(4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dt);
        InvestigationCompleteBanner banner(services);
        banner.Create();
        ASSERT_FLOAT_EQ(banner.GetDuration(), 4.0f);
        banner.Start();
        EXPECT_EQ(banner.GetState(), 1);
        EXPECT_FLOAT_EQ(banner.GetTime(), -1.0f);
        std::vector<int> begins;
        int previous = banner.GetState();
        for (int frame = 1; frame <= 40; ++frame) {
            banner.Update(c.dt);
            if (banner.GetState() != previous)
                begins.push_back(frame);
            previous = banner.GetState();
            EXPECT_EQ(banner.IsRunning(), banner.GetState() < 5) << frame;
        }
        EXPECT_EQ(begins, (std::vector<int>{c.growFrame, c.holdFrame, c.fadeFrame, c.endFrame}));
        EXPECT_EQ(banner.GetState(), 5);
    }
}

TEST_F(BannerTest, ALongFrameAdvancesOneStagePerFrame)
{
    fanfare(4);
    InvestigationCompleteBanner banner(services);
    banner.Create();
    banner.Start();
    for (const int state : {2, 3, 4, 5, 5}) {
        banner.Update(100.0f);
        EXPECT_EQ(banner.GetState(), state);
    }
    // Once idle, the clock stands still.
    EXPECT_FLOAT_EQ(banner.GetTime(), -1.0f + 400.0f);
}

TEST_F(BannerTest, WithoutAFanfareTheShowLastsSevenSecondsBetweenLeadInAndFade)
{
    InvestigationCompleteBanner banner(services);
    banner.Create();
    EXPECT_FLOAT_EQ(banner.GetDuration(), InvestigationCompleteBanner::kNoSoundDuration);
    banner.Start();
    int frames = 0;
    while (banner.IsRunning() && frames < 100) {
        banner.Update(0.5f);
        ++frames;
    }
    // Over when the time passes 8: at 8.5, 19 frames of half a second after -1.
    EXPECT_EQ(frames, 19);
}

TEST_F(BannerTest, StopEndsTheShowAtOnceAndStartBeginsItAgain)
{
    fanfare(4);
    InvestigationCompleteBanner banner(services);
    banner.Create();
    for (const int frames : {0, 3, 10, 22}) {
        SCOPED_TRACE(frames);
        banner.Start();
        for (int i = 0; i < frames; ++i)
            banner.Update(0.25f);
        ASSERT_TRUE(banner.IsRunning());
        banner.Stop();
        EXPECT_EQ(banner.GetState(), 5);
        EXPECT_FALSE(banner.IsRunning());
        const float time = banner.GetTime();
        banner.Update(0.25f);
        EXPECT_EQ(banner.GetState(), 5);
        EXPECT_FLOAT_EQ(banner.GetTime(), time);
    }
    // Started while it runs, it begins again from the lead-in.
    banner.Start();
    for (int i = 0; i < 9; ++i)
        banner.Update(0.25f);
    banner.Start();
    EXPECT_EQ(banner.GetState(), 1);
    EXPECT_FLOAT_EQ(banner.GetTime(), -1.0f);
}

TEST_F(BannerTest, StartBeforeCreateDoesNothing)
{
    fanfare(4);
    playMusic("Game");
    InvestigationCompleteBanner banner(services);
    banner.Start();
    banner.Update(2.0f);
    banner.Stop();
    EXPECT_EQ(banner.GetState(), 0);
    EXPECT_FALSE(banner.IsRunning());
    EXPECT_FALSE(hub.GetSoundManager()->GetSound("investigation_completed")->isPlaying());
    std::string group;
    EXPECT_EQ(hub.GetMusicManager()->GetCurrentMusic(group), "Game");
}

TEST_F(BannerTest, StartSilencesTheGameAndPlaysTheFanfareWithTheBurstAtTheCentre)
{
    fanfare(4);
    burst();
    wav("sounds/click.wav", 4 * kWavRate);
    hub.GetSoundManager()->LoadFile(dir / "sounds/", "click.wav 1", "");
    playMusic("Game");
    aSound& click = *hub.GetSoundManager()->GetSound("click");
    click.play(true);
    InvestigationCompleteBanner banner(services);
    banner.Create();
    ASSERT_NE(banner.GetEffect(), nullptr);
    EXPECT_EQ(banner.GetEffect()->liveParticles(), nullptr) << "made silent";
    EXPECT_TRUE(click.isPlaying()) << "Create plays nothing and stops nothing";

    banner.Start();
    EXPECT_FALSE(click.isPlaying());
    EXPECT_TRUE(hub.GetSoundManager()->GetSound("investigation_completed")->isPlaying());
    std::string group;
    EXPECT_EQ(hub.GetMusicManager()->GetCurrentMusic(group), "");
    EXPECT_EQ(hub.GetMusicManager()->GetTrackState(hub.GetMusicManager()->FindTrack("Game", "")), aMusicManager::Stopped)
        << "stopped at once, not faded";
    // The screen is 640 x 480.
    EXPECT_FLOAT_EQ(banner.GetEffect()->emitterX(), 320.0f);
    EXPECT_FLOAT_EQ(banner.GetEffect()->emitterY(), 240.0f);
    banner.Update(0.25f);
    EXPECT_NE(banner.GetEffect()->liveParticles(), nullptr) << "the burst moves with the banner's clock";
    // The banner's own copy: the manager's prototype stays silent.
    EXPECT_EQ(hub.GetParticle("inv_complete")->liveParticles(), nullptr);
}

// Drawn offscreen on a white screen and read back.
class BannerDrawTest : public BannerTest {
protected:
    BannerDrawTest()
        : BannerTest(testing_support::TestVideo::Offscreen)
    {
    }
    // The banner over a white screen; the pixels at the points.
    std::vector<u32> drawn(InvestigationCompleteBanner& banner, const std::vector<std::pair<int, int>>& points)
    {
        aGraphServer& graph = test.graph();
        graph.clearColor = 0xFFFFFFFF;
        graph.beginScene();
        graph.setTextureFilter(false);
        banner.Draw();
        std::vector<u32> pixels;
        for (const auto& [x, y] : points)
            pixels.push_back(graph.device().readBackBuffer(x, y, 1, 1)[0] | 0xFF000000);
        graph.endScene();
        return pixels;
    }
};

bool near(u32 pixel, u32 expected)
{
    for (const int shift : {0, 8, 16})
        if (std::abs(static_cast<int>(pixel >> shift & 0xFF) - static_cast<int>(expected >> shift & 0xFF)) > 2)
            return false;
    return true;
}

TEST_F(BannerDrawTest, TheImageGrowsOverTheDarkeningScreenThenHoldsOnBlackAndFades)
{
    // A 4-second fanfare; a red picture of 200 x 100, centred on the 640 x 480 screen: at full
    // size from x 220 to 420. The probes: the centre, a point inside the full size but outside
    // two thirds of it (x 240), and one outside the picture (x 100).
    fanfare(4);
    picture(200, 100, 0xFFFF0000);
    struct Case {
        const char* what;
        int frames;  // of a quarter second after Start
        u32 centre, inner, outside;
    } const cases[] = {
        {"lead-in: nothing but the burst", 2, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF},
        // time 1: half grown (scale 0.665, x 253 to 386), cover and picture at alpha 127: the
        // white screen darkens to 128 and the red is added onto it.
        {"half grown", 8, 0xFFFF8080, 0xFF808080, 0xFF808080},
        {"holding on an opaque cover", 14, 0xFFFF0000, 0xFFFF0000, 0xFF000000},
        // time 4.5: the picture at alpha 127.
        {"half faded", 22, 0xFF7F0000, 0xFF7F0000, 0xFF000000},
        {"over: the cover is gone", 25, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InvestigationCompleteBanner banner(services);
        banner.Create();
        banner.Start();
        for (int i = 0; i < c.frames; ++i)
            banner.Update(0.25f);
        test.graph().setBlendMode(0);
        const std::vector<u32> pixels = drawn(banner, {{320, 240}, {240, 240}, {100, 240}});
        EXPECT_PRED2(near, pixels[0], c.centre) << std::hex << pixels[0];
        EXPECT_PRED2(near, pixels[1], c.inner) << std::hex << pixels[1];
        EXPECT_PRED2(near, pixels[2], c.outside) << std::hex << pixels[2];
        EXPECT_EQ(test.graph().getBlendMode(), 0u) << "the blend mode given back";
    }
}

TEST_F(BannerDrawTest, AFanfareOfNoLengthShowsThePictureWholeAtOnce)
{
    // A sound that has no samples: the growing stage lasts no time, and its one frame shows the
    // picture at full size over an opaque cover rather than dividing by the length.
    fanfare(0);
    picture(200, 100, 0xFFFF0000);
    InvestigationCompleteBanner banner(services);
    banner.Create();
    ASSERT_FLOAT_EQ(banner.GetDuration(), 0.0f);
    banner.Start();
    banner.Update(1.25f);
    ASSERT_EQ(banner.GetState(), 2);
    const std::vector<u32> pixels = drawn(banner, {{320, 240}, {225, 240}, {100, 240}});
    EXPECT_PRED2(near, pixels[0], 0xFFFF0000u) << std::hex << pixels[0];
    EXPECT_PRED2(near, pixels[1], 0xFFFF0000u) << std::hex << pixels[1];
    EXPECT_PRED2(near, pixels[2], 0xFF000000u) << std::hex << pixels[2];
}

TEST_F(BannerDrawTest, ALongFrameNeverBlowsThePictureUpPastItsSize)
{
    // A frame of 3.5 seconds enters the grow stage at time 2.5, past its end at 2 for a
    // 4-second fanfare: the picture is drawn at its full size, no larger.
    fanfare(4);
    picture(200, 100, 0xFFFF0000);
    InvestigationCompleteBanner banner(services);
    banner.Create();
    banner.Start();
    banner.Update(3.5f);
    ASSERT_EQ(banner.GetState(), 2);
    ASSERT_GT(banner.GetTime(), 2.0f);
    const std::vector<u32> pixels = drawn(banner, {{320, 240}, {215, 240}, {320, 185}});
    EXPECT_PRED2(near, pixels[0], 0xFFFF0000u) << std::hex << pixels[0];
    EXPECT_PRED2(near, pixels[1], 0xFF000000u) << std::hex << pixels[1];
    EXPECT_PRED2(near, pixels[2], 0xFF000000u) << std::hex << pixels[2];
}

} // namespace
