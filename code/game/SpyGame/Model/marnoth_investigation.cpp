// The game's own investigation: its lifecycle (the clock, the clicks' limits, the start hints,
// the album rooms' locks and the special info), the pause, the screen rooms and going back, and
// the game's own story events.
#include "spygame/model/marnoth_investigation.h"

#include "ox3k/gui/gui_event_set.h"
#include "ox3k/gui/gui_widget.h"
#include "ox3k/sound/a_music.h"
#include "ox3k/sound/a_sound.h"
#include "ox3k/sound/a_sound_manager.h"
#include "ox3k/util/a_log.h"
#include "spygame/base/profiles.h"
#include "spygame/base/res_manager.h"
#include "spygame/interface/play_gui.h"
#include "spygame/model/running_game.h"
#include "spygame/model/spy_event_classes.h"
#include "spygame/model/spy_events.h"
#include "spygame/rooms/global_map.h"
#include "spygame/rooms/inv_dockets.h"
#include "spygame/rooms/room_base.h"
#include "spygame/rooms/rooms_manager.h"
#include "spygame/scene/spy_item.h"
#include "spygame/scene/spy_item_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace SpyEvents;

namespace {

// The values of one section of "_investigation.ini", held to what the clock and the saved record
// can hold: a save holding more is refused on loading, and every Continue would start the case
// anew. A value out of bounds is refused with one line naming the file and the key, and the
// default (or the bound it passed) is taken.
struct IniBounds {
    static constexpr float kMaxTime = cClocks::kMaxRecordSeconds;
    // The shortest frame the game runs (it paces its frames to at most 1000 a second): a time
    // other than 0 below it takes off or waits for less than a frame.
    static constexpr double kLeastTime = 0.001;

    const std::string& file;
    const char* section;

    // Seconds from 0 to kMaxTime; above 0 when positive (a whole time of 0 runs out at once). The
    // value as read, before it is a float: a whole number just past kMaxTime rounds to it. A time
    // other than 0 below kLeastTime ("0.000001", or a subnormal such as "1e-45") takes off or
    // waits for nothing the player sees while it looks like a time: 0 is taken and said.
    float time(const char* key, double value, float fallback, bool positive = false) const
    {
        if (std::isnan(value))
            return refused(key, value, "is not a number", fallback);
        if (positive ? !(value > 0) : value < 0)
            return refused(key, value, positive ? "is not above 0 seconds" : "is below 0 seconds", fallback);
        if (value > kMaxTime)
            return refused(key, value, "is more seconds than a saved game holds", kMaxTime);
        if (value != 0 && value < kLeastTime)
            return refused(key, value, "is below the least time the clock counts", positive ? fallback : 0.0f);
        return static_cast<float>(value);
    }
    // A count from 1 (0 or less would charge every click) to what the record's int16 holds.
    i16 clicks(const char* key, int value, i16 fallback) const
    {
        if (value < 1)
            return static_cast<i16>(refusedCount(key, value, "is below 1", fallback));
        if (value > INT16_MAX)
            return static_cast<i16>(refusedCount(key, value, "is more than a saved game holds", INT16_MAX));
        return static_cast<i16>(value);
    }
    // Hints from 0 to what the panel counts (a count beyond it would overflow at the next bonus).
    int hints(const char* key, int value, int fallback) const
    {
        if (value < 0)
            return refusedCount(key, value, "is below 0", fallback);
        if (value > CDialogSpyGamePanel::kMaxHints)
            return refusedCount(key, value, "is more than the panel counts", CDialogSpyGamePanel::kMaxHints);
        return value;
    }
    // The key of the current section read as a number: as "%f" reads one, a sign, digits, a
    // fraction and an exponent ("1e308" is 1e308, never 1), and "inf". A text that starts with
    // no number ("nan" among them) is refused with a line, and the fallback is taken. A missing
    // key reads 0, as the ini file's readers have it (the ini file logs it).
    double number(const aOptionsFile& ini, const char* key, float fallback) const
    {
        return read(ini, key, fallback, false);
    }
    // The same as whole seconds: the number read is cut to its whole part.
    double wholeSeconds(const aOptionsFile& ini, const char* key, float fallback) const
    {
        return read(ini, key, fallback, true);
    }

