// The comic-page player: counting a scene's pages, the buttons each page shows, the fades of a
// page change at a fixed frame time (and at fade times of 0), steps by the buttons' Tag kept in
// the scene's pages, the idle fade of the buttons, a scene without pages, the music swap, the
// one page texture held at a time; a page drawn offscreen mid-fade; and the demo game's comic.
#include "spygame/interface/scene_player.h"

#include "dialog_fixture.h"
#include "image_writer.h"
#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/gfx/a_image.h"
#include "ox3k/gui/gui_static_image.h"
#include "ox3k/gui/gui_widget.h"
#include "ox3k/sound/a_music.h"
#include "play_screen.h"
#include "spygame/base/profiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

// A screen-sized comic window; half a second to fade a page out, a quarter to fade one in.
const char* const kPlayerScript =
    "Window Comics\n{\nAreaRect 0 0 640 480\n"
    "  Shape ground\n  {\n  AreaRect 0 0 640 480\n  FillColor FF000000\n  PenColor FF000000\n  Static 1\n  }\n"
    "  StaticImage picture\n  {\n  AreaRect 0 0 640 480\n  FadeOutTime 0.5\n  FadeInTime 0.25\n  Static 1\n  }\n"
    "  StyleButton prev\n  {\n  AreaRect 10 440 80 30\n  Tag -1\n  }\n"
    "  StyleButton next\n  {\n  AreaRect 550 440 80 30\n  Tag 1\n  }\n"
    "  StyleButton finish\n  {\n  AreaRect 450 440 80 30\n  }\n"
    "  StyleButton skip\n  {\n  AreaRect 550 10 80 30\n  }\n"
    "}\n";

constexpr float kPlayerDt = 0.125f;
// The "language:" prefix stands for the test's "language/" folder, so pages written under
// "language/Comics/" are found through this path.
constexpr const char* kFolder = "language:Comics/";

// The page colours: each channel a multiple of 8 (and green of 4), as the 16-bit page keeps it.
constexpr u32 kPageColours[] = {0xFFF80000, 0xFF00F800, 0xFF0000F8, 0xFFF8F800};

