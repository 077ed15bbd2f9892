#include "spygame/model/running_game.h"

#include "ox3k/app/a_input_server.h"
#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/gui/gui_server.h"
#include "ox3k/sound/a_sound_manager.h"
#include "ox3k/util/a_file.h"
#include "ox3k/util/a_locale.h"
#include "ox3k/util/a_log.h"
#include "ox3k/util/a_string_list.h"
#include "spygame/base/profiles.h"
#include "spygame/base/res_loader.h"
#include "spygame/model/marnoth_investigation.h"
#include "spygame/model/personages_roster.h"
#include "spygame/base/res_manager.h"
#include "spygame/interface/options_dialog.h"
#include "spygame/model/investigation_parts.h"
#include "spygame/rooms/room_base.h"
#include "spygame/scene/spy_item_manager.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace {

std::string screenRoomFolder(const char* name)
{
    return std::string("gamedata:_Locations/Global/") + name + "/";
}

// From the investigation chosen to its entry: it loads, then state 10 enters it.
bool isBeforeEntry(int state)
{
    return state == CRunningGame::kChosen || state == CRunningGame::kLoadingInvestigation ||
           state == CRunningGame::kLoadingScreen || state == CRunningGame::kEntering;
}

} // namespace

CRunningGame::CRunningGame(const CRunningGameServices& services, const InvestigationFactory& makeInvestigation)
    : SaveLoadEntity(kSaveKey)
    , m_services(services)
    , m_sceneServices{services.hub, services.graph, &services.gui}
    , m_roomServices(m_sceneServices, services.settings, services.input)
    , m_dialogServices{services.gui, services.hub, services.input}
    , m_investigationServices{services.hub, services.gui, services.settings, services.profiles, services.input,
          services.graph.backBufferWidth()}
    , m_investigation(makeInvestigation ? makeInvestigation(m_investigationServices)
                                        : std::make_unique<CMarnothInvestigation>(m_investigationServices))
    , m_rooms(m_roomServices)
    , m_personages(std::make_unique<CPersonagesRoster>(&services.hub, &services.graph))
    , m_playGui(m_dialogServices, services.profiles)
    , m_loadingLog(services.hub, services.loader)
{
}

CRunningGame::~CRunningGame()
{
    Reset();
}

// ---------------------------------------------------------------------------------------------
// Set-up

void CRunningGame::Init(CDialogOptions* options)
{
    if (m_state != kConstructed)
        return;
    m_options = options;
    m_rooms.SetContext(m_personages.get(), &m_playGui);
    m_investigation->Init(&m_playGui, &m_rooms, m_personages.get());
    if (auto* game = dynamic_cast<CMarnothInvestigation*>(m_investigation.get()))
        game->SetRunningGame(this);
    setState(kInitialised);
}

void CRunningGame::SetKeyboardFocusQuery(std::function<bool()> query)
{
    m_investigation->SetKeyboardFocusQuery(std::move(query));
}

void CRunningGame::LoadData()
{
    if (m_state != kInitialised)
        return;
    for (const char* name : kScreenRooms) {
        if (file_isDirExist(screenRoomFolder(name)))
            m_rooms.AddRoom(name, screenRoomFolder(name));
    }
    // Only investigations whose folder is there can be played: a name without one would leave
    // the player on a loading screen with nothing behind it.
    m_investigations.clear();
    aStringList list;
    list.loadFile(kInvestigationsList);
    for (list.first(); !list.isEnd(); list.next()) {
        const std::string& name = list.getLine();
        if (file_isDirExist(kInvestigationsFolder + name + "/"))
            m_investigations.push_back(name);
        else
            a_log("CSpyMain::LoadData(). Investigation '%s' of \"%s\" has no folder and is left out", name.c_str(),
                kInvestigationsList);
    }
    m_cursor = 0;
    if (m_investigations.empty())
        a_log("CSpyMain::LoadData(). \"%s\" names no investigation that can be played", kInvestigationsList);
    setState(kWaitingForResources);
}

