/*
 * Takes one investigation from its folder on disk through play to removal, driven by m_state:
 * almost every public step checks that state first and returns quietly when called out of turn.
 * Init hands over the GUI, rooms and personages; Load and Build are then called frame after frame,
 * each resuming where its budget ran out, until the state moves on. Restart puts rooms,
 * personages, events and panel back to their beginning, and Entry opens the start room or the map.
 * Close steps back to the built state, so another Restart can follow without reading anything
 * again, while Unload gives up the investigation's content and leaves the object ready for another
 * Load.
 */
#include "spygame/model/investigation.h"

#include "ox3k/app/a_input_server.h"
#include "ox3k/gui/gui_server.h"
#include "ox3k/gui/gui_window.h"
#include "ox3k/sound/a_ambient.h"
#include "ox3k/sound/a_music.h"
#include "ox3k/sound/a_sound_manager.h"
#include "ox3k/util/a_file.h"
#include "ox3k/util/a_locale.h"
#include "ox3k/util/a_log.h"
#include "ox3k/util/a_memory.h"
#include "spygame/base/game_ini.h"
#include "spygame/base/profiles.h"
#include "spygame/base/res_manager.h"
#include "spygame/interface/play_gui.h"
#include "spygame/model/investigation_parts.h"
#include "spygame/model/spy_events.h"
#include "spygame/model/tip_events.h"
#include "spygame/rooms/inv_cards.h"
#include "spygame/rooms/inv_dockets.h"
#include "spygame/rooms/room_base.h"
#include "spygame/rooms/rooms_manager.h"

#include <algorithm>
#include <utility>

namespace {

constexpr const char* kCommonTexts = "language:Text/Inv_common.txt";
constexpr const char* kTextTable = "investigation.txt";
// Build's stages, each going on in later frames when the step's budget is spent.
enum BuildStage : int { kBuildStart, kBuildRooms, kBuildPersonages, kBuildLocationScripts, kBuildScripts };
// What the game's own investigation adds and the base does not do.
constexpr const char* kNoGameLayer =
    "the game's own part (hints and clock counts, the pause window, the rooms' introduction tips) is not run yet";

} // namespace

// Null parts are replaced by the standard ones, so m_events and m_tipEvents are used everywhere
// below without a null check.
CInvestigation::CInvestigation(const CInvestigationServices& services, std::unique_ptr<CInvestigationEvents> events,
    std::unique_ptr<CInvestigationTipEvents> tipEvents)
    : m_services(services)
    , m_tipEvents(tipEvents ? std::move(tipEvents) : std::make_unique<CTipEvents>(services.profiles))
    , m_events(events ? std::move(events) : std::make_unique<CSpyEventsManager>())
{
}

CInvestigation::~CInvestigation() = default;

// Works once: a second call finds the state already advanced and changes nothing. The three
// pointers are kept raw, and later steps use them without a null check, so they must be valid and
// stay alive as long as the investigation is in use.
void CInvestigation::Init(CPlayGameGui* playGui, CRoomsManager* rooms, CInvestigationPersonages* personages)
{
    if (m_state != kInvConstructed)
        return;
    m_resources = &m_services.hub;
    m_playGui = playGui;
    m_rooms = rooms;
    m_personages = personages;
    m_events->SetInvestigation(this);
    m_tipEvents->Init(playGui, this);
    // The play area sits against the right edge of the screen: with a screen 1000 wide and a play
    // width of 800, x would be 200. Restart centres the rooms in this rectangle.
    m_playArea = {static_cast<i16>(m_services.screenWidth - kPlayWidth), 0, kPlayWidth, kPlayHeight};
    m_closeUpFrame = std::make_shared<GUI::Window>("");
    m_state = kInvInitialised;
}