// Plays made-up scenes in the window of kPlayerScript. Tests write page files, start a scene with
// PlayScene() and then drive the player frame by frame through run(), either with step() calling
// the button handler directly or with real clicks. No time passes outside Update(), so each
// frame's state is predictable.
class ScenePlayerTest : public game_testing::DialogTest {
protected:
    void SetUp() override
    {
        // The window has to be there before Create(), which is expected to log nothing about the
        // player when the script holds its widgets. A fatal failure in SetUp() keeps the test's
        // body from running on a half-made player.
        load(kPlayerScript);
        player.Create();
        for (const std::string& line : logged())
            ASSERT_EQ(line.find("ScenePlayer"), std::string::npos) << line;
    }
    // Page n (from 1) of the scene under "language:Comics/", a flat colour.
    void page(const std::string& scene, int n, const std::string& folder = "language/Comics/")
    {
        // Neighbouring pages differ in colour; the fifth repeats the first. Numbers start at 1:
        // with n = 0 the index would be -1 and lie outside the table.
        const std::vector<u32> pixels(64 * 48, kPageColours[(n - 1) % 4]);
        // The name has to follow the pattern GetPagePath() builds, scene + "_p" + number + ".jpg",
        // or the player counts no such page.
        write(folder + scene + "_p" + std::to_string(n) + ".jpg", ox3k_tools::encodeJpeg(64, 48, pixels.data(), 95));
    }
    void pages(const std::string& scene, int count)
    {
        for (int n = 1; n <= count; ++n)
            page(scene, n);
    }
    // Frames with no input.
    void run(int frames, float dt = kPlayerDt)
    {
        for (int i = 0; i < frames; ++i) {
            // Input is read before each update, as the idle time depends on it. The pointer rests
            // at (300, 200), away from the four buttons, so nothing is hovered or pressed by
            // accident.
            input(300, 200);
            player.Update(dt);
        }
    }
    // A click on the button as the GUI server launches it.
    void step(const char* button)
    {
        // Calls the handler directly, past the GUI's own hit test, so even a button hidden on the
        // current page can be "clicked". The handler returns true also when it ignores the step,
        // as during a fade.
        GUI::WidgetEventArgs args;
        args.window = widget(button);
        EXPECT_TRUE(player.OnStepClick(args));
    }
    float alpha() { return widget("picture")->GetAlpha(true); }
    bool shown(const char* name) { return widget(name)->IsVisible(true); }
    // The comic pages' textures alive now.
    static int pageTextures()
    {
        // Counts by file extension in the engine's list of shared images, so a page that is still
        // held somewhere shows up here even when the picture no longer displays it.
        int count = 0;
        for (const aImage::SharedData* data : aImage::ms_SharedList)
            count += data->fileName.ends_with(".jpg") ? 1 : 0;
        return count;
    }
    // Plays the scene (fade times 0) and shows its page (from 0).
    void showPage(const std::string& scene, int target)
    {
        widget("picture")->SetFadeOutTime(0);
        widget("picture")->SetFadeInTime(0);
        // Puts the tags back, since AStepPastEitherEndStaysOnTheScenesPages changes them between
        // calls. After its case with "next" at tag 2, a walk from page 0 to page 1 would otherwise
        // land on page 2.
        widget("prev")->SetTag(-1);
        widget("next")->SetTag(1);
        player.PlayScene(kFolder, scene, true, "", "");
        // With fade times of 0 the first update switches the page in at alpha 0 and the second
        // brings it to full. Both are needed, because a step is ignored until the page is fully
        // shown.
        run(2);
        for (int i = 0; i < target; ++i) {
            step("next");
            run(2);
        }
        // A failed ASSERT returns from this helper alone; the calling test carries on with its
        // next line.
        ASSERT_EQ(player.GetShownPage(), target);
        ASSERT_EQ(alpha(), 1.0f);
    }

    // Declared before the player, which is constructed from it: members are built in the order of
    // declaration and destroyed in reverse.
    ProfilesManager profiles{"Cindrel", dir / "user/", dir / "saves/"};
    ScenePlayer player{services, profiles};
};

TEST_F(ScenePlayerTest, PagesAreCountedFromOneToTheFirstMissingNumber)
{
    page("gap", 1);
    page("gap", 2);
    // Page 4 exists but page 3 does not, so counting stops at 2 and the file is never part of the
    // scene.
    page("gap", 4);
    player.PlayScene(kFolder, "gap", true, "", "");
    EXPECT_TRUE(player.active);
    EXPECT_EQ(player.GetPageCount(), 2);
    EXPECT_EQ(player.GetPagePath(0), "language:Comics/gap_p1.jpg");
    // The index counts from 0 and the file number from 1, so index 11 gives "_p12". The path is
    // built from the number alone, even past the scene's two pages.
    EXPECT_EQ(player.GetPagePath(11), "language:Comics/gap_p12.jpg");
}

TEST_F(ScenePlayerTest, APagePathIsNeverCutShort)
{
    // Deeper than the 259 characters a fixed buffer would hold.
    const std::string deep = std::string(150, 'a') + "/" + std::string(150, 'b') + "/";
    page("deep", 1, "language/" + deep);
    page("deep", 2, "language/" + deep);
    player.PlayScene("language:" + deep, "deep", true, "", "");
    EXPECT_EQ(player.GetPageCount(), 2);
    EXPECT_EQ(player.GetPagePath(1), "language:" + deep + "deep_p2.jpg");
    // 9 characters for "language:", 302 for the two folder names of 150 with a slash each, 11 for
    // "deep_p2.jpg": 322 in all.
    EXPECT_EQ(player.GetPagePath(1).size(), 9u + 302u + 11u);
    run(1);
    const auto* picture = dynamic_cast<GUI::StaticImage*>(widget("picture"));
    ASSERT_NE(picture->GetNormalImage(), nullptr);
    EXPECT_EQ(picture->GetNormalImage()->width(), 64) << "the first page loaded";
}

