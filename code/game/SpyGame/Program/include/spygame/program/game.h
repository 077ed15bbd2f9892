// CGame: the game's top-level screens. The application makes it once its services run, starts
// it, and hands it every frame: the splash screens, the loading of the shared resources behind
// the loading screen, the main menu with its profiles, options, help and credits screens, and
// play, which belongs to the running game (CSpyMain) it owns. It also makes the lamp over the
// main menu's background flicker (MenuLight).
//
// States (GetState; Update returns the state reached):
//    0 constructed          1 splash screens       2 no splash screens
//    3 queue the resources  4 loading              5 loaded: the menu is built
//    6 menu built           7 main menu            8 profiles dialog
//    9 options             10 help                11 credits
//   12 playing             13 exit
// The usual path is 0, 1 (or 2), 3, 4, 5, 6, 7; 8 instead of 7 on a first start without
// profiles; 12 instead of 7 when the settings ask to continue at once.
//
// When the menu cannot be built (the GUI scripts lack the window "MainMenu"), the game cannot
// be played: it goes to state 13 with GetFailure saying why.
//
// The players' profiles are saved once the menu is first entered, so that a folder that takes
// no file (read-only, full) is found while the player can still be told: the first refused save
// of the run is shown over the menu, naming the folder, in the notice "profiles_not_saved"
// ("text", "btn_ok"), until the player closes it. What the running game has to tell the player
// (a saved game that could not be read, an investigation that could not start) is shown the
// same way, in the notice "game_notice", whenever the main menu is up; so is the name a first
// start's player was given when he left the name box without one.
//
// Main thread only.
#pragma once

#include "spygame/interface/button_dialogs.h"
#include "spygame/interface/dialog_base.h"
#include "spygame/interface/dialog_profiles.h"
#include "spygame/interface/main_menu.h"
#include "spygame/base/loading_log.h"
#include "spygame/base/res_loader.h"

#include "ox3k/util/a_bytes.h"

#include <functional>
#include <memory>
#include <string>

class aGraphServer;
class aImage;
class aOptionsFile;
class aParticleSystem;
class CGameIni;
class CResManager;
class CSpyMain;
class ProfilesManager;
class SplashManager;
class UCServer;
namespace platform {
class AudioMixer;
}

// The flicker of the lamp over the main menu: the light's alpha moves up and down between
// random levels inside its limits at a random speed, waiting a random delay before each move.
struct MenuLight {
    float alphaMin = 0, alphaMax = 0;
    float alpha = 0, target = 0;
    float speedMin = 0, speedMax = 0;
    float speed = 0;  // alpha units per second
    float delayMin = 0, delayMax = 0;
    float delay = 0;  // seconds left before the light moves

    // Reads "LightAlpha", "LightSpeed" and "LightDelay" ("min max" each) from the section; a
    // missing section or key leaves those limits 0. Then the light stands at a random level and
    // waits.
    void Load(aOptionsFile& ini, const std::string& section);
    // From the level to the target, at a random speed, after a random delay.
    void StartMove(float from, float to);
    // A time step that is not a finite number of seconds or is negative counts as 0.
    void Update(float dt);
};

// What the top-level screens run on; all of it outlives the game.
struct CGameServices {
    GUI::Server& gui;
    CResManager& hub;
    aGraphServer& graph;
    aInputServer* input = nullptr;         // null: nothing is clicked or pressed
    platform::AudioMixer* mixer = nullptr;  // the splash screens' sounds; null: none
    const CGameIni& settings;
    ProfilesManager& profiles;
};

class CGame {
public:
    enum State : int {
        kConstructed = 0,
        kSplash = 1,
        kNoSplash = 2,
        kQueueResources = 3,
        kLoading = 4,
        kLoaded = 5,
        kMenuBuilt = 6,
        kMainMenu = 7,
        kProfiles = 8,
        kOptions = 9,
        kHelp = 10,
        kCredits = 11,
        kPlaying = 12,
        kExit = 13,
    };
    // Where the settings and the lamp's limits are read from.
    static constexpr const char* kSettingsPath = "home:Game.ini";
    // The seconds at the start of the credits that follow the game's end in which a click does
    // not return: a click the player aimed at the last scene would otherwise cut them at once.
    static constexpr float kCreditsDeafSeconds = 3.0f;

    // Makes the running game, which shows the loading screen it is given while it loads.
    using RunningGameFactory = std::function<std::unique_ptr<CSpyMain>(CResLoader& loader)>;

