// CMarnothInvestigation: this game's investigation, the only one the running game creates. On
// top of the generic investigation it runs the heads-up panel's clock in the rooms with things
// to find (every room but those of [Main] NoISpyRooms) and restarts the investigation when the
// clock runs out; takes time off for clicking about the scene at random; carries the bonus hints
// not used over a restart; keeps the evidence and card rooms locked until their first docket or
// card and shows their help page on a first visit; shows clues (dockets) from picked items; offers
// the bonus round on the map; fades the Continue button in the album rooms; shows the rooms'
// tooltips; pauses behind the "InGamePause" window; keeps the rooms' special info across their
// resets; fires several ready events in one frame on the location map; and executes the game's
// own event kinds (bonus hints and time, tutorial tips on items, the Continue button and swapped
// evidences).
//
// States of its own: 100 the multi-click warning, 101 out of time, 102 restart asked of the
// running game (returned once), 103 a clue's dialog, 104 the bonus round's confirmation.
//
// Saved as the investigation, its own fields after the investigation's:
//   the clock's record, u8 multi-click warned, u8 optional-puzzle tip pending, i16 click limit,
//   f32 click window, f32 penalty, u32 count of rooms without find lists then each name + NUL,
//   the special-info store's record, i32 the comic page being read (from 0; 0 without a comic:
//   a comic up as the window closed comes up again at it). A record that ends before the page
//   (a save from before it was kept) reads it as 0.
// The click count and timer are not saved. A record that does not read whole, or whose click
// window or penalty is no time the clock could count (cClocks::kMaxRecordSeconds), changes nothing.
//
// Main thread only.
#pragma once

#include "spygame/model/clocks.h"
#include "spygame/model/investigation.h"
#include "spygame/rooms/special_info_saver.h"

#include <string>
#include <vector>

class CMarnothPlayGameGui;
class CRunningGame;
namespace GUI {
class EventArgs;
}
namespace SpyEvents {
class EBonusEvent;
class ETipEvent;
}

class CMarnothInvestigation : public CInvestigation {
public:
    // The clock without a [Timer] section: the whole time and its warning, in seconds.
    static constexpr int kDefaultAllTime = 1500;
    static constexpr int kDefaultWarningTime = 120;
    // The clock's warning image blinks this many times, each this long, after a penalty.
    static constexpr float kBlinkPeriod = 0.5f;
    static constexpr int kBlinkCount = 3;
    // The panel group of the clock's pictures.
    static constexpr const char* kClockGroup = "GamePanel";
    // Clicking about without a [ClicksWarning] section: this many scene clicks in a window of
    // this many seconds cost the penalty's seconds.
    static constexpr i16 kDefaultClickLimit = 3;
    static constexpr float kDefaultClickWindow = 1.1f;
    static constexpr float kDefaultPenalty = 30.0f;
    // The hints a new game and a restart start with, without [Main] StartHintsCount.
    static constexpr int kDefaultStartHints = 5;
    // The evidence room, by name.
    static constexpr const char* kEvidenceRoom = "InvDockets";
    // The help pages of the evidence and card rooms, by their place in the running game's list.
    static constexpr int kEvidenceHelpPage = 1;
    static constexpr int kClueHelpPage = 2;
    // A click on a widget of this name is a click in the scene (the panel's window itself).
    static constexpr const char* kSceneWindow = "SpyGameInterface";

    using CInvestigation::CInvestigation;
    ~CMarnothInvestigation() override;

    bool LoadSelf(SaveLoadSystem& system, aByteReader& in) override;
    void SaveSelf(SaveLoadSystem& system, aByteWriter& out) override;