TEST_F(ScenePlayerTest, ASceneWithoutPagesIsLoggedAndChangesNothing)
{
    player.PlayScene(kFolder, "missing", true, "Comic", "");
    EXPECT_TRUE(loggedLine("ScenePlayer::PlayScene - scene 'missing' has 0 pages!"));
    EXPECT_FALSE(player.active);
    EXPECT_FALSE(shown("Comics"));
    // Updates after a refused scene must not wake the player either.
    run(3);
    EXPECT_FALSE(player.active);

    // A scene playing goes on with its own pages.
    pages("story", 3);
    player.PlayScene(kFolder, "story", true, "", "");
    run(3);
    // The refused call asks for no skipping, yet "skip" stays visible below: a scene without pages
    // leaves the running scene's settings alone as well as its page count and paths.
    player.PlayScene(kFolder, "missing", false, "", "");
    EXPECT_TRUE(player.active);
    EXPECT_EQ(player.GetPageCount(), 3);
    EXPECT_EQ(player.GetPagePath(2), "language:Comics/story_p3.jpg");
    EXPECT_TRUE(shown("skip"));
}

TEST_F(ScenePlayerTest, EachPageShowsTheButtonsThatLeadSomewhere)
{
    pages("three", 3);
    pages("one", 1);
    struct Case {
        const char* scene;
        bool skipAllowed;
        int page;
        // "finish" belongs to the last page, "next" to the pages before it and "prev" to those
        // after the first. "skip" needs permission and a page that is not the last, so a scene of
        // one page offers "finish" alone even when skipping is allowed.
        bool finish, skip, prev, next;
    } const cases[] = {
        {"three", true, 0, false, true, false, true},
        {"three", true, 1, false, true, true, true},
        {"three", true, 2, true, false, true, false},
        {"three", false, 0, false, false, false, true},
        {"one", true, 0, true, false, false, false},
        {"one", false, 0, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " page " + std::to_string(c.page) + (c.skipAllowed ? " skip" : ""));
        widget("picture")->SetFadeOutTime(0);
        widget("picture")->SetFadeInTime(0);
        player.PlayScene(kFolder, c.scene, c.skipAllowed, "", "");
        run(2);
        for (int i = 0; i < c.page; ++i) {
            step("next");
            run(2);
        }
        ASSERT_EQ(player.GetShownPage(), c.page);
        EXPECT_TRUE(shown("Comics"));
        EXPECT_EQ(shown("finish"), c.finish);
        EXPECT_EQ(shown("skip"), c.skip);
        EXPECT_EQ(shown("prev"), c.prev);
        EXPECT_EQ(shown("next"), c.next);
        // Closes the scene so that the next case starts from a hidden window.
        player.Hide();
    }
}

