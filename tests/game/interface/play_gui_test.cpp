// The play GUI on the demo game's play screen, read from the game's home folder as the game
// reads it (its texts, pictures, particles and GUI scripts): every dialog and the panel created
// together, updated with the GUI server first, drawn after the room, hidden at once; the pause
// window; the bonus effects; what a whole frame costs in draw calls and allocations.
#include "ox3k/app/a_engine.h"
#include "ox3k/app/a_input_server.h"
#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/gfx/a_particles.h"
#include "ox3k/gui/gui_server.h"
#include "ox3k/gui/gui_widget.h"
#include "ox3k/platform/input.h"
#include "ox3k/platform/render_device.h"
#include "ox3k/sound/a_music.h"
#include "ox3k/sound/a_sound_manager.h"
#include "ox3k/util/a_file.h"
#include "ox3k/util/a_random.h"
#include "allocation_counter.h"
#include "data_faults.h"
#include "play_screen.h"
#include "spygame/base/profiles.h"
#include "spygame/base/res_manager.h"
#include "spygame/interface/play_gui.h"
#include "temp_dir.h"
#include "test_engine.h"
#include "wav.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

using game_testing::kHome;

class PlayGuiTest : public ::testing::Test {
protected:
    // create: the play GUI's Create runs at the end of the fixture's set-up. sound: the sound
    // and music managers are started and the shared sounds loaded (the mixer's own thread then
    // runs beside the frames).
    explicit PlayGuiTest(bool create = true, bool sound = false)
        : m_sound(sound)
    {
        game_testing::loadPlayScreenResources(test.engine, kHome);
        // The shared particles, as the game's loading queues them (their pictures first), and
        // the shared sounds: the dialogs', the tips' and the banner's.
        hub.GetImageManager()->LoadList("images:Particles/_images.list", "Particles");
        hub.GetParticleManager().LoadList("particles:_particles.list", "");
        if (sound)
            hub.GetSoundManager()->LoadList("sounds:_sounds.list", "");
        game_testing::readPlayScreenScripts(gui);
        // The play screen: the loading screen's window is out of the way.
        widget("LoadingScreen")->SetVisible(false);
        if (create)
            playGui.Create();
    }
    ~PlayGuiTest() override
    {
        if (test.graph().isInScene())
            test.graph().endScene();
        file_closeArchives();
    }

    GUI::Widget* widget(const std::string& name) { return gui.GetRoot()->GetChild(name, true); }
    GUI::Widget* button(const std::string& window, const std::string& name)
    {
        GUI::Widget* holder = widget(window);
        return holder ? holder->GetChild(name, true) : nullptr;
    }
    Lines faults() { return game_testing::newDataFaults(dir / "test.log", m_seen); }

    // One frame of input, the pointer at (x, y) with the listed mouse buttons down (0 left),
    // then the play GUI's update.
    void frame(int x, int y, const std::set<int>& buttons = {}, float dt = 0.02f)
    {
        for (int b = 0; b < 3; ++b)
            test.input->mouse.buttons[b] = buttons.count(b) != 0 ? 0x80 : 0;
        test.input->cursorX = x;
        test.input->cursorY = y;
        test.engine.input()->update();
        playGui.Update(dt);
    }
    // A left click on the widget's centre: the pointer rests, the button goes down, then up;
    // the click is launched during the last update.
    void click(const GUI::Widget& target)
    {
        const int x = target.GetAbsoluteX() + target.GetWidth() / 2;
        const int y = target.GetAbsoluteY() + target.GetHeight() / 2;
        frame(x, y);
        frame(x, y, {0});
        frame(x, y);
    }
    // The draw calls of what the function draws in one scene.
    u32 drawCalls(const std::function<void()>& draw)
    {
        aGraphServer& graph = test.graph();
        graph.beginScene();
        draw();
        graph.device().flush();
        const u32 calls = graph.device().drawCalls();
        graph.endScene();
        return calls;
    }
    u32 drawn() { return drawCalls([this] { playGui.Draw(); }); }
    u32 drawnIfPaused() { return drawCalls([this] { playGui.DrawIfPaused(); }); }