void CRunningGame::OnResourcesLoaded()
{
    if (m_state != kWaitingForResources || !m_services.hub.IsLoadingDone())
        return;
    m_playGui.Create();
    for (const char* name : kScreenRooms) {
        if (m_rooms.RoomExists(name))
            m_rooms.InitRoom(name, nullptr, nullptr);
    }
    m_help.Init(m_services.gui);
    setState(kReady);
}

void CRunningGame::GoToMainMenu()
{
    if (m_state == kConstructed || m_state == kInitialised || m_state == kWaitingForResources)
        return;
    const float left = static_cast<float>(m_services.graph.backBufferWidth() - CInvestigation::kPlayWidth);
    auto* game = dynamic_cast<CMarnothInvestigation*>(m_investigation.get());
    for (const char* name : kScreenRooms) {
        CRoomBase* room = m_rooms.FindRoom(name);
        if (!room)
            continue;
        // What the screen rooms keep across their resets is the investigation's to save.
        if (game)
            room->m_specialInfo = &game->GetSpecialInfo();
        room->Reset();
        room->SetOffset({left, 0.0f}, nullptr);
    }
    m_playGui.ShowInGamePause(false);
    setState(kMainMenu);
}

void CRunningGame::Reset()
{
    if (m_state == kConstructed)
        return;
    m_investigation->Unload();
    m_rooms.Clear();
    setState(kInitialised);
}

void CRunningGame::setState(int state)
{
    // The screens of play the player went through, for whoever reads the log.
    if (state != m_state)
        a_log("CSpyMain. State %d -> %d", m_state, state);
    m_state = state;
}

// ---------------------------------------------------------------------------------------------
// Starting, continuing and moving on

void CRunningGame::StartFirstInvestigation()
{
    if (m_state != kMainMenu && m_state != kGameOver)
        return;
    if (m_investigations.empty()) {
        a_log("CSpyMain::StartFirstInvestigation(). No investigation to play: the player stays in the main menu");
        setState(kMainMenu);
        return;
    }
    m_cursor = 0;
    m_currentName = m_investigations.front();
    m_investigation->ResetForNewGame();
    m_enterMode = kNewGame;
    setState(kChosen);
}

void CRunningGame::ContinuePlay()
{
    if (m_state != kMainMenu && m_state != kGameOver)
        return;
    // A player who never saved has no file: a new game, without the container's complaint. A
    // save refused before and kept where it lies is not read again.
    if (const std::string path = SaveFileName(); file_isExistOnDisk(path) && path != m_keptSave) {
        if (file_isDir(path)) {
            RefuseSave(path, "is a folder");
            return;
        }
        if (!m_saveSystem.BeginLoad(path, kSaveFormat)) {
            // The container said why.
            RefuseSave(path, "does not load");
            return;
        }
        // Without its own record, or with one that names no case to go on with, the save would
        // silently become a new game and be written over at the next save point.
        const std::vector<std::string_view> keys = m_saveSystem.GetRecordKeys();
        const bool hasRecord = std::find(keys.begin(), keys.end(), kSaveKey) != keys.end();
        if (!m_saveSystem.LoadEntity(*this)) {
            (void)m_saveSystem.Finish();
            RefuseSave(path, hasRecord ? std::string("cannot read its record \"") + kSaveKey + "\""
                                       : std::string("has no record \"") + kSaveKey + "\"");
            return;
        }
        if (m_currentName == kEndGame) {
            (void)m_saveSystem.Finish();
            StartFirstInvestigation();
            return;
        }
        if (!IsInInvestigationsList(m_currentName)) {
            a_log("CSpyMain::ContinuePlay(). Investigation '%s' not found!", m_currentName.c_str());
            (void)m_saveSystem.Finish();
            RefuseSave(path, "names the investigation '" + m_currentName + "', which is not in the list");
            return;
        }
        // State 10 reads the investigation's records and closes the file.
        m_enterMode = kContinueGame;
        setState(kChosen);
        return;
    }
    StartFirstInvestigation();
}