// Call it again with the same arguments each frame until the state is kInvLoaded. A call for the
// folder being read goes on from m_loadNext; another folder, or a call after the load has
// finished, unloads what is there and starts from the first room.
void CInvestigation::Load(const std::string& baseFolder, const std::string& name)
{
    if (m_state == kInvConstructed)
        return;
    const std::string folder = baseFolder + name + "/";
    if (!m_loading || folder != m_folder) {
        Unload();
        m_name = name;
        a_log("Load investigation: %s", m_name.c_str());
        SetKey(kKeyPrefix + m_name);
        m_folder = folder;
        m_ini.load(m_folder + "_investigation.ini");
        // A missing key leaves the string empty, and both have a meaning later: without a start
        // room Entry goes to the map, and without music Close has no track of its own to stop.
        m_startRoom = m_ini.isExist("Main", "StartRoom") ? m_ini.getValue("Main", "StartRoom") : std::string();
        m_music = m_ini.isExist("Main", "Music") ? m_ini.getValue("Main", "Music") : std::string();
        m_loading = true;
        m_loadNext = 0;
    }
    // Reading a room (its ini, lists and texts) is most of the load: as many as the step's
    // budget takes, the rest in the next frames.
    const auto more = [this] { return m_services.hub.BeginWork(CResManager::kRoomRead); };
    // False means the budget ran out. m_loading stays set, so the next call skips the block above
    // and goes on reading.
    if (!m_rooms->LoadRooms(m_folder, m_name, m_loadNext, more))
        return;
    m_loading = false;

    // The investigation carries its own texts only for the language the game is set to.
    const bool ownTexts = m_ini.isExist("Main", "InternalLanguage") &&
                          m_ini.getValue("Main", "InternalLanguage") == m_services.settings.GetLanguage();
    aLocaleServer& texts = m_services.hub.GetTextTable();
    // Whether each text file was loaded is remembered, because Unload must take back just those
    // files, under the same path and the same m_name.
    m_commonTextsLoaded = file_isExist(kCommonTexts);
    if (m_commonTextsLoaded)
        texts.loadFile(kCommonTexts, m_name);
    m_textTablePath = ownTexts ? m_folder + "Locale/" + kTextTable
                               : std::string("language:_Investigations/") + m_name + "/" + kTextTable;
    m_tableLoaded = file_isExist(m_textTablePath);
    if (m_tableLoaded)
        texts.loadFile(m_textTablePath, m_name);

    // Also without the file: the events' record is this investigation's all the same.
    m_events->AddEvents(m_folder + "_events.ini", m_name);
    m_buildStage = kBuildStart;
    m_state = kInvLoaded;
}

// Called each frame after Load, and does nothing until the resource hub has finished its own
// loading. m_buildStage and m_buildNext carry the progress between calls; a stage is advanced only
// after its work is done, so a return in the middle repeats no finished stage.
void CInvestigation::Build()
{
    if (m_state != kInvLoaded || !m_services.hub.IsLoadingDone())
        return;
    // The stage is read when the lambda is called, not when it is made, so this one lambda asks
    // for the right kind of work in every stage below.
    const auto more = [this] {
        return m_services.hub.BeginWork(m_buildStage == kBuildRooms          ? CResManager::kRoomBuilt
                                        : m_buildStage == kBuildPersonages ? CResManager::kPersonagesMade
                                                                           : CResManager::kScriptsRead);
    };
    if (m_buildStage == kBuildStart) {
        m_frameStyle = m_services.gui.GetStyle("plime_style_gb");
        if (m_closeUpFrame)
            m_closeUpFrame->SetNormalStyle(m_frameStyle);
        m_mapRoom = m_rooms->FindRoom(kMapRoom);
        m_evidenceRoom = FindEvidenceRoom();
        m_cardRoom = m_rooms->FindRoom(kCardRoom);
        m_buildStage = kBuildRooms;
        m_buildNext = 0;
    }
    // The rooms are initialised before the personages are made: the find lists copy what each
    // room read from its ini.
    if (m_buildStage == kBuildRooms) {
        // The casts give null when the room is absent or of another class, so InitRooms has to
        // accept null for either of them.
        if (!m_rooms->InitRooms(m_folder, dynamic_cast<CInvDockets*>(m_evidenceRoom), dynamic_cast<CInvCards*>(m_cardRoom),
                m_buildNext, more))
            return;
        m_buildStage = kBuildPersonages;
    }
    if (m_buildStage == kBuildPersonages) {
        if (!more())
            return;
        m_personages->CreatePersonages(m_ini, *m_playGui, *m_rooms);
        m_buildStage = kBuildLocationScripts;
    }
    if (m_buildStage == kBuildLocationScripts) {
        if (!more())
            return;
        m_personages->LoadLocationAI(m_folder + "GlobalMap.AI/", kMapRoom);
        m_buildStage = kBuildScripts;
        m_buildNext = 0;
    }
    // No stage test is needed: this line is reached only in kBuildScripts. The state stays
    // kInvLoaded until every script is read, which is what makes the next frame call Build again.
    if (!m_personages->LoadPersonagesAI(m_folder, m_name, m_buildNext, more))
        return;

    ApplyProfileVolumes();
    if (aSoundManager* sounds = m_services.hub.GetSoundManager()) {
        m_dialogSound = sounds->GetSound("dialog_show", "");
        m_zoomInSound = sounds->GetSound("closeup_zoomin", "");
        m_zoomOutSound = sounds->GetSound("closeup_zoomout", "");
    }
    a_unload_unused_ambient_sounds(m_services.hub.GetSoundManager());
    m_state = kInvBuilt;
}

