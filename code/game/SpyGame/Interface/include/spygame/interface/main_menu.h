// CDialogMainMenu: the screen the game starts in and comes back to after play. A dialog over the
// window "MainMenu" with the buttons "Play", "Options", "Help", "Credits", "Exit" and
// "ChangeProfile", the player's name "UserName", and a living background: three title particle
// systems ("title_fog", "title_stars", "title_sky"), the looping waves video "video:waves.ogg"
// drawn over the screen along the bottom of "Background", and the ambient sounds of
// "sounds:main_menu_ambient.ini".
//
// Result codes: 4 Play, 5 Options, 6 Help, 7 Credits, 8 Exit, 9 ChangeProfile; the window's
// "BeginRender" sets 2 (see dialog_base.h).
//
// Its life, as the top-level state machine drives it:
//   construction: state 3, which here means "ambient sounds not loaded yet";
//   LoadAmbientSounds while the shared resources are queued (state 0);
//   Create once the scripts and resources are loaded (state 1, hidden);
//   Show (the waves start from their first frame, the ambient sounds start), then every frame
//   UpdateEffects and the draws; Hide (the waves close, the ambient sounds stop).
// While the credits run over the menu, UpdateEffects with ambientOnly keeps only the sounds going.
//
// MainMenuScreen pairs it with the options dialog, which opens over it. Main thread only.
#pragma once

#include "spygame/interface/dialog_base.h"
#include "spygame/interface/options_dialog.h"

#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/gfx/a_image.h"
#include "ox3k/sound/a_ambient.h"

#include <array>
#include <memory>
#include <string>

class aParticleSystem;
class aTheoraVideo;
class CGameIni;

class CDialogMainMenu : public CDialogBase {
public:
    enum Result { Play = 4, Options = 5, Help = 6, Credits = 7, Exit = 8, ChangeProfile = 9 };
    // The state before LoadAmbientSounds.
    static constexpr int kAmbientNotLoaded = 3;
    // The waves are drawn this much lower than their height and their time runs this much slower.
    static constexpr float kWavesScale = 0.7f;
    // Their colour: taken away from every texel, so only the crests light the screen.
    static constexpr u32 kWavesColor = 0xFF121212;
    // Added to the screen, texture minus colour.
    static constexpr aGraphServer::BlendMode kWavesBlend = 0x201;

    // State 3. The settings (whether ambient sounds play) and the services must outlive it.
    CDialogMainMenu(const CDialogServices& services, const CGameIni& settings);
    // The ambient sounds, then the video.
    ~CDialogMainMenu() override;

    // Only in state 3: with ambient sounds on and "sounds:main_menu_ambient.ini" present, the
    // ambient system reads it with the list "ambients:_sounds.list" and queues its sounds in the
    // hub's sound manager. State 0 either way.
    void LoadAmbientSounds();

    // Only in state 0: finds the window, its buttons and widgets, fires the title particles at
    // their places and prepares the ambient sounds; hidden, state 1.
    void Create() override;
    // Once created: opens the waves (looping) and shows their first frame, starts the ambient
    // sounds, then shows the window.
    void Show() override;
    // Closes the waves, stops the ambient sounds, makes the Selector transparent, hides.
    void Hide() override;
    // The Selector, the five buttons (not ChangeProfile), "GameBrand" and "GameName", then the
    // welcome text.
    virtual void ShowButtons(bool visible);
    // The descendant "Welcome".
    virtual void ShowWelcome(bool visible);

    // The player's name (Windows-1251) in "UserName", on one line: at the script's size, or
    // smaller when the name is too long for the line.
    void SetUserName(const std::string& name);
    // The ambient sounds by dt; unless ambientOnly, also the waves (by 0.7 x dt) and the three
    // particle systems.
    void UpdateEffects(float dt, bool ambientOnly);
    // The particle systems title_stars, title_sky and title_fog, in that order. The owner calls
    // it from its drawing hook on "Background".
    void DrawTitleParticles();
    // The current frame of the waves over everything the GUI drew, its bottom on Background's
    // bottom, under the blend 0x201; the blend is 0 afterwards. Nothing while the waves are
    // closed (or the video could not be opened).
    void DrawWaves();

    // What the menu plays, for its owner's checks.
    const aTheoraVideo* GetWaves() const { return m_waves.get(); }
    const aAmbientSoundSystem& GetAmbient() const { return m_ambient; }
    GUI::Widget* GetBackground() const { return m_background; }

private:
    void setButtonsVisible(bool visible);

    const CGameIni& m_settings;
    GUI::Widget* m_background = nullptr;
    GUI::Widget* m_selector = nullptr;
    std::array<GUI::Widget*, 5> m_buttons{};
    GUI::Widget* m_userName = nullptr;
    float m_userNameSize = 0;  // the script's
    std::unique_ptr<aTheoraVideo> m_waves;  // null without a graph server
    // Borrowed from the particle manager: title_fog, title_stars, title_sky.
    std::array<aParticleSystem*, 3> m_particles{};
    aAmbientSoundSystem m_ambient;
    aVector2 m_wavesScale{0, 0};
};

// The main menu and the options dialog that opens over it, as the top-level state machine holds
// them.
class MainMenuScreen {
public:
    // The main menu, then the options dialog; see their constructors.
    MainMenuScreen(const CDialogServices& services, const CGameIni& settings, ProfilesManager& profiles,
        CDialogOptions::FullScreenQuery canToggleFullScreen = {});

    // Once the GUI scripts are loaded: the menu's Create, then the options dialog's.
    void Create();
    // The menu's Hide, then the options dialog's.
    void HideAll();
    // The GUI server's update with dt, then the menu's effects.
    void Update(float dt);
    // The GUI server's render, then the waves.
    void Draw();

    CDialogMainMenu mainMenu;
    CDialogOptions options;

private:
    GUI::Server& m_gui;
};