    // State 0: the main menu screen, the loading screen, then the running game, made in that
    // order (the running game by the factory). canToggleFullScreen enables the options' full
    // screen check.
    CGame(const CGameServices& services, const RunningGameFactory& makeRunningGame,
        CDialogOptions::FullScreenQuery canToggleFullScreen = {});
    // The running game, the loading screen, the main menu screen, then the credits and splash
    // players go, in that order, before the services do.
    ~CGame();
    CGame(const CGame&) = delete;
    CGame& operator=(const CGame&) = delete;

    // Only in state 0: prepares the loading screen and the running game, then the splash
    // screens (state 1) or, with them off, state 2.
    void Start();
    // Runs the current state with the frame time (seconds) and returns the state reached.
    int Update(float dt);
    void Render();

    // The notice that the players' profiles cannot be saved.
    static constexpr ButtonDialogLayout kNotSavedNotice{"profiles_not_saved", {{{"btn_ok", 3}}}, 3};
    // The notice of what the running game has to tell the player.
    static constexpr ButtonDialogLayout kGameNotice{"game_notice", {{{"btn_ok", 3}}}, 3};

    // The window's hooks, passed on to the running game and the options dialog.
    void OnDeactivate();
    void OnActivate();
    void OnWindowMessage(u32 message, u64 wParam, i64 lParam);
    // Whether the developer item locator's messages would act now: only while play runs and the
    // running game says its locator is open.
    bool IsItemLocatorOpen() const;
    // The window closes: a game being played is saved as quitting saves it. False only when
    // that save failed.
    bool SaveOnClose();

    // The subscriber of the menu background's "EndRender": the lamp's light over it, then the
    // title particles.
    bool OnMenuBackgroundRender(const GUI::EventArgs& args);

    int GetState() const { return m_state; }
    // Why the game stopped when it could not go on; empty otherwise.
    const std::string& GetFailure() const { return m_failure; }
    const MenuLight& GetMenuLight() const { return m_light; }
    MainMenuScreen& GetMainMenuScreen() { return m_menu; }
    CDialogProfiles& GetProfilesDialog() { return m_profilesDialog; }
    CButtonDialog& GetNotSavedNotice() { return m_notSaved; }
    CButtonDialog& GetGameNotice() { return m_gameNotice; }
    CResLoader& GetLoader() { return m_loader; }
    CSpyMain& GetRunningGame() { return *m_running; }
    const SplashManager* GetSplash() const { return m_splash.get(); }
    const UCServer* GetCredits() const { return m_credits.get(); }
    // Frames of the shared loading, counted for the log.
    int GetLoadingFrames() const { return m_loadingLog.GetFrames(); }

private:
    void LoadResources();
    void InitMenu();
    void GoToMainMenu();
    void EnterMainMenu();
    // afterTheGame: the credits follow the game's end, and take no click at first.
    void StartCredits(bool afterTheGame);
    void Exit();
    void fail(const std::string& reason);

    void updateMainMenu(float dt);
    // After the GUI's update in the menu's states: closes the notices on their buttons, shows
    // the one of a refused save of the profiles the player has not been told of, and the
    // running game's.
    void updateNotices();
    // Takes the running game's notice and shows it; whether there was one.
    bool showGameNotice();
    // Tells the player, in the game's notice, the name the first name box left him with.
    void tellDefaultName();
    // The menu's Play: the running game continues or begins the game, unless it has something
    // to tell first (the player then stays in the menu).
    void play();
    void updateLoading(float dt);
    void fireCreditsParticles();
    void renderCredits();

    CGameServices m_services;
    CDialogServices m_dialogServices;
    int m_state = kConstructed;
    std::shared_ptr<SplashManager> m_splash;
    std::shared_ptr<UCServer> m_credits;
    MainMenuScreen m_menu;
    CDialogProfiles m_profilesDialog;
    CButtonDialog m_notSaved;
    CButtonDialog m_gameNotice;
    CResLoader m_loader;
    CLoadingLog m_loadingLog;
    std::unique_ptr<CSpyMain> m_running;
    bool m_firstEntry = true;
    bool m_menuMusicPending = false;
    aImage* m_menuLight = nullptr;
    aImage* m_menuBack = nullptr;
    MenuLight m_light;
    aParticleSystem* m_creditsParticles = nullptr;
    // The seconds the credits still take no click for.
    float m_creditsDeaf = 0;
    std::string m_failure;

    std::unique_ptr<GUI::Subscriber> m_backgroundHook;
    GUI::EventConnection* m_backgroundConnection = nullptr;
    GUI::Widget* m_background = nullptr;
};
