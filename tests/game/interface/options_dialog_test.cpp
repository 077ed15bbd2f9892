// The options dialog on a script of its own, driven with the mouse: the profile loaded into its
// widgets, the music volume following its slider while it is dragged and put back on cancel, the
// test sound played at a released slider's level, apply writing the widgets into the profile
// and applying it (music, sound groups, window mode only when it changes), and the full-screen
// check enabled as the application allows.
#include "dialog_fixture.h"

#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/gui/gui_checkbox.h"
#include "ox3k/gui/gui_slider.h"
#include "ox3k/sound/a_ambient.h"
#include "ox3k/sound/a_music.h"
#include "ox3k/sound/a_sound.h"
#include "ox3k/sound/a_sound_manager.h"
#include "spygame/base/profiles.h"
#include "spygame/interface/options_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// The window at (100, 100); the sliders are 220 wide with a 20-wide thumb, so a thumb offset of
// n pixels is the position n / 200. Sliders at window y 20 (sound), 60 (ambient), 100 (music).
const char* const kOptionsScript =
    "Window OptionsMenu\n{\nAreaRect 100 100 400 300\nVisible 0\n"
    "  Slider sound_vol\n  {\n  AreaRect 20 20 220 20\n"
    "    Widget sound_vol_auto_thumb\n    {\n    AreaRect 0 0 20 20\n    }\n  }\n"
    "  Slider ambient_vol\n  {\n  AreaRect 20 60 220 20\n"
    "    Widget ambient_vol_auto_thumb\n    {\n    AreaRect 0 0 20 20\n    }\n  }\n"
    "  Slider music_vol\n  {\n  AreaRect 20 100 220 20\n"
    "    Widget music_vol_auto_thumb\n    {\n    AreaRect 0 0 20 20\n    }\n  }\n"
    "  Checkbox fullscreen\n  {\n  AreaRect 20 140 100 20\n"
    "    Widget fullscreen_auto_check\n    {\n    AreaRect 0 0 20 20\n    Static 1\n    }\n  }\n"
    "  Checkbox show_tips\n  {\n  AreaRect 20 180 100 20\n"
    "    Widget show_tips_auto_check\n    {\n    AreaRect 0 0 20 20\n    Static 1\n    }\n  }\n"
    "  StyleButton btn_apply\n  {\n  AreaRect 20 240 80 30\n  }\n"
    "  StyleButton btn_cancel\n  {\n  AreaRect 200 240 80 30\n  }\n"
    "}\n";

// Screen points of the widgets.
constexpr int kSliderX = 120;
constexpr int kSoundY = 130, kAmbientY = 170, kMusicY = 210;
constexpr int kFullScreenX = 130, kFullScreenY = 250;
constexpr int kTipsX = 130, kTipsY = 290;
constexpr int kApplyX = 160, kApplyY = 355;
constexpr int kCancelX = 340, kCancelY = 355;

class OptionsDialogTest : public game_testing::DialogTest {
protected:
    void SetUp() override
    {
        wav("sounds/test_volume.wav", 22050);
        wav("sounds/surf.wav", 22050);
        wav("music/theme.wav", 22050 * 10);
        sounds().LoadFile(dir / "sounds/", "test_volume.wav 1.0", "");
        sounds().LoadFile(dir / "sounds/", "surf.wav 1.0", aAmbientSoundSystem::kGroup);
        ASSERT_TRUE(music().AddTrack(dir / "music/theme.wav", ""));
        load(kOptionsScript);
        profile() = PlayerProfile{};
        profile().soundVolume = 0.5f;
        profile().musicVolume = 0.25f;
        profile().ambientVolume = 0.75f;
        profile().showTips = true;
        profile().fullScreen = false;
        options = std::make_unique<CDialogOptions>(services, profiles, [this] { return m_fullScreenPossible; });
        options->Create();
        logged();
    }
    void TearDown() override { options.reset(); }

    aSoundManager& sounds() { return *hub.GetSoundManager(); }
    aMusicManager& music() { return *hub.GetMusicManager(); }
    PlayerProfile& profile() { return profiles.Current(); }
    float musicVolume() { return music().GetTrackVolume(music().FindTrack("theme", "")); }
    GUI::Slider& slider(const char* name) { return *dynamic_cast<GUI::Slider*>(widget(name)); }
    GUI::Checkbox& check(const char* name) { return *dynamic_cast<GUI::Checkbox*>(widget(name)); }
    aSound& testSound() { return *sounds().GetSound("test_volume"); }