TEST_F(ScenePlayerTest, APageChangeFadesThePageOutSwitchesAndFadesTheNextIn)
{
    pages("story", 3);
    player.PlayScene(kFolder, "story", true, "", "");
    // PlayScene() loads no page itself: until the first update the picture is transparent and the
    // shown page is -1, meaning none.
    EXPECT_EQ(alpha(), 0.0f);
    EXPECT_EQ(player.GetShownPage(), -1);
    struct Frame {
        const char* action;  // "next" or "prev": a click before the frame
        float alpha;
        int shownPage;
        // -1 while a page fades out and in the frame of the switch, 0 while the next one fades in.
        // Counting begins in the very frame the alpha reaches 1, hence 0.125 there and not 0.
        float idleTime;
    } const frames[] = {
        {"", 0.0f, 0, -1.0f},  // the first page is loaded in the first update
        {"next", 0.5f, 0, 0.0f},  // fading in: no step
        {"", 1.0f, 0, 0.125f},
        {"", 1.0f, 0, 0.25f},
        {"next", 0.75f, 0, -1.0f},  // half a second to fade out
        {"next", 0.5f, 0, -1.0f},  // fading out: no step
        {"", 0.25f, 0, -1.0f},
        {"", 0.0f, 1, -1.0f},  // out: the next page switched in
        {"", 0.5f, 1, 0.0f},
        {"", 1.0f, 1, 0.125f},
        {"prev", 0.75f, 1, -1.0f},
        {"", 0.5f, 1, -1.0f},
        {"", 0.25f, 1, -1.0f},
        {"", 0.0f, 0, -1.0f},
        {"", 0.5f, 0, 0.0f},
        {"", 1.0f, 0, 0.125f},
    };
    int index = 0;
    for (const Frame& f : frames) {
        SCOPED_TRACE(index++);
        // An empty action means a frame without a click.
        if (*f.action)
            step(f.action);
        // The click comes before the update, so a step that is accepted already shows in the same
        // frame: the alpha drops from 1 to 0.75 at once.
        run(1);
        EXPECT_FLOAT_EQ(alpha(), f.alpha);
        EXPECT_EQ(player.GetShownPage(), f.shownPage);
        EXPECT_FLOAT_EQ(player.GetIdleTime(), f.idleTime);
        EXPECT_TRUE(player.active);
    }
}

TEST_F(ScenePlayerTest, FadeTimesOfZeroOrLessSwitchInOneFrameEachWay)
{
    pages("story", 2);
    struct Case {
        float fadeOut, fadeIn;
        // A fade takes its time divided by the frame time, but at least one frame: 0.5 / 0.125 = 4
        // out, 0.25 / 0.125 = 2 in, and 1 for a time of zero or less.
        int framesOut, framesIn;  // from the step to the switch, from the switch to full
    } const cases[] = {
        {0.0f, 0.0f, 1, 1},
        {-0.5f, -0.5f, 1, 1},
        {0.0f, 0.25f, 1, 2},
        {0.5f, 0.0f, 4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fadeOut << " " << c.fadeIn);
        widget("picture")->SetFadeOutTime(c.fadeOut);
        widget("picture")->SetFadeInTime(c.fadeIn);
        player.PlayScene(kFolder, "story", true, "", "");
        run(1);
        ASSERT_EQ(player.GetShownPage(), 0);
        int in = 0;
        // The limit of 100 turns a fade that never completes into a failed count instead of an
        // endless loop.
        while (alpha() < 1.0f && in < 100) {
            run(1);
            ++in;
        }
        EXPECT_EQ(in, c.framesIn);
        // Accepted because the loop above has ended with the page at full alpha.
        step("next");
        int out = 0;
        while (player.GetShownPage() != 1 && out < 100) {
            run(1);
            ++out;
        }
        EXPECT_EQ(out, c.framesOut);
        // The switch and the start of the fade-in are separate frames, so the new page is still
        // transparent in the frame it is switched in, even with no fade times.
        EXPECT_EQ(alpha(), 0.0f);
        player.Hide();
    }
}

