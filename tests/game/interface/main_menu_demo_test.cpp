// The demo game's title screen and options dialog as the game's home folder holds them, drawn
// offscreen on the game's 1024 x 768 screen and read back: the scripts, pictures, fonts, texts,
// particles, waves and sounds read without a fault; the title particles and the waves show over
// the quay (each compared with the same frame drawn without it: the waves only ever add light,
// and only along the bottom) and stand still while the credits run; the menu's background is the
// credits' picture, and the lamps' light added over it brightens the lamps' surroundings and
// nothing else; the options dialog over the menu shows the profile's levels and choices; the
// quay runs the screen's whole width without a seam and the moon is smooth; the dialogs over the
// menu hide it where their panels are; the profiles' names and question sit well in their boxes,
// the longest name on one line on the welcome plate and in the list; the pointer is the game's
// own arrow.
//
// OX3K_TEST_SHOTS=<folder> also writes the frames as PNG files there, for a person to look at.
#include "ox3k/app/a_engine.h"
#include "ox3k/app/a_input_server.h"
#include "ox3k/gfx/a_font.h"
#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/gfx/a_particles.h"
#include "ox3k/gfx/a_video.h"
#include "ox3k/gui/gui_checkbox.h"
#include "ox3k/gui/gui_cursor.h"
#include "ox3k/gui/gui_editbox.h"
#include "ox3k/gui/gui_server.h"
#include "ox3k/gui/gui_slider.h"
#include "ox3k/gui/gui_static_text.h"
#include "ox3k/gui/gui_widget.h"
#include "ox3k/platform/render_device.h"
#include "ox3k/sound/a_sound.h"
#include "ox3k/sound/a_sound_manager.h"
#include "ox3k/util/a_file.h"
#include "ox3k/util/a_locale.h"
#include "data_faults.h"
#include "image_writer.h"
#include "play_screen.h"
#include "spygame/base/game_ini.h"
#include "spygame/base/profiles.h"
#include "spygame/base/res_manager.h"
#include "spygame/interface/dialog_profiles.h"
#include "spygame/interface/main_menu.h"
#include "temp_dir.h"
#include "test_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

using game_testing::kHome;
constexpr int kWidth = 1024, kHeight = 768;
constexpr float kDt = 1.0f / 32;

int red(u32 c) { return static_cast<int>(c >> 16 & 0xFF); }
int green(u32 c) { return static_cast<int>(c >> 8 & 0xFF); }
int blue(u32 c) { return static_cast<int>(c & 0xFF); }
int brightness(u32 c) { return red(c) + green(c) + blue(c); }
// The largest difference of one colour channel between two pixels.
int channelStep(u32 a, u32 b)
{
    return std::max({std::abs(red(a) - red(b)), std::abs(green(a) - green(b)), std::abs(blue(a) - blue(b))});
}

// The shell's drawing hook on the menu's background: the title particles over it.
struct BackgroundHook {
    CDialogMainMenu* menu = nullptr;
    bool particles = true;
    bool OnEndRender(const GUI::EventArgs&)
    {
        if (particles)
            menu->DrawTitleParticles();
        return true;
    }
};

class MainMenuDemoTest : public ::testing::Test {
protected:
    MainMenuDemoTest()
    {
        game_testing::loadPlayScreenResources(engine(), kHome);
        engine().images()->LoadList("images:Particles/_images.list", "Particles");
        hub.GetParticleManager().LoadList("particles:_particles.list", "");
        hub.GetSoundManager()->LoadList("sounds:_sounds.list", "");
        settings.Ambient = true;
        profiles.Current().musicVolume = 0.5f;
        profiles.Current().soundVolume = 0.25f;
        profiles.Current().ambientVolume = 1.0f;
        profiles.Current().fullScreen = true;
        profiles.Current().showTips = false;
        screen = std::make_unique<MainMenuScreen>(services, settings, profiles);
        screen->mainMenu.LoadAmbientSounds();
        hub.GetSoundManager()->LoadAllTasks();
        game_testing::readPlayScreenScripts(gui);
        if (GUI::Widget* loading = widget("LoadingScreen"))
            loading->SetVisible(false);
        screen->Create();
        screen->mainMenu.SetUserName("Ann Lee");
        hook.menu = &screen->mainMenu;
        GUI::Widget* background = screen->mainMenu.GetBackground();
        if (!background)
            throw std::runtime_error("the menu has no background");
        background->SetNotifyRender(true);
        m_hookBinder = GUI::bindMember(&hook, &BackgroundHook::OnEndRender);
        m_hookConnection = background->SubscribeEvent("EndRender", m_hookBinder.get());
    }
    ~MainMenuDemoTest() override
    {
        if (test.graph().isInScene())
            test.graph().endScene();
        if (m_hookConnection && m_hookConnection->event)
            m_hookConnection->event->Unsubscribe(m_hookConnection->subscriber);
        screen.reset();
        file_closeArchives();
    }