    // A click at (x, y) well apart in time from the last one, so it is never a double click.
    void press(int x, int y)
    {
        clock.advanceMs(1000);
        click(x, y);
    }
    // Presses the slider's thumb where it stands, drags it to the thumb offset (pixels from the
    // track's start), calling step after each move, and lets go.
    template <class Step>
    void drag(int y, int from, std::initializer_list<int> offsets, Step step)
    {
        int x = kSliderX + from + 10;
        clock.advanceMs(1000);
        frame(x, y);
        frame(x, y, {0});
        for (const int offset : offsets) {
            x = kSliderX + offset + 10;
            frame(x, y, {0});
            step(offset);
        }
        frame(x, y);
    }
    void drag(int y, int from, std::initializer_list<int> offsets)
    {
        drag(y, from, offsets, [](int) {});
    }

    ProfilesManager profiles{"Cindrel", dir / "user/", dir / "saves/"};
    std::unique_ptr<CDialogOptions> options;
    bool m_fullScreenPossible = true;
};

TEST_F(OptionsDialogTest, ShowLoadsTheCurrentProfileIntoTheWidgets)
{
    struct Case {
        const char* name;
        float sound, music, ambient;
        bool tips, fullScreen;
    } const cases[] = {
        {"defaults of a new player", 0.75f, 0.3f, 0.75f, true, true},
        {"silent, windowed, no tips", 0.0f, 0.0f, 0.0f, false, false},
        {"loud", 1.0f, 1.0f, 0.5f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        profile().soundVolume = c.sound;
        profile().musicVolume = c.music;
        profile().ambientVolume = c.ambient;
        profile().showTips = c.tips;
        profile().fullScreen = c.fullScreen;
        options->Show();
        EXPECT_EQ(options->GetState(), CDialogBase::Shown);
        EXPECT_TRUE(options->IsVisible());
        EXPECT_FLOAT_EQ(slider("sound_vol").GetPosition(), c.sound);
        EXPECT_FLOAT_EQ(slider("music_vol").GetPosition(), c.music);
        EXPECT_FLOAT_EQ(slider("ambient_vol").GetPosition(), c.ambient);
        EXPECT_EQ(check("show_tips").IsChecked(), c.tips);
        EXPECT_EQ(check("fullscreen").IsChecked(), c.fullScreen);
        options->Hide();
    }
}

TEST_F(OptionsDialogTest, TheMusicFollowsItsSliderWhileDraggedAndCancelPutsTheProfilesVolumeBack)
{
    options->Show();
    EXPECT_FLOAT_EQ(musicVolume(), 0.25f);
    // From the profile's 0.25 (offset 50) up step by step, then back down a little.
    drag(kMusicY, 50, {80, 120, 160, 140}, [this](int offset) {
        EXPECT_FLOAT_EQ(musicVolume(), static_cast<float>(offset) / 200) << offset;
    });
    EXPECT_FLOAT_EQ(slider("music_vol").GetPosition(), 0.7f);
    // Nothing else moved, and nothing reached the profile.
    EXPECT_FLOAT_EQ(profile().musicVolume, 0.25f);
    EXPECT_EQ(options->GetState(), CDialogBase::Shown);

    press(kCancelX, kCancelY);
    EXPECT_EQ(options->GetState(), CDialogOptions::Cancelled);
    EXPECT_FLOAT_EQ(musicVolume(), 0.25f);
    EXPECT_FLOAT_EQ(profile().musicVolume, 0.25f);
    // The code lives until the window is drawn again.
    draw();
    EXPECT_EQ(options->GetState(), CDialogBase::Shown);

    // The next Show shows the profile's level, not the abandoned one.
    options->Hide();
    options->Show();
    EXPECT_FLOAT_EQ(slider("music_vol").GetPosition(), 0.25f);
}

// Escape does what Cancel does while the dialog shows (the music put back, nothing kept, code 3),
// and nothing while it is hidden; a hotkey the script gives Cancel stays its own.
TEST_F(OptionsDialogTest, EscapeWhileTheDialogShowsIsCancel)
{
    constexpr int kEscape = 0x01, kF10 = 0x44;
    // One press and release of the key, the pointer away from the dialog.
    const auto key = [this](int code) {
        test.input->keys[code] = 0x80;
        frame(10, 10);
        test.input->keys[code] = 0;
        frame(10, 10);
    };
    struct Case {
        const char* name;
        bool shown;
        int scriptKey;  // the hotkey the script gives btn_cancel; 0 none
        int pressed;
        int state;
    };
    const Case cases[] = {
        {"Escape over the dialog", true, 0, kEscape, CDialogOptions::Cancelled},
        {"Escape with the dialog hidden", false, 0, kEscape, CDialogBase::Hidden},
        {"Escape where the script gives Cancel its own key", true, kF10, kEscape, CDialogBase::Shown},
        {"the script's own key", true, kF10, kF10, CDialogOptions::Cancelled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        options.reset();
        widget("btn_cancel")->SetHotkey(c.scriptKey, 0);
        options = std::make_unique<CDialogOptions>(services, profiles, [this] { return m_fullScreenPossible; });
        options->Create();
        music().SetVolume(profile().musicVolume);
        if (c.shown) {
            options->Show();
            drag(kMusicY, 50, {120});
            ASSERT_FLOAT_EQ(musicVolume(), 0.6f);
            press(kTipsX, kTipsY);
        }
        key(c.pressed);
        EXPECT_EQ(options->GetState(), c.state);
        if (c.state == CDialogOptions::Cancelled)
            EXPECT_FLOAT_EQ(musicVolume(), 0.25f);
        EXPECT_FLOAT_EQ(profile().musicVolume, 0.25f);
        EXPECT_TRUE(profile().showTips);
        draw();
    }
}

TEST_F(OptionsDialogTest, CancelWithoutMovingTheMusicSliderLeavesTheMusicAlone)
{
    options->Show();
    // Someone else turned the music down meanwhile (the in-game menu's own rules).
    music().SetVolume(0.1f);
    // The other sliders and checks moved: none of it is applied or kept.
    drag(kSoundY, 100, {40});
    press(kTipsX, kTipsY);
    EXPECT_FALSE(check("show_tips").IsChecked());
    press(kCancelX, kCancelY);
    EXPECT_EQ(options->GetState(), CDialogOptions::Cancelled);
    EXPECT_FLOAT_EQ(musicVolume(), 0.1f);
    EXPECT_EQ(profile().soundVolume, 0.5f);
    EXPECT_TRUE(profile().showTips);
    EXPECT_FLOAT_EQ(testSound().getMasterVolume(), 0.2f);  // only the preview's level
}

TEST_F(OptionsDialogTest, AReleasedSoundSliderPlaysTheTestSoundOnceAtItsLevel)
{
    struct Case {
        const char* name;
        int y, from;
        int to;
    } const cases[] = {
        {"sound", kSoundY, 100, 60},
        {"ambient", kAmbientY, 150, 190},
        {"sound again, the same test sound", kSoundY, 60, 0},
    };
    options->Show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testSound().stop();
        // Nothing plays while the thumb moves: only when it is let go.
        drag(c.y, c.from, {c.to}, [this](int) { EXPECT_FALSE(testSound().isPlaying()); });
        EXPECT_TRUE(testSound().isPlaying());
        EXPECT_FLOAT_EQ(testSound().getMasterVolume(), static_cast<float>(c.to) / 200);
        EXPECT_FLOAT_EQ(testSound().getVolume(), 1.0f);  // its own volume is kept
    }
    // The music slider previews the music, not the test sound.
    testSound().stop();
    drag(kMusicY, 50, {70});
    EXPECT_FALSE(testSound().isPlaying());
}

TEST_F(OptionsDialogTest, WithoutTheTestSoundTheSlidersPreviewNothingAndTheRestWorks)
{
    options.reset();
    sounds().UnloadFile("test_volume.wav", "");
    options = std::make_unique<CDialogOptions>(services, profiles);
    options->Create();
    options->Show();
    drag(kSoundY, 100, {20});
    drag(kMusicY, 50, {100});
    EXPECT_FLOAT_EQ(musicVolume(), 0.5f);
    press(kApplyX, kApplyY);
    EXPECT_EQ(options->GetState(), CDialogOptions::Applied);
    EXPECT_FLOAT_EQ(profile().soundVolume, 0.1f);
}

TEST_F(OptionsDialogTest, ApplyWritesTheWidgetsIntoTheProfileAndAppliesIt)
{
    aSound* clone = sounds().CloneSound(sounds().GetSound("surf", aAmbientSoundSystem::kGroup), 0);
    ASSERT_NE(clone, nullptr);
    options->Show();
    drag(kSoundY, 100, {160});
    drag(kAmbientY, 150, {30});
    drag(kMusicY, 50, {180});
    press(kFullScreenX, kFullScreenY);
    press(kTipsX, kTipsY);
    ASSERT_FALSE(test.graph().isFullscreen());
    logged();

    press(kApplyX, kApplyY);
    EXPECT_EQ(options->GetState(), CDialogOptions::Applied);
    EXPECT_FLOAT_EQ(profile().soundVolume, 0.8f);
    EXPECT_FLOAT_EQ(profile().ambientVolume, 0.15f);
    EXPECT_FLOAT_EQ(profile().musicVolume, 0.9f);
    EXPECT_TRUE(profile().fullScreen);
    EXPECT_FALSE(profile().showTips);
    // Applied: the music, the unnamed group's sounds and the ambient group's sounds and clones,
    // and the window mode.
    EXPECT_FLOAT_EQ(musicVolume(), 0.9f);
    EXPECT_FLOAT_EQ(testSound().getMasterVolume(), 0.8f);
    EXPECT_FLOAT_EQ(sounds().GetSound("surf", aAmbientSoundSystem::kGroup)->getMasterVolume(), 0.15f);
    EXPECT_FLOAT_EQ(clone->getMasterVolume(), 0.15f);
    EXPECT_TRUE(test.graph().isFullscreen());
    const game_testing::Lines lines = logged();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "aGraphServer. Switched to full screen"), 1);
    draw();
    EXPECT_EQ(options->GetState(), CDialogBase::Shown);

    // Apply again with the mode unchanged: the device is left alone. (Straight to the handler:
    // in full screen the window's pixels no longer map one to one onto the screen's.)
    options->OnApply(GUI::EventArgs{});
    EXPECT_EQ(options->GetState(), CDialogOptions::Applied);
    for (const std::string& line : logged())
        EXPECT_EQ(line.find("aGraphServer. Switched"), std::string::npos) << line;
    sounds().ReleaseClone(clone);
}