    // Every dialog of the play GUI, the game's own five included.
    std::vector<CDialogBase*> dialogs()
    {
        CMarnothPlayGameGui& g = playGui;
        return {&g.message, &g.phoneCall, &g.itemIdent, &g.pickItem, &g.pickEvidence, &g.card, &g.hint, &g.eventForItem,
            &g.inGameMenu, &g.confirmSaveExit, &g.searchFinish, &g.locFinish, &g.solveConfirm, &g.helpPers,
            &g.outOfTime, &g.multiClick, &g.bonusConfirm, &g.cardInCluesRoom, &g.evidenceInCluesRoom};
    }
    std::size_t liveParticles()
    {
        std::size_t live = 0;
        for (const aParticleSystem* effect : playGui.effects)
            live += effect->liveCount;
        return live;
    }

    // The play screen at its busiest: the panel with a personage's notepad, a task and its
    // find list, the message standing, a balloon over the room, a question over them all, a tip
    // pointing at the inventory, and every effect burning (the bursts fired last). The mouse
    // rests at (600, 300).
    void busyPlayScreen()
    {
        // The particles' random draws the same whatever ran before: how many sparks live at
        // once, and so the particle records pooled, come out the same in every run.
        random_seed(7);
        const std::string table = "task = \"Find out what stopped the clocks.\"\nkey_1 = \"a key\"\nring = \"a ring\"\n";
        hub.GetTextTable().parseText(table.c_str(), static_cast<u32>(table.size()), "case.txt", "case");
        playGui.panel.SetPersonage("Orvek");
        playGui.panel.SetLevelNumber(1, "StoppedClock");
        playGui.panel.SetInvestigationTaskText("task", &m_tasks, "case");
        playGui.panel.ShowContinueButton(true);
        playGui.panel.Show();
        playGui.ShowMessage("msg_case_opened", "", false);
        for (int i = 0; i < 30; ++i)
            frame(600, 300);
        ASSERT_TRUE(playGui.hint.CanShow(600, 300));
        playGui.hint.ShowAt(600, 300, 200, "hint_clockshop", "");
        playGui.solveConfirm.Show();
        playGui.tips.ResetTips(true);
        ASSERT_TRUE(playGui.ShowTip("inventory", -1, -1, u""));
        // The continue glow comes twice a second.
        playGui.PlaceContinueParticles();
        for (int i = 0; i < 30; ++i)
            frame(600, 300);
        playGui.PlaceTimeBonusParticles();
        playGui.PlaceHintsBonusParticles();
        frame(600, 300, {}, 0.05f);
        ASSERT_TRUE(playGui.message.IsVisible());
        ASSERT_TRUE(playGui.hint.IsVisible());
        ASSERT_TRUE(playGui.tips.IsShown());
        for (const aParticleSystem* effect : playGui.effects)
            ASSERT_GT(effect->liveCount, 0u);
    }

    bool m_sound;
    testing_support::TempDir dir;
    testing_support::TestEngine test;
    GUI::Server& gui{start()};
    CResManager hub{test.engine};
    CDialogServices services{gui, hub, test.engine.input()};
    ProfilesManager profiles{"Cindrel", dir / "user/", dir / "saves/"};
    CMarnothPlayGameGui playGui{services, profiles};

private:
    GUI::Server& start()
    {
        test.engine.openLog(dir / "test.log");
        if (!test.startGraphics(1024, 768))
            throw std::runtime_error("the graph server did not start");
        if (m_sound)
            test.engine.startSound();
        test.engine.startResources();
        test.engine.startInput();
        return test.engine.startGui();
    }
    std::size_t m_seen = 0;
    const std::vector<CFindItemsGroup> m_tasks = {{"key", {{"k", 1}}, 0}, {"", {{"ring", 0}}, 1}};
};

// The play GUI constructed over the loaded play screen, not yet created.
class UncreatedPlayGuiTest : public PlayGuiTest {
protected:
    UncreatedPlayGuiTest()
        : PlayGuiTest(false)
    {
    }
};