    float refused(const char* key, double value, const char* why, float taken) const
    {
        // A whole number as it was written (1000000001, not 1e+09).
        char shown[64];
        if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
            std::snprintf(shown, sizeof shown, "%.0f", value);
        else
            std::snprintf(shown, sizeof shown, "%g", value);
        a_log("CMarnothInvestigation: \"%s\" [%s] %s = %s %s; %g taken", file.c_str(), section, key, shown, why,
            static_cast<double>(taken));
        return taken;
    }

private:
    double read(const aOptionsFile& ini, const char* key, float fallback, bool whole) const
    {
        const std::string text = ini.getKey(key);
        if (!ini.isKeyExist(key))
            return 0;
        char* end = nullptr;
        const double value = std::strtod(text.c_str(), &end);
        if (end == text.c_str() || std::isnan(value)) {
            a_log("CMarnothInvestigation: \"%s\" [%s] %s = \"%s\" is not a number; %g taken", file.c_str(), section, key,
                text.c_str(), static_cast<double>(fallback));
            return fallback;
        }
        return whole ? std::trunc(value) : value;
    }

    int refusedCount(const char* key, int value, const char* why, int taken) const
    {
        a_log("CMarnothInvestigation: \"%s\" [%s] %s = %d %s; %d taken", file.c_str(), section, key, value, why,
            static_cast<int>(taken));
        return taken;
    }
};

} // namespace

CMarnothInvestigation::~CMarnothInvestigation() = default;

// ---------------------------------------------------------------------------------------------
// Lifecycle

void CMarnothInvestigation::Load(const std::string& baseFolder, const std::string& name)
{
    if (m_state == kInvConstructed)
        return;
    CInvestigation::Load(baseFolder, name);
    if (m_state != kInvLoaded)
        return;  // its rooms go on being read in the next frames
    aOptionsFile& ini = GetIni();
    // Named in the lines of the values refused.
    const std::string file = GetFolder() + "_investigation.ini";
    if (ini.selectSection("Timer")) {
        const IniBounds timer{file, "Timer"};
        const auto defaultAll = static_cast<float>(kDefaultAllTime);
        const float all = timer.time("AllTime", timer.wholeSeconds(ini, "AllTime", defaultAll), defaultAll, true);
        // The warning marks the case's last stretch: one from the start on (not below the whole
        // time) would tick through all of it. A warning refused is the default one, or for a case
        // shorter than that the same share of its time as the defaults give.
        const auto defaultWarning = static_cast<float>(kDefaultWarningTime);
        const float fallback = defaultWarning < all ? defaultWarning : all * defaultWarning / defaultAll;
        const double read = timer.wholeSeconds(ini, "WarningTime", fallback);
        const float warning = read >= all ? timer.refused("WarningTime", read, "is not below AllTime", fallback)
                                          : timer.time("WarningTime", read, fallback);
        m_clock.Setup(all, warning, kBlinkPeriod, kBlinkCount);
    } else {
        // The defaults are what a case without the section has; said, as a section lost in an edit
        // would otherwise pass unseen.
        a_log("CMarnothInvestigation: \"%s\" has no [Timer]: %d s taken, the warning at %d s", file.c_str(),
            kDefaultAllTime, kDefaultWarningTime);
        m_clock.Setup(static_cast<float>(kDefaultAllTime), static_cast<float>(kDefaultWarningTime), kBlinkPeriod,
            kBlinkCount);
    }
    m_noISpyRooms.clear();
    if (ini.selectSection("Main")) {
        std::vector<std::string> names;
        ini.getKeyList(names, "NoISpyRooms");
        for (const std::string& room : names) {
            if (CBaseRoomBase* found = m_rooms->GetRoom(room))
                m_noISpyRooms.push_back(found);
            else
                a_log("CMarnothInvestigation. Cann't find room: \"%s\" !", room.c_str());
        }
    }
    if (ini.selectSection("ClicksWarning")) {
        const IniBounds clicks{file, "ClicksWarning"};
        m_clickLimit = clicks.clicks("clicks_limit", ini.getKeyInt("clicks_limit"), kDefaultClickLimit);
        m_clickWindow = clicks.time(
            "time_between_clicks", clicks.number(ini, "time_between_clicks", kDefaultClickWindow), kDefaultClickWindow);
        m_penalty = clicks.time("time_out", clicks.number(ini, "time_out", kDefaultPenalty), kDefaultPenalty);
    } else {
        m_clickLimit = kDefaultClickLimit;
        m_clickWindow = kDefaultClickWindow;
        m_penalty = kDefaultPenalty;
    }
    ForgetClicks();
}

CBaseRoomBase* CMarnothInvestigation::FindEvidenceRoom()
{
    return m_rooms->FindRoom(kEvidenceRoom);
}