    aEngine& engine() { return test.engine; }
    GUI::Widget* widget(const std::string& name) { return gui.GetRoot()->GetChild(name, true); }
    Lines faults() { return game_testing::newDataFaults(dir / "test.log", m_seen); }

    // The whole screen as the menu draws it, with or without the waves over it, and with whatever
    // `over` draws last.
    std::vector<u32> frame(bool waves, const char* shot = nullptr, const std::function<void()>& over = {})
    {
        aGraphServer& graph = test.graph();
        graph.clearColor = 0xFF000000;
        graph.beginScene();
        gui.Render();
        if (waves)
            screen->mainMenu.DrawWaves();
        if (over)
            over();
        std::vector<u32> pixels = graph.device().readBackBuffer(0, 0, kWidth, kHeight);
        graph.endScene();
        for (u32& p : pixels)
            p |= 0xFF000000;
        if (shot)
            keep(shot, pixels);
        return pixels;
    }
    static u32 at(const std::vector<u32>& pixels, int x, int y) { return pixels[static_cast<std::size_t>(y * kWidth + x)]; }
    static void keep(const std::string& name, const std::vector<u32>& pixels)
    {
        const char* folder = std::getenv("OX3K_TEST_SHOTS");
        if (!folder)
            return;
        std::ofstream(std::string(folder) + "/" + name + ".png", std::ios::binary) << ox3k_tools::encodePng(kWidth, kHeight, pixels.data());
    }

    testing_support::TempDir dir;
    testing_support::TestEngine test{testing_support::TestVideo::Offscreen};
    GUI::Server& gui{start()};
    CResManager hub{test.engine};
    CDialogServices services{gui, hub, test.engine.input()};
    CGameIni settings;
    ProfilesManager profiles{"Cindrel", dir / "user/", dir / "saves/"};
    std::unique_ptr<MainMenuScreen> screen;
    BackgroundHook hook;

private:
    GUI::Server& start()
    {
        engine().openLog(dir / "test.log");
        if (!test.startGraphics(kWidth, kHeight))
            throw std::runtime_error("the graph server did not start");
        engine().startSound();
        engine().startResources();
        engine().startInput();
        return engine().startGui();
    }
    std::unique_ptr<GUI::Subscriber> m_hookBinder;
    GUI::EventConnection* m_hookConnection = nullptr;
    std::size_t m_seen = 0;
};

TEST_F(MainMenuDemoTest, TheDataHoldsEverythingTheMenuAndTheOptionsLookUp)
{
    EXPECT_EQ(faults(), Lines{});
    CDialogMainMenu& menu = screen->mainMenu;
    EXPECT_EQ(menu.GetState(), CDialogBase::Hidden);
    EXPECT_EQ(screen->options.GetState(), CDialogBase::Hidden);
    for (const char* name : {"Background", "Selector", "Play", "Options", "Help", "Credits", "Exit", "ChangeProfile",
             "UserName", "GameBrand", "GameName", "Welcome"})
        EXPECT_NE(widget("MainMenu")->GetChild(name, true), nullptr) << name;
    EXPECT_EQ(widget("MainMenu")->GetArea(), (aRect16{0, 0, kWidth, kHeight}));
    EXPECT_EQ(widget("UserName")->GetText(), u"Ann Lee");
    for (const char* name : {"Play", "Options", "Help", "Credits", "Exit", "ChangeProfile"})
        EXPECT_FALSE(widget(name)->GetText().empty()) << name;
    // The three title particles, each with its picture.
    for (const char* name : {"title_fog", "title_stars", "title_sky"}) {
        const aParticleSystem* particles = hub.GetParticle(name);
        ASSERT_NE(particles, nullptr) << name;
        EXPECT_NE(particles->texture(), nullptr) << name;
    }
    // The ambience: every sound of the definition found, none of the list missing.
    ASSERT_EQ(menu.GetAmbient().getState(), aAmbientSoundSystem::kPrepared);
    ASSERT_EQ(menu.GetAmbient().getSounds().size(), 3u);
    for (const auto& sound : menu.GetAmbient().getSounds())
        EXPECT_NE(sound.clone, nullptr) << sound.name;
    // The test sound of the sliders.
    aSound* testSound = hub.GetSoundManager()->GetSound("test_volume");
    ASSERT_NE(testSound, nullptr);
    EXPECT_GT(testSound->getLength(), 0.2f);

    // Shown: the waves open, a few seconds long, as wide as the screen.
    menu.Show();
    ASSERT_NE(menu.GetWaves(), nullptr);
    ASSERT_TRUE(menu.GetWaves()->isOpen());
    EXPECT_EQ(menu.GetWaves()->getWidth(), static_cast<unsigned>(kWidth));
    EXPECT_GE(menu.GetWaves()->getHeight(), 96u);
    EXPECT_EQ(menu.GetAmbient().getState(), aAmbientSoundSystem::kRunning);
    // Looping: twenty seconds of menu later the waves still play.
    for (int i = 0; i < 20 * 32; ++i)
        menu.UpdateEffects(kDt, false);
    EXPECT_TRUE(menu.GetWaves()->isOpen());
    menu.Hide();
    EXPECT_FALSE(menu.GetWaves()->isOpen());
    EXPECT_EQ(faults(), Lines{});
}