void CRunningGame::RefuseSave(const std::string& path, const std::string& why)
{
    // One changed byte must not cost the player the game: the file goes aside, as a damaged
    // profiles file does, and the next save starts a new one.
    const std::string aside = profile_moveAside(path, ".bad");
    if (aside.empty()) {
        m_keptSave = path;
        a_log("CSpyMain: the saved game \"%s\" %s and cannot be moved aside; it will not be written over",
            path.c_str(), why.c_str());
        // The player is to know that nothing will be saved until the file is gone, and where it is.
        m_notice = kSaveNotReadKeptNotice;
        m_noticeDetail = file_realPath(path);
    } else {
        a_log("CSpyMain: the saved game \"%s\" %s; kept as \"%s\"", path.c_str(), why.c_str(), aside.c_str());
        m_notice = kSaveNotReadNotice;
        m_noticeDetail.clear();
    }
    setState(kMainMenu);
}

std::string CRunningGame::TakeNotice()
{
    std::string notice = std::exchange(m_notice, {});
    if (notice.empty())
        m_noticeDetail.clear();
    return notice;
}

bool CRunningGame::NextInvestigation()
{
    m_playGui.tips.NextLevel();
    if (SeekInvestigation(GetInvestigationIndex() + 1)) {
        m_currentName = m_investigations[m_cursor];
        m_investigation->ResetForNextInvestigation();
        m_enterMode = kNextInvestigation;
        setState(kChosen);
        return true;
    }
    m_playGui.HideGui();
    m_currentName = kEndGame;
    if (!SaveGame()) {
        // Play is over: the main menu says it, after the credits.
        m_notice = m_saveFailure.first;
        m_noticeDetail = m_saveFailure.second;
    }
    setState(kGameOver);
    return false;
}

bool CRunningGame::SaveGame()
{
    const std::string path = SaveFileName();
    m_lastSaveWritten = false;
    if (path == m_keptSave) {
        // The notice told the player that saving waits for the file to be removed.
        if (file_isExistOnDisk(path)) {
            a_log("CSpyMain::SaveGame(). Not saved over \"%s\", which could not be read", path.c_str());
            m_saveFailure = {kNotSavedKeptNotice, file_realPath(path)};
            return false;
        }
        m_keptSave.clear();
    }
    m_saveSystem.BeginSave(path, kSaveFormat);
    m_saveSystem.SaveEntity(*this);
    m_saveSystem.SaveEntity(*m_investigation);
    m_lastSaveWritten = m_saveSystem.Finish();
    if (m_lastSaveWritten)
        return true;
    // The container logged "save failed" with the path and kept the old file.
    a_log("CSpyMain::SaveGame(). The game is not saved; play goes on");
    m_saveFailure = {kNotSavedNotice, file_getPath(file_realPath(path))};
    return false;
}

bool CRunningGame::SaveOnClose()
{
    // What a save cannot hold half done ends as its own end ends it: the banner of a case won
    // closes the case, and the game is saved at the next case's save point (or the end's), not
    // in a case that is over; a clock run out restarts the case, saved as the restart saves it.
    if (m_state == kPlaying) {
        const int ended = m_investigation->EndForClose();
        if (ended == kInvFinished && !NextInvestigation())
            return savedAsTheWindowCloses(m_lastSaveWritten);
        if (ended == kInvRestartRequested)
            return savedAsTheWindowCloses(SaveForRestart());
    }
    // The next investigation's save point comes after its loading: closed before it, the game
    // is saved as that point saves it, or the investigation just finished would be played again.
    if (m_enterMode == kNextInvestigation && isBeforeEntry(m_state)) {
        // Its loading is finished first: a frame's work each time round, nothing drawn. A
        // loading that stands still (no room read or built, no file loaded, no stage passed)
        // for kCloseStuckFrames frames in a row is stuck, and the window must close all the
        // same.
        LoadingMark mark = loadingMark();
        for (int still = 0; isBeforeEntry(m_state) && m_state != kEntering;) {
            FrameMove(0.0f);
            const LoadingMark now = loadingMark();
            still = now == mark ? still + 1 : 0;
            mark = now;
            if (still == kCloseStuckFrames) {
                a_log("CSpyMain::SaveOnClose(). The loading of the investigation '%s' stood still for %d frames as the "
                      "window closed (state %d); the game is not saved, and the save before stays",
                    m_currentName.c_str(), kCloseStuckFrames, m_state);
                return false;
            }
        }
        if (m_state != kEntering)
            return true;
        return savedAsTheWindowCloses(SaveForNextInvestigation());
    }
    // Otherwise only a game in play has anything since its last save point; the credits come
    // after the end's.
    if (m_state < kPlaying || m_state > kSaveFailed)
        return true;
    // As the quit confirmation leaves it: in the menu's state, the state of play kept under it,
    // so that Play resumes where the player was (over a dialog, with the dialog up again).
    m_investigation->HoldForMenu();
    return savedAsTheWindowCloses(SaveGame());
}