// What apply takes into the profile is in the profiles file at once, as a game killed right
// after (no save at its end) finds it on the next start; cancel writes nothing.
TEST_F(OptionsDialogTest, ApplyWritesTheProfilesFileAtOnceAndCancelDoesNot)
{
    std::filesystem::create_directories(dir / "user");
    ASSERT_FALSE(profiles.Load()) << "a first start";
    profiles.AddCurrentProfile();
    ASSERT_TRUE(profiles.Save());
    const auto stored = [this] {
        ProfilesManager next{"Cindrel", dir / "user/", dir / "saves/"};
        EXPECT_TRUE(next.Load());
        return next.Current();
    };
    const PlayerProfile before = stored();

    options->Show();
    drag(kSoundY, 100, {160});
    press(kTipsX, kTipsY);
    press(kCancelX, kCancelY);
    EXPECT_EQ(stored(), before);

    options->Show();
    drag(kSoundY, 100, {160});
    press(kFullScreenX, kFullScreenY);
    press(kTipsX, kTipsY);
    press(kApplyX, kApplyY);
    ASSERT_EQ(options->GetState(), CDialogOptions::Applied);
    const PlayerProfile after = stored();
    EXPECT_FLOAT_EQ(after.soundVolume, 0.8f);
    EXPECT_TRUE(after.fullScreen);
    EXPECT_FALSE(after.showTips);
    EXPECT_EQ(after, profile());
}