TEST_F(ScenePlayerTest, AStepPastEitherEndStaysOnTheScenesPages)
{
    pages("story", 3);
    struct Case {
        int from;
        const char* button;
        int tag;
        // The current page plus the tag, held to 0 to 2: 1 - 4 = -3 becomes 0, and 1 + 5 = 6
        // becomes 2.
        int target;
    } const cases[] = {
        {0, "prev", -1, 0},
        {1, "prev", -4, 0},
        {2, "prev", -2, 0},
        {2, "next", 1, 2},
        {1, "next", 5, 2},
        {0, "next", 2, 2},
        {1, "prev", -1, 0},
        {1, "next", 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " " << c.button << " " << c.tag);
        showPage("story", c.from);
        // Set after showPage(), which resets both tags and uses "next" to reach the starting page.
        widget(c.button)->SetTag(c.tag);
        step(c.button);
        // The target is known right after the click, before an update has faded or switched
        // anything.
        EXPECT_EQ(player.GetTargetPage(), c.target);
        // One frame out and one in would do with fade times of 0; the rest show that the page then
        // stays put.
        run(4);
        EXPECT_TRUE(player.active) << "a step never ends the scene";
        EXPECT_EQ(player.GetShownPage(), c.target);
        EXPECT_EQ(alpha(), 1.0f);
        player.Hide();
    }
    // No page outside the scene was ever asked for.
    for (const std::string& line : logged())
        EXPECT_EQ(line.find("story_p"), std::string::npos) << line;
}

TEST_F(ScenePlayerTest, ButtonsFadeOutAfterTwoSecondsWithoutInputAndBackOnAnyInput)
{
    pages("story", 2);
    player.PlayScene(kFolder, "story", true, "", "");
    // At a quarter second a frame, the second update finishes the whole fade-in (0.25 / 0.25) and
    // counts its own time as idle.
    run(2, 0.25f);  // switched, then fully shown in one frame (idle 0.25)
    ASSERT_EQ(alpha(), 1.0f);
    ASSERT_FLOAT_EQ(player.GetIdleTime(), 0.25f);
    EXPECT_EQ(widget("next")->GetAlpha(true), 1.0f);
    struct Frame {
        const char* input;  // "" none, "move" mouse motion, "button", "key"
        float idle;
        // The buttons lose 0.5 a frame, half a second for the whole fade, starting in the frame
        // the idle time reaches 2. Any input sets the idle time to 0 and they return at the same
        // rate: from 0 the mouse motion brings them to 0.5 first, while the key and the button
        // catch them at 0.5 and restore them in one frame.
        float buttons;
    } const frames[] = {
        {"", 0.5f, 1.0f}, {"", 0.75f, 1.0f}, {"", 1.0f, 1.0f}, {"", 1.25f, 1.0f}, {"", 1.5f, 1.0f},
        {"", 1.75f, 1.0f}, {"", 2.0f, 0.5f}, {"", 2.25f, 0.0f}, {"", 2.5f, 0.0f},
        {"move", 0.0f, 0.5f}, {"", 0.25f, 1.0f},
        {"", 0.5f, 1.0f}, {"", 0.75f, 1.0f}, {"", 1.0f, 1.0f}, {"", 1.25f, 1.0f}, {"", 1.5f, 1.0f},
        {"", 1.75f, 1.0f}, {"", 2.0f, 0.5f}, {"key", 0.0f, 1.0f},
        {"", 0.25f, 1.0f}, {"", 0.5f, 1.0f}, {"", 0.75f, 1.0f}, {"", 1.0f, 1.0f}, {"", 1.25f, 1.0f},
        {"", 1.5f, 1.0f}, {"", 1.75f, 1.0f}, {"", 2.0f, 0.5f}, {"button", 0.0f, 1.0f},
    };
    int index = 0;
    for (const Frame& f : frames) {
        SCOPED_TRACE(index++);
        const std::string what = f.input;
        // Motion is given as a delta while the pointer's position stays the same. Both fields are
        // written every frame, so one row's input does not last into the next.
        test.input->mouse.dx = what == "move" ? 3 : 0;
        test.input->keys[0x39] = what == "key" ? 0x80 : 0;
        // The press lands at (300, 200), beside the buttons, so it counts as input without
        // stepping or closing.
        input(300, 200, what == "button" ? std::set<int>{1} : std::set<int>{});
        player.Update(0.25f);
        EXPECT_FLOAT_EQ(player.GetIdleTime(), f.idle);
        // All four share one fade, including "prev" and "finish", which page 0 of two does not
        // show.
        for (const char* name : {"skip", "prev", "next", "finish"})
            EXPECT_FLOAT_EQ(widget(name)->GetAlpha(true), f.buttons) << name;
    }
    // A page change shows them fully at once.
    step("next");
    test.input->keys[0x39] = 0;
    run(1, 0.25f);
    EXPECT_EQ(widget("next")->GetAlpha(true), 1.0f);
}

