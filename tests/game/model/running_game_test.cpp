// The running game's states at a fixed frame time over the demo game's play screen, with the
// investigation faked: the set-up, a new game through the loading screen, continuing a save
// (and every way a save cannot be continued), the four save points and the state each saves,
// the in-game menu with its options, help and quit confirmation and their volumes, the pause
// window, and the lists that leave nothing to play.
#include "model_fixture.h"

#include "ox3k/gui/gui_event_set.h"
#include "ox3k/gui/gui_widget.h"
#include "ox3k/sound/a_sound.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

namespace {

using game_testing::countOf;
using game_testing::RunningGameTest;
using Calls = std::vector<std::string>;

// The investigation as a script: its lifecycle moves its state as the real one does, the test
// sets what its frame reports, and every call is written down. Its record is the real one's
// first two fields (the state and the saved state); it has no children.
class FakeInvestigation final : public CInvestigation {
public:
    using CInvestigation::CInvestigation;

    void Load(const std::string&, const std::string& name) override
    {
        calls.push_back("Load " + name);
        // Read over loadCalls calls: until then it is not the named investigation yet.
        if (--loadCalls > 0)
            return;
        m_name = name;
        SetKey(kKeyPrefix + name);
        m_state = kInvLoaded;
    }
    void Build() override
    {
        calls.push_back("Build");
        if (--buildCalls > 0)
            return;
        m_state = kInvBuilt;
    }
    void Restart(bool next) override
    {
        calls.push_back(next ? "Restart next" : "Restart");
        m_state = kInvReady;
        m_savedState = -1;
    }
    void Entry() override
    {
        calls.push_back("Entry");
        if (m_state == kInvReady)
            m_state = entryState;
    }
    void Close() override
    {
        calls.push_back("Close");
        m_state = kInvBuilt;
    }
    void Unload() override
    {
        if (m_state <= kInvInitialised)
            return;
        calls.push_back("Unload");
        m_name.clear();
        m_state = kInvInitialised;
    }
    int FrameMove(float) override
    {
        ++frames;
        if (report == kInvInGameMenu) {
            m_savedState = m_state;
            m_state = kInvInGameMenu;
        }
        const int result = report < 0 ? m_state : report;
        report = -1;
        return result;
    }
    void ResumeFromMenu() override
    {
        calls.push_back("ResumeFromMenu");
        CInvestigation::ResumeFromMenu();
    }
    void SetPause(bool pause) override { calls.push_back(pause ? "Pause" : "Resume"); }
    void Render() override
    {
        ++renders;
        CInvestigation::Render();
    }
    // As the window closes, the state closeEnds (-1: the state stays).
    int EndForClose() override
    {
        calls.push_back("EndForClose");
        if (closeEnds >= 0)
            m_state = closeEnds;
        return m_state;
    }
    void ResetForNewGame() override { calls.push_back("ResetForNewGame"); }
    void DisableOpenRoomIntroTips() override { calls.push_back("DisableIntroTips"); }
    void SaveChildren(SaveLoadSystem&) override {}
    void LoadChildren(SaveLoadSystem&) override {}
    bool LoadSelf(SaveLoadSystem&, aByteReader& in) override
    {
        calls.push_back("LoadSelf");
        return in.readI32(m_state) && in.readI32(m_savedState);
    }

    Calls calls;
    int frames = 0;
    int renders = 0;
    // The calls the next Load and Build take to end, as a loading sliced over frames does.
    int loadCalls = 1;
    int buildCalls = 1;
    // What the next frame reports (-1: the state); the state Entry reaches.
    int report = -1;
    int entryState = kInvInRoom;
    int closeEnds = -1;
};

class RunningGameStates : public RunningGameTest {
protected:
    RunningGameStates() : RunningGameStates([] {}) {}
    // What the data lacks is taken out of the GUI's tree by the hook, before the running game
    // finds its windows.
    explicit RunningGameStates(const std::function<void()>& changeTheData)
    {
        // Three names in the list, one without a folder.
        std::filesystem::create_directories(dir / "data/_Investigations/First");
        std::filesystem::create_directories(dir / "data/_Investigations/Second");
        std::ofstream(dir / "data/_Investigations/_investigations.list") << "First\nGhost\nSecond\n";
        test.engine.files().setAssign("gamedata", dir / "data/");
        // A sound of each group whose volume the running game sets.
        hub->GetSoundManager()->LoadList("sounds:_sounds.list", "");
        hub->GetSoundManager()->LoadList("sounds:_sounds.list", "~Ambients~");
        profiles.Current().soundVolume = 0.6f;
        profiles.Current().ambientVolume = 0.4f;
        profiles.Current().musicVolume = 0.3f;
        make([this](const CInvestigationServices& services) {
            auto made = std::make_unique<FakeInvestigation>(services);
            investigation = made.get();
            return made;
        });
        changeTheData();
        setUp();
    }

