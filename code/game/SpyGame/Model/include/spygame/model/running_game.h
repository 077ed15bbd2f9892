// CRunningGame: the running game the top-level screens drive through CSpyMain. It owns what an
// investigation needs (the rooms, the personages, the play screen's GUI, the one investigation
// object) and takes the player from the main menu through the fixed sequence of investigations
// of "gamedata:_Investigations/_investigations.list" and back.
//
// States (GetState; 4 and 11 are not used):
//   set-up   0 constructed -Init-> 1 -LoadData-> 3 -OnResourcesLoaded-> 5 -GoToMainMenu-> 6
//   play     6 or 7 -ContinuePlay-> 8 chosen -> (already loaded) 10, else 2 loading -> 9 the
//            loading screen -> 10 entering -> 12 playing; 12 -> 8 (the next investigation) or 7
//            (none left); 12 -> 13 in-game menu -> 12, 14 options, 15 help or 16 quit
//            confirmation; 14 -> 13; 15 -> the state it was opened from; 16 -> 6, 13 or 17;
//            10 and 12 -> 17 when their save failed; 17 -> 12 or 13 (where it was shown from) or 6
// States 2 (the investigation read, its rooms a few at a time) and 9 (its files loaded, then it
// is built) last as many frames as that takes, each frame's work held to a loading step's budget
// and logged as the menu's loading logs its own.
// The game is saved at four points: entering the next investigation (before its entry), the
// restart after the clock ran out (before its entry), quitting to the main menu from the quit
// confirmation, and after the last investigation; and, as the quit saves it, when the game
// window closes during play (SaveOnClose), whatever is up (a dialog up is kept for the continue
// to show again: CInvestigation::ResumeFromMenu). Closed with the banner of a case won up, the
// case is closed and the game saved at the next investigation's save point (or the end's);
// closed with the notice that the clock ran out, as the restart saves it; closed while the next
// investigation loads, it is loaded to its end and saved as its save point saves it, unless the
// loading stands still (kCloseStuckFrames; logged, not saved). A save goes to the current
// profile's save file (format word 4735) through the container's safe write. A failed save keeps
// the old file, is logged, and is told to the player once: over play in state 17 (the notice
// "SaveFailed", why and where), from which play goes on; over the quit confirmation the notice
// also offers to leave without saving, and the player stays in play unless he takes it; after
// the last investigation, over the main menu (TakeNotice).
//
// A saved game is never lost to a fault: one that does not load (cut short, a byte changed,
// another format, a folder in its place), whose "<SpyMain>" record is missing or unreadable or
// names no investigation of the list, or that lacks the record of the investigation or of one
// of its personages is moved aside ("<file>.bad", numbered like the profiles file's, never
// over an earlier one), logged with what was refused, and the player stays in the main menu
// with a notice (TakeNotice) saying that Play begins a new game. One that cannot be moved is
// never written over: its notice says so and names it (NoticeDetail), and every save refused
// for it says so again. An investigation that cannot start (neither its start room nor the map
// to enter) is logged and leaves play for the main menu with a notice too.
//
// Saved as "<SpyMain>": the current investigation's name and a NUL ("EndGame" after the last
// one). The investigation is saved as a record of its own, after it.
//
// Main thread only.
#pragma once

#include "spygame/base/loading_log.h"
#include "spygame/base/save_container.h"
#include "spygame/interface/play_gui.h"
#include "spygame/model/help_screen_window.h"
#include "spygame/model/investigation.h"
#include "spygame/modelservices/spy_main.h"
#include "spygame/rooms/base_room.h"
#include "spygame/rooms/rooms_manager.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class aGraphServer;
class CResLoader;

// What the running game runs on; all of it outlives it.
struct CRunningGameServices {
    GUI::Server& gui;
    CResManager& hub;
    // The loading screen, shown while an investigation loads.
    CResLoader& loader;
    aGraphServer& graph;
    // Null: no mouse.
    aInputServer* input = nullptr;
    const CGameIni& settings;
    ProfilesManager& profiles;
};

class CRunningGame final : public CSpyMain, public SaveLoadEntity {
public:
    // The states of play, beside those the shell acts on.
    enum PlayState : int {
        kLoadingInvestigation = 2,
        kChosen = 8,
        kLoadingScreen = 9,
        kEntering = 10,
        kPlaying = 12,
        kInGameMenu = 13,
        kOptions = 14,
        kHelp = 15,
        kQuitConfirmation = 16,
        // The notice that a save failed, over play: neither the investigation nor the room runs.
        kSaveFailed = 17,
    };
    // How state 10 enters the investigation.
    enum EnterMode : int { kNewGame = 0, kContinueGame = 1, kNextInvestigation = 2 };