TEST_F(ScenePlayerTest, ClicksOnTheButtonsStepAndClose)
{
    pages("story", 2);
    widget("picture")->SetFadeOutTime(0);
    widget("picture")->SetFadeInTime(0);
    player.PlayScene(kFolder, "story", true, "", "");
    EXPECT_TRUE(shown("Comics"));
    run(2);
    // Unlike step(), this goes through the GUI, so the button has to be visible and under the
    // pointer: "next" covers x 550 to 630 and y 440 to 470.
    click(590, 455);  // "next"
    EXPECT_EQ(player.GetTargetPage(), 1);
    run(2);
    ASSERT_EQ(player.GetShownPage(), 1);
    ASSERT_TRUE(shown("finish"));
    click(490, 455);  // "finish"
    EXPECT_FALSE(player.active);
    EXPECT_FALSE(shown("Comics"));

    // A player closed by "finish" can play the same scene again from its first page.
    player.PlayScene(kFolder, "story", true, "", "");
    run(2);
    click(590, 25);  // "skip"
    EXPECT_FALSE(player.active);
}

TEST_F(ScenePlayerTest, OnePageTextureIsHeldAtATimeAndNoneAfterTheScene)
{
    pages("story", 3);
    ASSERT_EQ(pageTextures(), 0);
    player.PlayScene(kFolder, "story", true, "", "");
    int most = 0;
    for (int i = 0; i < 60; ++i) {
        // A change takes six frames, four out and two in, so a step every eighth frame always
        // meets a fully shown page. The steps at frames 7 and 15 reach page 2; the later ones stay
        // there.
        if (i % 8 == 7)
            step("next");
        run(1);
        // Measured after each update, which includes the frames that swap one page for another:
        // the old texture has to be gone by the end of the same update.
        most = std::max(most, pageTextures());
    }
    EXPECT_EQ(player.GetShownPage(), 2);
    EXPECT_EQ(most, 1);
    player.Hide();
    EXPECT_EQ(pageTextures(), 0);
}

// Adds a two-page scene and two tracks, with "Game" already playing. Its volume of 0.8 differs
// from the profile's 0.4, so a track's volume afterwards tells whether the player touched it.
class ScenePlayerMusicTest : public ScenePlayerTest {
protected:
    void SetUp() override
    {
        ScenePlayerTest::SetUp();
        pages("story", 2);
        for (const char* name : {"Game", "Comic"}) {
            wav(std::string("music/") + name + ".wav", 22050 * 10);
            ASSERT_TRUE(music().AddTrack(dir / ("music/" + std::string(name) + ".wav"), "")) << name;
        }
        music().Play("Game", 0.8f, false, false, "");
        profiles.Current().musicVolume = 0.4f;
    }
    aMusicManager& music() { return *hub.GetMusicManager(); }
    std::string current()
    {
        std::string group;
        // The group is an output argument the tests have no use for.
        return music().GetCurrentMusic(group);
    }
    aMusicManager::TrackState state(const char* name) { return music().GetTrackState(music().FindTrack(name, "")); }
};

TEST_F(ScenePlayerMusicTest, ASceneWithoutMusicLeavesTheMusicAlone)
{
    player.PlayScene(kFolder, "story", true, "", "");
    run(3);
    EXPECT_EQ(current(), "Game");
    EXPECT_EQ(state("Game"), aMusicManager::Playing);
    player.Hide();
    EXPECT_EQ(current(), "Game");
    EXPECT_EQ(state("Game"), aMusicManager::Playing);
    // Still the volume it was started with, not the profile's 0.4.
    EXPECT_FLOAT_EQ(music().GetTrackVolume(music().FindTrack("Game", "")), 0.8f);
    EXPECT_EQ(state("Comic"), aMusicManager::Stopped);
}