TEST_F(UncreatedPlayGuiTest, CreateFindsEverythingAndLeavesItHiddenAndSilent)
{
    // The prototypes are shared by name: one fired and left burning by another user...
    aParticleSystem* sparks = hub.GetParticle("continue1");
    ASSERT_NE(sparks, nullptr);
    sparks->fire(100, 100);
    sparks->update(0.5f);
    ASSERT_GT(sparks->liveCount, 0u);

    playGui.Create();
    EXPECT_EQ(faults(), Lines{});
    EXPECT_EQ(playGui.panel.GetState(), CDialogBase::Hidden);
    for (CDialogBase* dialog : dialogs()) {
        EXPECT_EQ(dialog->GetState(), CDialogBase::Hidden);
        EXPECT_FALSE(dialog->IsVisible());
    }
    ASSERT_NE(playGui.pauseWindow, nullptr);
    EXPECT_EQ(playGui.pauseWindow, widget("InGamePause"));
    EXPECT_FALSE(playGui.pauseWindow->IsVisible(true));
    // ...is silenced: the effects are the particle manager's own prototypes, silent.
    for (std::size_t i = 0; i < playGui.effects.size(); ++i) {
        const char* name = CMarnothPlayGameGui::kEffectNames[i];
        ASSERT_NE(playGui.effects[i], nullptr) << name;
        EXPECT_EQ(playGui.effects[i], hub.GetParticle(name)) << name;
        EXPECT_EQ(playGui.effects[i]->liveCount, 0u) << name;
        EXPECT_FALSE(playGui.effects[i]->emitting) << name;
    }
}

TEST_F(UncreatedPlayGuiTest, AMissingPauseWindowIsLoggedAndPausingDoesNothing)
{
    // A destroyed widget leaves its parent.
    delete widget("InGamePause");
    playGui.Create();
    EXPECT_EQ(faults(), Lines{"CMarnothPlayGameGui: window 'InGamePause' not found!"});
    EXPECT_EQ(playGui.pauseWindow, nullptr);
    playGui.ShowInGamePause(true);
    playGui.panel.Show();
    EXPECT_GT(drawn(), 0u);
    EXPECT_EQ(drawnIfPaused(), 0u);
}

// Each member's per-frame step runs once per update, with the frame's time.
TEST_F(PlayGuiTest, EachMembersStepRunsOncePerUpdate)
{
    // The mouse comes to rest first.
    frame(500, 300, {}, 0);
    playGui.panel.Show();
    playGui.phoneCall.Show();
    playGui.ShowMessage("msg_case_opened", "", false);
    playGui.banner.Start();
    playGui.scenePlayer.PlayScene("language:Comics/", "intro", true, "", "");
    ASSERT_TRUE(playGui.ShowTip("notepad", -1, -1, u""));
    const float dt = 0.125f;
    frame(500, 300, {}, dt);
    EXPECT_EQ(playGui.banner.GetTime(), -1 + dt);
    EXPECT_EQ(playGui.scenePlayer.GetShownPage(), 0) << "the first page is loaded in the first update";
    EXPECT_EQ(playGui.tips.GetTimer(), dt);
    EXPECT_EQ(playGui.panel.GetPulsePhase(), 0.0f) << "the tip covers the panel: its pulse stands still";
    playGui.panel.GetBlockWidget()->SetVisible(false);
    frame(500, 300, {}, dt);
    EXPECT_EQ(playGui.panel.GetPulsePhase(), dt * CDialogSpyGamePanel::kPulseSpeed);
    EXPECT_EQ(playGui.phoneCall.GetFade(), 2 * dt * CDialogPhoneCall::kFadeSpeed);
    EXPECT_EQ(playGui.message.GetSlide(), 2 * dt * CDialogMessage::kSlideSpeed);
    EXPECT_EQ(playGui.hint.GetRestTime(), 2 * dt);
    EXPECT_EQ(playGui.banner.GetTime(), -1 + 2 * dt);
    EXPECT_EQ(playGui.tips.GetTimer(), 2 * dt);
    // The effects step too, in whole steps of their own: within one step of the frame's time.
    playGui.PlaceTimeBonusParticles();
    const float before = playGui.effects[3]->clock();
    frame(500, 300, {}, dt);
    EXPECT_NEAR(playGui.effects[3]->clock() - before, dt, 1.0f / 60);
    EXPECT_GT(playGui.effects[3]->liveCount, 0u);
}