void CMarnothInvestigation::Build()
{
    if (m_state != kInvLoaded || !m_services.hub.IsLoadingDone())
        return;
    // The rooms keep what survives their resets in the investigation's store.
    for (const auto& [name, room] : m_rooms->GetRooms()) {
        if (room)
            room->m_specialInfo = &m_specialInfo;
    }
    CInvestigation::Build();
    if (m_state != kInvBuilt)
        return;
    m_multiClickSound = FindSound("multiclick");
    m_bonusSound = FindSound("bonus");
    m_timeOutSound = FindSound("time_out");
    m_clock.Init(m_services.hub, kClockGroup);
    m_clock.SubscribeClick(GUI::bindMember(this, &CMarnothInvestigation::OnClockClick));
    aOptionsFile& ini = GetIni();
    m_startHints = kDefaultStartHints;
    if (ini.isExist("Main", "StartHintsCount")) {
        const std::string file = GetFolder() + "_investigation.ini";
        const IniBounds main{file, "Main"};
        m_startHints = main.hints("StartHintsCount", ini.getInt("Main", "StartHintsCount"), kDefaultStartHints);
    }
}

void CMarnothInvestigation::Entry()
{
    // A game saved at a restart by an earlier build holds the map as the attempt before left it.
    if (m_state == kInvReady)
        ShowMapPlaces();
    CInvestigation::Entry();
    // A game entered behind another window waits for the player, as a loaded one does.
    if (!HasKeyboardFocus())
        SetPause(true);
}

void CMarnothInvestigation::Restart(bool next)
{
    if (m_state < kInvBuilt)
        return;
    CDialogSpyGamePanel& panel = m_playGui->panel;
    // The base's restart sets the hints count, which the unused bonus hints are counted against.
    const unsigned bonusHints = panel.GetBonusHintsCount();
    const u8 mapEnabled = m_mapEnabled;
    CInvestigation::Restart(next);
    m_mapEnabled = mapEnabled;
    panel.SetHintsCount(CDialogSpyGamePanel::HoldHintsCount(static_cast<long long>(bonusHints) + m_startHints,
        "CMarnothInvestigation::Restart(). The bonus hints not used and the start hints"));
    panel.SetBonusHintsTotal(0);
    ForgetClicks();
    // Each attempt has the investigation's own time: what a bonus gave the attempt before is gone.
    m_clock.Rewind();
    m_clock.Update(0.0f);
    m_clock.ClearElapsed();
    m_playGui->panel.ShowContinueButton(false);
    m_playGui->panel.ShowBonusConfirmButton(false);
    if (CMarnothPlayGameGui* gui = GameGui())
        gui->ShowInGamePause(false);
}

void CMarnothInvestigation::ResetScreenRooms(bool next)
{
    CInvestigation::ResetScreenRooms(next);
    if (auto* dockets = dynamic_cast<CInvDockets*>(m_evidenceRoom))
        dockets->ResetDockets(next, m_name);
    if (auto* map = dynamic_cast<CGlobalMap*>(m_mapRoom))
        map->ClearOpenMiniMap();
    // The scripts are reset: what the attempt before opened on the map (the bonus round's
    // ribbon, which an event waits for) goes with it, not at the map's next entry.
    ShowMapPlaces();
}

void CMarnothInvestigation::ShowMapPlaces()
{
    if (auto* map = dynamic_cast<CGlobalMap*>(m_mapRoom))
        map->ShowPlacesOf(m_personages->GetCurrentPersonage());
}

void CMarnothInvestigation::ResetForNewGame()
{
    m_multiClickWarned = 0;
    m_playGui->panel.SetBonusHintsTotal(0);
    m_specialInfo.Clear();
    m_optionalPuzzleTipPending = 1;
    // Whoever played before, and however the map was shut for them (a JumpToRoom's MapDisable,
    // which a restart keeps), the new game's map is open.
    m_mapEnabled = 1;
    m_playGui->panel.SetHintsCount(m_startHints);
    if (auto* cards = dynamic_cast<CInvCards*>(m_cardRoom))
        cards->m_albumEmpty = true;
    if (auto* dockets = dynamic_cast<CInvDockets*>(m_evidenceRoom))
        dockets->m_albumEmpty = true;
}

void CMarnothInvestigation::ResetForNextInvestigation()
{
    // A JumpToRoom's MapDisable shuts the map for the rest of its case, through the case's
    // restarts; the next case opens as a new game's does.
    m_mapEnabled = 1;
}

void CMarnothInvestigation::ForgetClicks()
{
    m_clickCount = 0;
    m_clickTimer = 0;
}