// The investigation's ini names this room, unlike the map and card rooms, which are looked up by
// fixed names. Without the key the result is null, and Entry then disables the evidence button.
CBaseRoomBase* CInvestigation::FindEvidenceRoom()
{
    return m_ini.isExist("Main", "InvDocketsRoom") ? m_rooms->GetRoom(m_ini.getValue("Main", "InvDocketsRoom")) : nullptr;
}

// Needs a built investigation and always ends in kInvReady, the one state Entry accepts. With next
// set, the tip events keep their saved flag, and the personages, cards and tip counts are told to
// carry on rather than start afresh.
void CInvestigation::Restart(bool next)
{
    if (m_state < kInvBuilt)
        return;
    m_highlightPhase = -1.0f;
    m_currentRoom = nullptr;
    // The rooms are reset: no pick waits for the investigation any more.
    m_pickedItem = m_identifiedItem = nullptr;
    m_highlights.clear();
    m_mapEnabled = 1;
    m_mapReturnRoom.clear();
    m_roomStack.clear();
    m_playGui->HideGui();

    m_personages->Restart(next);
    m_rooms->ResetRooms(m_folder);
    ResetScreenRooms(next);
    m_playGui->tips.ResetTips(!next);
    if (!next)
        m_tipEvents->Reset();

    // Every room but the map is centred in the play area; a room larger than the area ends with
    // a negative offset.
    for (const auto& [roomName, room] : m_rooms->GetRooms()) {
        if (!room || room->GetClassName() == "GlobalMap")
            continue;
        const u16 width = room->GetWidth();
        const u16 height = room->GetHeight();
        // The difference is cast to a signed type before halving, so a larger room comes out
        // right: one 200 pixels wider than the area gives -200 / 2 = -100 and starts 100 pixels
        // left of it.
        const auto x = static_cast<i16>(m_playArea.x + static_cast<i16>(static_cast<i16>(m_playArea.width - width) / 2));
        const auto y = static_cast<i16>(m_playArea.y + static_cast<i16>(static_cast<i16>(m_playArea.height - height) / 2));
        const aRect16 area{x, y, width, height};
        room->SetOffset({static_cast<float>(x), static_cast<float>(y)}, &area);
    }

    m_events->ResetEvents();
    m_playGui->HideAll();
    m_shownCard.reset();
    SetBlockWidgetVisible(false);
    m_playGui->panel.SetHintsCount(kStartHints);
    // With nobody to start (no start personage) the panel shows no strip rather than the one of
    // whoever played before.
    m_playGui->panel.currentInventory = nullptr;
    // The personages were restarted above, so the list is current here. Its first name becomes the
    // player's personage, and SelectPersonage gives the panel that one's inventory again.
    if (!m_personages->GetActiveList().empty())
        SelectPersonage(m_personages->GetActiveList().front());
    if (aInputServer* input = m_services.input; input && input->isMouseExclusive())
        input->createMouse(true, false);
    if (aMusicManager* music = m_services.hub.GetMusicManager())
        music->Play(m_music, m_services.profiles.Current().musicVolume, true, true, "");
    // No state is held for the menu after a restart; HoldForMenu stores a real one before
    // ResumeFromMenu reads it.
    m_savedState = -1;
    m_state = m_loggedState = kInvReady;
}

// Does nothing when there is no card room or it is not a CInvCards.
void CInvestigation::ResetScreenRooms(bool next)
{
    if (auto* cards = dynamic_cast<CInvCards*>(m_cardRoom))
        cards->ResetCards(next, m_name);
}