TEST_F(ScenePlayerMusicTest, ASceneWithMusicPausesTheGamesTrackAndBringsItBackAtTheProfilesVolume)
{
    // Hide() and the close handler have to restore the music alike.
    for (const bool byClose : {false, true}) {
        SCOPED_TRACE(byClose);
        // Started afresh in each pass, since the pass before leaves the track at the profile's
        // 0.4.
        music().Play("Game", 0.8f, false, false, "");
        // Completes a fade still under way, so that the states below come from PlayScene() alone.
        music().FadeStep(1);
        player.PlayScene(kFolder, "story", true, "Comic", "");
        EXPECT_EQ(current(), "Comic");
        EXPECT_EQ(state("Game"), aMusicManager::FadingToPause);
        EXPECT_EQ(state("Comic"), aMusicManager::FadingIn);
        music().FadeStep(1);
        EXPECT_EQ(state("Game"), aMusicManager::Paused);
        run(3);
        if (byClose) {
            GUI::WidgetEventArgs args;
            args.window = widget("skip");
            EXPECT_TRUE(player.OnCloseClick(args));
        } else {
            player.Hide();
        }
        EXPECT_FALSE(player.active);
        EXPECT_EQ(current(), "Game");
        EXPECT_EQ(state("Comic"), aMusicManager::Stopped) << "no fade-out of the comic's track";
        EXPECT_EQ(state("Game"), aMusicManager::FadingIn);
        EXPECT_FLOAT_EQ(music().GetTrackVolume(music().FindTrack("Game", "")), 0.4f);
        // Hidden again: nothing more happens to the music.
        music().FadeStep(1);
        // "Game" has finished fading in by now; a second restore would put it back to FadingIn.
        player.Hide();
        EXPECT_EQ(state("Game"), aMusicManager::Playing);
    }
}

// Drawn offscreen and read back.
class ScenePlayerDrawTest : public game_testing::DialogTest {
protected:
    ScenePlayerDrawTest()
        : DialogTest(testing_support::TestVideo::Offscreen)
    {
    }
    u32 drawnPixel(int x, int y)
    {
        aGraphServer& graph = test.graph();
        // White, which neither the black ground nor the pages contain, so a spot the window fails
        // to cover cannot pass for a faded-out page.
        graph.clearColor = 0xFFFFFFFF;
        graph.beginScene();
        graph.setTextureFilter(false);
        gui.Render();
        // The top byte is forced to FF, so the result can be compared with and printed beside the
        // opaque colours of the table.
        const u32 pixel = graph.device().readBackBuffer(x, y, 1, 1)[0] | 0xFF000000;
        graph.endScene();
        return pixel;
    }
    ProfilesManager profiles{"Cindrel", dir / "user/", dir / "saves/"};
};

bool playerPixelNear(u32 pixel, u32 expected, int tolerance)
{
    // Compares blue, green and red one by one; the alpha byte is left out.
    for (const int shift : {0, 8, 16})
        if (std::abs(static_cast<int>(pixel >> shift & 0xFF) - static_cast<int>(expected >> shift & 0xFF)) > tolerance)
            return false;
    return true;
}

