// The main menu on a script of its own: the state before and after its ambient sounds load, the
// reported choice per button (living until the next draw, and surviving the options dialog
// opening over the menu), the buttons and texts shown and hidden for the credits, the player's
// name, the title particles fired at their places and moved only while the credits are not
// running, and the ambience started, stopped and left out when the settings say so.
#include "dialog_fixture.h"

#include "ox3k/gfx/a_particles.h"
#include "ox3k/gui/gui_widget.h"
#include "ox3k/sound/a_ambient.h"
#include "ox3k/sound/a_sound_manager.h"
#include "spygame/base/game_ini.h"
#include "spygame/base/profiles.h"
#include "spygame/interface/main_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

// The buttons in a row at y 110 on the screen, 60 apart from x 10; "ChangeProfile" below.
const char* const kScript =
    "Window MainMenu\n{\nAreaRect 0 0 640 480\nVisible 0\n"
    "  StaticImage Background\n  {\n  AreaRect 0 0 640 400\n  }\n"
    "  Widget Selector\n  {\n  AreaRect 0 100 60 40\n  }\n"
    "  StyleButton Play\n  {\n  AreaRect 10 100 50 20\n  }\n"
    "  StyleButton Options\n  {\n  AreaRect 70 100 50 20\n  }\n"
    "  StyleButton Help\n  {\n  AreaRect 130 100 50 20\n  }\n"
    "  StyleButton Credits\n  {\n  AreaRect 190 100 50 20\n  }\n"
    "  StyleButton Exit\n  {\n  AreaRect 250 100 50 20\n  }\n"
    "  StyleButton ChangeProfile\n  {\n  AreaRect 10 200 50 20\n  }\n"
    "  Widget GameName\n  {\n  AreaRect 10 10 300 40\n  }\n"
    "  Widget GameBrand\n  {\n  AreaRect 10 50 300 20\n  }\n"
    "  Widget Welcome\n  {\n  AreaRect 400 10 200 60\n"
    "    StaticText UserName\n    {\n    AreaRect 0 30 200 30\n    }\n  }\n"
    "}\n"
    "Window OptionsMenu\n{\nAreaRect 100 100 300 200\nVisible 0\n"
    "  StyleButton btn_apply\n  {\n  AreaRect 10 150 80 30\n  }\n"
    "  StyleButton btn_cancel\n  {\n  AreaRect 200 150 80 30\n  }\n"
    "}\n";

// An emitter that sends ten particles a second from its point, each living ten seconds.
const char* const kParticles = "max_particles 50\nfps 20\nemitter_life -1\nemit_per_sec 10\nparticle_life 10 10\nvelocity 5 5\n";

class MainMenuTest : public game_testing::DialogTest {
protected:
    void SetUp() override
    {
        test.engine.files().setAssign("ambients", dir / "sounds/Ambient/");
        wav("sounds/Ambient/surf.wav", 22050 * 2);
        write("sounds/Ambient/_sounds.list", "surf.wav 1.0\n");
        write("sounds/main_menu_ambient.ini", "[surf]\nloop = 1\nplaytime = 5\ndelay = 3\n");
        for (const char* name : {"title_fog", "title_stars", "title_sky"}) {
            write(std::string("particles/") + name + ".psys", kParticles);
            hub.GetParticleManager().LoadFile(dir / "particles/", name, "");
        }
        load(kScript);
        settings.Ambient = true;
        screen = std::make_unique<MainMenuScreen>(services, settings, profiles);
    }
    void TearDown() override
    {
        screen.reset();
        a_unload_unused_ambient_sounds(hub.GetSoundManager());
    }

    CDialogMainMenu& menu() { return screen->mainMenu; }
    // The ambient sounds loaded as the shell loads them, then the menu and options created.
    void createAll()
    {
        menu().LoadAmbientSounds();
        hub.GetSoundManager()->LoadAllTasks();
        screen->Create();
    }
    const aParticleSystem& particles(const char* name) { return *hub.GetParticle(name); }

    CGameIni settings;
    ProfilesManager profiles{"Cindrel", dir / "user/", dir / "saves/"};
    std::unique_ptr<MainMenuScreen> screen;
};

