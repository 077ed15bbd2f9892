// CInvestigation: one case of the game: its folder under "gamedata:_Investigations/", its
// "_investigation.ini", its rooms, personages, text tables and story events, the room the player
// is in and the rooms left behind for close-ups. One object lives as long as the running game;
// it is loaded with an investigation, played, and loaded with the next.
//
// Lifecycle (GetState):
//   0 -Init-> 1 -Load-> 2 -Build-> 3 -Restart-> 4 -Entry-> 5 (a room) or 22 (the map) -> play
//   -Close-> 3 -Unload-> 1
// Load works in any state but 0 and unloads first; Restart in every state from 3 on. Load and
// Build are sliced over frames by the hub's step budget: each is called again until its state
// is reached. The play states 5 to 23 and the game's own 100 to 104 are listed in
// InvestigationState; every operation that opens a dialog copies the state into the saved state
// first, and closing the dialog restores it.
//
// Saved as "Investigation : <name>", after its children (the tip events, the tip manager, the
// panel, the message panel, the personages, the rooms and the events, in that order):
//   i32 state, i32 saved state, map-return room + NUL, current room + NUL (empty: none),
//   u8 map-enabled flag, u32 count of stacked rooms, then each name + NUL, bottom first.
// A game saved with a dialog up (the window closed over it) is loaded as held for the menu over
// the room, the map or the album the dialog was opened in, and what the dialog holds comes up
// again when play resumes (ResumeFromMenu).
//
// Main thread only.
#pragma once

#include "spygame/base/save_container.h"
#include "spygame/model/investigation_parts.h"

#include "ox3k/util/a_options_file.h"
#include "ox3k/util/a_rect16.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class aImage;
class aInputServer;
class CSpyEventBase;
namespace SpyEvents {
class EChangePersonages;
class EChangePersonageInfo;
class EEventForComics;
class EEventForItem;
class EInvestigationWin;
class EJumpToRoom;
class ELocationFinish;
class ENpcItemIdent;
}
class aSound;
class CDialogBase;
class CDialogInvCard;
class CBaseRoomBase;
class CGameIni;
class CPlayGameGui;
class CResManager;
class CRoomsManager;
class CSpyItem;
class ProfilesManager;
namespace GUI {
class Server;
class Style;
class Window;
}

// The investigation's state word.
enum InvestigationState : int {
    kInvConstructed = 0,
    kInvInitialised = 1,
    kInvLoaded = 2,
    kInvBuilt = 3,
    kInvReady = 4,
    kInvInRoom = 5,
    kInvPhoneCall = 6,
    kInvPickItem = 7,
    kInvPickEvidence = 8,
    kInvCard = 9,
    kInvEvidenceRoom = 10,
    kInvCardRoom = 11,
    kInvItemIdent = 12,
    kInvEventForItem = 13,
    kInvComics = 14,
    kInvTip = 15,
    kInvHelpPers = 16,
    kInvSearchFinish = 17,
    kInvLocationFinish = 18,
    kInvSolveConfirm = 19,
    kInvCompleteBanner = 20,
    kInvFinished = 21,
    kInvOnMap = 22,
    kInvInGameMenu = 23,
    kInvMultiClick = 100,
    kInvOutOfTime = 101,
    kInvRestartRequested = 102,
    kInvClue = 103,
    kInvBonusConfirm = 104,
};

// What an investigation runs on; all of it outlives the investigation.
struct CInvestigationServices {
    CResManager& hub;
    GUI::Server& gui;
    const CGameIni& settings;
    // The current profile's volumes.
    ProfilesManager& profiles;
    // Null: no mouse.
    aInputServer* input = nullptr;
    // The back buffer's width: the play area stands at its right edge.
    u16 screenWidth = 1024;
};