TEST_F(ScenePlayerDrawTest, APageFadesOutToTheBlackGroundAndTheNextFadesIn)
{
    load(kPlayerScript);
    for (int n = 1; n <= 2; ++n) {
        const std::vector<u32> pixels(64 * 48, kPageColours[n - 1]);
        write("language/Comics/story_p" + std::to_string(n) + ".jpg", ox3k_tools::encodeJpeg(64, 48, pixels.data(), 95));
    }
    ScenePlayer player(services, profiles);
    player.Create();
    player.PlayScene(kFolder, "story", true, "", "");
    // The page stretched over the window; probed away from the buttons.
    struct Frame {
        const char* what;
        bool next;
        // The page's channel value F8 (248) times its alpha, over black: 248 * 0.75 = 186 (BA),
        // 248 * 0.5 = 124 (7C), 248 * 0.25 = 62 (3E).
        u32 colour;
    } const frames[] = {
        {"the first page switched in, not yet shown", false, 0xFF000000},
        {"the first page half faded in", false, 0xFF7C0000},
        {"the first page shown", false, 0xFFF80000},
        {"half a second's fade out, a quarter gone", true, 0xFFBA0000},
        {"half gone", false, 0xFF7C0000},
        {"three quarters gone", false, 0xFF3E0000},
        {"the second page switched in", false, 0xFF000000},
        {"the second page half faded in", false, 0xFF007C00},
        {"the second page shown", false, 0xFF00F800},
    };
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.what);
        if (f.next) {
            GUI::WidgetEventArgs args;
            args.window = gui.GetRoot()->GetChild("next", true);
            player.OnStepClick(args);
        }
        player.Update(kPlayerDt);
        for (const auto& [x, y] : {std::pair{320, 240}, std::pair{40, 40}, std::pair{600, 300}}) {
            const u32 pixel = drawnPixel(x, y);
            // The tolerance of 10 leaves room for JPEG loss and the 16-bit page, yet is far below
            // the 62 between two neighbouring fade steps.
            EXPECT_PRED3(playerPixelNear, pixel, f.colour, 10) << std::hex << pixel << " at " << std::dec << x << "," << y;
        }
    }
}

// The demo game's comic window and its scene "intro", from the game's home folder.
class DemoComicTest : public game_testing::DialogTest {
protected:
    ProfilesManager profiles{"Cindrel", dir / "user/", dir / "saves/"};
};

TEST_F(DemoComicTest, TheIntroHasThreeFullScreenPagesInTheComicsWindow)
{
    game_testing::loadPlayScreenResources(test.engine, CINDREL_HOME);
    game_testing::readPlayScreenScripts(gui);
    ScenePlayer player(services, profiles);
    // Empties the log of what loading the resources and scripts wrote, so the check below sees
    // Create()'s lines.
    logged();
    player.Create();
    for (const std::string& line : logged())
        EXPECT_EQ(line.find("ScenePlayer"), std::string::npos) << line;
    // Looked up inside "Comics", as the play screen's scripts are loaded too and a widget of the
    // same name elsewhere must not be taken.
    GUI::Widget* picture = widget("Comics")->GetChild("picture", true);
    EXPECT_GT(picture->GetFadeOutTime(), 0.0f);
    EXPECT_GT(picture->GetFadeInTime(), 0.0f);
    EXPECT_EQ(widget("Comics")->GetChild("prev", true)->GetTag(), -1);
    EXPECT_EQ(widget("Comics")->GetChild("next", true)->GetTag(), 1);

    player.PlayScene("language:Comics/", "intro", true, "", "");
    EXPECT_EQ(player.GetPageCount(), 3);
    for (int target = 0; target < 3; ++target) {
        // Page 0 comes up by itself; only the later pages need a step.
        if (target > 0) {
            GUI::WidgetEventArgs args;
            args.window = widget("Comics")->GetChild("next", true);
            player.OnStepClick(args);
        }
        // Four seconds of updates, enough as long as the window's two fades together stay below
        // that. A longer fade fails the page check that follows.
        for (int i = 0; i < 40; ++i)
            player.Update(0.1f);
        ASSERT_EQ(player.GetShownPage(), target);
        const aImage* page = dynamic_cast<GUI::StaticImage*>(picture)->GetNormalImage();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->width(), 1024);
        EXPECT_EQ(page->height(), 768);
    }
    EXPECT_TRUE(widget("Comics")->GetChild("finish", true)->IsVisible(true));
}

} // namespace