// Runs only straight after Restart. A start room that is named but not found is logged and the map
// is not tried instead; the state then stays kInvReady.
void CInvestigation::Entry()
{
    if (m_state != kInvReady)
        return;
    m_roomStack.clear();
    CDialogSpyGamePanel& panel = m_playGui->panel;
    if (!panel.IsVisible())
        panel.Show();
    EnableEvidenceRoomButton(m_evidenceRoom != nullptr);
    EnableCardRoomButton(m_cardRoom != nullptr);
    panel.SetMapEnabled(m_mapEnabled && m_mapRoom);

    if (!m_startRoom.empty()) {
        if (CBaseRoomBase* room = m_rooms->FindRoom(m_startRoom)) {
            EnterRoom(room);
            UpdateNavigationButtons();
            UpdateMapButton();
            m_state = kInvInRoom;
        } else {
            a_log("CInvestigation::Entry(). Not find start room '%s'.", m_startRoom.c_str());
        }
    } else if (m_mapRoom) {
        GoToMap();
    } else {
        a_log("CInvestigation::Entry(). Not exist map and not define start room!");
    }
    // The first event is fired only if a room or the map was really entered, which shows in the
    // state having changed.
    if (m_state != kInvReady)
        FireNextEvent();
}

// Leaves the current room but keeps rooms, personages and texts loaded. Entry does not work again
// until Restart has run.
void CInvestigation::Close()
{
    if (m_state < kInvBuilt)
        return;
    if (m_currentRoom)
        m_currentRoom->Leave();
    m_currentRoom = nullptr;
    if (aMusicManager* music = m_services.hub.GetMusicManager()) {
        std::string group;
        // Only the investigation's own track is stopped; if something else is playing by now, it
        // plays on.
        if (!m_music.empty() && music->GetCurrentMusic(group) == m_music)
            music->Stop(true);
    }
    m_state = kInvBuilt;
}

// The order matters: Close needs the current room and m_music, and the text files are released
// under m_name, so these are cleared only afterwards. Does nothing when no investigation has been
// loaded.
void CInvestigation::Unload()
{
    if (m_state <= kInvInitialised)
        return;
    Close();
    // The card dialog's picture is the investigation's; it goes first.
    m_playGui->card.Hide();
    m_shownCard.reset();
    m_rooms->RemoveRooms(m_folder);
    m_personages->Clear();
    // The panel's strip was a personage's, gone now.
    m_playGui->panel.currentInventory = nullptr;
    m_playGui->panel.ClearTaskTexts();
    aLocaleServer& texts = m_services.hub.GetTextTable();
    if (m_commonTextsLoaded)
        texts.unloadFile(kCommonTexts, m_name);
    if (m_tableLoaded)
        texts.unloadFile(m_textTablePath, m_name);
    m_commonTextsLoaded = m_tableLoaded = false;
    // The events object itself is kept and only emptied, since Init, which connects it to the
    // investigation, does not run a second time.
    m_events->Clear();
    // The rooms these pointed into are gone with the investigation's rooms.
    m_mapRoom = m_evidenceRoom = m_cardRoom = nullptr;
    m_roomStack.clear();
    m_pickedItem = m_identifiedItem = nullptr;
    m_highlights.clear();
    m_currentRoom = nullptr;
    m_name.clear();
    m_music.clear();
    m_state = kInvInitialised;
    // A case's rooms and pictures went just now: without this the process would go on holding
    // the most any case ever took, and the next case would start from there.
    a_return_freed_memory();
}

// A second call while already held must return early: it would store kInvInGameMenu as the state
// to go back to, and ResumeFromMenu could then never leave the menu state.
void CInvestigation::HoldForMenu()
{
    if (m_state == kInvInGameMenu || m_state < kInvInRoom)
        return;
    m_savedState = m_state;
    m_state = kInvInGameMenu;
}

void CInvestigation::ResumeFromMenu()
{
    if (m_state == kInvInGameMenu)
        m_state = m_savedState;
    // Done even if nothing was held, so that volumes changed in the profile meanwhile take effect.
    ApplyProfileVolumes();
    // What a loaded save had up: a story event's dialog comes up as the event is run again. A
    // picked thing's dialog needs nothing: its pick waits in the room, which hands it on in the
    // next frame.
    if (const int reopen = std::exchange(m_reopen, -1); reopen != -1)
        ReopenEventDialog(reopen);
}

void CInvestigation::ApplyProfileVolumes()
{
    const PlayerProfile& profile = m_services.profiles.Current();
    if (aMusicManager* music = m_services.hub.GetMusicManager())
        music->SetVolume(profile.musicVolume);
    if (aSoundManager* sounds = m_services.hub.GetSoundManager()) {
        sounds->SetVolume(profile.soundVolume);
        sounds->SetGroupVolume(profile.ambientVolume, CInvestigation::kAmbientsGroup);
    }
}