CRunningGame::LoadingMark CRunningGame::loadingMark() const
{
    LoadingMark mark;
    mark.states = {m_state, m_investigation->GetState(), m_services.loader.GetState(), m_investigation->IsLoading()};
    for (int kind = 0; kind < CResManager::kStepWorkKinds; ++kind)
        mark.work += m_services.hub.GetWorkBegun(static_cast<CResManager::StepWork>(kind));
    mark.progress = {m_services.hub.GetProgress(), m_services.loader.GetProgress()};
    mark.done = m_services.hub.IsLoadingDone();
    return mark;
}

bool CRunningGame::savedAsTheWindowCloses(bool saved)
{
    if (saved)
        a_log("CSpyMain: the game is saved as the window closes");
    return saved;
}

bool CRunningGame::SaveForNextInvestigation()
{
    m_investigation->Restart(true);
    return SaveGame();
}

bool CRunningGame::SaveForRestart()
{
    // Saved before the entry, like the next investigation: a continue then enters the
    // investigation anew instead of resuming into a dialog that is not there.
    m_investigation->Restart(true);
    return SaveGame();
}

std::string CRunningGame::SaveFileName() const
{
    return m_services.profiles.GetSaveFileName(m_services.profiles.Current());
}

bool CRunningGame::LoadSelf(SaveLoadSystem&, aByteReader& in)
{
    std::string name;
    if (!in.readString(name))
        return false;
    m_currentName = std::move(name);
    return true;
}

void CRunningGame::SaveSelf(SaveLoadSystem&, aByteWriter& out)
{
    out.writeString(m_currentName);
}

bool CRunningGame::IsInInvestigationsList(const std::string& name) const
{
    return std::find(m_investigations.begin(), m_investigations.end(), name) != m_investigations.end();
}

int CRunningGame::GetInvestigationIndex() const
{
    const auto at = std::find(m_investigations.begin(), m_investigations.end(), m_currentName);
    return at == m_investigations.end() ? -1 : static_cast<int>(at - m_investigations.begin());
}

bool CRunningGame::SeekInvestigation(int n)
{
    if (n < 0 || static_cast<std::size_t>(n) >= m_investigations.size()) {
        m_cursor = 0;
        return false;
    }
    m_cursor = static_cast<std::size_t>(n);
    return true;
}

// ---------------------------------------------------------------------------------------------
// The frame