// ---------------------------------------------------------------------------------------------
// The pause

CMarnothPlayGameGui* CMarnothInvestigation::GameGui() const
{
    return dynamic_cast<CMarnothPlayGameGui*>(m_playGui);
}

bool CMarnothInvestigation::IsPaused() const
{
    const CMarnothPlayGameGui* gui = GameGui();
    return gui && gui->pauseWindow && gui->pauseWindow->IsVisible();
}

void CMarnothInvestigation::SetPause(bool pause)
{
    CMarnothPlayGameGui* gui = GameGui();
    if (!gui)
        return;
    // The comic pages, the complete banner and a finished investigation are never paused.
    if (m_state == kInvComics || m_state == kInvCompleteBanner || m_state == kInvFinished)
        pause = false;
    gui->ShowInGamePause(pause);
    if (!pause) {
        ApplyProfileVolumes();
        return;
    }
    if (aMusicManager* music = m_services.hub.GetMusicManager())
        music->SetVolume(0.0f);
    if (aSoundManager* sounds = m_services.hub.GetSoundManager()) {
        sounds->SetVolume(0.0f);
        sounds->SetGroupVolume(0.0f, kAmbientsGroup);
    }
}

bool CMarnothInvestigation::OnClockClick(const GUI::EventArgs&)
{
    // Only play is paused: over the in-game menu and the screens it opens the game waits
    // already, and nothing there would take the pause away again.
    if (m_runningGame && m_runningGame->GetState() != CRunningGame::kPlaying)
        return true;
    if (m_currentRoom && !m_currentRoom->GetItemOnCursor())
        SetPause(!IsPaused());
    return true;
}

// ---------------------------------------------------------------------------------------------
// The album rooms, the map and going back

bool CMarnothInvestigation::IsEvidenceRoomLocked() const
{
    const auto* dockets = dynamic_cast<const CInvDockets*>(m_evidenceRoom);
    return dockets && dockets->m_albumEmpty;
}

bool CMarnothInvestigation::IsCardRoomLocked() const
{
    const auto* cards = dynamic_cast<const CInvCards*>(m_cardRoom);
    return cards && cards->m_albumEmpty;
}

void CMarnothInvestigation::EnableEvidenceRoomButton(bool enable)
{
    m_playGui->panel.SetEvidencesEnabled(enable && !IsEvidenceRoomLocked());
}

void CMarnothInvestigation::EnableCardRoomButton(bool enable)
{
    m_playGui->panel.SetCluesEnabled(enable && !IsCardRoomLocked());
}

void CMarnothInvestigation::DisableOpenRoomIntroTips()
{
    if (!IsCardRoomLocked())
        m_playGui->tips.DisableTip("card_room_intro", true);
    if (!IsEvidenceRoomLocked())
        m_playGui->tips.DisableTip("evidence_room_intro", true);
}

bool CMarnothInvestigation::GoToEvidenceRoom()
{
    m_playGui->message.Hide();
    const bool entered = CInvestigation::GoToEvidenceRoom();
    const auto* dockets = dynamic_cast<const CInvDockets*>(m_evidenceRoom);
    if (entered && dockets && dockets->m_firstVisit)
        OpenHelp(kEvidenceHelpPage);
    return entered;
}

bool CMarnothInvestigation::GoToCardRoom()
{
    m_playGui->message.Hide();
    const bool entered = CInvestigation::GoToCardRoom();
    const auto* cards = dynamic_cast<const CInvCards*>(m_cardRoom);
    // Without the evidence page in the help's list the clue page comes first after the rules.
    if (entered && cards && cards->m_firstVisit)
        OpenHelp(IsEvidenceRoomLocked() ? kEvidenceHelpPage : kClueHelpPage);
    return entered;
}

void CMarnothInvestigation::OpenHelp(int startPage)
{
    if (m_runningGame)
        m_runningGame->ShowHelp(startPage);
}

void CMarnothInvestigation::UpdateMapButton()
{
    m_playGui->panel.SetMapEnabled(IsMapOpenFrom(m_currentRoom));
}

bool CMarnothInvestigation::IsMapOpenFrom(const CBaseRoomBase* room) const
{
    if (!m_mapEnabled || !m_mapRoom || !room)
        return false;
    const auto* map = dynamic_cast<const CGlobalMap*>(m_mapRoom);
    // A map room of another class says nothing of its places: it is taken to offer some, and
    // to lead to none of the rooms.
    if (!map)
        return IsTimedRoom(room);
    return map->OffersPlaceTo(m_personages->GetCurrentPersonage()) &&
           (IsTimedRoom(room) || map->LeadsTo(room->GetName()));
}