    // The base's, then the clock's [Timer], the rooms without things to find and the clicks'
    // [ClicksWarning]. Times are read as numbers in any form "%f" reads ("1e3" is 1000 seconds),
    // AllTime and WarningTime as their whole seconds. A time or a click count that the clock or
    // the record cannot hold (no number, below 0, a whole time not above 0, above
    // cClocks::kMaxRecordSeconds, below a millisecond but not 0; a count below 1 or above int16)
    // is refused with a line naming the file and the key: the default, the bound passed, or 0
    // for a time below a millisecond, is taken. So is a WarningTime not below AllTime, which
    // would tick through the whole case: the default warning is taken, or for a case shorter
    // than that the same share of its time as the defaults give.
    void Load(const std::string& baseFolder, const std::string& name) override;
    // The base's with the evidence room "InvDockets" and the special-info store given to every
    // room; then the game's sounds, the clock bound to the panel (its click pauses) and the
    // start hints: a StartHintsCount below 0 or above CDialogSpyGamePanel::kMaxHints is refused
    // as the times are (the default, or the bound passed).
    void Build() override;
    // The map shown as the current personage's scripts have it (ShowMapPlaces), then the
    // base's; then, without the keyboard focus, the pause.
    void Entry() override;
    // The base's, but the map-enabled flag kept; the evidence room and the map's mini-map reset
    // too, and the map shown as the reset scripts have it; hints: the bonus hints not used and
    // the start hints (held to the panel's most); the clicks, the clock (the investigation's own
    // time, without the bonus time of earlier attempts), the Continue and bonus buttons and the
    // pause window back to their start.
    void Restart(bool next) override;
    int FrameMove(float dt) override;
    void Render() override;
    // A locked room's button stays disabled.
    void EnableEvidenceRoomButton(bool enable) override;
    void EnableCardRoomButton(bool enable) override;
    void UpdatePlay(float dt) override;
    // On the map every ready event runs in the same frame; elsewhere one.
    bool FireNextEvent() override;
    // The base's classes, then BonusEvent, TipEvent, ContinueEvent and SwapEvidencesEvent; after
    // InvestigationClose every room keeps its listed items' state. A bonus's hints leave the
    // count within 0..CDialogSpyGamePanel::kMaxHints (logged when they would not).
    bool ExecuteEvent(CSpyEventBase& event) override;
    // The message panel hidden, then the base's; a first visit opens the room's help page.
    bool GoToEvidenceRoom() override;
    bool GoToCardRoom() override;
    // Only while the pause window is hidden.
    void DrawHighlights() override;
    // In the card dialog, or in the card room's own; the card room unlocked, its button enabled.
    bool ShowInvCard(const std::string& card) override;
    // The clue's picture and text (the evidence room's text of the id; an empty id takes the
    // docket's kept value) in the clue dialog, or in the evidence room's own; the evidence room
    // unlocked. Shown: state 103. False, logged, without the evidence room or the clue's picture,
    // or when the dialog cannot be shown.
    virtual bool ShowClue(const std::string& clue, const std::string& textId, bool show);

    // A new game: nothing warned, no bonus hints, no special info, the optional-puzzle tip due,
    // the start hints, both album rooms locked, the map-enabled flag set.
    void ResetForNewGame() override;
    // The next case: the map-enabled flag set, as the story of the case before may have shut
    // the map for the rest of that case.
    void ResetForNextInvestigation() override;
    // The pause window and the volumes (0, or the profile's); never in states 14, 20 and 21.
    void SetPause(bool pause) override;
    // The base's; and the notice that the clock ran out ends as its OK ends it: the restart is
    // asked for (102).
    int EndForClose() override;
    // The albums' introduction tips are not shown again for an album already open.
    void DisableOpenRoomIntroTips() override;
    // The solve confirmation's yes: the current room (not the map) solved when it is not yet.
    void SolveCurrentRoom();
    // The clock's click: pauses or resumes, while the running game plays (not over its menu),
    // with a room current and nothing on the cursor.
    bool OnClockClick(const GUI::EventArgs& args);

    // A room that exists and is not one of NoISpyRooms.
    bool IsTimedRoom(const CBaseRoomBase* room) const;
    // In state 5 with the tip active: the tip becomes the item's tooltip, the clicks counted so
    // far are forgotten and, unless only added to the list or the profile hides tips, the tip
    // balloon opens at the item (state 15).
    void ShowItemTip(CSpyItem* item, const std::string& tip, bool onlyAddToList);

    // The running game, which opens the help screen; set by the running game's Init.
    void SetRunningGame(CRunningGame* game) { m_runningGame = game; }
    CRunningGame* GetRunningGame() const { return m_runningGame; }
    // The evidence and card rooms stay locked until their first docket or card is opened; a
    // missing room is not locked.
    bool IsEvidenceRoomLocked() const;
    bool IsCardRoomLocked() const;
    // The tip "FirstOptionalPuzzleMessage" is due once per game; the tip events read and clear it.
    bool IsOptionalPuzzleTipPending() const { return m_optionalPuzzleTipPending != 0; }
    void ClearOptionalPuzzleTipPending() { m_optionalPuzzleTipPending = 0; }