TEST_F(MainMenuTest, NothingIsCreatedBeforeTheAmbientSoundsAreLoaded)
{
    EXPECT_EQ(menu().GetState(), CDialogMainMenu::kAmbientNotLoaded);
    menu().Create();
    menu().Show();
    EXPECT_EQ(menu().GetState(), CDialogMainMenu::kAmbientNotLoaded);
    EXPECT_FALSE(menu().IsVisible());
    EXPECT_EQ(menu().GetBackground(), nullptr);

    menu().LoadAmbientSounds();
    EXPECT_EQ(menu().GetState(), CDialogBase::NotCreated);
    EXPECT_EQ(menu().GetAmbient().getState(), aAmbientSoundSystem::kLoaded);
    hub.GetSoundManager()->LoadAllTasks();
    screen->Create();
    EXPECT_EQ(menu().GetState(), CDialogBase::Hidden);
    EXPECT_EQ(menu().GetAmbient().getState(), aAmbientSoundSystem::kPrepared);
    // Once out of state 3, loading again does nothing.
    menu().LoadAmbientSounds();
    EXPECT_EQ(menu().GetState(), CDialogBase::Hidden);
    EXPECT_EQ(menu().GetAmbient().getState(), aAmbientSoundSystem::kPrepared);
}

TEST_F(MainMenuTest, WithoutAmbienceOrItsDefinitionTheMenuWorksSilently)
{
    struct Case {
        const char* name;
        bool ambient;
        bool definition;
    } const cases[] = {
        {"the setting off", false, true},
        {"no definition file", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screen.reset();
        settings.Ambient = c.ambient;
        if (!c.definition)
            std::filesystem::remove(dir / "sounds/main_menu_ambient.ini");
        screen = std::make_unique<MainMenuScreen>(services, settings, profiles);
        createAll();
        EXPECT_EQ(menu().GetState(), CDialogBase::Hidden);
        EXPECT_TRUE(menu().GetAmbient().getSounds().empty());
        menu().Show();
        EXPECT_EQ(menu().GetState(), CDialogBase::Shown);
        click(15, 110);
        EXPECT_EQ(menu().GetState(), CDialogMainMenu::Play);
    }
}

// A definition that is there but gives no sound (empty, damaged, or naming no sound of the
// list) leaves the menu without ambience and says so, naming the file.
TEST_F(MainMenuTest, ADefinitionThatGivesNoSoundSaysSo)
{
    const std::string said =
        "CDialogMainMenu: \"sounds:main_menu_ambient.ini\" defines no ambient sound it can play; the menu has no ambience";
    struct Case {
        const char* name;
        std::string definition;
        bool said;
    } const cases[] = {
        {"empty", "", true},
        {"damaged", std::string("\x89PNG\r\n\x1a\n\0\0\x01\xFF", 12), true},
        {"naming no sound of the list", "[waves]\nloop = 1\n", true},
        {"a sound", "[surf]\nloop = 1\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screen.reset();
        a_unload_unused_ambient_sounds(hub.GetSoundManager());
        write("sounds/main_menu_ambient.ini", c.definition);
        logged();
        screen = std::make_unique<MainMenuScreen>(services, settings, profiles);
        createAll();
        const game_testing::Lines lines = logged();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), said), c.said ? 1 : 0) << testing::PrintToString(lines);
        EXPECT_EQ(menu().GetAmbient().getSounds().empty(), c.said);
        menu().Show();
        EXPECT_EQ(menu().GetState(), CDialogBase::Shown);
    }
}

