// The game's own running game (CRunningGame) over the demo game's data, headless and without the
// top-level screens: an engine of null twins with the game's aliases into "<home>/GameData/",
// its texts, the loading screen's and the play screen's GUI scripts, the settings of
// "<home>/Game.ini" and one player, "Probe", whose folders are the given one. What the main menu
// would do is done by hand: the running game's set-up to its main menu, then Play (ContinuePlay)
// and frames at a fixed time step until it plays.
//
// No sound is started (the music and sound managers are absent, which the running game allows):
// what is saved and loaded is the same, and the rig starts sooner.
#pragma once

#include "ox3k/app/a_input_server.h"
#include "ox3k/gui/gui_server.h"
#include "ox3k/util/a_locale.h"
#include "spygame/base/game_aliases.h"
#include "spygame/base/game_ini.h"
#include "spygame/base/profiles.h"
#include "spygame/base/res_loader.h"
#include "spygame/base/res_manager.h"
#include "spygame/model/running_game.h"
#include "test_engine.h"

#include <memory>
#include <string>

namespace model_testing {

// The running game's set-up as the game shell runs it, from construction to its main menu
// (state 6), with what the set-up queued loaded whole (the shell's loading screen does it in
// steps), at most patience steps.
inline void setUpToMainMenu(CRunningGame& running, CResManager& hub, CDialogOptions* options, int patience)
{
    running.Init(options);
    running.LoadData();
    hub.PrepareLoading();
    for (int i = 0; i < patience && !hub.IsLoadingDone(); ++i)
        hub.LoadStep();
    running.OnResourcesLoaded();
    running.GoToMainMenu();
}

// One frame as the game shell runs it: the input read, the running game's update and drawing.
inline int runFrame(testing_support::TestEngine& test, CRunningGame& running, float dt)
{
    test.engine.input()->update();
    const int state = running.FrameMove(dt);
    if (test.graph().beginScene()) {
        running.Render();
        test.graph().endScene();
    }
    return state;
}

class HeadlessRunningGame {
public:
    // The frame time of every frame the rig runs.
    static constexpr float kDt = 0.04f;
    // More frames than the way from Play to play takes (the loading is time-sliced).
    static constexpr int kPatience = 2000;
    static constexpr const char* kPlayer = "Probe";

    // Everything started and the running game in its main menu (state 6); Ready() says whether
    // it got there. The player's profiles file and save file go into folder.
    HeadlessRunningGame(const std::string& home, const std::string& folder,
        const CRunningGame::InvestigationFactory& makeInvestigation = {})
        : m_profiles("Cindrel", folder + "/", folder + "/")
    {
        if (!m_test.startGraphics(1024, 768))
            return;
        m_test.engine.startResources();
        m_test.engine.startInput();
        GUI::Server& gui = m_test.engine.startGui();
        m_settings.Load(home + "/Game.ini");
        SetGameAliases(m_test.engine.files(), home + "/GameData/", m_settings.GetLanguage());
        m_test.engine.locale().loadFile("language:Text/Main.txt");
        m_hub = std::make_unique<CResManager>(m_test.engine);
        m_loader.Init(*m_hub, gui);
        gui.load("gui:index.agui");
        gui.InitializeWidgets();
        // The player of an earlier run keeps his save; a new one is made and kept.
        m_profiles.Load();
        if (m_profiles.Current().name != kPlayer) {
            m_profiles.CreateProfile(kPlayer);
            m_profiles.TakeSelected();
            (void)m_profiles.Save();
        }

        const CRunningGameServices services{
            gui, *m_hub, m_loader, m_test.graph(), m_test.engine.input(), m_settings, m_profiles};
        m_running = std::make_unique<CRunningGame>(services, makeInvestigation);
        setUpToMainMenu(*m_running, *m_hub, nullptr, kPatience);
    }
    ~HeadlessRunningGame()
    {
        m_running.reset();
        m_test.engine.stopGui();
    }
    HeadlessRunningGame(const HeadlessRunningGame&) = delete;
    HeadlessRunningGame& operator=(const HeadlessRunningGame&) = delete;

    bool Ready() const { return m_running && m_running->GetState() == CSpyMain::kMainMenu; }

    // The main menu's Play: a continue of the save file, or the first investigation without
    // one; then frames until the running game plays. False when it did not get there.
    bool Play()
    {
        m_running->ContinuePlay();
        for (int i = 0; i < kPatience && m_running->GetState() != CRunningGame::kPlaying; ++i)
            Frame();
        return m_running->GetState() == CRunningGame::kPlaying;
    }
    // Back in the main menu as the quit confirmation leaves play, without its save: the
    // investigation closed (its room left), the running game in its main menu (state 6).
    void LeaveToMainMenu()
    {
        m_running->GetInvestigation().Close();
        m_running->GetPlayGui().HideGui();
        m_running->GoToMainMenu();
    }
    int Frame() { return runFrame(m_test, *m_running, kDt); }
    // A frame of its own length.
    int Frame(float dt) { return runFrame(m_test, *m_running, dt); }

    CRunningGame& Running() { return *m_running; }
    // The widget of that name anywhere under the GUI's root (the loading screen's, the panel's),
    // or null.
    GUI::Widget* FindWidget(const std::string& name) const
    {
        return m_test.engine.gui() ? m_test.engine.gui()->GetRoot()->GetChild(name, true) : nullptr;
    }
    CInvestigation& Investigation() { return m_running->GetInvestigation(); }
    std::string SaveFileName() const { return m_profiles.GetSaveFileName(m_profiles.Current()); }
    ProfilesManager& Profiles() { return m_profiles; }
    // The input server the frames read (a recorded input log can be played back through it).
    aInputServer& Input() { return *m_test.engine.input(); }

private:
    testing_support::TestEngine m_test{testing_support::TestVideo::Null};
    CGameIni m_settings;
    ProfilesManager m_profiles;
    std::unique_ptr<CResManager> m_hub;
    CResLoader m_loader;
    std::unique_ptr<CRunningGame> m_running;
};

} // namespace model_testing