TEST_F(MainMenuDemoTest, TheTitleParticlesAndTheWavesShowOverTheQuay)
{
    CDialogMainMenu& menu = screen->mainMenu;
    menu.Show();
    // Four seconds of the menu: clouds, stars and fog have come out, the waves have moved on.
    for (int i = 0; i < 4 * 32; ++i)
        screen->Update(kDt);
    gui.Update(0);
    const std::vector<u32> full = frame(true, "main_menu");
    const std::vector<u32> noWaves = frame(false);
    hook.particles = false;
    const std::vector<u32> bare = frame(false, "main_menu_bare");

    // The particles: each system's place changed, and the stars brighten the title.
    struct Place {
        const char* name;
        int x, y, halfWidth, halfHeight;
        bool brighter;
    } const places[] = {
        {"title_sky", 360, 49, 360, 40, false},
        {"title_stars", 435, 101, 250, 52, true},
        {"title_fog", 510, 311, 500, 60, false},
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.name);
        int changed = 0, brighter = 0;
        for (int y = place.y - place.halfHeight; y < place.y + place.halfHeight; ++y) {
            for (int x = std::max(0, place.x - place.halfWidth); x < std::min(kWidth, place.x + place.halfWidth); ++x) {
                const u32 with = at(noWaves, x, y), without = at(bare, x, y);
                changed += with != without ? 1 : 0;
                brighter += brightness(with) > brightness(without) + 30 ? 1 : 0;
            }
        }
        EXPECT_GT(changed, 400);
        if (place.brighter) {
            EXPECT_GT(brighter, 40);
        }
    }

    // The waves: only ever light added, only along the bottom, and plenty of it.
    const int top = kHeight - static_cast<int>(static_cast<float>(menu.GetWaves()->getHeight()) * CDialogMainMenu::kWavesScale);
    int lit = 0, darker = 0, above = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const u32 with = at(full, x, y), without = at(noWaves, x, y);
            if (y < top) {
                above += with != without ? 1 : 0;
                continue;
            }
            darker += red(with) < red(without) || green(with) < green(without) || blue(with) < blue(without) ? 1 : 0;
            lit += brightness(with) > brightness(without) + 24 ? 1 : 0;
        }
    }
    EXPECT_EQ(above, 0);
    EXPECT_EQ(darker, 0);
    EXPECT_GT(lit, 2000);
    // The waves' frame leaves the normal blend behind.
    EXPECT_EQ(test.graph().getBlendMode(), 0u);

    // While the credits run only the ambience goes on: the particles and the waves stand still.
    hook.particles = true;
    for (int i = 0; i < 32; ++i)
        menu.UpdateEffects(kDt, true);
    EXPECT_TRUE(frame(true) == full) << "the screen moved under the credits";
    for (int i = 0; i < 16; ++i)
        menu.UpdateEffects(kDt, false);
    const std::vector<u32> later = frame(true);
    int moved = 0;
    for (int y = top; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            moved += at(later, x, y) != at(full, x, y) ? 1 : 0;
    EXPECT_GT(moved, 2000) << "the waves and the particles move on after the credits";
    EXPECT_EQ(faults(), Lines{});
}