    // Play from the main menu until the game plays (state 12).
    void playToTheRoom()
    {
        running->ContinuePlay();
        ASSERT_TRUE(framesUntil(CRunningGame::kPlaying));
    }
    // The program ended in play and started again: the main menu, the save where it was.
    void startAgain()
    {
        running->GetInvestigation().Close();
        running->GetPlayGui().HideGui();
        running->GoToMainMenu();
        running->Reset();
        setUp();
    }
    // From play, the panel's Menu: the in-game menu, shown.
    void openTheInGameMenu()
    {
        investigation->report = kInvInGameMenu;
        frame();
        frame();
    }
    // From play, the in-game menu and the options over it, shown.
    void openTheOptionsOverTheMenu()
    {
        openTheInGameMenu();
        click(button("InGameMenu", "options"));
        ASSERT_EQ(running->GetState(), CRunningGame::kOptions);
        frame();
        ASSERT_TRUE(options->IsVisible());
    }
    // The investigation's state and saved state in the save file's record of the investigation.
    std::pair<i32, i32> savedInvestigationStates(const std::string& name)
    {
        const std::vector<u8> bytes = savedRecord(CInvestigation::kKeyPrefix + name);
        if (bytes.size() < 8)
            return {-100, -100};
        std::pair<i32, i32> states;
        std::memcpy(&states.first, bytes.data(), 4);
        std::memcpy(&states.second, bytes.data() + 4, 4);
        return states;
    }
    std::string savedName()
    {
        const std::vector<u8> bytes = savedRecord(CRunningGame::kSaveKey);
        return bytes.empty() ? "<none>" : std::string(reinterpret_cast<const char*>(bytes.data()));
    }
    float volumeOf(const std::string& group)
    {
        aSound* sound = hub->GetSoundManager()->GetSound("click", group);
        return sound ? sound->getMasterVolume() : -1.0f;
    }
    // A dialog's button by name, for a click.
    GUI::Widget& button(const std::string& window, const std::string& name)
    {
        GUI::Widget* holder = widget(window);
        GUI::Widget* found = holder ? holder->GetChild(name, true) : nullptr;
        if (!found)
            throw std::runtime_error("no button " + name + " in " + window);
        return *found;
    }