TEST_F(MainMenuTest, EachButtonReportsItsChoiceUntilTheMenuIsDrawnAgain)
{
    createAll();
    menu().Show();
    struct Case {
        const char* button;
        int x, y;
        int code;
    } const cases[] = {
        {"Play", 15, 110, 4},
        {"Options", 75, 110, 5},
        {"Help", 135, 110, 6},
        {"Credits", 195, 110, 7},
        {"Exit", 255, 110, 8},
        {"ChangeProfile", 15, 210, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        click(c.x, c.y);
        EXPECT_EQ(menu().GetState(), c.code);
        draw();
        EXPECT_EQ(menu().GetState(), CDialogBase::Shown);
    }
    // A click beside the buttons reports nothing.
    click(330, 110);
    EXPECT_EQ(menu().GetState(), CDialogBase::Shown);
}

TEST_F(MainMenuTest, OptionsOpenOverTheMenuWhichStaysShownAndDoesNotReopenThem)
{
    createAll();
    menu().Show();
    click(75, 110);
    ASSERT_EQ(menu().GetState(), CDialogMainMenu::Options);
    // The owner answers the code by showing the options over the menu.
    screen->options.Show();
    EXPECT_TRUE(menu().IsVisible());
    EXPECT_TRUE(screen->options.IsVisible());
    screen->Update(0.02f);
    screen->Draw();
    EXPECT_EQ(menu().GetState(), CDialogBase::Shown);
    // Cancel: the owner hides the options; the menu has no code left to act on.
    click(320, 260);
    EXPECT_EQ(screen->options.GetState(), CDialogOptions::Cancelled);
    screen->options.Hide();
    EXPECT_EQ(menu().GetState(), CDialogBase::Shown);
    EXPECT_TRUE(menu().IsVisible());

    screen->HideAll();
    EXPECT_FALSE(menu().IsVisible());
    EXPECT_FALSE(screen->options.IsVisible());
    EXPECT_EQ(menu().GetState(), CDialogBase::Hidden);
}

TEST_F(MainMenuTest, TheCreditsHideTheButtonsAndTitlesButNotTheProfileButton)
{
    createAll();
    menu().Show();
    const char* const hidden[] = {"Selector", "Play", "Options", "Help", "Credits", "Exit", "GameBrand", "GameName", "Welcome"};
    menu().ShowButtons(false);
    for (const char* name : hidden)
        EXPECT_FALSE(widget(name)->IsVisible(true)) << name;
    EXPECT_TRUE(widget("ChangeProfile")->IsVisible(true));
    menu().ShowButtons(true);
    for (const char* name : hidden)
        EXPECT_TRUE(widget(name)->IsVisible(true)) << name;

    // The welcome text alone, while the first player is named.
    menu().ShowWelcome(false);
    EXPECT_FALSE(widget("Welcome")->IsVisible(true));
    EXPECT_TRUE(widget("Play")->IsVisible(true));
}

TEST_F(MainMenuTest, TheSelectorStaysTransparentAndTheNameIsShownFromItsBytes)
{
    createAll();
    EXPECT_EQ(widget("Selector")->GetAlpha(true), 0.0f);
    widget("Selector")->SetAlpha(1);
    menu().Show();
    menu().Hide();
    EXPECT_EQ(widget("Selector")->GetAlpha(true), 0.0f);

    // Windows-1251 bytes: "Ann" and a Cyrillic "Ivan" (0xC8 0xE2 0xE0 0xED).
    menu().SetUserName("Ann");
    EXPECT_EQ(widget("UserName")->GetText(), u"Ann");
    menu().SetUserName("\xC8\xE2\xE0\xED");
    EXPECT_EQ(widget("UserName")->GetText(), u"\u0418\u0432\u0430\u043D");
}

TEST_F(MainMenuTest, TheTitleParticlesAreFiredAtTheirPlacesAndStandStillWhileTheCreditsRun)
{
    // Live particles from before are killed when the menu is created.
    aParticleSystem& fog = *hub.GetParticle("title_fog");
    fog.fire(0, 0);
    fog.update(1);
    ASSERT_GT(fog.liveCount, 0u);
    createAll();
    EXPECT_EQ(fog.liveCount, 0u);
    menu().Show();

    struct Place {
        const char* name;
        float x, y;
    } const places[] = {{"title_fog", 510, 311}, {"title_stars", 435, 101}, {"title_sky", 360, 49}};
    screen->Update(0.5f);
    for (const Place& place : places) {
        SCOPED_TRACE(place.name);
        const aParticleSystem& system = particles(place.name);
        EXPECT_TRUE(system.emitting);
        ASSERT_GT(system.liveCount, 0u);
        // Particles start at the emitter and fly 5 pixels a second.
        ASSERT_NE(system.liveParticles(), nullptr);
        EXPECT_NEAR(system.liveParticles()->x, place.x, 5);
        EXPECT_NEAR(system.liveParticles()->y, place.y, 5);
    }

    // The credits: only the ambience goes on.
    const u32 live = particles("title_stars").liveCount;
    const float elapsed = menu().GetAmbient().getSounds()[0].elapsed;
    for (int i = 0; i < 10; ++i)
        menu().UpdateEffects(0.1f, true);
    EXPECT_EQ(particles("title_stars").liveCount, live);
    EXPECT_FLOAT_EQ(menu().GetAmbient().getSounds()[0].elapsed, elapsed + 1.0f);
    // And back to the menu: everything moves again.
    menu().UpdateEffects(0.5f, false);
    EXPECT_GT(particles("title_stars").liveCount, live);
}

TEST_F(MainMenuTest, ShowStartsTheAmbienceAndHideStopsIt)
{
    createAll();
    menu().Show();
    EXPECT_EQ(menu().GetAmbient().getState(), aAmbientSoundSystem::kRunning);
    // Past its delay (3 s) the looped sound plays.
    for (int i = 0; i < 40; ++i)
        menu().UpdateEffects(0.1f, false);
    ASSERT_EQ(menu().GetAmbient().getSounds().size(), 1u);
    EXPECT_TRUE(menu().GetAmbient().getSounds()[0].playing);
    menu().Hide();
    EXPECT_EQ(menu().GetAmbient().getState(), aAmbientSoundSystem::kPrepared);
    EXPECT_FALSE(menu().GetAmbient().getSounds()[0].clone->isPlaying());
    menu().Show();
    EXPECT_EQ(menu().GetAmbient().getState(), aAmbientSoundSystem::kRunning);
}

} // namespace