// The game draws "main_menu_back" unscaled behind the credits and adds "main_menu_light" over the
// menu stretched to the screen with a flickering alpha (at most 0.9): the menu's background must
// be that same picture, and the light must land on its lamps.
TEST_F(MainMenuDemoTest, TheLampLightAddedOverTheQuayBrightensTheLampsAndNothingElse)
{
    aImage* back = engine().images()->GetImage("main_menu_back", "Menu");
    aImage* light = engine().images()->GetImage("main_menu_light", "Menu");
    ASSERT_NE(back, nullptr);
    ASSERT_NE(light, nullptr);
    ASSERT_EQ(back->width(), kWidth);
    ASSERT_EQ(back->height(), kHeight);
    ASSERT_GT(light->width(), 0);
    ASSERT_GT(light->height(), 0);

    screen->mainMenu.Show();
    gui.Update(0);
    hook.particles = false;
    const std::vector<u32> unlit = frame(false, "main_menu_unlit");
    aGraphServer& graph = test.graph();
    const std::vector<u32> lit = frame(false, "main_menu_lit", [&] {
        graph.setBlendMode(1);
        const aVector2 scale{static_cast<float>(kWidth) / light->width(), static_cast<float>(kHeight) / light->height()};
        light->drawAt(0, 0, 0xE5FFFFFF, &scale);
        graph.setBlendMode(0);
    });
    const std::vector<u32> credits = frame(false, nullptr, [&] { back->drawAt(0, 0); });

    // The quay and the town left of the buttons and below the profile box are the credits'
    // picture, pixel for pixel.
    int differ = 0;
    for (int y = 240; y < kHeight; ++y)
        for (int x = 0; x < 560; ++x)
            differ += at(unlit, x, y) != at(credits, x, y) ? 1 : 0;
    EXPECT_EQ(differ, 0) << "the menu's background is not the credits' picture";

    // Light is only added, never taken away.
    int darker = 0;
    for (std::size_t i = 0; i < lit.size(); ++i)
        darker += red(lit[i]) < red(unlit[i]) || green(lit[i]) < green(unlit[i]) || blue(lit[i]) < blue(unlit[i]) ? 1 : 0;
    EXPECT_EQ(darker, 0);

    // Round the gas lamp (its lantern at 300, 396): the stones of the pier's walk under it, the
    // post and the air beside the lantern, all clearly brighter and warmer.
    struct Near {
        const char* what;
        int x, y, halfWidth, halfHeight;
    } const nearLamp[] = {
        {"the pier's walk under the lamp", 300, 540, 80, 4},
        {"the air left of the lantern", 240, 396, 12, 12},
        {"the air right of the lantern", 360, 396, 12, 12},
        {"the post", 300, 450, 12, 12},
    };
    for (const Near& place : nearLamp) {
        SCOPED_TRACE(place.what);
        int gain = 0, redGain = 0, blueGain = 0, count = 0;
        for (int y = place.y - place.halfHeight; y <= place.y + place.halfHeight; ++y) {
            for (int x = place.x - place.halfWidth; x <= place.x + place.halfWidth; ++x) {
                const u32 with = at(lit, x, y), without = at(unlit, x, y);
                gain += brightness(with) - brightness(without);
                redGain += red(with) - red(without);
                blueGain += blue(with) - blue(without);
                ++count;
            }
        }
        EXPECT_GT(gain / count, 90);
        EXPECT_GT(redGain, 2 * blueGain) << "a warm light";
    }

    // The far bank's warm windows (found on the unlit frame by their colour, beside the buttons):
    // the wall just left of nearly every one of them catches their glow.
    int edges = 0, glowing = 0;
    for (int y = 240; y < 420; ++y) {
        for (int x = 2; x < kWidth; ++x) {
            if (x >= 590 && x < 870)
                continue;  // the buttons
            const u32 c = at(unlit, x, y), left = at(unlit, x - 1, y);
            if (red(c) < 220 || green(c) < 160 || blue(c) > 120 || red(left) > 80)
                continue;  // not on the left edge of a warm window
            ++edges;
            glowing += brightness(at(lit, x - 2, y)) > brightness(at(unlit, x - 2, y)) + 45 ? 1 : 0;
        }
    }
    EXPECT_GT(edges, 80);
    EXPECT_GE(glowing * 10, edges * 9) << glowing << " of " << edges;

    // Far from every lamp nothing changes: the sky above the roofs (and the moon in it), and the
    // open water at the bottom right.
    struct Far {
        const char* what;
        int left, top, right, bottom;
    } const farFromLamps[] = {
        {"the sky", 0, 0, kWidth, 120},
        {"the moon", 760, 110, 840, 190},
        {"the open water", 600, 640, kWidth, kHeight},
    };
    for (const Far& place : farFromLamps) {
        SCOPED_TRACE(place.what);
        int changed = 0;
        for (int y = place.top; y < place.bottom; ++y)
            for (int x = place.left; x < place.right; ++x)
                changed += brightness(at(lit, x, y)) > brightness(at(unlit, x, y)) + 3 ? 1 : 0;
        EXPECT_EQ(changed, 0);
    }
    EXPECT_EQ(faults(), Lines{});
}

