// CDialogOptions: the options dialog over the window "OptionsMenu": three volume sliders
// ("sound_vol", "ambient_vol", "music_vol", positions 0..1), two check boxes ("fullscreen",
// "show_tips") and the buttons "btn_apply" and "btn_cancel".
//
// The settings live in the current player profile, not in a file of their own. Show loads the
// profile into the widgets; apply writes the widgets back into the profile, applies it to the
// music, the sound groups and the window mode, and writes the profiles file. Until then only two things take effect: the
// music volume follows the music slider while it moves (so the player hears it), and releasing
// the sound or ambient slider plays the test sound "test_volume" once at the slider's level.
// Cancel puts the music volume back to the profile's; nothing else was changed.
//
// Result codes: 3 cancel (its button, or Escape while the dialog shows), 4 apply; the window's
// "BeginRender" sets 2 (see dialog_base.h). One instance serves the main menu and the in-game
// menu. Main thread only.
#pragma once

#include "spygame/interface/dialog_base.h"

#include <functional>

class aSound;
class ProfilesManager;

namespace GUI {
class Checkbox;
class Slider;
} // namespace GUI

class CDialogOptions : public CDialogBase {
public:
    enum Result { Cancelled = 3, Applied = 4 };

    // Whether the application can switch to full screen now (windowed, or a desktop large
    // enough for the game's screen); asked by RefreshFullScreenCheck.
    using FullScreenQuery = std::function<bool()>;

    // The profiles (their current profile is the one edited) and the query must outlive the
    // dialog. An empty query lets the full-screen check stay enabled.
    CDialogOptions(const CDialogServices& services, ProfilesManager& profiles, FullScreenQuery canToggleFullScreen = {});

    // Finds "OptionsMenu" and its widgets, looks up the test sound and subscribes the handlers;
    // gives "btn_cancel" the hotkey Escape unless the script gives it one; the dialog starts
    // hidden. Once.
    void Create() override;
    // Loads the current profile into the sliders and check boxes, then shows the window and
    // refreshes the full-screen check.
    void Show() override;

    // Once created: enables the full-screen check exactly when the query allows full screen. The
    // application also calls it whenever its window is activated.
    void RefreshFullScreenCheck();
    // Applies the current profile: the music volume, the volumes of the unnamed sound group
    // (sound) and of "~Ambients~" (ambient), and the window mode when it differs from the graph
    // server's. The owner calls it after a profile change too.
    void ApplySettings();

    // The handlers of the window's widgets; each returns true (handled).
    bool OnMusicSlider(const GUI::EventArgs& args);
    bool OnSoundSliderReleased(const GUI::EventArgs& args);
    bool OnAmbientSliderReleased(const GUI::EventArgs& args);
    bool OnApply(const GUI::EventArgs& args);
    bool OnCancel(const GUI::EventArgs& args);

private:
    // Plays the test sound once at that master level (nothing without the sound).
    void previewSound(const GUI::Slider* slider);

    ProfilesManager& m_profiles;
    FullScreenQuery m_canToggleFullScreen;
    aSound* m_testSound = nullptr;
    GUI::Slider* m_soundVol = nullptr;
    GUI::Slider* m_ambientVol = nullptr;
    GUI::Slider* m_musicVol = nullptr;
    GUI::Checkbox* m_fullscreen = nullptr;
    GUI::Checkbox* m_showTips = nullptr;
};