class CInvestigation : public SaveLoadEntity {
public:
    // The play area's size; it stands at (screen width - kPlayWidth, 0).
    static constexpr u16 kPlayWidth = 845;
    static constexpr u16 kPlayHeight = 768;
    // The hints a new investigation starts with.
    static constexpr int kStartHints = 5;
    static constexpr const char* kKeyPrefix = "Investigation : ";
    // The window message of the developer item locator.
    static constexpr u32 kItemLocatorMessage = 1024;
    static constexpr const char* kMapRoom = "GlobalMap";
    static constexpr const char* kCardRoom = "InvCards";
    // A door whose target is this goes back (GoBack).
    static constexpr const char* kBackTarget = "_BACK";
    // A close-up is framed this many pixels wider and higher than itself.
    static constexpr u16 kCloseUpFrameMargin = 10;
    // What lies behind a small close-up is darkened with this colour.
    static constexpr u32 kCloseUpDimming = 0xB0000000;
    // The highlights' blinking: the phase's growth per second; from kHighlightInvertFrom on the
    // colour is inverted.
    static constexpr float kHighlightPhaseRate = 3.0f;
    static constexpr float kHighlightInvertFrom = 0.5f;
    // Held over a highlighted item, this key (Z, by the input server's DirectInput numbering)
    // shows the item's hit area instead of its rectangle.
    static constexpr int kHitAreaKey = 0x2C;
    // The sound group of the ambient sounds, whose volume is the profile's ambient volume.
    static constexpr const char* kAmbientsGroup = "~Ambients~";

    // State 0. The events and the tip events are the investigation's own (null: the story
    // events of "_events.ini", and the game's tip triggers, CTipEvents).
    explicit CInvestigation(const CInvestigationServices& services, std::unique_ptr<CInvestigationEvents> events = {},
        std::unique_ptr<CInvestigationTipEvents> tipEvents = {});
    ~CInvestigation() override;
    CInvestigation(const CInvestigation&) = delete;
    CInvestigation& operator=(const CInvestigation&) = delete;

    bool LoadSelf(SaveLoadSystem& system, aByteReader& in) override;
    void SaveSelf(SaveLoadSystem& system, aByteWriter& out) override;
    void SaveChildren(SaveLoadSystem& system) override;
    void LoadChildren(SaveLoadSystem& system) override;