// A click is launched during the GUI server's update, which the play GUI's update runs first:
// the owner reads the code after the update, and the window's next drawing clears it.
TEST_F(PlayGuiTest, AClickIsSeenAfterUpdateAndGoneAfterTheNextDraw)
{
    struct Case {
        CDialogBase* dialog;
        const char* window;
        const char* button;
        int code;
    };
    const Case cases[] = {
        {&playGui.inGameMenu, "InGameMenu", "help", 6},
        {&playGui.inGameMenu, "InGameMenu", "exit", 5},
        {&playGui.confirmSaveExit, "ConfirmSaveExit", "btn_no", 4},
        {&playGui.solveConfirm, "SolveConfirm", "Yes", 3},
        {&playGui.outOfTime, "MessageOutOfTime", "Ok", 3},
        {&playGui.bonusConfirm, "BonusConfirm", "No", 4},
        {&playGui.phoneCall, "PhoneCall", "Continue", 3},
        {&playGui.panel, "SpyGameInterface", "Map", CDialogSpyGamePanel::ResultMap},
    };
    for (const Case& c : cases) {
        GUI::Widget* target = button(c.window, c.button);
        ASSERT_NE(target, nullptr) << c.window << "." << c.button;
        c.dialog->Show();
        EXPECT_EQ(c.dialog->GetState(), CDialogBase::Shown) << c.button;
        click(*target);
        EXPECT_EQ(c.dialog->GetState(), c.code) << c.window << "." << c.button;
        drawn();
        EXPECT_EQ(c.dialog->GetState(), CDialogBase::Shown) << c.window << "." << c.button;
        c.dialog->Hide();
    }
    EXPECT_EQ(faults(), Lines{});
}

TEST_F(PlayGuiTest, ATimedMessageClosesItselfAfterThirtySeconds)
{
    const float dt = 0.25f;
    const auto run = [&](float seconds) {
        for (float t = 0; t < seconds; t += dt)
            frame(500, 300, {}, dt);
    };
    playGui.ShowMessage("msg_case_opened", "", true);
    EXPECT_EQ(widget("Message")->GetChild("text", true)->GetText(),
        std::u16string(hub.GetString("msg_case_opened")));
    run(29.75f);
    EXPECT_TRUE(playGui.message.IsVisible());
    EXPECT_EQ(playGui.message.GetMode(), CDialogMessage::Still);
    // At 30 seconds it slides out, a third of a second.
    run(0.25f);
    EXPECT_EQ(playGui.message.GetMode(), CDialogMessage::SlidingOut);
    run(0.25f);
    EXPECT_FALSE(playGui.message.IsVisible());

    // Untimed, it stays.
    playGui.ShowMessage("msg_key_found", "", false);
    run(60);
    EXPECT_TRUE(playGui.message.IsVisible());
    EXPECT_EQ(playGui.message.GetMode(), CDialogMessage::Still);
    EXPECT_EQ(faults(), Lines{});
}

TEST_F(PlayGuiTest, WhilePausedOnlyDrawIfPausedDrawsAndItDrawsTheEffects)
{
    playGui.panel.Show();
    playGui.PlaceHintsBonusParticles();
    frame(500, 300);
    const u32 playing = drawn();
    EXPECT_GT(playing, 0u);
    EXPECT_EQ(drawnIfPaused(), 0u);

    playGui.ShowInGamePause(true);
    EXPECT_TRUE(playGui.pauseWindow->IsVisible());
    // In front of every other window of the GUI root.
    EXPECT_EQ(gui.GetRoot()->GetChildAt(512, 380, true, true), playGui.pauseWindow);
    EXPECT_EQ(drawn(), 0u);
    const u32 paused = drawnIfPaused();
    // The play GUI as before with the pause window over it.
    EXPECT_GT(paused, playing);
    // The effects are part of it: without them it takes fewer calls.
    for (aParticleSystem* effect : playGui.effects)
        effect->killAll();
    EXPECT_LT(drawnIfPaused(), paused);

    playGui.ShowInGamePause(false);
    EXPECT_FALSE(playGui.pauseWindow->IsVisible(true));
    EXPECT_GT(drawn(), 0u);
    EXPECT_EQ(drawnIfPaused(), 0u);
    EXPECT_EQ(faults(), Lines{});
}