    FakeInvestigation* investigation = nullptr;
};

TEST_F(RunningGameStates, SetUpKeepsTheNamesThatHaveAFolderAndEndsInTheMainMenu)
{
    EXPECT_EQ(running->GetState(), CSpyMain::kMainMenu);
    EXPECT_EQ(running->GetInvestigations(), (std::vector<std::string>{"First", "Second"}));
    EXPECT_NE(log().find("Investigation 'Ghost' of \"gamedata:_Investigations/_investigations.list\" has no folder"),
        std::string::npos);
    // Each set-up call only in its own state.
    running->Init(options.get());
    running->LoadData();
    running->OnResourcesLoaded();
    EXPECT_EQ(running->GetState(), CSpyMain::kMainMenu);
}

TEST_F(RunningGameStates, ANewGameGoesThroughTheLoadingScreenIntoTheFirstInvestigation)
{
    std::vector<int> states;
    running->ContinuePlay();
    states.push_back(running->GetState());
    for (int i = 0; i < 50 && running->GetState() != CRunningGame::kPlaying; ++i) {
        const int state = frame();
        if (states.back() != state)
            states.push_back(state);
    }
    EXPECT_EQ(states, (std::vector<int>{8, 2, 9, 10, 12}));
    EXPECT_EQ(running->GetCurrentInvestigationName(), "First");
    EXPECT_EQ(running->GetEnterMode(), CRunningGame::kNewGame);
    EXPECT_EQ(investigation->calls, (Calls{"ResetForNewGame", "Load First", "Build", "Restart", "Entry"}));
    // Nothing is saved by a new game.
    EXPECT_FALSE(std::filesystem::exists(saveFile()));
    EXPECT_FALSE(loader.GetWindow() && loader.GetWindow()->IsVisible(true));
}

// An investigation read and built over several frames, as its rooms are a few a frame: the
// running game calls Load until it is read and Build until it is built, the loading screen shown
// all the while, and logs each of those frames as the menu's loading logs its own.
TEST_F(RunningGameStates, AnInvestigationReadAndBuiltOverSeveralFramesStaysBehindTheLoadingScreen)
{
    investigation->loadCalls = 3;
    investigation->buildCalls = 4;
    running->ContinuePlay();
    std::vector<int> states;
    for (int i = 0; i < 20 && running->GetState() != CRunningGame::kPlaying; ++i) {
        states.push_back(frame());
        if (running->GetState() != CRunningGame::kPlaying) {
            EXPECT_TRUE(loader.GetWindow() && loader.GetWindow()->IsVisible(true)) << i;
        }
    }
    EXPECT_EQ(states, (std::vector<int>{2, 2, 2, 9, 9, 9, 9, 10, 12}));
    EXPECT_EQ(investigation->calls, (Calls{"ResetForNewGame", "Load First", "Load First", "Load First", "Build", "Build",
                                        "Build", "Build", "Restart", "Entry"}));
    // The files (none here) end in the first frame of the loading screen, and the loader stays
    // done, drawn, while the investigation is built.
    const std::string text = log();
    for (int n = 1; n <= 7; ++n)
        EXPECT_NE(text.find("\tLoading. Frame " + std::to_string(n) + ": "), std::string::npos) << n << text;
    EXPECT_EQ(text.find("\tLoading. Frame 8: "), std::string::npos) << text;
    EXPECT_NE(text.find("\tLoaded in 7 frames: "), std::string::npos) << text;
}

TEST_F(RunningGameStates, PlayAfterAQuitContinuesTheSameInvestigationWithoutLoading)
{
    playToTheRoom();
    // Quit with saving: the in-game menu, exit, yes.
    investigation->report = kInvInGameMenu;
    EXPECT_EQ(frame(), CRunningGame::kInGameMenu);
    frame();
    click(button("InGameMenu", "exit"));
    ASSERT_EQ(running->GetState(), CRunningGame::kQuitConfirmation);
    frame();
    click(button("ConfirmSaveExit", "btn_yes"));
    ASSERT_EQ(running->GetState(), CSpyMain::kMainMenu);
    // Back in the main menu, the ambients the in-game menu muted are heard again.
    EXPECT_FLOAT_EQ(volumeOf("~Ambients~"), 0.4f);
    EXPECT_EQ(investigation->calls.back(), "Close");
    EXPECT_EQ(savedInvestigationStates("First"), (std::pair<i32, i32>{kInvInGameMenu, kInvInRoom}));
    EXPECT_EQ(savedName(), "First");

    investigation->calls.clear();
    running->ContinuePlay();
    EXPECT_EQ(running->GetState(), CRunningGame::kChosen);
    EXPECT_EQ(frame(), CRunningGame::kEntering);
    EXPECT_EQ(frame(), CRunningGame::kPlaying);
    EXPECT_EQ(investigation->calls, (Calls{"Restart", "LoadSelf", "ResumeFromMenu"}));
    EXPECT_EQ(investigation->GetState(), kInvInRoom);
    // Back from the menu, every volume is the profile's.
    EXPECT_FLOAT_EQ(volumeOf(""), 0.6f);
    EXPECT_FLOAT_EQ(volumeOf("~Ambients~"), 0.4f);
}

TEST_F(RunningGameStates, ContinueEntersAnInvestigationSavedReadyAndGoesOnFromAPlayedState)
{
    struct Case {
        i32 saved;
        Calls calls;
        int state;
    };
    for (const Case& c : {Case{kInvReady, {"Restart", "LoadSelf", "Entry"}, kInvInRoom},
             Case{kInvOnMap, {"Restart", "LoadSelf"}, kInvOnMap}}) {
        SCOPED_TRACE(c.saved);
        // A save of the second investigation in that state.
        SaveLoadSystem system;
        system.BeginSave(saveFile(), CRunningGame::kSaveFormat);
        game_testing::RawRecord spyMain(CRunningGame::kSaveKey);
        spyMain.bytes = {'S', 'e', 'c', 'o', 'n', 'd', 0};
        game_testing::RawRecord record(std::string(CInvestigation::kKeyPrefix) + "Second");
        aByteWriter out(record.bytes);
        out.writeI32(c.saved);
        out.writeI32(-1);
        system.SaveEntity(spyMain);
        system.SaveEntity(record);
        ASSERT_TRUE(system.Finish());

        running->GoToMainMenu();
        running->ContinuePlay();
        ASSERT_TRUE(framesUntil(CRunningGame::kPlaying));
        EXPECT_EQ(running->GetCurrentInvestigationName(), "Second");
        EXPECT_EQ(running->GetEnterMode(), CRunningGame::kContinueGame);
        const Calls& calls = investigation->calls;
        EXPECT_EQ(Calls(calls.end() - static_cast<std::ptrdiff_t>(c.calls.size()), calls.end()), c.calls);
        EXPECT_EQ(investigation->GetState(), c.state);
        // The file was closed after the investigation's records.
        EXPECT_EQ(running->GetSaveSystem().GetState(), SaveLoadSystem::State::Idle);
    }
}

// A save that cannot be continued starts a new game. A damaged one is first refused: the player
// stays in the main menu to be told, and the next Play begins.
TEST_F(RunningGameStates, ASaveThatCannotBeContinuedStartsANewGame)
{
    struct Case {
        const char* what;
        std::function<void(const std::string&)> write;
        const char* logLine;
        bool damaged;
    };
    // A save whose own record holds the bytes given (none: no such record), beside the record
    // of the first investigation, as a save of it would have.
    const auto saveHolding = [](std::optional<std::vector<u8>> record) {
        return [record](const std::string& path) {
            SaveLoadSystem system;
            system.BeginSave(path, CRunningGame::kSaveFormat);
            game_testing::RawRecord spyMain(CRunningGame::kSaveKey);
            game_testing::RawRecord investigation(std::string(CInvestigation::kKeyPrefix) + "First");
            investigation.bytes = {4, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
            if (record) {
                spyMain.bytes = *record;
                system.SaveEntity(spyMain);
            }
            system.SaveEntity(investigation);
            ASSERT_TRUE(system.Finish());
        };
    };
    const auto saveNamed = [&saveHolding](const std::string& name) {
        std::vector<u8> bytes(name.begin(), name.end());
        bytes.push_back(0);
        return saveHolding(bytes);
    };
    const Case cases[] = {
        {"no file", [](const std::string&) {}, nullptr, false},
        {"another format word",
            [](const std::string& path) {
                SaveLoadSystem system;
                system.BeginSave(path, 4736);
                ASSERT_TRUE(system.Finish());
            },
            "load failed", true},
        {"a bad checksum",
            [&](const std::string& path) {
                saveNamed("Second")(path);
                std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
                file.seekp(9);
                file.put('\x55');
            },
            "load failed", true},
        {"the game was over", saveNamed("EndGame"), nullptr, false},
        // Kept as it was, not written over by the new game's first save: the case may come
        // back to the list.
        {"an investigation not in the list", saveNamed("Elsewhere"),
            "CSpyMain::ContinuePlay(). Investigation 'Elsewhere' not found!", true},
        {"an empty investigation name", saveNamed(""), "names the investigation '', which is not in the list", true},
        {"no record of its own", saveHolding(std::nullopt), "has no record \"<SpyMain>\"", true},
        {"its own record cut short", saveHolding(std::vector<u8>{'F', 'i', 'r'}),
            "cannot read its record \"<SpyMain>\"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(saveFile());
        c.write(saveFile());
        const std::size_t logBefore = log().size();
        running->GoToMainMenu();
        running->ContinuePlay();
        if (c.damaged) {
            EXPECT_EQ(running->GetState(), CSpyMain::kMainMenu);
            EXPECT_EQ(running->TakeNotice(), CRunningGame::kSaveNotReadNotice);
            EXPECT_FALSE(std::filesystem::exists(saveFile()));
            running->ContinuePlay();
        }
        EXPECT_EQ(running->TakeNotice(), "");
        EXPECT_EQ(running->GetState(), CRunningGame::kChosen);
        EXPECT_EQ(running->GetEnterMode(), CRunningGame::kNewGame);
        EXPECT_EQ(running->GetCurrentInvestigationName(), "First");
        EXPECT_EQ(running->GetSaveSystem().GetState(), SaveLoadSystem::State::Idle);
        if (c.logLine)
            EXPECT_NE(log().find(c.logLine, logBefore), std::string::npos);
        ASSERT_TRUE(framesUntil(CRunningGame::kPlaying));
    }
}

TEST_F(RunningGameStates, TheNextInvestigationIsSavedReadyBeforeItsEntry)
{
    playToTheRoom();
    investigation->calls.clear();
    investigation->report = kInvFinished;
    EXPECT_EQ(frame(), CRunningGame::kChosen);
    ASSERT_TRUE(framesUntil(CRunningGame::kPlaying));
    EXPECT_EQ(running->GetCurrentInvestigationName(), "Second");
    EXPECT_EQ(running->GetEnterMode(), CRunningGame::kNextInvestigation);
    EXPECT_EQ(investigation->calls, (Calls{"Load Second", "Build", "Restart next", "Entry"}));
    EXPECT_EQ(savedName(), "Second");
    EXPECT_EQ(savedInvestigationStates("Second"), (std::pair<i32, i32>{kInvReady, -1}));
}

TEST_F(RunningGameStates, TheLastInvestigationFinishedSavesTheEndOfTheGame)
{
    playToTheRoom();
    investigation->report = kInvFinished;
    frame();
    ASSERT_TRUE(framesUntil(CRunningGame::kPlaying));
    investigation->entryState = kInvFinished;
    investigation->report = kInvFinished;
    EXPECT_EQ(frame(), CSpyMain::kGameOver);
    EXPECT_EQ(running->GetCurrentInvestigationName(), "EndGame");
    EXPECT_EQ(savedName(), "EndGame");
    EXPECT_EQ(savedInvestigationStates("Second").first, kInvInRoom);

    // Play after the end starts the first investigation anew.
    running->ContinuePlay();
    EXPECT_EQ(running->GetCurrentInvestigationName(), "First");
    EXPECT_EQ(running->GetEnterMode(), CRunningGame::kNewGame);
}

TEST_F(RunningGameStates, TheRestartAfterTheClockRanOutIsSavedBeforeItsEntry)
{
    playToTheRoom();
    investigation->calls.clear();
    investigation->report = kInvRestartRequested;
    EXPECT_EQ(frame(), CRunningGame::kPlaying);
    EXPECT_EQ(investigation->calls, (Calls{"Restart next", "Entry", "DisableIntroTips"}));
    // A continue of this save enters the investigation anew.
    EXPECT_EQ(savedInvestigationStates("First"), (std::pair<i32, i32>{kInvReady, -1}));
}

// A save point whose save fails keeps the old file and tells the player once, over play, that
// the game could not be saved and where: neither the investigation nor its clock runs under the
// notice, and its button plays on.
TEST_F(RunningGameStates, AFailedSaveKeepsTheOldFileAndIsToldOverPlayOnce)
{
    playToTheRoom();
    investigation->report = kInvRestartRequested;
    frame();
    const std::vector<u8> before = savedRecord(CRunningGame::kSaveKey);
    ASSERT_FALSE(before.empty());
    // A folder where the temporary file of the next save goes.
    std::filesystem::create_directories(saveFile() + ".tmp");
    const std::u16string told = *test.engine.locale().findString(CRunningGame::kNotSavedNotice) + u"\n" +
                                a_utf8_string_to_wide(std::filesystem::path(saveFile()).parent_path().string() + "/");
    struct Case {
        const char* what;
        std::function<void()> reach;
    } const cases[] = {
        {"the restart after the clock ran out", [&] {
             investigation->report = kInvRestartRequested;
             frame();
         }},
        {"the next investigation", [&] {
             investigation->report = kInvFinished;
             framesUntil(CRunningGame::kSaveFailed);
         }},
    };
    CDialogSaveFailed& notice = running->GetPlayGui().saveFailed;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t logBefore = log().size();
        c.reach();
        ASSERT_EQ(running->GetState(), CRunningGame::kSaveFailed);
        EXPECT_EQ(countOf(log().substr(logBefore), "CSpyMain::SaveGame(). The game is not saved"), 1u);
        EXPECT_EQ(running->GetSaveFailure().first, CRunningGame::kNotSavedNotice);
        ASSERT_TRUE(notice.IsVisible());
        EXPECT_EQ(widget("SaveFailed")->GetChild("text", true)->GetText(), told);
        EXPECT_FALSE(button("SaveFailed", "btn_leave").IsVisible());
        // Alone, its button stands in the middle.
        const GUI::Widget& ok = button("SaveFailed", "btn_ok");
        EXPECT_EQ(ok.GetX() * 2 + ok.GetWidth(), widget("SaveFailed")->GetWidth());
        // The case waits under it, drawn.
        const int frames = investigation->frames, renders = investigation->renders;
        EXPECT_EQ(frame(), CRunningGame::kSaveFailed);
        EXPECT_EQ(investigation->frames, frames);
        EXPECT_EQ(investigation->renders, renders + 1);

        click(button("SaveFailed", "btn_ok"));
        EXPECT_EQ(running->GetState(), CRunningGame::kPlaying);
        EXPECT_FALSE(notice.IsVisible());
        EXPECT_EQ(frame(), CRunningGame::kPlaying);
        EXPECT_FALSE(notice.IsVisible());
        EXPECT_EQ(savedRecord(CRunningGame::kSaveKey), before);
    }
    EXPECT_EQ(running->GetCurrentInvestigationName(), "Second");
}

// The quit confirmation's save failed: the player is told so over the menu and stays in play,
// or leaves without saving if he chooses; nothing is written either way.
TEST_F(RunningGameStates, AQuitWhoseSaveFailedStaysInPlayUnlessThePlayerLeavesUnsaved)
{
    playToTheRoom();
    std::filesystem::create_directories(saveFile() + ".tmp");
    const auto quit = [this] {
        openTheInGameMenu();
        click(button("InGameMenu", "exit"));
        frame();
        click(button("ConfirmSaveExit", "btn_yes"));
    };
    quit();
    ASSERT_EQ(running->GetState(), CRunningGame::kSaveFailed);
    EXPECT_TRUE(running->GetPlayGui().saveFailed.IsVisible());
    EXPECT_FALSE(running->GetPlayGui().confirmSaveExit.IsVisible());
    EXPECT_TRUE(button("SaveFailed", "btn_leave").IsVisible());
    EXPECT_LT(button("SaveFailed", "btn_ok").GetX() + button("SaveFailed", "btn_ok").GetWidth(),
        button("SaveFailed", "btn_leave").GetX());
    EXPECT_NE(investigation->calls.back(), "Close");
    click(button("SaveFailed", "btn_ok"));
    EXPECT_EQ(running->GetState(), CRunningGame::kInGameMenu);
    EXPECT_TRUE(running->GetPlayGui().inGameMenu.IsVisible());
    click(button("InGameMenu", "resume"));
    EXPECT_EQ(running->GetState(), CRunningGame::kPlaying);
    EXPECT_EQ(investigation->GetState(), kInvInRoom);

    quit();
    ASSERT_EQ(running->GetState(), CRunningGame::kSaveFailed);
    click(button("SaveFailed", "btn_leave"));
    EXPECT_EQ(running->GetState(), CSpyMain::kMainMenu);
    EXPECT_EQ(investigation->calls.back(), "Close");
    EXPECT_FALSE(running->GetPlayGui().saveFailed.IsVisible());
    EXPECT_FALSE(running->GetPlayGui().inGameMenu.IsVisible());
    EXPECT_EQ(running->TakeNotice(), "");
    EXPECT_FALSE(std::filesystem::exists(saveFile()));
}

// A data set without the notice's window: the quit whose save failed keeps its question up,
// says why in the log once, and the player stays in play (or tries again); play never strands.
class WithoutTheSaveFailedWindow : public RunningGameStates {
protected:
    WithoutTheSaveFailedWindow()
        : RunningGameStates([this] { delete widget("SaveFailed"); })
    {
    }
};

TEST_F(WithoutTheSaveFailedWindow, AQuitWhoseSaveFailedKeepsTheQuestionUp)
{
    playToTheRoom();
    std::filesystem::create_directories(saveFile() + ".tmp");
    openTheInGameMenu();
    click(button("InGameMenu", "exit"));
    frame();
    CDialogConfirmSaveExit& confirm = running->GetPlayGui().confirmSaveExit;
    const std::size_t logBefore = log().size();
    click(button("ConfirmSaveExit", "btn_yes"));
    EXPECT_EQ(running->GetState(), CRunningGame::kQuitConfirmation);
    EXPECT_TRUE(confirm.IsVisible());
    EXPECT_EQ(confirm.GetState(), CDialogBase::Shown);
    EXPECT_EQ(frame(), CRunningGame::kQuitConfirmation);
    EXPECT_EQ(countOf(log().substr(logBefore), "CSpyMain::SaveGame(). The game is not saved"), 1u);
    EXPECT_EQ(countOf(log().substr(logBefore),
                  "CSpyMain: no window \"SaveFailed\" to tell the player that the game is not saved"),
        1u);
    // No: the in-game menu, and play goes on.
    click(button("ConfirmSaveExit", "btn_no"));
    EXPECT_EQ(running->GetState(), CRunningGame::kInGameMenu);
    click(button("InGameMenu", "resume"));
    EXPECT_EQ(running->GetState(), CRunningGame::kPlaying);
    EXPECT_FALSE(std::filesystem::exists(saveFile()));
}

// An unreadable save that cannot be moved aside is never written over: every save point refused
// for it tells the player so again, naming the file.
TEST_F(RunningGameStates, ASaveRefusedForAnUnreadableSaveKeptInItsPlaceSaysSoNamingIt)
{
    testing_support::writeFile(saveFile(), "not a saved game");
    for (int number = 1; number <= 1000; ++number)
        testing_support::writeFile(saveFile() + ".bad" + (number > 1 ? std::to_string(number) : ""), "taken");
    running->ContinuePlay();
    EXPECT_EQ(running->GetState(), CSpyMain::kMainMenu);
    EXPECT_EQ(running->TakeNotice(), CRunningGame::kSaveNotReadKeptNotice);
    playToTheRoom();
    investigation->report = kInvRestartRequested;
    EXPECT_EQ(frame(), CRunningGame::kSaveFailed);
    EXPECT_EQ(widget("SaveFailed")->GetChild("text", true)->GetText(),
        *test.engine.locale().findString(CRunningGame::kNotSavedKeptNotice) + u"\n" +
            a_utf8_string_to_wide(std::filesystem::canonical(saveFile()).string()));
    click(button("SaveFailed", "btn_ok"));
    EXPECT_EQ(running->GetState(), CRunningGame::kPlaying);
    EXPECT_EQ(testing_support::readFile(saveFile()), "not a saved game");

    // Once the player has removed it, as the notice asked, the next save point writes the game.
    std::filesystem::remove(saveFile());
    investigation->report = kInvRestartRequested;
    EXPECT_EQ(frame(), CRunningGame::kPlaying);
    EXPECT_EQ(savedName(), "First");
}

// The save after the last investigation failed: play is over, so the main menu says it, once,
// after the credits.
TEST_F(RunningGameStates, TheEndsFailedSaveIsToldOverTheMainMenu)
{
    playToTheRoom();
    investigation->report = kInvFinished;
    frame();
    ASSERT_TRUE(framesUntil(CRunningGame::kPlaying));
    std::filesystem::create_directories(saveFile() + ".tmp");
    investigation->entryState = kInvFinished;
    investigation->report = kInvFinished;
    EXPECT_EQ(frame(), CSpyMain::kGameOver);
    EXPECT_EQ(running->NoticeDetail(), std::filesystem::path(saveFile()).parent_path().string() + "/");
    EXPECT_EQ(running->TakeNotice(), CRunningGame::kNotSavedNotice);
    EXPECT_EQ(running->TakeNotice(), "");
    EXPECT_EQ(running->NoticeDetail(), "");
}

// The game window closes during play: the game is saved as the quit confirmation saves it, in
// the menu's state with the state of play under it, and Play goes on from there. Outside play
// nothing is saved.
TEST_F(RunningGameStates, ClosingTheWindowInPlaySavesTheGameAsAQuitDoes)
{
    EXPECT_TRUE(running->SaveOnClose());
    EXPECT_FALSE(std::filesystem::exists(saveFile()));
    playToTheRoom();
    investigation->entryState = kInvOnMap;
    investigation->report = kInvFinished;
    frame();
    ASSERT_TRUE(framesUntil(CRunningGame::kPlaying));
    ASSERT_EQ(investigation->GetState(), kInvOnMap);
    std::filesystem::remove(saveFile());

    EXPECT_TRUE(running->SaveOnClose());
    EXPECT_EQ(savedName(), "Second");
    EXPECT_EQ(savedInvestigationStates("Second"), (std::pair<i32, i32>{kInvInGameMenu, kInvOnMap}));
    EXPECT_NE(log().find("CSpyMain: the game is saved as the window closes"), std::string::npos);

    // The next start: Play resumes on the map.
    startAgain();
    investigation->calls.clear();
    running->ContinuePlay();
    ASSERT_TRUE(framesUntil(CRunningGame::kPlaying));
    EXPECT_EQ(running->GetCurrentInvestigationName(), "Second");
    EXPECT_EQ(Calls(investigation->calls.end() - 2, investigation->calls.end()), (Calls{"LoadSelf", "ResumeFromMenu"}));
    EXPECT_EQ(investigation->GetState(), kInvOnMap);

    // A save that fails as the window closes says so.
    std::filesystem::create_directories(saveFile() + ".tmp");
    EXPECT_FALSE(running->SaveOnClose());
}

// The window closes after an investigation ended, while the next one loads (chosen, read, its
// files loaded and built, about to be entered): the loading is finished and the game saved as
// the next investigation's save point saves it, so that Play enters that one anew instead of
// playing the finished one again.
TEST_F(RunningGameStates, ClosingTheWindowWhileTheNextInvestigationLoadsSavesItAsItsSavePointWould)
{
    for (const int state : {CRunningGame::kChosen, CRunningGame::kLoadingInvestigation, CRunningGame::kLoadingScreen,
             CRunningGame::kEntering}) {
        SCOPED_TRACE(state);
        std::filesystem::remove(saveFile());
        playToTheRoom();
        ASSERT_EQ(running->GetCurrentInvestigationName(), "First");
        // Read and built over frames, as a large investigation is.
        investigation->loadCalls = investigation->buildCalls = 3;
        investigation->report = kInvFinished;
        ASSERT_TRUE(framesUntil(state));
        const std::size_t logBefore = log().size();

        EXPECT_TRUE(running->SaveOnClose());
        EXPECT_EQ(savedName(), "Second");
        EXPECT_EQ(savedInvestigationStates("Second"), (std::pair<i32, i32>{kInvReady, -1}));
        EXPECT_EQ(countOf(log().substr(logBefore), "CSpyMain: the game is saved as the window closes"), 1u);

        // The next start: Play enters the second investigation.
        startAgain();
        investigation->calls.clear();
        playToTheRoom();
        EXPECT_EQ(running->GetCurrentInvestigationName(), "Second");
        EXPECT_EQ(running->GetEnterMode(), CRunningGame::kContinueGame);
        EXPECT_EQ(Calls(investigation->calls.end() - 2, investigation->calls.end()), (Calls{"LoadSelf", "Entry"}));

        // Back to a new game for the next case.
        std::filesystem::remove(saveFile());
        startAgain();
    }
}

// The window closes over what a save cannot hold half done, which ends as its own end ends it:
// the banner of a case won closes the case (state 21), and the game is saved at the next case's
// save point, or after the last as over; the notice that the clock ran out asks for the restart
// (102), and the game is saved as the restart saves it. Play then enters that case anew.
TEST_F(RunningGameStates, ClosingTheWindowOverTheBannerOrTheClocksEndSavesAtTheSavePointThatFollows)
{
    const struct {
        const char* what;
        bool second;  // played in the list's last case
        int ends;
        const char* saved;
        std::pair<i32, i32> states;
        Calls calls;
    } cases[] = {
        {"the banner", false, kInvFinished, "Second", {kInvReady, -1},
            {"EndForClose", "Load Second", "Build", "Restart next"}},
        {"the last case's banner", true, kInvFinished, "EndGame", {-100, -100}, {"EndForClose"}},
        {"the clock's end", false, kInvRestartRequested, "First", {kInvReady, -1}, {"EndForClose", "Restart next"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(saveFile());
        playToTheRoom();
        if (c.second) {
            investigation->report = kInvFinished;
            frame();
            ASSERT_TRUE(framesUntil(CRunningGame::kPlaying));
        }
        investigation->calls.clear();
        investigation->closeEnds = c.ends;
        const std::size_t logBefore = log().size();

        EXPECT_TRUE(running->SaveOnClose());
        investigation->closeEnds = -1;
        EXPECT_EQ(investigation->calls, c.calls);
        EXPECT_EQ(savedName(), c.saved);
        EXPECT_EQ(savedInvestigationStates(c.saved), c.states);
        EXPECT_EQ(countOf(log().substr(logBefore), "CSpyMain: the game is saved as the window closes"), 1u);

        std::filesystem::remove(saveFile());
        startAgain();
    }
}

// The window closes while the next case loads, and its loading stands still (nothing read, built
// or loaded, no stage passed): it is given up after kCloseStuckFrames frames with a line saying
// why the game is not saved; the save before stays.
TEST_F(RunningGameStates, ClosingTheWindowWhileTheNextLoadingStandsStillEndsWithALineAndNoSave)
{
    playToTheRoom();
    ASSERT_EQ(running->GetCurrentInvestigationName(), "First");
    const std::string before = testing_support::readFile(saveFile()).value_or("");
    investigation->loadCalls = 1 << 30;
    investigation->report = kInvFinished;
    ASSERT_TRUE(framesUntil(CRunningGame::kLoadingInvestigation));
    investigation->calls.clear();
    const std::size_t logBefore = log().size();

    EXPECT_FALSE(running->SaveOnClose());
    EXPECT_EQ(std::count(investigation->calls.begin(), investigation->calls.end(), "Load Second"),
        CRunningGame::kCloseStuckFrames);
    EXPECT_NE(log().find("CSpyMain::SaveOnClose(). The loading of the investigation 'Second' stood still for 50 frames "
                         "as the window closed (state 2); the game is not saved, and the save before stays",
                  logBefore),
        std::string::npos)
        << log().substr(logBefore);
    EXPECT_EQ(log().find("the game is saved as the window closes", logBefore), std::string::npos);
    EXPECT_EQ(testing_support::readFile(saveFile()).value_or(""), before);
}

TEST_F(RunningGameStates, TheInGameMenuMutesAllButTheUngroupedSoundsAndItsOptionsMuteTheAmbientsAgain)
{
    playToTheRoom();
    investigation->report = kInvInGameMenu;
    EXPECT_EQ(frame(), CRunningGame::kInGameMenu);
    frame();
    EXPECT_TRUE(running->GetPlayGui().inGameMenu.IsVisible());
    EXPECT_FLOAT_EQ(volumeOf(""), 0.6f);
    EXPECT_FLOAT_EQ(volumeOf("~Ambients~"), 0.0f);
    // The investigation's frame goes on under the menu.
    const int frames = investigation->frames;
    frame();
    EXPECT_EQ(investigation->frames, frames + 1);

    click(button("InGameMenu", "options"));
    ASSERT_EQ(running->GetState(), CRunningGame::kOptions);
    frame();
    EXPECT_TRUE(options->IsVisible());
    // The options apply the profile's volumes as the player moves them; leaving mutes the
    // ambients again.
    hub->GetSoundManager()->SetGroupVolume(0.4f, "~Ambients~");
    click(button("OptionsMenu", "btn_cancel"));
    EXPECT_EQ(running->GetState(), CRunningGame::kInGameMenu);
    EXPECT_FALSE(options->IsVisible());
    EXPECT_FLOAT_EQ(volumeOf("~Ambients~"), 0.0f);

    // Help opens over the menu on its first page, with both rooms' pages (the faked
    // investigation locks neither); it stays through its arrows until its OK, and then the menu
    // is back and stays.
    click(button("InGameMenu", "help"));
    EXPECT_EQ(running->GetState(), CRunningGame::kHelp);
    EXPECT_EQ(running->GetHelpReturnState(), CRunningGame::kInGameMenu);
    EXPECT_TRUE(widget("How_to_play")->IsVisible());
    click(button("Help_screen_back", "button_next"));
    EXPECT_EQ(running->GetState(), CRunningGame::kHelp);
    EXPECT_FALSE(widget("How_to_play")->IsVisible());
    EXPECT_TRUE(widget("evidence_room")->IsVisible());
    click(button("Help_screen_back", "button_ok"));
    EXPECT_EQ(running->GetState(), CRunningGame::kInGameMenu);
    frame();
    frame();
    EXPECT_EQ(running->GetState(), CRunningGame::kInGameMenu);
    EXPECT_TRUE(running->GetPlayGui().inGameMenu.IsVisible());

    // The quit confirmation's "no" goes back to the menu; the menu's resume to play.
    click(button("InGameMenu", "exit"));
    frame();
    click(button("ConfirmSaveExit", "btn_no"));
    EXPECT_EQ(running->GetState(), CRunningGame::kInGameMenu);
    frame();
    click(button("InGameMenu", "resume"));
    EXPECT_EQ(running->GetState(), CRunningGame::kPlaying);
    EXPECT_EQ(investigation->GetState(), kInvInRoom);
    EXPECT_FLOAT_EQ(volumeOf(""), 0.6f);
    EXPECT_FLOAT_EQ(volumeOf("~Ambients~"), 0.4f);
    EXPECT_FALSE(std::filesystem::exists(saveFile()));
}

// Escape over the options of the in-game menu is their Cancel: back to the menu, the options
// hidden and the ambients muted again; over the menu itself it is Resume: back to play.
TEST_F(RunningGameStates, EscapeLeavesTheOptionsOverTheInGameMenuAsCancelDoes)
{
    const auto escape = [this] {
        test.input->keys[0x01] = 0x80;
        frame();
        test.input->keys[0x01] = 0;
        frame();
    };
    playToTheRoom();
    ASSERT_NO_FATAL_FAILURE(openTheOptionsOverTheMenu());
    hub->GetSoundManager()->SetGroupVolume(0.4f, "~Ambients~");
    escape();
    EXPECT_EQ(running->GetState(), CRunningGame::kInGameMenu);
    EXPECT_FALSE(options->IsVisible());
    EXPECT_TRUE(running->GetPlayGui().inGameMenu.IsVisible());
    EXPECT_FLOAT_EQ(volumeOf("~Ambients~"), 0.0f);
    escape();
    EXPECT_EQ(running->GetState(), CRunningGame::kPlaying);
    EXPECT_EQ(investigation->GetState(), kInvInRoom);
    EXPECT_FALSE(running->GetPlayGui().inGameMenu.IsVisible());
    // And again, as often as the player opens them.
    ASSERT_NO_FATAL_FAILURE(openTheOptionsOverTheMenu());
    escape();
    EXPECT_EQ(running->GetState(), CRunningGame::kInGameMenu);
}

// A window's draws, counted from its "BeginRender".
struct DrawCount {
    explicit DrawCount(GUI::Widget& window)
        : binder(GUI::bindMember(this, &DrawCount::OnDraw))
    {
        window.SetNotifyRender(true);
        connection = window.SubscribeEvent("BeginRender", binder.get());
    }
    ~DrawCount() { connection->event->Unsubscribe(connection->subscriber); }
    DrawCount(const DrawCount&) = delete;
    DrawCount& operator=(const DrawCount&) = delete;
    bool OnDraw(const GUI::EventArgs&)
    {
        ++draws;
        return false;
    }

    int draws = 0;
    std::unique_ptr<GUI::MemberBinder<DrawCount>> binder;
    GUI::EventConnection* connection = nullptr;
};

// The options over the in-game menu are drawn as the menu is: the investigation with the whole
// play GUI, the menu and the options window among it, once a frame.
TEST_F(RunningGameStates, TheOptionsOverTheMenuDrawTheInvestigationWithThePlayGuiAndTheOptions)
{
    playToTheRoom();
    ASSERT_NO_FATAL_FAILURE(openTheOptionsOverTheMenu());
    DrawCount menu(*widget("InGameMenu"));
    DrawCount shown(*widget("OptionsMenu"));
    const int renders = investigation->renders;
    for (int i = 1; i <= 2; ++i) {
        frame();
        EXPECT_EQ(running->GetState(), CRunningGame::kOptions);
        EXPECT_EQ(investigation->renders, renders + i);
        EXPECT_EQ(menu.draws, i);
        EXPECT_EQ(shown.draws, i);
    }
}

TEST_F(RunningGameStates, ThePauseWindowStopsTheFrameUntilTheLeftButtonIsReleased)
{
    playToTheRoom();
    running->Pause();
    running->GetPlayGui().ShowInGamePause(true);
    const int frames = investigation->frames;
    leftDown = true;
    frame();
    EXPECT_EQ(investigation->frames, frames);
    EXPECT_EQ(investigation->calls.back(), "Pause");
    leftDown = false;
    frame();
    EXPECT_EQ(investigation->calls.back(), "Resume");
    EXPECT_EQ(investigation->frames, frames);
}

TEST_F(RunningGameStates, PlayAndContinueAreTakenOnlyInTheMainMenuOrAfterTheGame)
{
    playToTheRoom();
    running->ContinuePlay();
    running->StartFirstInvestigation();
    EXPECT_EQ(running->GetState(), CRunningGame::kPlaying);
    running->Reset();
    EXPECT_EQ(running->GetState(), CSpyMain::kInitialised);
    EXPECT_EQ(investigation->calls.back(), "Unload");
}

TEST_F(RunningGameStates, TheListWalkFindsNamesExactly)
{
    EXPECT_TRUE(running->IsInInvestigationsList("Second"));
    EXPECT_FALSE(running->IsInInvestigationsList("second"));
    EXPECT_FALSE(running->IsInInvestigationsList("Ghost"));
    EXPECT_EQ(running->GetInvestigationIndex(), -1);
    EXPECT_TRUE(running->SeekInvestigation(1));
    EXPECT_FALSE(running->SeekInvestigation(2));
    EXPECT_FALSE(running->SeekInvestigation(-1));
}

class NothingToPlay : public RunningGameTest {};

TEST_F(NothingToPlay, AnEmptyMissingOrFolderlessListLeavesThePlayerInTheMainMenu)
{
    for (const char* list : std::initializer_list<const char*>{"", nullptr, "Nowhere\n"}) {
        SCOPED_TRACE(list ? list : "(missing)");
        std::filesystem::remove_all(dir / "data");
        std::filesystem::create_directories(dir / "data/_Investigations");
        if (list)
            std::ofstream(dir / "data/_Investigations/_investigations.list") << list;
        test.engine.files().setAssign("gamedata", dir / "data/");
        make();
        setUp();
        running->ContinuePlay();
        EXPECT_EQ(running->GetState(), CSpyMain::kMainMenu);
        EXPECT_EQ(frame(), CSpyMain::kMainMenu);
        EXPECT_NE(log().find("No investigation to play: the player stays in the main menu"), std::string::npos);
    }
}

} // namespace