    // Only in state 0: keeps the three (they outlive it), sets the play area, makes the
    // close-up frame; state 1.
    virtual void Init(CPlayGameGui* playGui, CRoomsManager* rooms, CInvestigationPersonages* personages);
    // Any state but 0: unloads, then reads the investigation's ini, rooms, texts and events from
    // baseFolder + name + "/"; state 2. The rooms are read one at a time while the hub's step has
    // time left (CResManager::HasStepTimeLeft; always, outside a step the caller began): when it is
    // spent first, the load is left unfinished in state 1 (IsLoading), and the next Load of that
    // investigation goes on where it stopped.
    virtual void Load(const std::string& baseFolder, const std::string& name);
    // A Load left unfinished by its step's budget.
    bool IsLoading() const { return m_loading; }
    // Only in state 2 once the resources are loaded: rooms initialised, then personages made and
    // their scripts read; state 3. A room or a script at a time while the hub's step has time
    // left: until all is done the state stays 2, and each call goes on where the last stopped.
    virtual void Build();
    // Only in state 4: into the start room (state 5) or onto the map (22); the first ready event
    // fires. Without either it logs and stays in 4.
    virtual void Entry();
    // Not in states 0 to 2: leaves the room, stops the investigation's music; state 3.
    virtual void Close();
    // Not in states 0 and 1: Close, then the rooms, personages, texts and events go; state 1.
    virtual void Unload();
    // Not in states 0 to 2: back to the start (next: a following investigation or a restart,
    // which keeps what other investigations left); state 4.
    virtual void Restart(bool next);
    // One frame of play; the state after it.
    virtual int FrameMove(float dt);
    virtual void Render();
    // From the in-game menu back to the state before it, with the profile's volumes. After a
    // load of a game saved with something up over play, what was up comes up again where it
    // holds the player's progress: the picked thing's dialog (its pick waits in its room and
    // opens it in the next frame), and the dialog, the telephone call, the comic (at the page
    // the save was reading, m_reopenPage) or the banner of the current story event, which is
    // run again (it does not fire again). A tip, the help, a question or a notice holds
    // nothing and does not come up again.
    virtual void ResumeFromMenu();
    // The game window closes: what a save cannot hold half done is ended as its own end ends
    // it. The banner of a case won ends (the story's next event fires: the case closes, state
    // 21). The state after; the running game goes on from it (the next case's save point, a
    // restart's). Everything else stays up, for the save to keep.
    virtual int EndForClose();
    // Into the in-game menu's state (23), the state before it kept to return to, as the panel's
    // menu button puts it there; nothing when it is there already or not played (states 5 to
    // 23 and the game layer's own from 100).
    void HoldForMenu();
    // The current profile's music, sound and ambient volumes, applied.
    void ApplyProfileVolumes();
    // The developer item locator; 0.
    virtual int OnWindowMessage(u32 message, u64 wParam, i64 lParam);
    // The locator acts only while a room is played and the settings allow the cheat keys.
    bool IsItemLocatorOpen() const;
    virtual void EnableEvidenceRoomButton(bool enable);
    virtual void EnableCardRoomButton(bool enable);
    virtual void UpdatePlay(float dt);
    // A picked item the room reports done: where the personage's script sends it (the card,
    // evidence or pick dialog, or straight on).
    virtual void RoutePickedItem();
    // The card's picture in the card dialog (state 9); false, logged, without the card room or
    // the card's picture.
    virtual bool ShowInvCard(const std::string& card);
    // Into the evidence room (state 10) or the card room (11) from a room or the map (the room
    // left is stacked) or from the other screen room; false without the room or in any other
    // state.
    virtual bool GoToEvidenceRoom();
    virtual bool GoToCardRoom();
    // The current personage's strip and the item on the cursor: a press over the strip drops
    // the carried inventory item back into it, a press on an icon takes it onto the cursor.
    void UpdateCursorItem();
    // Fires the first ready story event (logged "CInvestigation. Event 'name' (class)"); the
    // result of its execution, false when none was ready.
    virtual bool FireNextEvent();
    // What the event does: the dialog it opens (and the state that waits for it) or the change
    // it makes at once; false for a class this layer does not handle (the event has fired all
    // the same).
    virtual bool ExecuteEvent(CSpyEventBase& event);
    virtual bool GoBack();
    // The message panel shows the investigation's text, for 30 seconds.
    virtual void ShowMessage(const std::string& textId);
    // Makes an active personage the current one and shows it; logged and nothing else for any
    // other name.
    virtual void SelectPersonage(const std::string& name);
    virtual void GoToMap();
    virtual void UpdateNavigationButtons();
    virtual void DrawRoom();
    // The developer item locator's items, outlined (blinking once a group started it); the one
    // under the mouse white, or its hit area while Z is held.
    virtual void DrawHighlights();
    // The current event's change of personages, when its phone call ends or at once without
    // one: personages out and in, items and finished tasks handed over, the first new personage
    // selected; then the map, or the room entered again in the saved state.
    virtual void OnEventChangePersonages();
    // The current event's items hidden and shown, when its dialog closes or at once without one.
    virtual void ApplyEventForItem();

    // Asks whether the game window has the keyboard focus (null: it always has).
    void SetKeyboardFocusQuery(std::function<bool()> query) { m_hasKeyboardFocus = std::move(query); }

    // The game layer's part of the running game's calls; the base has nothing to do for them.
    // A new game: the game's own counts back to their start.
    virtual void ResetForNewGame();
    // The next case chosen, before it is loaded: what the game's own state kept through the
    // case before (its restarts keep it) and must not carry into the next.
    virtual void ResetForNextInvestigation();
    // The window lost (true) or regained activation.
    virtual void SetPause(bool pause);
    // The introduction tips of the evidence and card rooms already open are not shown again.
    virtual void DisableOpenRoomIntroTips();