TEST_F(MainMenuDemoTest, TheOptionsDialogOverTheMenuShowsTheProfile)
{
    screen->mainMenu.Show();
    screen->options.Show();
    gui.Update(0);
    const std::vector<u32> shot = frame(true, "options");
    const aRect16 window = screen->options.GetScreenRect();
    EXPECT_EQ(window.width, 440);
    // The brass rim at the top of the plate, the dark plate inside.
    const u32 rim = at(shot, window.x + window.width / 2, window.y + 1);
    EXPECT_GT(red(rim), 150) << std::hex << rim;
    EXPECT_GT(red(rim), blue(rim) + 60) << std::hex << rim;
    EXPECT_LT(brightness(at(shot, window.x + 60, window.y + 320)), 150);

    // Each slider's knob stands at the profile's level: a bright brass spot at its offset.
    struct Knob {
        const char* slider;
        float level;
    } const knobs[] = {{"sound_vol", 0.25f}, {"ambient_vol", 1.0f}, {"music_vol", 0.5f}};
    for (const Knob& knob : knobs) {
        SCOPED_TRACE(knob.slider);
        const GUI::Widget& slider = *widget(knob.slider);
        const int track = slider.GetWidth() - 20;
        const int centre = slider.GetAbsoluteX() + static_cast<int>(static_cast<float>(track) * knob.level) + 10;
        const int y = slider.GetAbsoluteY() + 16;
        EXPECT_GT(red(at(shot, centre - 3, y - 6)), 180) << "the knob";
        // Half a knob away from it, the groove.
        const int away = knob.level > 0.5f ? centre - 40 : centre + 40;
        EXPECT_LT(brightness(at(shot, away, y)), 240) << "the groove";
    }
    // The full-screen box ticked, the tips box empty (the tick's long stroke at (17, 14)).
    const auto tickAt = [&](const char* box) {
        const GUI::Widget& check = *widget(box);
        return at(shot, check.GetAbsoluteX() + 17, check.GetAbsoluteY() + 14);
    };
    EXPECT_GT(red(tickAt("fullscreen")), 200) << std::hex << tickAt("fullscreen");
    EXPECT_LT(red(tickAt("show_tips")), 80) << std::hex << tickAt("show_tips");
    // The captions are written in light ink on the plate.
    const GUI::Widget& apply = *widget("btn_apply");
    int ink = 0;
    for (int y = apply.GetAbsoluteY(); y < apply.GetAbsoluteY() + apply.GetHeight(); ++y)
        for (int x = apply.GetAbsoluteX() + 20; x < apply.GetAbsoluteX() + apply.GetWidth() - 20; ++x)
            ink += brightness(at(shot, x, y)) > 500 ? 1 : 0;
    EXPECT_GT(ink, 30);
    EXPECT_EQ(faults(), Lines{});
}

// Over the menu, Escape leaves the demo's options dialog as its Cancel does, and the menu under it
// takes nothing of the key.
TEST_F(MainMenuDemoTest, EscapeLeavesTheOptionsOverTheMenuAsCancelDoes)
{
    screen->mainMenu.Show();
    screen->options.Show();
    const auto input = [this](bool escape) {
        test.input->keys[0x01] = escape ? 0x80 : 0;
        test.input->cursorX = 10;
        test.input->cursorY = 10;
        engine().input()->update();
        screen->Update(kDt);
    };
    input(false);
    ASSERT_EQ(screen->options.GetState(), CDialogBase::Shown);
    input(true);
    EXPECT_EQ(screen->options.GetState(), CDialogOptions::Cancelled);
    EXPECT_EQ(screen->mainMenu.GetState(), CDialogBase::Shown);
    input(false);
    EXPECT_EQ(faults(), Lines{});
}