// Needs the cheat keys setting and the player in an ordinary room; on the map or in the menu the
// state differs and the answer is false.
bool CInvestigation::IsItemLocatorOpen() const
{
    return m_state == kInvInRoom && m_services.settings.EnableCheatKeys;
}

void CInvestigation::EnableEvidenceRoomButton(bool enable)
{
    m_playGui->panel.SetEvidencesEnabled(enable);
}

void CInvestigation::EnableCardRoomButton(bool enable)
{
    m_playGui->panel.SetCluesEnabled(enable);
}

void CInvestigation::ShowMessage(const std::string& textId)
{
    if (!textId.empty())
        m_playGui->ShowMessage(textId, m_name, true);
}

// A name outside the active list is logged and leaves everything as it was. Otherwise the
// personage is selected first, because the inventory and the task text below are read from the new
// current one.
void CInvestigation::SelectPersonage(const std::string& name)
{
    const std::vector<std::string>& active = m_personages->GetActiveList();
    if (std::find(active.begin(), active.end(), name) == active.end()) {
        a_log("CInvestigation:SelectPersonage: not find '%s' in active personages list!", name.c_str());
        return;
    }
    m_personages->SelectPersonage(name);
    CDialogSpyGamePanel& panel = m_playGui->panel;
    panel.SetPersonage(name);
    CPersonage* personage = m_personages->GetCurrentPersonage();
    // The panel only points at the personage's own inventory, so the pointer must be cleared
    // before that personage goes away or soon after, as Unload does.
    panel.currentInventory = personage ? &personage->GetInventory() : nullptr;
    m_playGui->message.SetPersonageIcon(name);
    panel.SetInvestigationTaskText(m_personages->GetInvestigationTask(), nullptr, m_name);
}

// The room must not be null. This neither leaves the previous room nor sets m_state; the caller
// does both, as GoToMap shows. When returning is set, the handed item is ignored.
void CInvestigation::EnterRoom(CBaseRoomBase* room, CSpyItem* handed, bool returning)
{
    if (room != m_currentRoom)
        a_log("CInvestigation. Room '%s'", room->GetName().c_str());
    m_currentRoom = room;
    if (returning)
        room->Return(m_name);
    else
        room->Enter(m_name, handed);
}

// Without a map room nothing changes, not even the state. The room stack is emptied before the
// buttons are updated, so the back button disappears: there is no way back from the map.
void CInvestigation::GoToMap()
{
    if (!m_mapRoom)
        return;
    m_roomStack.clear();
    if (m_currentRoom)
        m_currentRoom->Leave();
    EnterRoom(m_mapRoom);
    UpdateNavigationButtons();
    m_playGui->message.Hide();
    // The map button is switched off while the player is on the map; UpdateMapButton would switch
    // it on again, so it is not used here.
    m_playGui->panel.SetMapEnabled(false);
    EnableEvidenceRoomButton(m_evidenceRoom != nullptr);
    EnableCardRoomButton(m_cardRoom != nullptr);
    m_state = kInvOnMap;
}

void CInvestigation::UpdateMapButton()
{
    m_playGui->panel.SetMapEnabled(m_mapRoom && m_mapEnabled);
}

// Reads m_currentRoom and m_roomStack, so call it after both have changed. It also drops the
// highlights, not just the buttons' old state.
void CInvestigation::UpdateNavigationButtons()
{
    CDialogSpyGamePanel& panel = m_playGui->panel;
    panel.SetBackButtonVisible(!m_roomStack.empty());
    const CRoomPropertys* properties = m_currentRoom ? m_currentRoom->GetProperties() : nullptr;
    panel.SetSolveButtonVisible(properties && properties->m_solveEnabled);
    m_highlights.clear();
}

// This and the next three methods only log, and they share one flag, so the line appears once
// whichever of them is called first.
void CInvestigation::ResetForNewGame()
{
    TellOnce(m_toldGameLayer, kNoGameLayer);
}

void CInvestigation::ResetForNextInvestigation()
{
    TellOnce(m_toldGameLayer, kNoGameLayer);
}

void CInvestigation::SetPause(bool)
{
    TellOnce(m_toldGameLayer, kNoGameLayer);
}

void CInvestigation::DisableOpenRoomIntroTips()
{
    TellOnce(m_toldGameLayer, kNoGameLayer);
}

// Sets the caller's flag through the reference, so each flag lets one message through.
void CInvestigation::TellOnce(bool& told, const char* what)
{
    if (told)
        return;
    told = true;
    a_log("CInvestigation: %s", what);
}