    static constexpr u32 kSaveFormat = 4735;
    // SaveOnClose finishes the next investigation's loading unless it stands still this many
    // frames in a row.
    static constexpr int kCloseStuckFrames = 50;
    static constexpr const char* kSaveKey = "<SpyMain>";
    // The current investigation's name once the last one is finished.
    static constexpr const char* kEndGame = "EndGame";
    static constexpr const char* kInvestigationsFolder = "gamedata:_Investigations/";
    static constexpr const char* kInvestigationsList = "gamedata:_Investigations/_investigations.list";
    // The screen rooms every investigation shares, in the order they are handled; each exists
    // only when "gamedata:_Locations/Global/<name>/" does.
    static constexpr const char* kScreenRooms[] = {"GlobalMap", "InvCards", "InvDockets"};
    // The help pages of the evidence room and of the card room (How_to_play is page 0).
    static constexpr std::uint16_t kHelpEvidencePage = 1;
    static constexpr std::uint16_t kHelpCluePage = 2;
    // The notices of the text table the main menu shows: a saved game that could not be read,
    // an investigation that could not start.
    static constexpr const char* kSaveNotReadNotice = "save_not_read";
    static constexpr const char* kNotStartedNotice = "investigation_not_started";
    // A saved game that could not be read nor moved aside (its file the detail).
    static constexpr const char* kSaveNotReadKeptNotice = "save_not_read_kept";
    // Why a save failed, for the notices over play and the menu: it could not be written (the
    // saves' folder the detail), or an unreadable saved game that could not be moved aside is
    // in its place (that file the detail).
    static constexpr const char* kNotSavedNotice = "game_not_saved";
    static constexpr const char* kNotSavedKeptNotice = "game_not_saved_kept";

    // The investigation object; tests give their own.
    using InvestigationFactory = std::function<std::unique_ptr<CInvestigation>(const CInvestigationServices&)>;

    // State 0. Without a factory the investigation is the game's own.
    explicit CRunningGame(const CRunningGameServices& services, const InvestigationFactory& makeInvestigation = {});
    // Reset, then the members in reverse order.
    ~CRunningGame() override;

    // CSpyMain
    void Init(CDialogOptions* options) override;
    void LoadData() override;
    void OnResourcesLoaded() override;
    void GoToMainMenu() override;
    void ContinuePlay() override;
    int FrameMove(float dt) override;
    void Render() override;
    void Pause() override;
    void OnWindowMessage(std::uint32_t message, std::uint64_t wParam, std::int64_t lParam) override;
    bool IsItemLocatorOpen() const override;
    void Reset() override;
    int GetState() const override { return m_state; }
    std::string TakeNotice() override;
    std::string NoticeDetail() const override { return m_noticeDetail; }
    bool SaveOnClose() override;
    // The help window, the same the running game opens; bound by OnResourcesLoaded.
    cHelpScreen* GetHelpScreen() override { return &m_help; }

    // SaveLoadEntity: the current investigation's name. The investigation is not a child.
    bool LoadSelf(SaveLoadSystem& system, aByteReader& in) override;
    void SaveSelf(SaveLoadSystem& system, aByteWriter& out) override;

    // How the investigation learns whether the game window has the keyboard focus (a game
    // entered or loaded without it starts paused); without one it always has.
    void SetKeyboardFocusQuery(std::function<bool()> query);

    // A new game from the first investigation (only in states 6 and 7).
    void StartFirstInvestigation();
    // The investigation reported it is finished: the next one (true; the investigation's game
    // layer resets what the case before may not hand on), or none left (the game is saved as
    // over, state 7; false).
    bool NextInvestigation();
    // The four save points' save; true when the file was written. A failure is logged and kept
    // for the notice (GetSaveFailure); the caller tells the player. An unreadable save kept in
    // its place is not written over while it is there; once it is gone, saves go on.
    bool SaveGame();
    // Why the last failed save failed: the notice's text id and its detail.
    const std::pair<std::string, std::string>& GetSaveFailure() const { return m_saveFailure; }
    // The help window from the given page, with arrows: How_to_play, then the evidence page
    // unless the evidence room is there and locked, then the clue page unless the card room is
    // there and locked. Remembers the state to go back to; state 15.
    void ShowHelp(int startPage);