// The quay along the bottom of the title screen, in the picture and with the waves over it: its
// walk of stones runs across the whole width, and where it used to end (x 480) neither it, its
// reflection nor the waves show a seam: the step from column 479 to 480 is no larger than the
// steps between the columns around it (brick joints among them).
TEST_F(MainMenuDemoTest, TheQuayRunsTheWholeWidthWithoutASeam)
{
    aImage* back = engine().images()->GetImage("main_menu_back", "Menu");
    ASSERT_NE(back, nullptr);
    CDialogMainMenu& menu = screen->mainMenu;
    menu.Show();
    for (int i = 0; i < 32; ++i)
        screen->Update(kDt);
    gui.Update(0);
    const std::vector<u32> shown = frame(true, "main_menu_quay");
    const std::vector<u32> picture = frame(false, nullptr, [&] { back->drawAt(0, 0); });

    constexpr int kWalkY = 538;  // a row of the walk's stones
    int stone = 0;
    for (int x = 0; x < kWidth; ++x)
        stone += brightness(at(picture, x, kWalkY)) > 150 ? 1 : 0;
    EXPECT_GT(stone, kWidth * 95 / 100) << "the quay's walk runs across the screen";

    // Column x - 1 against column x, summed over the quay, its reflection and the waves.
    const auto step = [](const std::vector<u32>& pixels, int x) {
        int sum = 0;
        for (int y = 500; y < kHeight; ++y)
            sum += channelStep(at(pixels, x - 1, y), at(pixels, x, y));
        return sum;
    };
    for (const auto& [what, pixels] : {std::pair{"the picture", &picture}, std::pair{"the menu", &shown}}) {
        SCOPED_TRACE(what);
        int neighbours = 0;
        for (int x = 470; x <= 490; ++x)
            if (x != 480)
                neighbours = std::max(neighbours, step(*pixels, x));
        EXPECT_LE(step(*pixels, 480), neighbours);
    }
    EXPECT_EQ(faults(), Lines{});
}

// The moon over the quay is smooth: no two neighbouring pixels of its disc differ by more than a
// few levels of a colour.
TEST_F(MainMenuDemoTest, TheMoonIsSmooth)
{
    aImage* back = engine().images()->GetImage("main_menu_back", "Menu");
    ASSERT_NE(back, nullptr);
    const std::vector<u32> picture = frame(false, "main_menu_moon", [&] { back->drawAt(0, 0); });
    constexpr int kMoonX = 800, kMoonY = 150, kMoonInside = 34;
    int roughest = 0;
    for (int y = kMoonY - kMoonInside; y <= kMoonY + kMoonInside; ++y) {
        for (int x = kMoonX - kMoonInside; x <= kMoonX + kMoonInside; ++x) {
            if (std::hypot(x + 1 - kMoonX, y + 1 - kMoonY) >= kMoonInside)
                continue;
            roughest = std::max({roughest, channelStep(at(picture, x, y), at(picture, x + 1, y)),
                channelStep(at(picture, x, y), at(picture, x, y + 1))});
        }
    }
    EXPECT_LE(roughest, 4) << "the moon's face is blotchy";
    EXPECT_EQ(faults(), Lines{});
}

// Each dialog that opens over the menu, drawn once over the menu and once over nothing: inside
// its panel (its rim's rounded corners aside) the two are the same pixel for pixel, so none of
// the menu's buttons or labels shows through.
TEST_F(MainMenuDemoTest, TheDialogsOverTheMenuAreOpaqueWhereTheirPanelsAre)
{
    screen->mainMenu.Show();
    gui.Update(0);
    hook.particles = false;
    constexpr int kCorner = 16;  // the largest rounded corner of the panels' rims
    for (const char* name : {"OptionsMenu", "profiles_list", "create_new_profile", "confirm_profile_delete"}) {
        SCOPED_TRACE(name);
        GUI::Widget* dialog = widget(name);
        ASSERT_NE(dialog, nullptr);
        dialog->SetVisible(true);
        dialog->BringToFront();
        const std::vector<u32> overMenu = frame(false, name);
        widget("MainMenu")->SetVisible(false);
        const std::vector<u32> overNothing = frame(false);
        widget("MainMenu")->SetVisible(true);
        dialog->SetVisible(false);
        const aRect16 panel = dialog->GetAbsoluteRect();
        int through = 0;
        for (int y = panel.y + kCorner; y < panel.y + panel.height - kCorner; ++y)
            for (int x = panel.x + kCorner; x < panel.x + panel.width - kCorner; ++x)
                through += at(overMenu, x, y) != at(overNothing, x, y) ? 1 : 0;
        EXPECT_EQ(through, 0) << "pixels of the menu show through the panel";
    }
    EXPECT_EQ(faults(), Lines{});
}