TEST_F(PlayGuiTest, AfterHideGuiTheEffectsLiveOutTheirParticlesButEmitNoMore)
{
    playGui.panel.Show();
    // The continue sparks emit until stopped (round the button shown, as the story places
    // them); the bonus bursts emit once.
    playGui.panel.ShowContinueButton(true);
    playGui.PlaceContinueParticles();
    playGui.PlaceHintsBonusParticles();
    for (int i = 0; i < 10; ++i)
        frame(500, 300);
    ASSERT_TRUE(playGui.effects[4]->emitting);
    ASSERT_GT(playGui.effects[4]->liveCount, 0u);

    playGui.HideGui();
    EXPECT_FALSE(playGui.panel.IsVisible());
    std::vector<float> stopped;
    for (const aParticleSystem* effect : playGui.effects) {
        EXPECT_FALSE(effect->emitting);
        stopped.push_back(effect->clock());
    }
    const aParticleSystem::Particle* watched = playGui.effects[4]->liveParticles();
    ASSERT_NE(watched, nullptr);
    const float x = watched->x, y = watched->y;
    std::size_t live = liveParticles();
    frame(500, 300, {}, 0.1f);
    EXPECT_TRUE(watched->x != x || watched->y != y) << "the particles move on";
    for (int i = 0; i < 150 && liveParticles() > 0; ++i) {
        EXPECT_LE(liveParticles(), live);
        live = liveParticles();
        for (std::size_t e = 0; e < playGui.effects.size(); ++e)
            for (const auto* p = playGui.effects[e]->liveParticles(); p; p = p->next)
                EXPECT_LE(p->birth, stopped[e]) << CMarnothPlayGameGui::kEffectNames[e];
        frame(500, 300);
    }
    EXPECT_EQ(liveParticles(), 0u) << "every particle died";
}

TEST_F(PlayGuiTest, HideAllHidesEveryDialogButNotThePanel)
{
    frame(500, 300, {}, 0);
    playGui.panel.Show();
    for (CDialogBase* dialog : dialogs())
        dialog->Show();
    // The message slides in first: it hides when it stands.
    frame(500, 300, {}, 0.5f);
    for (CDialogBase* dialog : dialogs())
        ASSERT_TRUE(dialog->IsVisible()) << dialog->GetRect().x << "," << dialog->GetRect().y;

    playGui.banner.Start();
    playGui.scenePlayer.PlayScene("language:Comics/", "intro", true, "", "");
    ASSERT_TRUE(playGui.ShowTip("inventory", -1, -1, u""));
    frame(500, 300, {}, 0.02f);
    ASSERT_TRUE(playGui.banner.IsRunning());
    ASSERT_TRUE(playGui.scenePlayer.active);

    playGui.HideAll();
    for (CDialogBase* dialog : dialogs()) {
        EXPECT_FALSE(dialog->IsVisible());
        EXPECT_EQ(dialog->GetState(), CDialogBase::Hidden);
    }
    // The banner's show ends at once, the comic closes, the balloon goes without a fade.
    EXPECT_EQ(playGui.banner.GetState(), 5);
    EXPECT_FALSE(playGui.scenePlayer.active);
    EXPECT_FALSE(widget("Comics")->IsVisible(true));
    EXPECT_FALSE(playGui.tips.IsShown());
    EXPECT_FALSE(widget("ToolTip")->IsVisible(true));
    EXPECT_TRUE(playGui.panel.IsVisible());
    EXPECT_EQ(playGui.panel.GetState(), CDialogBase::Shown);

    playGui.HideGui();
    EXPECT_FALSE(playGui.panel.IsVisible());
    EXPECT_EQ(playGui.panel.GetState(), CDialogBase::Hidden);
}