TEST_F(OptionsDialogTest, AProfileChangeFollowedByApplySettingsSwitchesVolumesAndMode)
{
    struct Case {
        const char* name;
        float sound, music, ambient;
        bool fullScreen;
        const char* modeLine;  // logged by the switch, or null for none
    } const cases[] = {
        {"into full screen", 0.2f, 0.4f, 0.6f, true, "aGraphServer. Switched to full screen"},
        {"the same mode", 0.9f, 0.0f, 1.0f, true, nullptr},
        {"back to a window", 0.5f, 0.5f, 0.5f, false, "aGraphServer. Switched to a window of 640x480"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        profile().soundVolume = c.sound;
        profile().musicVolume = c.music;
        profile().ambientVolume = c.ambient;
        profile().fullScreen = c.fullScreen;
        options->ApplySettings();
        EXPECT_FLOAT_EQ(musicVolume(), c.music);
        EXPECT_FLOAT_EQ(testSound().getMasterVolume(), c.sound);
        EXPECT_FLOAT_EQ(sounds().GetSound("surf", aAmbientSoundSystem::kGroup)->getMasterVolume(), c.ambient);
        EXPECT_EQ(test.graph().isFullscreen(), c.fullScreen);
        game_testing::Lines switches;
        for (const std::string& line : logged())
            if (line.rfind("aGraphServer. Switched", 0) == 0)
                switches.push_back(line);
        EXPECT_EQ(switches, c.modeLine ? game_testing::Lines{c.modeLine} : game_testing::Lines{});
    }
}

TEST_F(OptionsDialogTest, TheFullScreenCheckIsEnabledExactlyWhenTheApplicationCanSwitch)
{
    // Before Create nothing is looked at.
    CDialogOptions fresh(services, profiles, [] { return false; });
    fresh.RefreshFullScreenCheck();
    EXPECT_TRUE(check("fullscreen").IsEnabled(true));

    m_fullScreenPossible = false;
    options->Show();
    EXPECT_FALSE(check("fullscreen").IsEnabled(true));
    // A disabled check takes no click, and apply keeps what it shows.
    press(kFullScreenX, kFullScreenY);
    EXPECT_FALSE(check("fullscreen").IsChecked());
    press(kApplyX, kApplyY);
    EXPECT_FALSE(profile().fullScreen);
    // The application's window was activated on a larger desktop.
    m_fullScreenPossible = true;
    options->RefreshFullScreenCheck();
    EXPECT_TRUE(check("fullscreen").IsEnabled(true));
}

} // namespace