// The profiles list with its first row chosen: the name stands clear of the highlight's rim on
// both sides. The question before a player is deleted fits its box in lines of more than one
// word each: no word is left alone on a line. The panels that open over the list hide its buttons
// whole or not at all.
TEST_F(MainMenuDemoTest, TheProfilesNamesAndQuestionSitWellInTheirBoxes)
{
    screen->mainMenu.Show();
    gui.Update(0);
    hook.particles = false;
    GUI::Widget* list = widget("profiles_list");
    ASSERT_NE(list, nullptr);
    list->SetVisible(true);
    list->BringToFront();
    auto* row = dynamic_cast<GUI::StaticText*>(list->GetChild("row1", false));
    GUI::Widget* selection = list->GetChild("selection", false);
    ASSERT_NE(row, nullptr);
    ASSERT_NE(selection, nullptr);
    row->SetText(u"Ann Lee");
    selection->SetArea(row->GetArea());
    selection->SetVisible(true);
    gui.Update(0);
    frame(false, "profiles_chosen");
    constexpr float kClear = 12;  // the rim and some room beside it
    const GUI::TextLayout& name = row->GetLayout();
    ASSERT_EQ(name.GetLineCount(), 1u);
    EXPECT_GE(name.GetWord(0).x, kClear);
    EXPECT_LE(name.GetWord(0).x + name.GetTextWidth(), static_cast<float>(row->GetWidth()) - kClear);
    list->SetVisible(false);

    GUI::Widget* confirm = widget("confirm_profile_delete");
    ASSERT_NE(confirm, nullptr);
    confirm->SetVisible(true);
    confirm->BringToFront();
    gui.Update(0);
    frame(false, "profiles_confirm");
    auto* question = dynamic_cast<GUI::StaticText*>(confirm->GetChild("question", true));
    ASSERT_NE(question, nullptr);
    const GUI::TextLayout& lines = question->GetLayout();
    ASSERT_GT(lines.GetLineCount(), 0u);
    for (u32 i = 0; i < lines.GetLineCount(); ++i)
        EXPECT_GE(lines.GetLine(i).wordCount, 2u) << "line " << i;
    EXPECT_LE(lines.GetTextHeight(), static_cast<float>(question->GetHeight()));
    confirm->SetVisible(false);

    // The creation and the deletion panels open over the list: each of its buttons lies wholly
    // under them or wholly beside them, never cut through by their rims.
    for (const char* panel : {"create_new_profile", "confirm_profile_delete"}) {
        const aRect16 over = widget(panel)->GetAbsoluteRect();
        for (const char* button : {"new_profile", "del_profile", "close"}) {
            SCOPED_TRACE(std::string(panel) + " over " + button);
            const aRect16 under = list->GetChild(button, false)->GetAbsoluteRect();
            const int left = std::max(over.x, under.x), right = std::min(over.x + over.width, under.x + under.width);
            const int top = std::max(over.y, under.y), bottom = std::min(over.y + over.height, under.y + under.height);
            const int shared = std::max(0, right - left) * std::max(0, bottom - top);
            EXPECT_TRUE(shared == 0 || shared == under.width * under.height) << shared;
        }
    }
    EXPECT_EQ(faults(), Lines{});
}