    // The investigations list. Its current line is where SeekInvestigation left it.
    bool IsInInvestigationsList(const std::string& name) const;
    // The index of the current investigation's name in the list; -1 when it is not there.
    int GetInvestigationIndex() const;
    // The list's line n (0-based) becomes the current line; false (current line the first)
    // when the list is shorter.
    bool SeekInvestigation(int n);
    const std::vector<std::string>& GetInvestigations() const { return m_investigations; }

    const std::string& GetCurrentInvestigationName() const { return m_currentName; }
    int GetEnterMode() const { return m_enterMode; }
    CInvestigation& GetInvestigation() { return *m_investigation; }
    CMarnothPlayGameGui& GetPlayGui() { return m_playGui; }
    CRoomsManager& GetRoomsManager() { return m_rooms; }
    CInvestigationPersonages& GetPersonages() { return *m_personages; }
    SaveLoadSystem& GetSaveSystem() { return m_saveSystem; }
    // The state help returns to.
    int GetHelpReturnState() const { return m_help.GetReturnState(); }
    cHelpScreenWindow& GetHelpWindow() { return m_help; }

private:
    // Moves to the state, logging "CSpyMain. State a -> b".
    void setState(int state);
    std::string SaveFileName() const;
    // The chosen investigation's Load has run to its end.
    bool investigationRead() const;
    // The next investigation's save point: it restarts as the next one and the game is saved.
    bool SaveForNextInvestigation();
    // The restart's save point, after the clock ran out: it restarts and the game is saved, before
    // the entry.
    bool SaveForRestart();
    // SaveOnClose's word in the log for a save that was written; the save's result.
    bool savedAsTheWindowCloses(bool saved);
    // Where a loading stands: its states, the pieces of work begun, the files' progress.
    struct LoadingMark {
        std::array<int, 4> states{};
        std::size_t work = 0;
        std::array<float, 2> progress{};
        bool done = false;
        bool operator==(const LoadingMark&) const = default;
    };
    LoadingMark loadingMark() const;
    void Enter();
    // A continue's loading of the investigation's records; false, with the save refused, when
    // a record it cannot do without is missing.
    bool ContinueInvestigation();
    // The first record of the investigation or of one of its personages that the loaded save
    // lacks; empty when it has them all.
    std::string MissingRecord() const;
    // Logs, once each, the records a loaded save lacks that the game goes on without (the
    // personages manager's, every room's): those begin the case anew.
    void LogPartsBegunAnew() const;
    // The saved game at the path cannot be continued (why, for the log): moved aside, or kept
    // from being written over when it cannot be; the player is to be told; the main menu.
    void RefuseSave(const std::string& path, const std::string& why);
    // Play is left for the main menu: the investigation closed, the play screen and the pause
    // hidden, the profile's volumes.
    void LeavePlay();
    void UpdateInGameMenu(float dt);
    void UpdateOptions(float dt);
    void UpdateQuitConfirmation(float dt);
    // The last save failed: its notice over play, answered in state 17, which then returns to
    // the state given; with leaving offered, its second button leaves play unsaved. False, with
    // a log line and the state unchanged, when the data has no window for the notice.
    bool TellSaveFailed(int returnState, bool offerLeave);
    void UpdateSaveFailed(float dt);

    CRunningGameServices m_services;
    CSceneServices m_sceneServices;
    CRoomServices m_roomServices;
    CDialogServices m_dialogServices;
    CInvestigationServices m_investigationServices;
    cHelpScreenWindow m_help;
    int m_state = kConstructed;
    SaveLoadSystem m_saveSystem;
    int m_enterMode = kNewGame;
    CDialogOptions* m_options = nullptr;
    std::vector<std::string> m_investigations;
    std::size_t m_cursor = 0;
    std::unique_ptr<CInvestigation> m_investigation;
    CRoomsManager m_rooms;
    std::unique_ptr<CInvestigationPersonages> m_personages;
    CMarnothPlayGameGui m_playGui;
    std::string m_currentName;
    // The text id of what the player is to be told once, and the file or folder it names;
    // empty when nothing.
    std::string m_notice;
    std::string m_noticeDetail;
    // The last failed save's notice text id and detail.
    std::pair<std::string, std::string> m_saveFailure;
    // Where the notice of a failed save returns.
    int m_saveFailedReturn = kPlaying;
    // A saved game that could not be read nor moved aside: it is not written over.
    std::string m_keptSave;
    // Whether the last SaveGame wrote the file.
    bool m_lastSaveWritten = false;
    // The investigation's loading, a line a frame of states 2 and 9.
    CLoadingLog m_loadingLog;
};