int CRunningGame::FrameMove(float dt)
{
    // The pause window stops the whole frame; a left-button release anywhere ends it.
    if (m_state == kPlaying && m_playGui.pauseWindow && m_playGui.pauseWindow->IsVisible()) {
        if (m_services.input && m_services.input->buttonStates[0] == aInputServer::Released)
            m_investigation->SetPause(false);
        return m_state;
    }
    switch (m_state) {
    case kLoadingInvestigation: {
        // The investigation is read a room at a time, as many as a loading step's budget takes.
        // Its files are weighed for the bar (a look at each) in the frame that read it whole, when
        // time is left; after a reading spread over frames, in a frame of their own.
        m_loadingLog.BeginFrame();
        m_services.hub.BeginStep();
        bool weigh = investigationRead();
        if (!weigh) {
            const bool goingOn = m_investigation->IsLoading();
            m_investigation->Load(kInvestigationsFolder, m_currentName);
            weigh = !goingOn && investigationRead() && m_services.hub.HasStepTimeLeft();
        }
        if (weigh) {
            m_services.loader.Start();
            setState(kLoadingScreen);
        }
        m_services.hub.EndStep();
        m_loadingLog.EndFrame(false);
        break;
    }
    case kChosen:
        if (m_investigation->GetName() == m_currentName) {
            setState(kEntering);
        } else {
            m_services.loader.Show(GetInvestigationIndex() + 1, m_currentName);
            m_services.hub.ClearTasks();
            m_loadingLog.Start();
            setState(kLoadingInvestigation);
        }
        break;
    case kLoadingScreen:
        // The files, a loading step a frame; then the investigation is built in what is left of
        // the step in which they ended, and in steps of its own after it. The loading screen
        // stays drawn meanwhile (its loader stays done).
        m_loadingLog.BeginFrame();
        if (m_services.loader.GetState() == CResLoader::StateLoading) {
            m_services.loader.Update(dt);
            m_services.hub.BeginStep(true);
        } else {
            m_services.hub.BeginStep();
        }
        if (m_services.loader.GetState() == CResLoader::StateDone) {
            m_investigation->Build();
            if (m_investigation->GetState() != kInvLoaded)
                setState(kEntering);
        }
        m_services.hub.EndStep();
        m_loadingLog.EndFrame(m_state == kEntering);
        break;
    case kEntering:
        Enter();
        break;
    case kPlaying:
        switch (m_investigation->FrameMove(dt)) {
        case kInvFinished:
            NextInvestigation();
            break;
        case kInvInGameMenu:
            setState(kInGameMenu);
            break;
        case kInvRestartRequested: {
            const bool saved = SaveForRestart();
            m_investigation->Entry();
            m_investigation->DisableOpenRoomIntroTips();
            if (!saved)
                TellSaveFailed(kPlaying, false);
            break;
        }
        default:
            break;
        }
        break;
    case kInGameMenu:
        UpdateInGameMenu(dt);
        break;
    case kOptions:
        UpdateOptions(dt);
        break;
    case kHelp:
        m_services.gui.Update(dt);
        if (!m_help.IsVisible())
            setState(m_help.GetReturnState());
        break;
    case kQuitConfirmation:
        UpdateQuitConfirmation(dt);
        break;
    case kSaveFailed:
        UpdateSaveFailed(dt);
        break;
    default:
        break;
    }
    return m_state;
}

bool CRunningGame::investigationRead() const
{
    return m_investigation->GetName() == m_currentName && !m_investigation->IsLoading();
}

void CRunningGame::Enter()
{
    m_playGui.panel.SetLevelNumber(GetInvestigationIndex() + 1, m_currentName);
    bool continued = true;
    bool saved = true;
    switch (m_enterMode) {
    case kNewGame:
        m_investigation->Restart(false);
        m_investigation->Entry();
        break;
    case kContinueGame:
        continued = ContinueInvestigation();
        break;
    case kNextInvestigation:
        saved = SaveForNextInvestigation();
        m_investigation->Entry();
        break;
    default:
        break;
    }
    if (GUI::Widget* window = m_services.loader.GetWindow())
        window->SetVisible(false);
    if (!continued) {
        LeavePlay();
        return;
    }
    if (m_investigation->GetState() == kInvReady) {
        // Neither its start room nor the map could be entered (the entry said why): play would
        // be a blank screen under a panel that answers nothing.
        a_log("CSpyMain: the investigation '%s' cannot start; back to the main menu", m_currentName.c_str());
        m_notice = kNotStartedNotice;
        m_noticeDetail.clear();
        LeavePlay();
        return;
    }
    setState(kPlaying);
    if (!saved)
        TellSaveFailed(kPlaying, false);
}