// A tip shown covers the panel, so that the balloon is answered first; one the manager refuses
// leaves the cover as it was, shown or not.
TEST_F(PlayGuiTest, ATipShownCoversThePanelAndOneRefusedLeavesItAsItWas)
{
    GUI::Widget* block = playGui.panel.GetBlockWidget();
    ASSERT_NE(block, nullptr);
    playGui.panel.Show();
    // A level begins: each tip may come up as often as the tips file says.
    playGui.tips.ResetTips(true);
    ASSERT_FALSE(block->IsVisible(true));
    EXPECT_TRUE(playGui.ShowTip("hint_button", -1, -1, u""));
    EXPECT_TRUE(playGui.tips.IsShown());
    EXPECT_TRUE(block->IsVisible(true));
    playGui.HideAll();
    EXPECT_FALSE(playGui.tips.IsShown());
    EXPECT_TRUE(block->IsVisible(true)) << "the owner of the tip uncovers the panel";

    struct Case {
        const char* why;
        const char* tip;
        bool showTips;
    };
    const Case cases[] = {
        {"an unknown tip", "no_such_tip", true},
        {"a tip shown as often as it may be in this level", "hint_button", true},
        {"tips switched off", "notepad", false},
    };
    for (const Case& c : cases) {
        profiles.Current().showTips = c.showTips;
        for (const bool covered : {false, true}) {
            block->SetVisible(covered);
            EXPECT_FALSE(playGui.ShowTip(c.tip, 600, 500, u"")) << c.why;
            EXPECT_FALSE(playGui.tips.IsShown()) << c.why;
            EXPECT_EQ(block->IsVisible(true), covered) << c.why;
        }
    }
}

// The play GUI with the sound and music managers.
class PlayGuiWithSoundTest : public PlayGuiTest {
protected:
    PlayGuiWithSoundTest()
        : PlayGuiTest(true, true)
    {
    }
};

// A comic with its own music pauses the game's track; HideAll, when the play screen closes or
// changes under it, brings that track back at the profile's music volume.
TEST_F(PlayGuiWithSoundTest, HideAllDuringAComicBringsBackTheMusicThatPlayedBeforeIt)
{
    ASSERT_EQ(faults(), Lines{});
    aMusicManager& music = *hub.GetMusicManager();
    for (const char* name : {"Game", "Comic"}) {
        const std::string file = dir / (std::string(name) + ".wav");
        testing_support::writeFile(file, testing_support::wavBytes(22050, 22050 * 10));
        ASSERT_TRUE(music.AddTrack(file, "")) << name;
    }
    const auto state = [&](const char* name) { return music.GetTrackState(music.FindTrack(name, "")); };
    const auto current = [&] {
        std::string group;
        return music.GetCurrentMusic(group);
    };
    profiles.Current().musicVolume = 0.4f;
    music.Play("Game", 0.8f, false, false, "");
    music.FadeStep(1);
    playGui.scenePlayer.PlayScene("language:Comics/", "intro", true, "Comic", "");
    music.FadeStep(1);
    for (int i = 0; i < 10; ++i)
        frame(500, 300);
    ASSERT_TRUE(playGui.scenePlayer.active);
    ASSERT_EQ(current(), "Comic");
    ASSERT_EQ(state("Game"), aMusicManager::Paused);

    playGui.HideAll();
    EXPECT_FALSE(playGui.scenePlayer.active);
    EXPECT_EQ(current(), "Game");
    EXPECT_EQ(state("Comic"), aMusicManager::Stopped);
    EXPECT_EQ(state("Game"), aMusicManager::FadingIn);
    EXPECT_FLOAT_EQ(music.GetTrackVolume(music.FindTrack("Game", "")), 0.4f);
    // Hidden again (the play screen closing: HideGui): the music is left as it is.
    music.FadeStep(1);
    playGui.HideGui();
    EXPECT_EQ(current(), "Game");
    EXPECT_EQ(state("Game"), aMusicManager::Playing);
}

