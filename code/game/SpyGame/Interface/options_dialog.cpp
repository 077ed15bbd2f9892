/*
 * Lets the player edit the current profile's volumes, full screen and tips switch. Show copies the
 * profile into the controls; OnApply copies them back, puts the settings into effect and saves,
 * while OnCancel leaves the profile alone. Music follows its slider at once, so it is the one
 * setting a cancel has to undo; the other two volumes are only previewed with a test sound. Either
 * way out is reported through the state, Applied or Cancelled.
 */
#include "spygame/interface/options_dialog.h"

#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/gui/gui_checkbox.h"
#include "ox3k/gui/gui_server.h"
#include "ox3k/gui/gui_slider.h"
#include "ox3k/gui/gui_widget.h"
#include "ox3k/sound/a_ambient.h"
#include "ox3k/sound/a_music.h"
#include "ox3k/sound/a_sound.h"
#include "ox3k/sound/a_sound_manager.h"
#include "spygame/base/profiles.h"
#include "spygame/base/res_manager.h"

namespace {

// The sound both sound sliders preview their level with.
constexpr const char* kTestSound = "test_volume";

// A slider's position; 0 without the slider.
float position(const GUI::Slider* slider) { return slider ? slider->GetPosition() : 0.0f; }

} // namespace

// The query may be empty, which RefreshFullScreenCheck takes as leave to switch. The profiles are
// held by reference and must outlive the dialog.
CDialogOptions::CDialogOptions(const CDialogServices& services, ProfilesManager& profiles, FullScreenQuery canToggleFullScreen)
    : CDialogBase(services)
    , m_profiles(profiles)
    , m_canToggleFullScreen(std::move(canToggleFullScreen))
{
}

void CDialogOptions::Create()
{
    if (GetState() != NotCreated)
        return;
    if (aSoundManager* sounds = GetServices().resources.GetSoundManager())
        m_testSound = sounds->GetSound(kTestSound);
    if (GUI::Widget* window = FindWindow("OptionsMenu")) {
        window->SetNotifyRender(true);
        SubscribeButton(window, "BeginRender", Shown);
    }
    // The casts give null for a control that is missing or of another type. The code below tests
    // for that, so a script without one of them still gets a dialog that handles the rest.
    m_soundVol = dynamic_cast<GUI::Slider*>(FindWidget("sound_vol"));
    m_ambientVol = dynamic_cast<GUI::Slider*>(FindWidget("ambient_vol"));
    m_musicVol = dynamic_cast<GUI::Slider*>(FindWidget("music_vol"));
    m_fullscreen = dynamic_cast<GUI::Checkbox*>(FindWidget("fullscreen"));
    m_showTips = dynamic_cast<GUI::Checkbox*>(FindWidget("show_tips"));
    SubscribeEvent(FindWidget("btn_apply"), "Click", GUI::bindMember(this, &CDialogOptions::OnApply));
    SubscribeEvent(m_musicVol, "PositionChanged", GUI::bindMember(this, &CDialogOptions::OnMusicSlider));
    SubscribeEvent(m_soundVol, "ThumbTrackFinished", GUI::bindMember(this, &CDialogOptions::OnSoundSliderReleased));
    SubscribeEvent(m_ambientVol, "ThumbTrackFinished", GUI::bindMember(this, &CDialogOptions::OnAmbientSliderReleased));
    GUI::Widget* cancel = FindWidget("btn_cancel");
    SubscribeEvent(cancel, "Click", GUI::bindMember(this, &CDialogOptions::OnCancel));
    // Escape leaves the dialog as Cancel does, over the main menu and over the in-game menu.
    PressOnEscape(cancel);
    CDialogBase::Create();
}

// Reads the profile anew each time, so positions left by a cancelled visit do not come back.
void CDialogOptions::Show()
{
    const PlayerProfile& profile = m_profiles.Current();
    // The music slider's PositionChanged sets the music volume: loading the profile's own level
    // into it changes nothing audible.
    if (m_soundVol)
        m_soundVol->SetPosition(profile.soundVolume);
    if (m_musicVol)
        m_musicVol->SetPosition(profile.musicVolume);
    if (m_ambientVol)
        m_ambientVol->SetPosition(profile.ambientVolume);
    if (m_fullscreen)
        m_fullscreen->SetChecked(profile.fullScreen);
    if (m_showTips)
        m_showTips->SetChecked(profile.showTips);
    CDialogBase::Show();
    if (GetState() != NotCreated)
        RefreshFullScreenCheck();
}

