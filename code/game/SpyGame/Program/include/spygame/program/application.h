// cMain: the game's application object. It turns the engine's shell into this game: registers
// the game data's aliases, reads the settings and the players' profiles, decides the window
// mode, starts the graphics, input, sound, resource and GUI services in a fixed order, makes the
// top-level screens (CGame) and hands every frame to them, and tears everything down in the
// reverse order, whatever point the start reached.
//
// A start that fails (another instance, no graphics, a language without its text table, GUI
// scripts without the main menu) shows why, ends with a non-zero code and writes no player
// data: the profiles are saved at the end only when the game had started.
//
// Main thread only.
#pragma once

#include "ox3k/app/a_application.h"
#include "spygame/base/game_ini.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

class aCmdLine;
class CGame;
class CItemLocatorChannel;
class CResManager;
class ProfilesManager;

// The longest frame the game runs: a longer one (a loading step, a dragged window) counts as
// this, so nothing jumps after it.
constexpr float kLongestFrame = 0.04f;
// The game's screen; a desktop whose work area cannot hold a window of it runs the game full
// screen.
constexpr int kScreenWidth = 1024, kScreenHeight = 768;

// The frame time the game runs with: a time that is not a finite number of seconds or is
// negative counts as 0; at most kLongestFrame.
float GameFrameTime(float seconds);
// Whether a work area of that size holds the game's window.
bool WorkAreaHoldsScreen(int width, int height);
// Whether the player may switch to full screen now: always while windowed; while full screen,
// only when the work area holds the window the game would go back to.
bool CanSwitchToFullScreen(bool fullScreen, int workWidth, int workHeight);

// What the program's options ask of the game that starts.
struct ProgramOptions {
    // --item-locator PATH (or --item-locator=PATH): the file or named pipe the developer item
    // locator's requests are read from (see item_locator.h); empty: none. The last one given
    // counts.
    std::string itemLocator;
};

// The program's own options, read before anything starts (no lock, no folder, no log):
// --help (or -h) prints the usage and --version the build and the engine's version, on out,
// and the program then ends with 0; --item-locator takes the next argument (or what follows
// its "=") as its path, into options; any other argument (an unknown option, a word that is no
// option, "-" alone), and --item-locator without a path, are refused with the usage on err, and
// the program ends with 2 (help wins over a refusal, a refusal over the version). nullopt: the
// game starts.
std::optional<int> ReadProgramOptions(
    int argc, const char* const* argv, std::FILE* out, std::FILE* err, ProgramOptions& options);

class cMain final : public aApplication {
public:
    static constexpr unsigned kBuildNumber = 4735;
    // Returned by Update when the game reached its exit state.
    static constexpr int kAbort = -1;

    // On the machine's platform, or on the one given (tests).
    cMain();
    explicit cMain(aEngine::Platform platform);
    ~cMain() override;

    int Init(const std::string& name, const char* commandLine, const std::string& makerFolder) override;
    int Shutdown() override;
    i64 WndProc(const platform::Message& message) override;
    bool CanToggleFullScreen() override;
    int Update() override;
    int Render() override;
    void OnDeactivate() override;
    void OnActivate() override;
    void OnFullScreenToggled() override;
    // The game saved as the window closes (or the session ends), and the players' profiles; a
    // failure said on stderr, the window being gone.
    void SaveOnEnd() override;

    // The file or named pipe of the developer item locator's requests (--item-locator); set
    // before Init, which opens it when Game.ini sets EnableCheatKeys. Empty: none.
    void SetItemLocatorPath(const std::string& path) { m_itemLocatorPath = path; }

    CGame* GetGame() const { return m_game.get(); }
    // The item locator's channel; null when none is read.
    const CItemLocatorChannel* GetItemLocator() const { return m_itemLocator.get(); }
    ProfilesManager* GetProfiles() const { return m_profiles.get(); }
    const CGameIni& GetSettings() const { return m_settings; }

private:
    CGameIni m_settings;
    std::unique_ptr<aCmdLine> m_cmdLine;
    aTimer m_frameClock;
    std::unique_ptr<ProfilesManager> m_profiles;
    std::unique_ptr<CResManager> m_hub;
    std::unique_ptr<CGame> m_game;
    std::string m_itemLocatorPath;
    std::unique_ptr<CItemLocatorChannel> m_itemLocator;
    // The start reached the game: only then are the profiles saved at the end.
    bool m_started = false;
};