    const std::string& GetName() const { return m_name; }
    const std::string& GetFolder() const { return m_folder; }
    const std::string& GetStartRoom() const { return m_startRoom; }
    const std::string& GetMusic() const { return m_music; }
    const std::string& GetTextTablePath() const { return m_textTablePath; }
    aOptionsFile& GetIni() { return m_ini; }
    int GetState() const { return m_state; }
    int GetSavedState() const { return m_savedState; }
    const aRect16& GetPlayArea() const { return m_playArea; }
    CBaseRoomBase* GetEvidenceRoom() const { return m_evidenceRoom; }
    CBaseRoomBase* GetCardRoom() const { return m_cardRoom; }
    CBaseRoomBase* GetMapRoom() const { return m_mapRoom; }
    CBaseRoomBase* GetCurrentRoom() const { return m_currentRoom; }
    const std::vector<CBaseRoomBase*>& GetRoomStack() const { return m_roomStack; }
    const std::string& GetMapReturnRoom() const { return m_mapReturnRoom; }
    bool IsMapEnabled() const { return m_mapEnabled != 0; }
    float GetHighlightPhase() const { return m_highlightPhase; }
    CInvestigationEvents& GetEvents() { return *m_events; }
    CSpyItem* GetPickedItem() const { return m_pickedItem; }
    const std::deque<CSpyItem*>& GetHighlights() const { return m_highlights; }
    CInvestigationTipEvents& GetTipEvents() { return *m_tipEvents; }
    // What the story events read and change; null before Init.
    CPlayGameGui* GetPlayGui() const { return m_playGui; }
    CRoomsManager* GetRooms() const { return m_rooms; }
    CInvestigationPersonages* GetPersonages() const { return m_personages; }

protected:
    // For the game layer and tests: a state set from outside the lifecycle.
    void SetState(int state) { m_state = state; }
    // Whether the game window has the keyboard focus (always, without a way to know).
    bool HasKeyboardFocus() const { return !m_hasKeyboardFocus || m_hasKeyboardFocus(); }
    // "CInvestigation. State a -> b" when the state is no longer the one last logged.
    void LogStateChange();
    // The dialog states: what closes each and what follows.
    virtual void UpdateDialogState(float dt);
    // The banner's end: play back in the state under it, and the story's next event.
    void EndBanner();
    // The evidence room Build takes: the room [Main] InvDocketsRoom names, null without it.
    virtual CBaseRoomBase* FindEvidenceRoom();
    // The Map button in the room play has just put the player in with nothing stacked (the
    // start room, back out of the last stacked room, through a door but the map's): on when the
    // map-enabled flag is set and there is a map.
    virtual void UpdateMapButton();
    // Restart's reset of the screen rooms shared by the investigations (the card room's, for
    // this investigation: next keeps what the others left), before the rooms are centred.
    virtual void ResetScreenRooms(bool next);
    // The dialog a picked item opens by its personage's About text and ClickUse (the card,
    // evidence or pick dialog); false when none opened, and the item then goes on at once.
    virtual bool ShowPickedItem(const std::string& about, const std::string& clickUse);
    // The card's picture in the dialog (its window's name given), state 9; false, logged,
    // without the card room or the card's picture, or when the dialog cannot be shown.
    bool OpenCardDialog(CDialogInvCard& dialog, const char* window, const std::string& card);
    // The steps of a frame of play, in their order: the Hints button, the play GUI, the
    // inventory and the highlights' phase; the panel's result (false: the frame ends, the menu
    // was asked for); the story events (true: one fired and the frame ends); the room's update
    // and what it reported (its result).
    void UpdatePlayGui(float dt);
    // Tells the current personage's strip where the pointer stands, at the start of every frame
    // (a dialog's answer may bring a thing into it while the pointer rests on it), and, when the
    // room's cursor holds nothing, that nothing taken from it is on its way back.
    void PointAtInventory();
    bool ActOnPanel();
    bool FireStoryEvents();
    int UpdateRoom(float dt);
    // The room, entered (with the item handed over, if any), becomes the current one; returning:
    // back into it out of what lay over it (CBaseRoomBase::Return).
    void EnterRoom(CBaseRoomBase* room, CSpyItem* handed = nullptr, bool returning = false);
    // The BlockWidget, the dialog and the state (the state before it saved); false, all undone
    // and logged, when the dialog cannot be shown (its window is missing), so that nothing
    // waits for it.
    bool OpenDialog(CDialogBase& dialog, int state, const char* name);
    void SetBlockWidgetVisible(bool visible);
    // The picked item goes where its room sends it; the investigation holds it no longer.
    void SendPickedItemOn();
    // Once per run, what the frame does not play yet.
    void TellOnce(bool& told, const char* what);
    // The image or sound of that name in the empty group; null for none (or an empty name).
    const aImage* FindImage(const std::string& name) const;
    aSound* FindSound(const std::string& name) const;