void CDialogOptions::RefreshFullScreenCheck()
{
    if (GetState() == NotCreated || !m_fullscreen)
        return;
    // Changes only whether the box can be used, not its tick, which still shows the profile's
    // setting.
    m_fullscreen->SetEnabled(!m_canToggleFullScreen || m_canToggleFullScreen());
}

// Takes its values from the profile and not from the controls, so it needs neither Create nor an
// open dialog.
void CDialogOptions::ApplySettings()
{
    const PlayerProfile& profile = m_profiles.Current();
    CResManager& hub = GetServices().resources;
    if (aMusicManager* music = hub.GetMusicManager())
        music->SetVolume(profile.musicVolume);
    if (aSoundManager* sounds = hub.GetSoundManager()) {
        // Ambient sounds have a group and a level of their own, set apart from the other sounds.
        sounds->SetGroupVolume(profile.soundVolume, std::string());
        sounds->SetGroupVolume(profile.ambientVolume, aAmbientSoundSystem::kGroup);
    }
    // A mode switch rebuilds the device's frame state and fonts: only when it changes.
    aGraphServer* graph = GetServices().gui.GetGraphServer();
    if (graph && graph->isFullscreen() != profile.fullScreen)
        graph->setFullscreen(profile.fullScreen);
}

// Changes what is heard but not the profile: the level counts as chosen only once OnApply stores
// it.
bool CDialogOptions::OnMusicSlider(const GUI::EventArgs&)
{
    if (aMusicManager* music = GetServices().resources.GetMusicManager())
        music->SetVolume(position(m_musicVol));
    return true;
}

// The level goes to the test sound and not to a sound group, so a preview leaves the applied group
// volumes as they are. Both sliders share this one sound, the ambient one included.
void CDialogOptions::previewSound(const GUI::Slider* slider)
{
    if (!m_testSound)
        return;
    m_testSound->setMasterVolume(position(slider));
    m_testSound->play(false, -1, -2);
}

// Bound to the end of a drag and not to each change of position, so one drag plays one preview.
bool CDialogOptions::OnSoundSliderReleased(const GUI::EventArgs&)
{
    previewSound(m_soundVol);
    return true;
}

bool CDialogOptions::OnAmbientSliderReleased(const GUI::EventArgs&)
{
    previewSound(m_ambientVol);
    return true;
}

bool CDialogOptions::OnApply(const GUI::EventArgs&)
{
    // A reference into the profiles, so the assignments below change the stored profile itself. A
    // missing control leaves its field as it was.
    PlayerProfile& profile = m_profiles.Current();
    if (m_soundVol)
        profile.soundVolume = m_soundVol->GetPosition();
    if (m_musicVol)
        profile.musicVolume = m_musicVol->GetPosition();
    if (m_ambientVol)
        profile.ambientVolume = m_ambientVol->GetPosition();
    // Read even while the box is disabled; it then still holds the tick it had, normally the one
    // Show took from the profile.
    if (m_fullscreen)
        profile.fullScreen = m_fullscreen->IsChecked();
    if (m_showTips)
        profile.showTips = m_showTips->IsChecked();
    // Has to follow the assignments, because it reads the profile they fill.
    ApplySettings();
    // Kept at once, as every change of the profiles is: a crash or a killed window must not
    // take back what the player applied.
    (void)m_profiles.Save();
    SetState(Applied);
    return true;
}

// Puts back the music level heard before the dialog. With 0.8 in the profile and the slider
// dragged to 0.3, the music returns to 0.8; with the slider still at 0.8 nothing is set. The
// slider itself stays where it is until the next Show.
bool CDialogOptions::OnCancel(const GUI::EventArgs&)
{
    const float saved = m_profiles.Current().musicVolume;
    if (m_musicVol && m_musicVol->GetPosition() != saved) {
        if (aMusicManager* music = GetServices().resources.GetMusicManager())
            music->SetVolume(saved);
    }
    SetState(Cancelled);
    return true;
}