// The banner over everything: the play GUI's drawing ends with it, and HideAll ends its show.
TEST_F(PlayGuiTest, TheBannerIsDrawnWithThePlayGuiAndHideAllEndsIt)
{
    playGui.panel.Show();
    frame(500, 300);
    const u32 without = drawn();
    playGui.banner.Start();
    // Past the lead-in: the cover and the growing picture.
    for (int i = 0; i < 60; ++i)
        frame(500, 300);
    ASSERT_EQ(playGui.banner.GetState(), 2);
    EXPECT_GT(drawn(), without);
    playGui.HideAll();
    EXPECT_EQ(playGui.banner.GetState(), 5);
    EXPECT_FALSE(playGui.banner.IsRunning());
    EXPECT_EQ(drawn(), without);
}

// The bursts come out where the panel shows what was granted; the continue sparks run round
// the Continue button, whose emitters take half its size in whole pixels.
TEST_F(PlayGuiTest, TheEffectsBurstWhereTheBonusesAreShown)
{
    struct Fired {
        float x, y;
    };
    struct Case {
        const char* what;
        std::function<void()> place;
        std::vector<std::size_t> fired;
        Fired at;
    };
    const Case cases[] = {
        {"hints", [&] { playGui.PlaceHintsBonusParticles(); }, {0, 1, 2}, {144, 76}},
        {"time", [&] { playGui.PlaceTimeBonusParticles(); }, {3}, {50, 50}},
        // "Continue" is 139 x 30 at (20, 228) of the panel, which stands at the screen's corner.
        {"continue", [&] { playGui.PlaceContinueParticles(); }, {4, 5, 6}, {20 + 69.5f, 228 + 15.0f}},
    };
    const float glowSize[2] = {playGui.effects[6]->params.emitterSize[0], playGui.effects[6]->params.emitterSize[1]};
    for (const Case& c : cases) {
        for (aParticleSystem* effect : playGui.effects)
            effect->killAll();
        c.place();
        for (std::size_t i = 0; i < playGui.effects.size(); ++i) {
            const aParticleSystem& effect = *playGui.effects[i];
            const bool fired = std::find(c.fired.begin(), c.fired.end(), i) != c.fired.end();
            EXPECT_EQ(effect.liveCount > 0 || effect.emitting, fired) << c.what << " " << i;
            if (fired) {
                EXPECT_EQ(effect.emitterX(), c.at.x) << c.what << " " << i;
                EXPECT_EQ(effect.emitterY(), c.at.y) << c.what << " " << i;
            }
        }
    }
    EXPECT_EQ(playGui.effects[4]->params.emitterSize[0], 69.0f);
    EXPECT_EQ(playGui.effects[4]->params.emitterSize[1], 15.0f);
    EXPECT_EQ(playGui.effects[5]->params.emitterSize[0], 69.0f);
    EXPECT_EQ(playGui.effects[5]->params.emitterSize[1], 15.0f);
    EXPECT_EQ(playGui.effects[6]->params.emitterSize[0], glowSize[0]);
    EXPECT_EQ(playGui.effects[6]->params.emitterSize[1], glowSize[1]);

    // Wherever the button is and however large: its centre, half its size.
    GUI::Widget* button = playGui.panel.GetContinueButton();
    ASSERT_NE(button, nullptr);
    button->SetSize(61, 17);
    button->SetPosition(100, 200);
    playGui.PlaceContinueParticles();
    const int ax = button->GetAbsoluteX(), ay = button->GetAbsoluteY();
    for (std::size_t i : {4u, 5u, 6u}) {
        EXPECT_EQ(playGui.effects[i]->emitterX(), static_cast<float>(ax) + 30.5f) << i;
        EXPECT_EQ(playGui.effects[i]->emitterY(), static_cast<float>(ay) + 8.5f) << i;
    }
    EXPECT_EQ(playGui.effects[4]->params.emitterSize[0], 30.0f);
    EXPECT_EQ(playGui.effects[4]->params.emitterSize[1], 8.0f);
}