    const CInvestigationServices& m_services;
    aOptionsFile m_ini;
    std::string m_folder;
    std::string m_name;
    std::string m_startRoom;
    std::string m_music;
    std::string m_textTablePath;
    CResManager* m_resources = nullptr;
    CPlayGameGui* m_playGui = nullptr;
    std::unique_ptr<CInvestigationTipEvents> m_tipEvents;
    aRect16 m_playArea;
    CSpyItem* m_pickedItem = nullptr;
    CSpyItem* m_identifiedItem = nullptr;
    CBaseRoomBase* m_mapRoom = nullptr;
    CBaseRoomBase* m_evidenceRoom = nullptr;
    CBaseRoomBase* m_cardRoom = nullptr;
    GUI::Style* m_frameStyle = nullptr;
    std::shared_ptr<GUI::Window> m_closeUpFrame;
    aSound* m_dialogSound = nullptr;
    aSound* m_zoomInSound = nullptr;
    aSound* m_zoomOutSound = nullptr;
    std::deque<CSpyItem*> m_highlights;
    u32 m_highlightColour = 0xFF0000FF;
    float m_highlightPhase = -1.0f;
    int m_state = kInvConstructed;
    int m_savedState = -1;
    CRoomsManager* m_rooms = nullptr;
    std::string m_mapReturnRoom;
    CBaseRoomBase* m_currentRoom = nullptr;
    std::unique_ptr<CInvestigationEvents> m_events;
    std::vector<CBaseRoomBase*> m_roomStack;
    CInvestigationPersonages* m_personages = nullptr;
    u8 m_mapEnabled = 1;
    // The card shown in the card dialog: the dialog's picture points into it.
    std::shared_ptr<aImage> m_shownCard;
    // The comic page a loaded save was reading (from 0): a comic that comes up again
    // (ResumeFromMenu) goes on from it. The game layer's record holds it.
    int m_reopenPage = 0;
    std::function<bool()> m_hasKeyboardFocus;

private:
    // The frame's own steps.
    void UpdateState(float dt);
    void FollowDoor(bool closeUp);
    bool ShowPickEvidence(const std::string& about);
    bool ShowPickItem(const std::string& about);
    // Into the album room from the states that allow it (a room, the map, ready, or the other
    // album: otherScreenState); the state it is played in.
    bool GoToScreenRoom(CBaseRoomBase* room, int otherScreenState, int state);
    // Back to the map, or, without one, back into the current room; the reason is logged.
    void GoToMapOrStay(const char* why);
    // The locator's request "Room.Item" in m_locatorText.
    void LocateItem();
    // The story events' own steps.
    void ExecuteChangePersonages(const SpyEvents::EChangePersonages& event);
    void TransferItems(const SpyEvents::EChangePersonages& event);
    void ExecuteItemIdent(const SpyEvents::ENpcItemIdent& event);
    void ExecuteChangePersonageInfo(const SpyEvents::EChangePersonageInfo& event);
    void ExecuteEventForItem(const SpyEvents::EEventForItem& event);
    void ExecuteComics(const SpyEvents::EEventForComics& event);
    void ExecuteJump(const SpyEvents::EJumpToRoom& event);
    void ExecuteLocationFinish(const SpyEvents::ELocationFinish& event);
    void ExecuteWin(const SpyEvents::EInvestigationWin& event);
    // The investigation's text of that key in the dialog; an empty key empties it.
    void SetDialogText(CDialogBase& dialog, const std::string& textId);

    // What a loaded save had up over play and comes up again as play resumes (ResumeFromMenu):
    // the state it was saved in; -1 for nothing.
    int m_reopen = -1;
    // The story event's dialog (or call, comic, banner) of the state comes up again, the event
    // run anew; a room left for it is entered again when it does not.
    void ReopenEventDialog(int state);
    // The state the log last told of.
    int m_loggedState = kInvReady;
    // The developer item locator's text, as the messages have built it so far.
    std::string m_locatorText;
    // The hit area's points of DrawHighlights, kept between frames.
    std::vector<float> m_hitPoints;
    // Whether the texts loaded under the investigation's name from that file.
    bool m_commonTextsLoaded = false;
    bool m_tableLoaded = false;
    bool m_toldGameLayer = false;
    // Where a Load or a Build left unfinished goes on: the load's next room; the build's stage
    // and its next room or script.
    bool m_loading = false;
    std::size_t m_loadNext = 0;
    int m_buildStage = 0;
    std::size_t m_buildNext = 0;
};