    cClocks& GetClock() { return m_clock; }
    const std::vector<CBaseRoomBase*>& GetNoISpyRooms() const { return m_noISpyRooms; }
    CSpecialInfoSaver& GetSpecialInfo() { return m_specialInfo; }
    i16 GetClickLimit() const { return m_clickLimit; }
    float GetClickWindow() const { return m_clickWindow; }
    i16 GetClickCount() const { return m_clickCount; }
    float GetClickTimer() const { return m_clickTimer; }
    float GetPenalty() const { return m_penalty; }
    bool IsMultiClickWarned() const { return m_multiClickWarned != 0; }
    int GetStartHints() const { return m_startHints; }
    bool IsPaused() const;

protected:
    // The evidence room is the room "InvDockets".
    CBaseRoomBase* FindEvidenceRoom() override;
    // The card room's, then the evidence room's the same way; the map's open mini-map forgotten.
    void ResetScreenRooms(bool next) override;
    // On only while the map-enabled flag is set and the map offers the current personage a
    // place to go (whether or not it was ever entered), and the room is timed or one the map
    // leads to: a room off the clock that no place of the map leads to (an aside a door or a
    // close-up opened) is left by its own way back.
    void UpdateMapButton() override;
    // The clue routes first (the card room or INVCARD, the evidence room or INVDOCKET,
    // INVDOCKET_NOSHOW), then the base's.
    bool ShowPickedItem(const std::string& about, const std::string& clickUse) override;
    // The base's, but for the card dialogs (both), the location's end (the events after the
    // map) and the solve confirmation (SolveCurrentRoom).
    void UpdateDialogState(float dt) override;
    // The help screen at the page; nothing without the running game.
    virtual void OpenHelp(int startPage);

    // The game's sounds, of the ungrouped ones; null when missing.
    aSound* m_multiClickSound = nullptr;
    aSound* m_bonusSound = nullptr;
    aSound* m_timeOutSound = nullptr;

private:
    CMarnothPlayGameGui* GameGui() const;
    void ExecuteBonus(const SpyEvents::EBonusEvent& event);
    void ExecuteTip(const SpyEvents::ETipEvent& event);
    void ForgetClicks();
    // The map's places and bonus-round ribbon as the current personage's scripts have them
    // (CGlobalMap::ShowPlacesOf): the map is entered only later, and the story's events read
    // its items before that.
    void ShowMapPlaces();
    // The frame's steps of the game: false when the frame ends there.
    bool RunClock(float dt);
    void ActOnGamePanel();
    bool ShowPendingToolTip();
    bool CountMisclicks(float dt);
    void UpdateGameButtons();
    // Whether the Map button is to be on in the room (UpdateMapButton).
    bool IsMapOpenFrom(const CBaseRoomBase* room) const;
    // In a room the map leads to, in play with nothing stacked, the map-enabled flag set and a
    // place on the map open to the current personage, the Map button is on: when it is not, one
    // line says so, once a run (the replayed sessions look for it). Decided from the map's doors
    // and the personage's scripts for them, read apart from the rule it watches
    // (map_button_watch.cpp).
    void WatchMapButton();
    // The dialogs of the game's own states.
    void UpdateGameDialogState();
    // The notice that the clock ran out, closed: the restart asked for (102).
    void EndOutOfTime();

    CRunningGame* m_runningGame = nullptr;
    CSpecialInfoSaver m_specialInfo;
    std::vector<CBaseRoomBase*> m_noISpyRooms;
    i16 m_clickLimit = kDefaultClickLimit;
    float m_clickWindow = kDefaultClickWindow;
    i16 m_clickCount = 0;
    float m_clickTimer = 0;
    float m_penalty = kDefaultPenalty;
    cClocks m_clock{m_services.gui};
    u8 m_multiClickWarned = 0;
    u8 m_optionalPuzzleTipPending = 1;
    int m_startHints = kDefaultStartHints;
    bool m_toldMapButtonOff = false;
    // The clue shown in a clue dialog: the dialog's picture points into it.
    std::shared_ptr<aImage> m_shownClue;
};
