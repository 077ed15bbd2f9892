// The running game over the demo game's play screen, headless at a fixed frame time: an engine
// of null twins with input, sound and the GUI, the demo game's texts, pictures and scripts, the
// loading screen, the players' profiles in a scratch folder, and the running game made with an
// investigation of the test's choice.
#pragma once

#include "ox3k/app/a_engine.h"
#include "ox3k/app/a_input_server.h"
#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/gui/gui_server.h"
#include "ox3k/platform/input.h"
#include "ox3k/sound/a_sound_manager.h"
#include "ox3k/util/a_file.h"
#include "headless_running_game.h"
#include "play_screen.h"
#include "saved_record.h"
#include "spygame/base/game_ini.h"
#include "spygame/base/profiles.h"
#include "spygame/base/res_loader.h"
#include "spygame/base/res_manager.h"
#include "spygame/interface/options_dialog.h"
#include "spygame/model/marnoth_investigation.h"
#include "spygame/model/running_game.h"
#include "spygame/model/spy_events.h"
#include "temp_dir.h"
#include "test_engine.h"
#include "tutorial_tips.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace game_testing {

// The game's home folder in the build tree, filled by the cindrel_demo_data target.
inline const std::string kModelHome = CINDREL_HOME;

// How often the text stands in the log.
inline std::size_t countOf(const std::string& log, const std::string& text)
{
    std::size_t count = 0;
    for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size()))
        ++count;
    return count;
}

// The story event of the section, read into the investigation's events as its own are, fired
// and executed.
inline void executeStoryEvent(CMarnothInvestigation& investigation, const std::string& section)
{
    auto& events = dynamic_cast<CSpyEventsManager&>(investigation.GetEvents());
    events.AddEventsText(section, "test/_events.ini", investigation.GetName());
    CSpyEventBase& event = *events.GetEvents().back();
    event.SetFired();
    investigation.ExecuteEvent(event);
}

class RunningGameTest : public ::testing::Test {
protected:
    RunningGameTest()
    {
        test.engine.openLog(dir / "test.log");
        if (!test.startGraphics(1024, 768))
            throw std::runtime_error("the graph server did not start");
        test.engine.startSound();
        test.engine.startResources();
        test.engine.startInput();
        gui = &test.engine.startGui();
        hub = std::make_unique<CResManager>(test.engine);
        settings.Load(kModelHome + "/Game.ini");
        loadPlayScreenResources(test.engine, kModelHome);
        readPlayScreenScripts(*gui);
        loader.Init(*hub, *gui);
        std::filesystem::create_directories(dir / "user");
        std::filesystem::create_directories(dir / "saves");
        profiles.Load();
        options = std::make_unique<CDialogOptions>(dialogServices(), profiles);
        options->Create();
    }
    ~RunningGameTest() override
    {
        running.reset();
        options.reset();
        file_closeArchives();
    }

    CDialogServices dialogServices() { return {*gui, *hub, test.engine.input()}; }

    // The running game, with the investigation the factory makes (the game's own without one).
    CRunningGame& make(const CRunningGame::InvestigationFactory& factory = {})
    {
        const CRunningGameServices services{
            *gui, *hub, loader, test.graph(), test.engine.input(), settings, profiles};
        running = std::make_unique<CRunningGame>(services, factory);
        return *running;
    }
    // Init, LoadData, the resources' loading, OnResourcesLoaded, GoToMainMenu.
    void setUp() { model_testing::setUpToMainMenu(*running, *hub, options.get(), 10000); }

    // One frame: the mouse at (x, y) with the left button down or up, the input read, the
    // running game's frame and its drawing.
    int frame(float dt = 0.04f)
    {
        test.input->mouse.buttons[0] = leftDown ? 0x80 : 0;
        test.input->cursorX = mouseX;
        test.input->cursorY = mouseY;
        return model_testing::runFrame(test, *running, dt);
    }
    // Frames until the running game's state is the given one (at most limit); whether it got
    // there.
    bool framesUntil(int state, int limit = 500)
    {
        for (int i = 0; i < limit && running->GetState() != state; ++i)
            frame();
        return running->GetState() == state;
    }
    // The main menu's Play, then frames until the first investigation is played.
    void enterTheFirstInvestigation()
    {
        running->ContinuePlay();
        if (!framesUntil(CRunningGame::kPlaying))
            throw std::runtime_error("the first investigation was not entered");
    }
    // A left click at the point over three frames: rest, press, release.
    void clickAt(int x, int y)
    {
        mouseX = x;
        mouseY = y;
        leftDown = false;
        frame();
        leftDown = true;
        frame();
        leftDown = false;
        frame();
    }
    // The same on the widget's centre.
    void click(const GUI::Widget& target)
    {
        clickAt(target.GetAbsoluteX() + target.GetWidth() / 2, target.GetAbsoluteY() + target.GetHeight() / 2);
    }
    GUI::Widget* widget(const std::string& name) { return gui->GetRoot()->GetChild(name, true); }
    // Frames of play in which each tutorial balloon that opens is closed at once, until a frame
    // opens none (at most limit balloons); whether one did.
    bool closeTheTips(int limit = 50)
    {
        return game_testing::closeTheTips(*running, [this] { frame(); }, limit);
    }

    // The record of the key in the player's save file; empty when the file or the record is
    // missing.
    std::vector<u8> savedRecord(const std::string& key)
    {
        SaveLoadSystem system;
        RawRecord record(key);
        if (!system.BeginLoad(saveFile(), CRunningGame::kSaveFormat))
            return {};
        const bool loaded = system.LoadEntity(record);
        (void)system.Finish();
        return loaded ? record.bytes : std::vector<u8>{};
    }
    std::string saveFile() { return profiles.GetSaveFileName(profiles.Current()); }
    std::string log() const
    {
        std::ifstream in(dir / "test.log");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    testing_support::TempDir dir;
    testing_support::TestEngine test{testing_support::TestVideo::Null};
    GUI::Server* gui = nullptr;
    std::unique_ptr<CResManager> hub;
    CGameIni settings;
    ProfilesManager profiles{"Cindrel", dir / "user/", dir / "saves/"};
    CResLoader loader;
    std::unique_ptr<CDialogOptions> options;
    std::unique_ptr<CRunningGame> running;
    int mouseX = 0, mouseY = 0;
    bool leftDown = false;
};

} // namespace game_testing