bool CRunningGame::ContinueInvestigation()
{
    m_investigation->Restart(false);
    // Without these the game would go on half as saved and half anew.
    const std::string missing = MissingRecord();
    if (missing.empty()) {
        m_saveSystem.LoadEntity(*m_investigation);
        LogPartsBegunAnew();
    }
    (void)m_saveSystem.Finish();
    if (!missing.empty()) {
        RefuseSave(SaveFileName(), "has no record \"" + missing + "\"");
        return false;
    }
    if (m_investigation->GetState() == kInvReady)
        m_investigation->Entry();
    else if (m_investigation->GetState() == kInvInGameMenu)
        m_investigation->ResumeFromMenu();
    return true;
}

std::string CRunningGame::MissingRecord() const
{
    const std::vector<std::string_view> keys = m_saveSystem.GetRecordKeys();
    const auto has = [&keys](const std::string& key) { return std::find(keys.begin(), keys.end(), key) != keys.end(); };
    if (!has(m_investigation->GetKey()))
        return m_investigation->GetKey();
    if (const auto* roster = dynamic_cast<const CPersonagesRoster*>(m_personages.get())) {
        for (const auto& personage : roster->GetPersonages()) {
            if (!has(personage->GetKey()))
                return personage->GetKey();
        }
    }
    return {};
}

void CRunningGame::LogPartsBegunAnew() const
{
    // What the game can go on without, but the player would miss: said, not kept silent.
    const std::vector<std::string_view> keys = m_saveSystem.GetRecordKeys();
    const auto has = [&keys](const std::string& key) { return std::find(keys.begin(), keys.end(), key) != keys.end(); };
    if (!has(m_personages->GetKey()))
        a_log("CSpyMain::ContinuePlay(). The saved game has no record \"%s\": the personages begin the case anew",
            m_personages->GetKey().c_str());
    const auto& rooms = m_rooms.GetRooms();
    const auto noneHas = [&](const auto& keyOf) {
        return std::none_of(rooms.begin(), rooms.end(), [&](const auto& room) { return has(keyOf(*room.second)); });
    };
    if (rooms.empty())
        return;
    if (noneHas([](CRoomBase& room) { return room.GetKey(); })) {
        a_log("CSpyMain::ContinuePlay(). The saved game has no record of any room: the rooms begin the case anew");
        return;
    }
    // Each room's items and their objects are records of their own under the room's.
    const bool items = noneHas([](CRoomBase& room) { return room.GetItemManager()->GetKey(); });
    const bool objects = noneHas([](CRoomBase& room) { return room.GetItemManager()->GetObjectManager().GetKey(); });
    if (items || objects)
        a_log("CSpyMain::ContinuePlay(). The saved game has no record of any room's %s: they begin the case anew",
            items && objects ? "items and objects" : items ? "items" : "objects");
}

void CRunningGame::LeavePlay()
{
    m_investigation->Close();
    m_playGui.HideGui();
    m_playGui.ShowInGamePause(false);
    m_investigation->ApplyProfileVolumes();
    setState(kMainMenu);
}

void CRunningGame::UpdateInGameMenu(float dt)
{
    CDialogInGameMenu& menu = m_playGui.inGameMenu;
    if (!menu.IsVisible()) {
        // Only the ungrouped sounds (the menu's own clicks) stay audible.
        if (aSoundManager* sounds = m_services.hub.GetSoundManager()) {
            sounds->SetVolume(0.0f);
            sounds->SetGroupVolume(0.0f, CInvestigation::kAmbientsGroup);
            sounds->SetGroupVolume(m_services.profiles.Current().soundVolume, "");
        }
        menu.Show();
    }
    m_playGui.Update(dt);
    m_investigation->FrameMove(dt);
    switch (menu.GetState()) {
    case 3:
        menu.Hide();
        m_investigation->ResumeFromMenu();
        setState(kPlaying);
        break;
    case 4:
        setState(kOptions);
        break;
    case 5:
        setState(kQuitConfirmation);
        break;
    case 6:
        ShowHelp(0);
        break;
    default:
        break;
    }
}