// The sparks round the Continue button go with it: while it is see-through (in the albums) or
// its panel is hidden, none is drawn; once it is pressed away or the story hides it, the next
// frame ends them, so none is left over a comic page or another room.
TEST_F(PlayGuiTest, TheContinueSparksGoWithTheButton)
{
    busyPlayScreen();
    GUI::Widget* button = playGui.panel.GetContinueButton();
    ASSERT_NE(button, nullptr);
    const u32 calls = drawn();
    button->SetAlpha(0.0f);
    frame(600, 300);
    const u32 seeThrough = drawn();
    EXPECT_LT(seeThrough, calls);
    for (std::size_t i : {4u, 5u, 6u})
        ASSERT_GT(playGui.effects[i]->liveCount, 0u) << i;
    // The same as with no sparks at all.
    for (std::size_t i : {4u, 5u, 6u})
        playGui.effects[i]->killAll();
    EXPECT_EQ(drawn(), seeThrough) << "no sparks round a see-through button";
    button->SetAlpha(1.0f);
    playGui.PlaceContinueParticles();
    for (int i = 0; i < 30; ++i)
        frame(600, 300);
    EXPECT_EQ(drawn(), calls);

    playGui.panel.ShowContinueButton(false);
    frame(600, 300);
    for (std::size_t i : {4u, 5u, 6u}) {
        EXPECT_EQ(playGui.effects[i]->liveCount, 0u) << i;
        EXPECT_FALSE(playGui.effects[i]->emitting) << i;
    }
    EXPECT_EQ(faults(), Lines{});
}

// A whole frame of the busiest play screen goes to the device in a bounded number of draw
// calls: runs of quads that share a picture and a blend join one call, so the count grows with
// the widgets' pictures and fonts, not with the quads (the particles of one effect are one
// call). The count is recorded here: a change in it is a change in what a frame costs.
TEST_F(PlayGuiTest, AWholePlayScreenTakesABoundedNumberOfDrawCalls)
{
    busyPlayScreen();
    const u32 calls = drawn();
    // 43 since the panel shows the case's clock face (its own picture, one call more).
    EXPECT_EQ(calls, 43u) << "the recorded count";
    // The seven effects take a call each at most, whatever their particles.
    for (aParticleSystem* effect : playGui.effects)
        effect->killAll();
    EXPECT_GE(drawn() + 7, calls);
    EXPECT_LT(drawn(), calls);
    // The next frame costs the same.
    playGui.PlaceContinueParticles();
    playGui.PlaceTimeBonusParticles();
    playGui.PlaceHintsBonusParticles();
    for (int i = 0; i < 30; ++i)
        frame(600, 300);
    EXPECT_EQ(drawn(), calls);
    EXPECT_EQ(faults(), Lines{});
}

TEST_F(PlayGuiTest, WarmFramesOfTheBusyPlayScreenAllocateNothing)
{
    if (!testing_support::AllocationCounter::Available())
        GTEST_SKIP() << "counted only under AddressSanitizer";
    busyPlayScreen();
    aGraphServer& graph = test.graph();
    const auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            frame(600, 300);
            graph.beginScene();
            playGui.Draw();
            graph.endScene();
        }
    };
    // Long enough for the sparks that keep coming to reach as many at once as they will in the
    // frames counted: a record pooled is kept for good, and the effects' pools stay as they are.
    frames(250);
    std::vector<std::size_t> pooled;
    for (const aParticleSystem* effect : playGui.effects)
        pooled.push_back(effect->pooledRecords());
    testing_support::AllocationCounter counter;
    frames(50);
    counter.stop();
    EXPECT_EQ(counter.count(), 0);
    for (std::size_t i = 0; i < pooled.size(); ++i)
        EXPECT_EQ(playGui.effects[i]->pooledRecords(), pooled[i]) << CMarnothPlayGameGui::kEffectNames[i];
    ASSERT_TRUE(playGui.message.IsVisible());
    ASSERT_TRUE(playGui.hint.IsVisible());
    EXPECT_TRUE(playGui.effects[4]->emitting);
}

} // namespace