// The longest name a player can have, as many of the widest character the name box takes as it
// takes (the widest of those Windows-1251 holds, by the name's font): on the menu's welcome plate
// and in a row of the profiles list it stands on one line inside its box, at the script's size
// or smaller; a short name keeps the script's size.
TEST_F(MainMenuDemoTest, TheLongestNameStandsOnOneLineOnTheWelcomePlateAndInTheList)
{
    auto* box = dynamic_cast<GUI::Editbox*>(widget("create_new_profile")->GetChild("name", true));
    auto* name = dynamic_cast<GUI::StaticText*>(widget("UserName"));
    auto* row = dynamic_cast<GUI::StaticText*>(widget("profiles_list")->GetChild("row1", false));
    ASSERT_NE(box, nullptr);
    ASSERT_NE(name, nullptr);
    ASSERT_NE(row, nullptr);
    ASSERT_GT(box->GetMaxLength(), 0);
    aFont* font = name->GetFont(true);
    ASSERT_NE(font, nullptr);
    font->setScale(1);
    char16_t widest = u'W';
    for (int byte = 0x20; byte < 0x100; ++byte) {
        const std::u16string one = a_1251_to_wide(std::string(1, static_cast<char>(byte)));
        char16_t c = one.empty() ? 0 : one[0];
        if (!c || profile_storableName(one) != one || !box->FilterChar(c))
            continue;
        if (font->getTextSize(std::u16string(1, c)).x > font->getTextSize(std::u16string(1, widest)).x)
            widest = c;
    }
    const std::u16string longest(static_cast<std::size_t>(box->GetMaxLength()), widest);
    const float nameSize = name->GetFontSize(true), rowSize = row->GetFontSize(true);

    // Both players in the list, the short name first; the longest on the plate.
    std::filesystem::create_directories(dir / "players");
    ProfilesManager players{"Cindrel", dir / "players/", dir / "players/"};
    (void)players.Load();
    for (const std::u16string& typed : {std::u16string(u"Ann Lee"), longest})
        ASSERT_EQ(players.CreateProfile(a_wide_to_1251(typed)), ProfilesManager::CreateResult::Created);
    ASSERT_TRUE(players.TakeSelected());
    CDialogProfiles list(services, players);
    list.Create();
    screen->mainMenu.Show();
    ASSERT_TRUE(list.ShowDialog(false));
    screen->mainMenu.SetUserName(a_wide_to_1251(longest));
    gui.Update(0);
    frame(false, "longest_name");
    auto* second = dynamic_cast<GUI::StaticText*>(widget("profiles_list")->GetChild("row2", false));
    ASSERT_NE(second, nullptr);
    // Laid out on one line inside its box, at a size no larger than the script's.
    const auto oneLine = [](GUI::StaticText& text, const std::u16string& shown, float size) {
        SCOPED_TRACE(text.GetName());
        EXPECT_EQ(text.GetText(), shown);
        (void)text.GetTextHeight();
        EXPECT_EQ(text.GetLayout().GetLineCount(), 1u);
        EXPECT_LE(text.GetLayout().GetTextWidth(), static_cast<float>(text.GetWidth()));
        EXPECT_LE(text.GetLayout().GetTextHeight(), static_cast<float>(text.GetHeight()));
        EXPECT_LE(text.GetFontSize(true), size);
    };
    oneLine(*name, longest, nameSize);
    oneLine(*row, u"Ann Lee", rowSize);
    oneLine(*second, longest, rowSize);
    EXPECT_FLOAT_EQ(row->GetFontSize(true), rowSize);
    EXPECT_LT(second->GetFontSize(true), rowSize);
    // In the list the name keeps clear of the rim the chosen row's highlight draws.
    constexpr float kClear = 12;
    EXPECT_GE(second->GetLayout().GetWord(0).x, kClear);
    EXPECT_LE(second->GetLayout().GetWord(0).x + second->GetLayout().GetTextWidth(), static_cast<float>(second->GetWidth()) - kClear);
    const aRect16 plate = widget("Welcome")->GetAbsoluteRect(), line = name->GetAbsoluteRect();
    EXPECT_GE(line.x, plate.x);
    EXPECT_LE(line.x + line.width, plate.x + plate.width);
    // A short name again: the script's size.
    screen->mainMenu.SetUserName("Ann Lee");
    oneLine(*name, u"Ann Lee", nameSize);
    EXPECT_FLOAT_EQ(name->GetFontSize(true), nameSize);
    EXPECT_EQ(faults(), Lines{});
}

// Every widget names the cursor "default" unless it says otherwise: the scripts hold it, cut
// from the game's arrow picture with its tip at the hot spot, and the GUI shows it.
TEST_F(MainMenuDemoTest, TheDefaultCursorIsTheGamesOwnArrow)
{
    GUI::MouseCursor* cursor = gui.GetMouseCursor("default");
    ASSERT_NE(cursor, nullptr);
    const aAnim& arrow = cursor->GetAnimation();
    ASSERT_EQ(arrow.getFrameCount(), 1u);
    EXPECT_EQ(arrow.getWidth(), 32u);
    EXPECT_EQ(arrow.getHeight(), 32u);
    EXPECT_EQ(cursor->GetHotSpotX(), 1);
    EXPECT_EQ(cursor->GetHotSpotY(), 1);
    // The tip, just below the hot spot, is opaque; the frame's far corner is clear.
    const u32 tip = arrow.getPixel(2, 3);
    EXPECT_EQ(tip >> 24, 0xFFu) << std::hex << tip;
    EXPECT_EQ(arrow.getPixel(31, 0) >> 24, 0u);

    screen->mainMenu.Show();
    gui.Update(0);
    gui.SetMouseCursor("default");
    EXPECT_TRUE(cursor->IsShown());
    EXPECT_EQ(faults(), Lines{});
}

} // namespace