void CRunningGame::UpdateOptions(float dt)
{
    if (!m_options) {
        setState(kInGameMenu);
        return;
    }
    if (!m_options->IsVisible())
        m_options->Show();
    m_playGui.Update(dt);
    if (const int result = m_options->GetState(); result == CDialogOptions::Cancelled || result == CDialogOptions::Applied) {
        m_options->Hide();
        if (aSoundManager* sounds = m_services.hub.GetSoundManager())
            sounds->SetGroupVolume(0.0f, CInvestigation::kAmbientsGroup);
        setState(kInGameMenu);
    }
}

void CRunningGame::UpdateQuitConfirmation(float dt)
{
    CDialogConfirmSaveExit& confirm = m_playGui.confirmSaveExit;
    if (!confirm.IsVisible())
        confirm.Show();
    m_playGui.Update(dt);
    switch (confirm.GetState()) {
    case 3:
        // Leaving would take the player to the menu as if saved; the notice asks instead. Without
        // it the question stays, to be answered again.
        if (!SaveGame()) {
            if (TellSaveFailed(kInGameMenu, true))
                confirm.Hide();
            else
                confirm.Show();
            break;
        }
        LeavePlay();
        break;
    case 4:
        confirm.Hide();
        setState(kInGameMenu);
        break;
    default:
        break;
    }
}

bool CRunningGame::TellSaveFailed(int returnState, bool offerLeave)
{
    CDialogSaveFailed& notice = m_playGui.saveFailed;
    notice.OfferLeave(offerLeave);
    const auto& [text, detail] = m_saveFailure;
    notice.SetText(CDialogBase::LocalizedText(m_services.hub, text, "") + u"\n" + a_utf8_string_to_wide(detail));
    notice.Show();
    // Without its window the notice could never be answered: the log must do.
    if (!notice.IsVisible()) {
        a_log("CSpyMain: no window \"SaveFailed\" to tell the player that the game is not saved");
        return false;
    }
    m_saveFailedReturn = returnState;
    setState(kSaveFailed);
    return true;
}

void CRunningGame::UpdateSaveFailed(float dt)
{
    CDialogSaveFailed& notice = m_playGui.saveFailed;
    m_playGui.Update(dt);
    switch (notice.GetState()) {
    case CDialogSaveFailed::PlayOn:
        notice.Hide();
        setState(m_saveFailedReturn);
        break;
    case CDialogSaveFailed::LeaveUnsaved:
        notice.Hide();
        a_log("CSpyMain: the player leaves play without saving");
        LeavePlay();
        break;
    default:
        break;
    }
}

void CRunningGame::ShowHelp(int startPage)
{
    // A locked album has nothing to show yet, so its page would only puzzle the player. An
    // investigation other than the game's own has no locks.
    const auto* game = dynamic_cast<const CMarnothInvestigation*>(m_investigation.get());
    std::vector<std::uint16_t> pages;
    if (!game || !game->IsEvidenceRoomLocked())
        pages.push_back(kHelpEvidencePage);
    if (!game || !game->IsCardRoomLocked())
        pages.push_back(kHelpCluePage);
    m_help.Show(pages, true, startPage);
    m_help.SetReturnState(m_state);
    setState(kHelp);
}

void CRunningGame::Render()
{
    switch (m_state) {
    case kLoadingInvestigation:
    case kLoadingScreen:
    case kEntering:
        m_services.loader.Render();
        break;
    case kPlaying:
    case kInGameMenu:
    case kOptions:
    case kQuitConfirmation:
    case kSaveFailed:
        m_investigation->Render();
        break;
    case kHelp:
        m_services.gui.Render();
        break;
    default:
        break;
    }
}

void CRunningGame::Pause()
{
    if (m_state == kPlaying)
        m_investigation->SetPause(true);
}

void CRunningGame::OnWindowMessage(std::uint32_t message, std::uint64_t wParam, std::int64_t lParam)
{
    m_investigation->OnWindowMessage(message, wParam, lParam);
}

bool CRunningGame::IsItemLocatorOpen() const
{
    return m_investigation && m_investigation->IsItemLocatorOpen();
}