void CMarnothInvestigation::SolveCurrentRoom()
{
    const auto* room = dynamic_cast<const CRoomBase*>(m_currentRoom);
    const bool solved = room && room->m_solved;
    if (m_currentRoom && m_currentRoom != m_mapRoom && !solved)
        m_currentRoom->Solve();
    EnableEvidenceRoomButton(m_evidenceRoom != nullptr);
    EnableCardRoomButton(m_cardRoom != nullptr);
}

bool CMarnothInvestigation::IsTimedRoom(const CBaseRoomBase* room) const
{
    return room && std::find(m_noISpyRooms.begin(), m_noISpyRooms.end(), room) == m_noISpyRooms.end();
}

// ---------------------------------------------------------------------------------------------
// The game's story events

bool CMarnothInvestigation::FireNextEvent()
{
    bool fired = CInvestigation::FireNextEvent();
    while (fired && m_state == kInvOnMap)
        fired = CInvestigation::FireNextEvent();
    return fired;
}

bool CMarnothInvestigation::ExecuteEvent(CSpyEventBase& event)
{
    const bool handled = CInvestigation::ExecuteEvent(event);
    if (dynamic_cast<EInvestigationClose*>(&event)) {
        // The rooms manager's map keeps the rooms in name order.
        for (const auto& [name, room] : m_rooms->GetRooms()) {
            if (room)
                room->SaveSpecialInfo();
        }
        return handled;
    }
    if (handled)
        return true;
    if (auto* bonus = dynamic_cast<EBonusEvent*>(&event)) {
        ExecuteBonus(*bonus);
    } else if (auto* tip = dynamic_cast<ETipEvent*>(&event)) {
        ExecuteTip(*tip);
    } else if (auto* shown = dynamic_cast<EContinueEvent*>(&event)) {
        auto& panel = m_playGui->panel;
        panel.ShowContinueButton(shown->IsShowButton());
        if (shown->IsShowButton()) {
            if (CMarnothPlayGameGui* gui = GameGui())
                gui->PlaceContinueParticles();
            if (m_bonusSound)
                m_bonusSound->play();
        }
    } else if (auto* swap = dynamic_cast<ESwapEvidencesEvent*>(&event)) {
        if (auto* dockets = dynamic_cast<CInvDockets*>(m_evidenceRoom))
            dockets->SwapEvidences(swap->GetItemFrom(), swap->GetItemTo(), swap->GetNewAbout());
    } else {
        return false;
    }
    return true;
}

void CMarnothInvestigation::ExecuteBonus(const EBonusEvent& event)
{
    const auto* room = dynamic_cast<const CRoomBase*>(m_currentRoom);
    if (!m_currentRoom || (room && room->m_solved))
        return;
    CMarnothPlayGameGui* gui = GameGui();
    if (const int seconds = event.GetAddTime(); seconds != 0) {
        // Both move, so the hands (the elapsed time) stay where they are.
        m_clock.AddTime(static_cast<float>(seconds));
        if (gui)
            gui->PlaceTimeBonusParticles();
        if (m_bonusSound)
            m_bonusSound->play();
    }
    const int hints = event.GetAddHints();
    if (hints == 0)
        return;
    CDialogSpyGamePanel& panel = m_playGui->panel;
    const int count = panel.GetHintsCount();
    const int held = CDialogSpyGamePanel::HoldHintsCount(static_cast<long long>(count) + hints,
        "CMarnothInvestigation::ExecuteBonus(). BonusEvent '" + event.GetName() + "', " + std::to_string(count) +
            " hints and AddHints = " + std::to_string(hints));
    if (IsTimedRoom(m_currentRoom))
        panel.SetHintsCount(held);
    else
        panel.AddHints(held - count);  // the bonus is what the count could take
    if (gui)
        gui->PlaceHintsBonusParticles();
    if (m_bonusSound)
        m_bonusSound->play();
}

void CMarnothInvestigation::ExecuteTip(const ETipEvent& event)
{
    m_playGui->tips.DisableTip(event.GetTipText(), event.IsDisable());
    if (event.IsDisable() || !m_currentRoom)
        return;
    CSpyItemManager* items = m_currentRoom->GetItemManager();
    if (!items)
        return;
    for (const std::string& name : event.GetItemNames()) {
        if (items->HasItem(name))
            ShowItemTip(m_currentRoom->GetItem(name), event.GetTipText(), event.IsOnlyAddToList());
    }
}
